// The list of open documents: activate one, close several.
#include "ide/shell/windows_dialog.h"

#include <wx/button.h>
#include <wx/dc.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>
#include <cmath>

#include "ide/shell/child_frame.h"
#include "ide/shell/frame_documents.h"
#include "ide/shell/main_frame.h"
#include "ui/display_scale.h"
#include "ui/wx_convert.h"

// Shows the open plug-in documents as a sorted list with an icon per row, and activates one or
// closes several. The list keeps texts and document pointers in two vectors with the same index,
// so a row number from the selection leads straight to its document. Filling, selecting the active
// document and updating the buttons run in this order, when the dialog is built and again after
// closing documents.
CWindowsListBox::CWindowsListBox(wxWindow* parent, wxWindowID id, const wxBitmap& icon)
    : wxVListBox(parent, id, wxDefaultPosition, wxDefaultSize, wxLB_MULTIPLE), m_icon(icon) {
    SetFont(wxFont(wxFontInfo(9)));
}

void CWindowsListBox::SetDocuments(std::vector<IFrameDocument*> documents) {
    std::vector<std::pair<wxString, IFrameDocument*>> rows;
    for (IFrameDocument* document : documents)
        rows.emplace_back(ToWxString(document->GetPath().c_str()), document);
    // The order is by exact character values, so capitals come before small letters; rows with
    // equal paths keep the order they came in.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    m_documents.clear();
    m_texts.clear();
    for (auto& [text, document] : rows) {
        m_texts.push_back(std::move(text));
        m_documents.push_back(document);
    }
    // The old selection refers to rows that have just been replaced, so it is dropped before the
    // new count is set.
    DeselectAll();
    SetItemCount(m_documents.size());
    Refresh();
}

std::vector<std::size_t> CWindowsListBox::GetSelectedItems() const {
    std::vector<std::size_t> items;
    // Rows come out in ascending order, which CloseSelected relies on to work from last to first.
    for (std::size_t i = 0; i < m_documents.size(); ++i)
        if (IsSelected(i)) items.push_back(i);
    return items;
}

// The text's height and 6 pixels more at the display's scale.
wxCoord CWindowsListBox::OnMeasureItem(std::size_t) const {
    // At a scale of 1.5 the extra is 9 pixels.
    return GetCharHeight() + static_cast<wxCoord>(std::lround(6 * GetDisplayScaleFactor()));
}

void CWindowsListBox::OnDrawItem(wxDC& dc, const wxRect& rect, std::size_t n) const {
    const int inset = 2;
    // A row 22 pixels high gives an icon of 18 by 18, and its text starts 26 pixels from the left
    // edge.
    const int side = rect.height - 2 * inset;
    if (m_icon.IsOk() && side > 0) {
        // Scaled on a copy, and only when the size differs; m_icon keeps its own size.
        wxImage image = m_icon.ConvertToImage();
        if (image.GetWidth() != side || image.GetHeight() != side)
            image.Rescale(side, side, wxIMAGE_QUALITY_HIGH);
        dc.DrawBitmap(wxBitmap(image), rect.x + inset, rect.y + inset, true);
    }
    dc.SetTextForeground(
        wxSystemSettings::GetColour(IsSelected(n) ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_WINDOWTEXT));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // Drawing uses only the stored texts, so a repaint while documents are being closed touches no
    // document pointer.
    const wxSize text = dc.GetTextExtent(m_texts[n]);
    dc.DrawText(m_texts[n], rect.x + rect.height + 4, rect.y + (rect.height - text.y) / 2);
}

CMWindowsManagerDialog::CMWindowsManagerDialog(wxWindow* parent, IFrameDocumentSource& documents,
                                               CMainFrame& frame, const wxBitmap& icon)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("文档窗口操作:"), wxDefaultPosition, wxSize(560, 360),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_documents(documents),
      m_frame(frame) {
    m_list = new CWindowsListBox(this, kListId, icon);
    m_activate = new wxButton(this, kActivateId, wxString::FromUTF8("激活窗口(&A)"));
    m_closeWindows = new wxButton(this, kCloseWindowsId, wxString::FromUTF8("关闭窗口(&W)"));
    // The cancel identifier needs no handler here: wxDialog closes itself on it.
    auto* close = new wxButton(this, wxID_CANCEL, wxString::FromUTF8("关闭(&C)"));
    m_activate->SetDefault();
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    for (wxButton* button : {m_activate, m_closeWindows, close})
        buttons->Add(button, wxSizerFlags().Expand().Border(wxBOTTOM, 6));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_list, wxSizerFlags(1).Expand().Border(wxALL, 8));
    row->Add(buttons, wxSizerFlags().Border(wxTOP | wxRIGHT, 8));
    SetSizer(row);
    m_list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateButtons(); });
    m_list->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { Activate(); });
    m_activate->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Activate(); });
    m_closeWindows->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CloseSelected(); });
    Fill();
    SelectActiveDocument();
    // Selecting rows from code sends no list event, so the buttons are set explicitly.
    UpdateButtons();
}

void CMWindowsManagerDialog::Fill() {
    std::vector<IFrameDocument*> documents;
    // Documents of other kinds are left out of the list.
    for (IFrameDocument* document : m_documents.ListDocuments())
        if (document->GetKind() == kDocKindPlugin) documents.push_back(document);
    m_list->SetDocuments(std::move(documents));
}

void CMWindowsManagerDialog::SelectActiveDocument() {
    m_list->DeselectAll();
    IFrameDocument* active = m_frame.GetActiveDocument();
    // With no active document no row matches, and nothing is selected.
    for (std::size_t i = 0; i < m_list->GetItemCount(); ++i)
        if (m_list->GetDocument(i) == active) m_list->Select(i, true);
}

void CMWindowsManagerDialog::UpdateButtons() {
    const std::size_t count = m_list->GetSelectedItems().size();
    m_closeWindows->Enable(count >= 1);
    // Closing works on one or more rows, activating on exactly one.
    m_activate->Enable(count == 1);
}

void CMWindowsManagerDialog::Activate() {
    const std::vector<std::size_t> selected = m_list->GetSelectedItems();
    // A double click gets here without passing the button, so the count is checked again.
    if (selected.size() != 1) return;
    CChildFrame* child = m_frame.FindChildFrame(m_list->GetDocument(selected[0]));
    if (child) {
        m_frame.ActivateChild(child);
        // The focus is set only when the view does not have it already.
        if (child->GetView() && !child->GetView()->HasFocus()) child->GetView()->SetFocus();
    }
    // The dialog ends even if the document has no child frame; EndModal may be called only while
    // it is modal.
    if (IsModal()) EndModal(wxID_OK);
}

// From the last selected item to the first; the dialog stays open with the list filled again.
void CMWindowsManagerDialog::CloseSelected() {
    // All documents are looked up before the first is closed, so the selection is not needed again
    // during the loop.
    std::vector<IFrameDocument*> documents;
    for (std::size_t item : m_list->GetSelectedItems()) documents.push_back(m_list->GetDocument(item));
    for (auto it = documents.rbegin(); it != documents.rend(); ++it) m_frame.CloseDocumentWindow(*it);
    // The source is asked again, so a document that is still open reappears in the list.
    Fill();
    SelectActiveDocument();
    UpdateButtons();
}
