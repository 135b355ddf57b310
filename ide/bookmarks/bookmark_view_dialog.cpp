// The bookmark viewer.
#include "ide/bookmarks/bookmark_view_dialog.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>

#include "ide/documents/app_documents.h"
#include "ide/documents/quarr_dev_doc.h"
#include "ide/shell/app_messages.h"
#include "ide/shell/ide_messages.h"
#include "ide/shell/menu_model.h"
#include "ide/solution/global_setting.h"
#include "ide/solution/q_solution.h"
#include "plugin_api/com_q_doc_viewer.h"
#include "ui/display_scale.h"
#include "ui/wx_convert.h"

namespace {

// Shows the solution's bookmarks in a modal list and acts on the selected one, either jumping to
// it or inserting a link to it in the active editor. Fill runs before the dialog is shown and puts
// one list item per element of m_rows at the same index, which is how Selected gets from an item
// back to its bookmark. Window size and column widths travel through the history setting: read
// while the dialog is built, written when it is destroyed.
constexpr WCHAR kLinkPrefix[] = u"mark://";

int Scaled(int pixels, double scale) { return static_cast<int>(std::lround(pixels * scale)); }

}  // namespace

// The three widths add up to the client width. For width 900, scale 1.5 and stored widths 100 and
// 600, name becomes 150 and document 900, which leaves -150 for the line; the line column then
// gets its minimum of 75 and document shrinks to 675.
CBookmarkColumns ComputeBookmarkColumns(int clientWidth, double scale, int storedName, int storedDocument) {
    const int width = clientWidth;
    int name = storedName >= 1 ? Scaled(storedName, scale) : width / 4;
    // The cap of half the width is applied last, so it wins over the minimum in a very narrow
    // list.
    name = std::min(std::max(name, Scaled(50, scale)), width / 2);
    int document = storedDocument > 0 ? Scaled(storedDocument, scale) : width / 2;
    document = std::max(document, Scaled(80, scale));
    int line = width - name - document;
    // The line column keeps its minimum at the expense of the document column; the name column is
    // not touched.
    if (line < Scaled(50, scale)) {
        line = Scaled(50, scale);
        document = width - name - line;
    }
    return {name, document, line};
}

std::u16string BookmarkRowLabel(const CBookmarkRow& row) {
    return row.name.empty() ? GetIdeMessageText(kMsgBookmarkUnnamed) : row.name;
}

bool InsertBookmarkLink(CComQDocViewer* viewer, const CBookmarkRow& row) {
    if (!viewer || !viewer->IsCaretInComment()) return false;
    return viewer->InsertText((kLinkPrefix + row.name).c_str());
}

CBookmarkViewDialog::CBookmarkViewDialog(wxWindow* parent, CAppDocuments& documents)
    : CMBaseDialog(parent, wxID_ANY, ToWxString(u"书签查看器"), wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX),
      m_documents(documents), m_scale(GetWindowDpiScale(this)) {
    const int margin = Scaled(10, m_scale);
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_list = new wxListCtrl(this, kIdList, wxDefaultPosition, wxDefaultSize,
                            wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    for (const WCHAR* caption : {u"名称", u"所处文档", u"行号"}) m_list->AppendColumn(ToWxString(caption));
    column->Add(m_list, wxSizerFlags(1).Expand().Border(wxLEFT | wxRIGHT | wxTOP, margin));
    m_remark = new wxTextCtrl(this, kIdRemark, wxEmptyString, wxDefaultPosition, FromDIP(wxSize(-1, 60)),
                              wxTE_MULTILINE | wxTE_READONLY);
    column->Add(m_remark, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxTOP, margin / 2));
    column->Add(new wxStaticText(this, kIdLabel,
                                 ToWxString(u"双击或按\"跳转\"转到所选书签; 在程序注释中可插入书签的超链接文本。")),
                wxSizerFlags().Border(wxLEFT | wxRIGHT | wxTOP, margin));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* insert = new wxButton(this, ToMenuId(kIdInsertLink), ToWxString(u"插入书签超链接文本(&I)"));
    buttons->Add(insert);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, ToWxString(u"跳转(&G)")));
    buttons->Add(new wxButton(this, wxID_CANCEL, ToWxString(u"关闭(&C)")), wxSizerFlags().Border(wxLEFT, 2 * margin));
    column->Add(buttons, wxSizerFlags().Expand().Border(wxALL, margin));
    SetSizer(column);
    // Has to be set before ApplyStoredSize, which takes the minimum size as its lower bound.
    SetMinSize(wxSize(Scaled(600, m_scale), Scaled(500, m_scale)));

    CComQDocViewer* viewer = m_documents.GetActivePluginDocument() ? m_documents.GetActivePluginDocument()->GetEditorViewer()
                                                                   : nullptr;
    // Decided once, from the caret position at the time the dialog opens; InsertBookmarkLink tests
    // the caret again when the button is used.
    insert->Enable(viewer && viewer->IsCaretInComment());
    ApplyStoredSize();
    // Selection and deselection are both handled, so the remark box empties when no bookmark is
    // selected.
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { ShowRemark(); });
    m_list->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { ShowRemark(); });
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { GotoSelected(); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { GotoSelected(); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { InsertLinkToSelected(); }, ToMenuId(kIdInsertLink));
}

// The window's normal size and the two column widths at 100 % are kept for the next time.
CBookmarkViewDialog::~CBookmarkViewDialog() {
    CQDHistorySetting& history = GetHistorySetting();
    // A maximized window is stored as 0 by 0, which ApplyStoredSize takes as the request to
    // maximize again.
    const wxSize size = IsMaximized() ? wxSize(0, 0) : GetSize();
    history.bookmarkWindowWidth = size.x;
    history.bookmarkWindowHeight = size.y;
    // Dividing by the display scale makes the width independent of the monitor: 150 pixels at
    // scale 1.5 are stored as 100, and ComputeBookmarkColumns multiplies them up again.
    history.bookmarkColWidthName = static_cast<int>(std::lround(m_list->GetColumnWidth(0) / m_scale));
    history.bookmarkColWidthFileName = static_cast<int>(std::lround(m_list->GetColumnWidth(1) / m_scale));
}

void CBookmarkViewDialog::ApplyStoredSize() {
    const CQDHistorySetting& history = GetHistorySetting();
    const wxSize least = GetMinSize();
    // A stored size below the minimum is raised to it, each dimension on its own.
    if (history.bookmarkWindowWidth > 0)
        SetSize(std::max(least.x, history.bookmarkWindowWidth), std::max(least.y, history.bookmarkWindowHeight));
    else
        SetSize(least);
    // The list gets its real width from the layout, and the column computation below reads that
    // width.
    Layout();
    const CBookmarkColumns columns = ComputeBookmarkColumns(m_list->GetClientSize().x, m_scale,
                                                            history.bookmarkColWidthName,
                                                            history.bookmarkColWidthFileName);
    m_list->SetColumnWidth(0, columns.name);
    m_list->SetColumnWidth(1, columns.document);
    m_list->SetColumnWidth(2, columns.line);
    if (history.bookmarkWindowWidth <= 0) Maximize();
}

bool CBookmarkViewDialog::Fill() {
    m_list->DeleteAllItems();
    m_rows.clear();
    // After a stopped search m_rows may hold a part of the bookmarks while the list is empty, so
    // the caller must not show the dialog.
    if (!CBookmarkSearch(m_documents).ListAll(m_rows)) return false;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const long item = m_list->InsertItem(static_cast<long>(i), ToWxString(BookmarkRowLabel(m_rows[i]).c_str()));
        m_list->SetItem(item, 1, ToWxString(m_rows[i].path.c_str()));
        m_list->SetItem(item, 2, wxString::Format("%lld", static_cast<long long>(m_rows[i].line)));
    }
    if (!m_rows.empty()) m_list->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                              wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    // Called directly as well, so the remark box is also brought up to date when there is no row
    // to select.
    ShowRemark();
    return true;
}

const CBookmarkRow* CBookmarkViewDialog::Selected() const {
    // GetNextItem gives -1 when nothing is selected, which becomes a null result. The pointer
    // returned leads into m_rows and holds until Fill runs again.
    const long item = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    return item >= 0 && item < static_cast<long>(m_rows.size()) ? &m_rows[static_cast<std::size_t>(item)] : nullptr;
}

void CBookmarkViewDialog::ShowRemark() {
    const CBookmarkRow* row = Selected();
    m_remark->SetValue(row ? ToWxString(row->remark.c_str()) : wxString());
}

void CBookmarkViewDialog::GotoSelected() {
    const CBookmarkRow* row = Selected();
    if (!row) {
        m_documents.Messages().ShowErrorBox(kMsgNoBookmarkChosen);
        return;
    }
    m_documents.OpenDocumentInProject(m_documents.Solution().GetActiveProject(), row->path.c_str(), row->elementId,
                                      false);
    EndModal(wxID_OK);
}

void CBookmarkViewDialog::InsertLinkToSelected() {
    const CBookmarkRow* row = Selected();
    if (!row) {
        m_documents.Messages().ShowErrorBox(kMsgNoBookmarkChosen);
        return;
    }
    CQuarrDevDoc* active = m_documents.GetActivePluginDocument();
    // The viewer is looked up afresh, and a missing document or viewer ends in the same error box
    // as a caret outside a comment.
    CComQDocViewer* viewer = active ? active->GetEditorViewer() : nullptr;
    if (InsertBookmarkLink(viewer, *row)) {
        // The dialog is ended before the focus moves to the editor, so the user can go on typing
        // after the link.
        EndModal(wxID_OK);
        if (viewer->GetWindowHandle()) viewer->GetWindowHandle()->SetFocus();
        return;
    }
    // The dialog stays open with the focus back in the list. The label is used here so that an
    // unnamed bookmark still has something to be called by in the message.
    m_documents.Messages().ShowErrorBox(kMsgBookmarkLinkOutsideComment, BookmarkRowLabel(*row).c_str());
    m_list->SetFocus();
}

void ShowBookmarkViewer(CAppDocuments& documents, wxWindow* parent) {
    CBookmarkViewDialog dialog(parent, documents);
    // The search runs before the window appears, so a stopped search shows no dialog at all. The
    // destructor stores the layout in both cases.
    if (dialog.Fill()) dialog.ShowModal();
}
