// The list of open documents: activate one, close several.
#include "ide/shell/windows_dialog.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>

#include "ide/shell/child_frame.h"
#include "ide/shell/frame_documents.h"
#include "ide/shell/main_frame.h"
#include "ui/wx_convert.h"

CMWindowsManagerDialog::CMWindowsManagerDialog(wxWindow* parent, IFrameDocumentSource& documents,
                                               CMainFrame& frame)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("文档窗口操作:"), wxDefaultPosition, wxSize(560, 360),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_documents(documents),
      m_frame(frame) {
    m_list = new wxListBox(this, kListId, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                           wxLB_EXTENDED | wxLB_SORT | wxLB_HSCROLL);
    m_activate = new wxButton(this, kActivateId, wxString::FromUTF8("激活窗口(&A)"));
    m_closeWindows = new wxButton(this, kCloseWindowsId, wxString::FromUTF8("关闭窗口(&W)"));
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
    UpdateButtons();
}

IFrameDocument* CMWindowsManagerDialog::GetItemDocument(unsigned int item) const {
    return static_cast<IFrameDocument*>(m_list->GetClientData(item));
}

void CMWindowsManagerDialog::Fill() {
    m_list->Freeze();
    m_list->Clear();
    for (IFrameDocument* document : m_documents.ListDocuments())
        if (document->GetKind() == kDocKindPlugin)
            m_list->Append(ToWxString(document->GetPath().c_str()), static_cast<void*>(document));
    m_list->Thaw();
}

void CMWindowsManagerDialog::SelectActiveDocument() {
    m_list->DeselectAll();
    IFrameDocument* active = m_frame.GetActiveDocument();
    for (unsigned int i = 0; i < m_list->GetCount(); ++i)
        if (GetItemDocument(i) == active) m_list->SetSelection(static_cast<int>(i));
}

void CMWindowsManagerDialog::UpdateButtons() {
    wxArrayInt selected;
    const int count = m_list->GetSelections(selected);
    m_closeWindows->Enable(count >= 1);
    m_activate->Enable(count == 1);
}

void CMWindowsManagerDialog::Activate() {
    wxArrayInt selected;
    if (m_list->GetSelections(selected) != 1) return;
    CChildFrame* child = m_frame.FindChildFrame(GetItemDocument(static_cast<unsigned int>(selected[0])));
    if (child) {
        m_frame.ActivateChild(child);
        if (child->GetView() && !child->GetView()->HasFocus()) child->GetView()->SetFocus();
    }
    if (IsModal()) EndModal(wxID_OK);
}

// From the last selected item to the first; the dialog stays open with the list filled again.
void CMWindowsManagerDialog::CloseSelected() {
    wxArrayInt selected;
    m_list->GetSelections(selected);
    std::vector<IFrameDocument*> documents;
    for (int item : selected) documents.push_back(GetItemDocument(static_cast<unsigned int>(item)));
    for (auto it = documents.rbegin(); it != documents.rend(); ++it) m_frame.CloseDocumentWindow(*it);
    Fill();
    SelectActiveDocument();
    UpdateButtons();
}
