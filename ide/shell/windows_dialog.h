// CMWindowsManagerDialog: the list of open documents (full paths, sorted, each after the documents'
// icon) with "激活窗口(&A)" for one selected document and "关闭窗口(&W)" for any number; closing keeps
// the dialog open and refilled.
#pragma once

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/vlbox.h>

#include <vector>

class CMainFrame;
class IFrameDocument;
class IFrameDocumentSource;
class wxButton;

// The dialog's list: several items selectable, each drawn as the icon in a square as high as the item
// (inset 2 pixels) and the path after it.
class CWindowsListBox : public wxVListBox {
public:
    CWindowsListBox(wxWindow* parent, wxWindowID id, const wxBitmap& icon);

    // The documents in the order of their paths.
    void SetDocuments(std::vector<IFrameDocument*> documents);
    IFrameDocument* GetDocument(std::size_t item) const { return m_documents.at(item); }
    std::vector<std::size_t> GetSelectedItems() const;

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, std::size_t n) const override;
    wxCoord OnMeasureItem(std::size_t n) const override;

private:
    std::vector<IFrameDocument*> m_documents;
    std::vector<wxString> m_texts;
    wxBitmap m_icon;
};

class CMWindowsManagerDialog : public wxDialog {
public:
    static constexpr int kListId = 2161;
    static constexpr int kActivateId = 2162;
    static constexpr int kCloseWindowsId = 2164;
    // The documents' icon among the IDE's pictures.
    static constexpr int kItemIcon = 130;

    CMWindowsManagerDialog(wxWindow* parent, IFrameDocumentSource& documents, CMainFrame& frame,
                           const wxBitmap& icon);

    CWindowsListBox* GetList() const { return m_list; }
    void Fill();
    void SelectActiveDocument();
    void UpdateButtons();
    void Activate();
    void CloseSelected();

private:
    IFrameDocumentSource& m_documents;
    CMainFrame& m_frame;
    CWindowsListBox* m_list;
    wxButton* m_activate;
    wxButton* m_closeWindows;
};
