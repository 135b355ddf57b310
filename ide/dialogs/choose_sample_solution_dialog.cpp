// The sample solution chooser.
#include "ide/dialogs/choose_sample_solution_dialog.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>

#include "ide/shell/ide_messages.h"
#include "ide/shell/quarr_dev_host.h"
#include "ui/caption_icons.h"
#include "ui/message_box.h"
#include "ui/wx_convert.h"

// Offers the project types that have a samples folder and hands back the identifier of the one
// picked. The constructor attaches each type's identifier pointer to its list row, ShowModal
// decides whether the user needs to be asked at all, and TakeItem moves the row's pointer into
// m_result. The identifier text is never copied, so the type records must outlive every use of
// GetResult.
CChooseSampleSolutionDialog::CChooseSampleSolutionDialog(
    const std::vector<std::unique_ptr<CProjectTypeEntry>>& types, wxWindow* owner)
    : CMBaseDialog(owner, wxID_ANY, ToWxString(u"请选择所欲打开的样例解决方案:")) {
    SetSmallCaptionIcon(this, kIconSamples);
    m_list = new wxListBox(this, kIdList, wxDefaultPosition, ConvertDialogToPixels(wxSize(173, 92)), 0, nullptr,
                           wxLB_SINGLE | wxLB_NEEDED_SB);
    for (const std::unique_ptr<CProjectTypeEntry>& type : types) {
        // A type without a record is skipped as well, since both the caption and the identifier
        // come from it.
        if (type->samplesFolder.IsEmpty() || !type->typeRecord) continue;
        // Client data is an untyped, non-const pointer, hence the const_cast; TakeItem casts it
        // back to const and nothing here writes through it.
        m_list->Append(ToWxString(type->typeRecord->caption),
                       const_cast<WCHAR*>(type->typeRecord->projectTypeId));
    }
    // A single row needs no selection because ShowModal takes it directly, and an empty list has
    // no row 0 to select.
    if (m_list->GetCount() > 1) m_list->SetSelection(0);
    auto* ok = new wxButton(this, wxID_OK, ToWxString(u"确定(&O)"));
    auto* cancel = new wxButton(this, wxID_CANCEL, ToWxString(u"取消(&C)"));
    ok->SetDefault();
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(ok, wxSizerFlags().Border(wxRIGHT, FromDIP(24)));
    buttons->Add(cancel);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_list, wxSizerFlags(1).Expand().Border(wxALL, FromDIP(10)));
    column->Add(buttons, wxSizerFlags().Center().Border(wxALL & ~wxTOP, FromDIP(10)));
    SetSizerAndFit(column);

    Bind(wxEVT_BUTTON, &CChooseSampleSolutionDialog::OnOk, this, wxID_OK);
    Bind(wxEVT_LISTBOX_DCLICK, &CChooseSampleSolutionDialog::OnOk, this, kIdList);
}

int CChooseSampleSolutionDialog::ShowModal() {
    // Counts the listed rows, not the installed types: five types of which one has samples give
    // one row, which is chosen without a window.
    if (m_list->IsEmpty()) return wxID_CANCEL;
    if (m_list->GetCount() == 1) {
        // OnOk does not run on this path, so the result has to be stored here before returning.
        TakeItem(0);
        return wxID_OK;
    }
    return CMBaseDialog::ShowModal();
}

void CChooseSampleSolutionDialog::TakeItem(int index) {
    m_result = static_cast<const WCHAR*>(m_list->GetClientData(index));
}

void CChooseSampleSolutionDialog::OnOk(wxCommandEvent&) {
    const int selected = m_list->GetSelection();
    // With no row selected, the dialog reports it and stays open, leaving m_result unchanged.
    if (selected == wxNOT_FOUND) {
        ErrorBoxFormat(this, u"%s", GetIdeMessageText(kMsgNoSampleChosen));
        m_list->SetFocus();
        return;
    }
    TakeItem(selected);
    EndModal(wxID_OK);
}
