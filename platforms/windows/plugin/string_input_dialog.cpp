// The value viewer.
#include "platforms/windows/plugin/string_input_dialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "base/safe_file_save.h"
#include "base/text_length.h"
#include "model/literal_classify.h"
#include "platforms/windows/build/win_message_table.h"
#include "platforms/windows/plugin/pw_com_lib_plugin.h"
#include "platforms/windows/plugin/pw_dialog_support.h"
#include "platforms/windows/plugin/pw_history_setting.h"
#include "platforms/windows/plugin/pw_message_box.h"
#include "ui/file_dialogs.h"
#include "ui/win_placement_helper.h"
#include "ui/wx_convert.h"

namespace {

constexpr int kCaptionCut = 195;
constexpr int kTextFileFilter = 204;
constexpr int kErrorWriteFailed = 300;
constexpr int kIconValueDialogs = 3076;

// Builds the one text that is shown, copied and written. Decoding comes before the line-end
// conversion, so that line breaks it yields are converted too.
std::u16string ShownText(const WCHAR* value, bool cut, bool textMode) {
    // Declared outside the condition because value may point into it until SetTextWithCrLf has
    // read the text.
    CWString decoded;
    if (textMode) value = UnquoteTextLiteral(value, TextLength(value), decoded);
    CWString text;
    text.SetTextWithCrLf(value, TextLength(value));
    std::u16string shown(text.GetText());
    // The mark becomes part of the text itself: a cut value "abc" is also copied and written as
    // "abc ...".
    if (cut) shown += u" ...";
    return shown;
}

}  // namespace

// m_text is computed once, before the body creates the edit from it, and does not change
// afterwards. A null value or description counts as empty.
CStringInputDialog::CStringInputDialog(const WCHAR* value, const WCHAR* description, bool cut, bool textMode)
    : CMBaseDialog(GetPluginDialogOwner(), wxID_ANY,
                   cut ? ToWxString(GetWinMessageText(kCaptionCut)) : wxString::FromUTF8("值内容:"),
                   wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX),
      m_text(ShownText(value ? value : u"", cut, textMode)) {
    SetPluginDialogIcon(*this, kIconValueDialogs);
    // A text literal keeps its own lines and scrolls sideways; any other value is wrapped at
    // words, so a long single line can be read without scrolling.
    const long style =
        wxTE_MULTILINE | wxTE_READONLY | (textMode ? wxHSCROLL | wxTE_DONTWRAP : wxTE_WORDWRAP);
    // The control's id depends on the mode, so code that looks it up by id must know the mode,
    // while GetEdit works for both. The edit gets its own converted copy and m_text keeps the CR
    // LF line ends.
    m_edit = new wxTextCtrl(this, textMode ? kIdLineEdit : kIdWrappingEdit,
                            ToWxString(ToEditControlText(m_text.c_str()).c_str()), wxDefaultPosition,
                            wxDefaultSize, style);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_edit, 1, wxEXPAND | wxALL, 8);
    column->Add(new wxStaticText(this, kIdDescription, ToWxString(description ? description : u"")), 0,
                wxLEFT | wxRIGHT, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, kIdCopy, wxString::FromUTF8("复制(&Y)")), 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, kIdWrite, wxString::FromUTF8("写出(&W)")));
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, 2, wxString::FromUTF8("关闭(&C)")));
    column->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizer(column);
    // There is no affirmative id, as a viewer has nothing to accept: button 2 and Escape both just
    // close it.
    SetEscapeId(2);
    BindEndingButton(*this, 2);
    Bind(wxEVT_BUTTON, &CStringInputDialog::OnCopy, this, kIdCopy);
    Bind(wxEVT_BUTTON, &CStringInputDialog::OnWrite, this, kIdWrite);
}

// Keeps a pair of size fields of its own, apart from those of the attribute editor, so the two
// dialogs are remembered separately.
CStringInputDialog::~CStringInputDialog() {
    CPluginDpiScale scale;
    CWinPlacementHelper(&scale).GetNormalSize(this, g_pwHistorySetting.dbg_var_str_input_dlg_width,
                                              g_pwHistorySetting.dbg_var_str_input_dlg_height);
}

int CStringInputDialog::ShowModal() {
    CPluginDpiScale scale;
    const CWinPlacementHelper placement(&scale);
    const double factor = placement.GetDpiScale();
    SetMinSize(wxSize(static_cast<int>(kMinWidth * factor), static_cast<int>(kMinHeight * factor)));
    placement.ShowScaled(this, g_pwHistorySetting.dbg_var_str_input_dlg_width,
                         g_pwHistorySetting.dbg_var_str_input_dlg_height, 300, 200);
    // Setting the insertion point need not scroll the view, so position 0 is also made visible; a
    // long value then opens at its beginning.
    m_edit->SetInsertionPoint(0);
    m_edit->ShowPosition(0);
    m_edit->SetFocus();
    return CMBaseDialog::ShowModal();
}

// Encodes from m_text, not from the edit, so the file holds CR LF line ends whatever the control
// stores. The result is that of the save.
bool CStringInputDialog::WriteShownText(const WCHAR* path) const {
    std::string bytes("\xFF\xFE", 2);
    // Two bytes for the mark and two for each unit: 5 units need 12 bytes.
    bytes.reserve(2 + m_text.size() * 2);
    // Splitting each unit by hand puts the low byte first on any host: 0x503C is written as 3C 50.
    // A surrogate pair is simply two units in their order.
    for (char16_t unit : m_text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return SaveBytesToFileSafely(path, bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

void CStringInputDialog::OnCopy(wxCommandEvent&) { CopyTextReporting(this, m_text.c_str()); }

// The && keeps a cancelled file choice silent: nothing is written and no message appears. The
// message is for a chosen path that could not be written, and the focus returns to the edit in
// every case.
void CStringInputDialog::OnWrite(wxCommandEvent&) {
    CWString path;
    if (ChooseFileToSave(this, GetWinMessageText(kTextFileFilter), u".txt", path) &&
        !WriteShownText(path.GetText()))
        ShowCatalogueMessageBox(WinPlugin().GetOwner(), this, kErrorWriteFailed, path.GetText());
    m_edit->SetFocus();
}
