// The number dialog.
#include "platforms/windows/plugin/number_input_dialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platforms/windows/build/win_message_table.h"
#include "platforms/windows/plugin/number_input_check.h"
#include "platforms/windows/plugin/pw_com_lib_plugin.h"
#include "platforms/windows/plugin/pw_dialog_support.h"
#include "platforms/windows/plugin/pw_message_box.h"
#include "ui/wx_convert.h"

namespace {
// Edits a number or a character as text and closes with OK only when the check accepts it. The
// constructor fixes the kind and its hint; ShowModal fills the edit from the initial text and
// applies flags, so a caller sets these before running it. OnOK passes the text to
// CheckNumberInput and either stores result and ends with 1 or shows the message and lets the user
// try again.
constexpr int kTextReadOnly = 200;
constexpr int kErrorRange = 438;
constexpr int kIconValueDialogs = 3076;
}  // namespace

CNumberInputDialog::CNumberInputDialog(const WCHAR* initial, const WCHAR* prompt, const WCHAR* description,
                                       int kind)
    : CMBaseDialog(GetPluginDialogOwner(), wxID_ANY, wxString::FromUTF8("输入框")),
      m_initial(initial ? initial : u""),
      m_kind(kind) {
    SetPluginDialogIcon(*this, kIconValueDialogs);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, kIdPrompt, ToWxString(prompt ? prompt : u"")), 0, wxALL, 8);
    m_edit = new wxTextCtrl(this, kIdEdit, wxEmptyString, wxDefaultPosition, wxSize(320, -1));
    column->Add(m_edit, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    column->Add(new wxStaticText(this, kIdDescription, ToWxString(description ? description : u"")), 0, wxALL,
                8);
    const int hint = NumberKindHint(kind);
    // Kinds without a hint get an empty label, so the control with this id exists for each kind.
    column->Add(new wxStaticText(this, kIdHint, hint ? ToWxString(GetWinMessageText(hint)) : wxString()), 0,
                wxLEFT | wxRIGHT, 8);
    m_ok = AddOkCancelRow(*this, *column);
    SetSizerAndFit(column);
    Bind(wxEVT_BUTTON, &CNumberInputDialog::OnOK, this, 1);
}

int CNumberInputDialog::ShowModal() {
    // ChangeValue sets the text without sending a text-changed event, which SetValue would do.
    m_edit->ChangeValue(ToWxString(m_initial.c_str()));
    if (flags & kNumberInputReadOnly) {
        SetTitle(GetTitle() + ToWxString(GetWinMessageText(kTextReadOnly)));
        m_ok->Disable();
        // The edit is made uneditable rather than disabled, so its text can still be selected and
        // copied.
        m_edit->SetEditable(false);
    } else {
        m_edit->SelectAll();
        m_edit->ShowPosition(0);
    }
    m_edit->SetFocus();
    return CMBaseDialog::ShowModal();
}

void CNumberInputDialog::OnOK(wxCommandEvent&) {
    if (flags & kNumberInputReadOnly) return;
    const NumberInputCheck check = CheckNumberInput(FromWxString(m_edit->GetValue()).c_str(), m_kind, flags);
    if (check.error == 0) {
        // This is the checked form, not the raw text: for an integer kind "0x1F" comes back as
        // "31".
        result = check.result;
        EndModal(1);
        return;
    }
    IComPluginOwner* owner = WinPlugin().GetOwner();
    // Only the range message takes arguments, the two bounds the check filled in as decimal text.
    if (check.error == kErrorRange)
        ShowCatalogueMessageBox(owner, this, check.error, check.low.c_str(), check.high.c_str());
    else
        ShowCatalogueMessageBox(owner, this, check.error);
    // The refused text is kept and selected, so typing replaces it at once.
    m_edit->SetFocus();
    m_edit->SelectAll();
}
