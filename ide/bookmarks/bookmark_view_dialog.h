// CBookmarkViewDialog: every bookmark of the solution in a list (name, document, line) with the remark
// of the chosen one; it goes to a bookmark or inserts a link to it ("mark://" and its name) at the
// caret of the active viewer when the caret is inside a comment.
#pragma once

#include <vector>

#include "ide/bookmarks/bookmark_search.h"
#include "ui/base_dialog.h"

class CAppDocuments;
class CComQDocViewer;
class wxListCtrl;
class wxListEvent;
class wxTextCtrl;

// The widths of the name, document and line columns for a client width and a display scale, from the
// stored widths at 100 % (0 or less: the defaults).
struct CBookmarkColumns {
    int name, document, line;
};
CBookmarkColumns ComputeBookmarkColumns(int clientWidth, double scale, int storedName, int storedDocument);
// What the list shows as a bookmark's name.
std::u16string BookmarkRowLabel(const CBookmarkRow& row);
// Inserts "mark://" and the bookmark's name at the viewer's caret as one edit; false (nothing inserted)
// without a viewer or outside a comment.
bool InsertBookmarkLink(CComQDocViewer* viewer, const CBookmarkRow& row);

class CBookmarkViewDialog : public CMBaseDialog {
public:
    // The insert-link button's window id is ToMenuId(kIdInsertLink): the toolkit takes ids below 0x8000.
    enum ControlId : int { kIdList = 2074, kIdRemark = 2136, kIdLabel = 2128, kIdInsertLink = 33017 };

    CBookmarkViewDialog(wxWindow* parent, CAppDocuments& documents);
    ~CBookmarkViewDialog() override;

    // Fills the list from the solution's documents; false when the user stopped the search (the dialog
    // is then not shown).
    bool Fill();
    const std::vector<CBookmarkRow>& GetRows() const { return m_rows; }
    // Go to (OK and double-click) and insert link; each shows an error box without a chosen bookmark.
    void GotoSelected();
    void InsertLinkToSelected();

private:
    const CBookmarkRow* Selected() const;
    void ShowRemark();
    void ApplyStoredSize();

    CAppDocuments& m_documents;
    std::vector<CBookmarkRow> m_rows;
    wxListCtrl* m_list = nullptr;
    wxTextCtrl* m_remark = nullptr;
    double m_scale = 1;
};

// The viewer command: modal, parented to the given window.
void ShowBookmarkViewer(CAppDocuments& documents, wxWindow* parent);
