// The text attribute editor.
#include "platforms/windows/plugin/string_editor_dialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platforms/windows/build/win_message_table.h"
#include "platforms/windows/plugin/pw_dialog_support.h"
#include "platforms/windows/plugin/pw_history_setting.h"
#include "ui/clipboard_text.h"
#include "ui/win_placement_helper.h"
#include "ui/wx_convert.h"

namespace {

constexpr int kCaption = 206;
constexpr int kContentLabel = 207;
constexpr int kIconValueDialogs = 3076;

// The edit holds bare line feeds; its text gets a carriage return before each when it is read.
wxString ControlText(const WCHAR* text) { return ToWxString(ToEditControlText(text).c_str()); }

}  // namespace

// Lays the controls out in one column, from the property's name down to the buttons. A null parent
// is replaced by GetPluginDialogOwner(), and a null propertyName or initial counts as empty text.
CStringEditorDialog::CStringEditorDialog(const WCHAR* propertyName, const WCHAR* initial, wxWindow* parent)
    : CMBaseDialog(parent ? parent : GetPluginDialogOwner(), wxID_ANY,
                   ToWxString(GetWinMessageText(kCaption)), wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX) {
    SetPluginDialogIcon(*this, kIconValueDialogs);
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* name = new wxBoxSizer(wxHORIZONTAL);
    name->Add(new wxStaticText(this, kIdNameCaption, wxString::FromUTF8("属性名:")), 0, wxRIGHT, 5);
    name->Add(new wxStaticText(this, kIdName, ToWxString(propertyName ? propertyName : u"")), 1);
    column->Add(name, 0, wxEXPAND | wxALL, 5);
    column->Add(new wxStaticText(this, kIdLabel, ToWxString(GetWinMessageText(kContentLabel))), 0,
                wxLEFT | wxRIGHT, 5);
    m_edit = new wxTextCtrl(this, kIdEdit, ControlText(initial ? initial : u""), wxDefaultPosition,
                            wxDefaultSize, wxTE_MULTILINE | wxHSCROLL);
    // The edit is the one item of the column with proportion 1, so it takes all the height gained
    // when the dialog is enlarged.
    column->Add(m_edit, 1, wxEXPAND | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, kIdCopyAll, wxString::FromUTF8("全部复制(&Y)")), 0, wxRIGHT, 5);
    buttons->Add(new wxButton(this, kIdPasteReplace, wxString::FromUTF8("粘贴替换(&P)")));
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, 1, wxString::FromUTF8("确定(&O)")), 0, wxRIGHT, 20);
    buttons->Add(new wxButton(this, 2, wxString::FromUTF8("取消(&C)")));
    column->Add(buttons, 0, wxEXPAND | wxALL, 5);
    SetSizer(column);
    // The buttons use the ids 1 and 2 instead of wxID_OK and wxID_CANCEL, so wxWidgets has to be
    // told which one accepts and which one Escape stands for.
    SetAffirmativeId(1);
    SetEscapeId(2);
    BindEndingButton(*this, 2);
    Bind(wxEVT_BUTTON, &CStringEditorDialog::OnOK, this, 1);
    Bind(wxEVT_BUTTON, &CStringEditorDialog::OnCopyAll, this, kIdCopyAll);
    Bind(wxEVT_BUTTON, &CStringEditorDialog::OnPasteReplace, this, kIdPasteReplace);
}

// Passes the same two settings fields that ShowModal opens with, so the next dialog starts at the
// size this one had, whichever button ended it. The window still exists here, as the base class is
// destroyed after this body.
CStringEditorDialog::~CStringEditorDialog() {
    CPluginDpiScale scale;
    CWinPlacementHelper(&scale).GetNormalSize(this, g_pwHistorySetting.value_editor_width,
                                              g_pwHistorySetting.value_editor_height);
}

// The minimum size is in unscaled units and is multiplied by the DPI factor, fractions cut off: at
// 1.25 the 500 x 300 become 625 x 375. It is set before the dialog is placed.
int CStringEditorDialog::ShowModal() {
    CPluginDpiScale scale;
    const CWinPlacementHelper placement(&scale);
    const double factor = placement.GetDpiScale();
    SetMinSize(wxSize(static_cast<int>(kMinWidth * factor), static_cast<int>(kMinHeight * factor)));
    placement.ShowScaled(this, g_pwHistorySetting.value_editor_width, g_pwHistorySetting.value_editor_height,
                         300, 200);
    m_edit->SetInsertionPoint(0);
    m_edit->SetFocus();
    return CMBaseDialog::ShowModal();
}

// Hands the length over with the text and returns a copy, as the CWString ends with this call. A
// text "a", line feed, "b" of 3 units comes back as 4, with a carriage return before the line
// feed.
std::u16string CStringEditorDialog::EditText() const {
    CWString text;
    const std::u16string control = FromWxString(m_edit->GetValue());
    text.SetTextWithCrLf(control.c_str(), static_cast<std::int64_t>(control.size()));
    return text.GetText();
}

// The one place that writes result, and it does so before the modal loop ends. After any other
// ending result stays empty, just as after OK on an empty edit, so callers must go by the return
// value 1.
void CStringEditorDialog::OnOK(wxCommandEvent&) {
    result = EditText();
    EndModal(1);
}

// Takes the whole text whatever is selected. The temporary string lives until the call has
// returned.
void CStringEditorDialog::OnCopyAll(wxCommandEvent&) { CopyTextReporting(this, EditText().c_str()); }

void CStringEditorDialog::OnPasteReplace(wxCommandEvent&) {
    CWString text;
    // SetValue replaces the entire content, not just the selection, and the insertion point then
    // goes back to the start.
    m_edit->SetValue(ControlText(GetClipboardText(text)));
    m_edit->SetInsertionPoint(0);
    m_edit->SetFocus();
}
