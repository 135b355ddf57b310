// The logical value dialog.
#include "platforms/windows/plugin/boolean_input_dialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "platforms/windows/build/win_message_table.h"
#include "platforms/windows/plugin/pw_dialog_support.h"
#include "ui/wx_convert.h"

namespace {
// Lets the user pick one of two list entries, true or false, and hands the choice back in a public
// field. The constructor only builds the controls; ShowModal fills the list and applies the
// read-only state, so a caller sets readOnly between the two. OnOK then stores result and ends the
// dialog with 1.
constexpr int kTextReadOnly = 200;
constexpr int kIconValueDialogs = 3076;
}  // namespace

CBooleanInputDialog::CBooleanInputDialog(bool initial, const WCHAR* prompt, const WCHAR* description)
    : CMBaseDialog(GetPluginDialogOwner(), wxID_ANY, wxString::FromUTF8("逻辑值输入框")), m_initial(initial) {
    SetPluginDialogIcon(*this, kIconValueDialogs);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, kIdPrompt, ToWxString(prompt ? prompt : u"")), 0, wxALL, 8);
    m_list = new wxChoice(this, kIdList);
    column->Add(m_list, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    column->Add(new wxStaticText(this, kIdDescription, ToWxString(description ? description : u"")), 0, wxALL,
                8);
    m_ok = AddOkCancelRow(*this, *column);
    SetSizerAndFit(column);
    Bind(wxEVT_BUTTON, &CBooleanInputDialog::OnOK, this, 1);
}

int CBooleanInputDialog::ShowModal() {
    // Emptying the list first keeps a further run from adding both entries again.
    m_list->Clear();
    m_truePosition = m_list->Append(wxString::FromUTF8("真"));
    m_falsePosition = m_list->Append(wxString::FromUTF8("假"));
    m_list->SetSelection(m_initial ? m_truePosition : m_falsePosition);
    if (readOnly) {
        SetTitle(GetTitle() + ToWxString(GetWinMessageText(kTextReadOnly)));
        m_ok->Disable();
        m_list->Disable();
    }
    m_list->SetFocus();
    return CMBaseDialog::ShowModal();
}

void CBooleanInputDialog::OnOK(wxCommandEvent&) {
    if (readOnly) return;
    // The position is compared with the one Append returned, not with the entry's text; a list
    // without a selection gives false.
    result = m_list->GetSelection() == m_truePosition;
    EndModal(1);
}
