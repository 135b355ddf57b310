/*
 * Lays the property form out as a window and moves values both ways between the controls and the
 * form, which holds the rules. ReadInputs copies controls to form, ShowInputs copies form to
 * controls. UpdateControls begins by reading, so whenever the form has changed its own inputs
 * ShowInputs must run first, or the old control contents would overwrite them. OnInsert hands the
 * pressed button to the form and acts on the error or end code that comes back.
 */
#include "editor/dialogs/insert_property_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/editlbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "editor/dialogs/dialog_images.h"
#include "editor/dialogs/dialog_window_support.h"
#include "editor/ne_setting_groups.h"
#include "ui/wx_convert.h"

namespace {

wxString Utf8(const char* text) { return wxString::FromUTF8(text); }

std::u16string TextOf(const wxTextEntry* entry) { return FromWxString(entry->GetValue()); }

}  // namespace

CInsertPropertyDialog::CInsertPropertyDialog(wxWindow* owner, CInsertPropertyForm& form)
    : CMBaseDialog(owner, wxID_ANY, ToWxString(form.Caption().c_str()), wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_form(form) {
    SetIcon(LoadDialogIcon(kIconValueDialogs));
    using F = CInsertPropertyForm;
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 4, 8);
    grid->AddGrowableCol(1);
    // Adds one label and one control, which fill exactly one line of the two-column grid; the
    // control takes the growable column.
    auto row = [&](const char* label, wxWindow* control) {
        grid->Add(new wxStaticText(this, wxID_ANY, Utf8(label)), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(control, 1, wxEXPAND);
    };
    // The controls carry the form's own ids, since a refused input names the control to focus by
    // that id.
    m_name = new wxTextCtrl(this, F::kIdName);
    // This box is editable, so a type outside the listed basic names can be typed; the form then
    // checks it as a dotted name.
    m_dataType = new wxComboBox(this, F::kIdDataType, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                ToWxArray(F::DataTypeNames()));
    m_settingTime = new wxChoice(this, F::kIdSettingTime, wxDefaultPosition, wxDefaultSize, ToWxArray(F::SettingTimeNames()));
    row("属性名称:", m_name);
    row("数据类型:", m_dataType);
    row("@视窗.设置时机:", m_settingTime);
    column->Add(grid, 0, wxEXPAND | wxALL, 8);
    auto* checks = new wxBoxSizer(wxHORIZONTAL);
    m_readable = new wxCheckBox(this, F::kIdReadable, Utf8("可读"));
    m_writable = new wxCheckBox(this, F::kIdWritable, Utf8("可写"));
    m_static = new wxCheckBox(this, F::kIdStatic, Utf8("静态"));
    m_embedded = new wxCheckBox(this, F::kIdEmbeddedRead, Utf8("嵌入式属性读方法"));
    m_sameRemark = new wxCheckBox(this, F::kIdSameRemark, Utf8("读写方法注释相同"));
    for (wxCheckBox* box : {m_readable, m_writable, m_static, m_embedded, m_sameRemark}) checks->Add(box, 0, wxRIGHT, 12);
    column->Add(checks, 0, wxLEFT | wxRIGHT, 8);
    m_readRemark = new wxTextCtrl(this, F::kIdReadRemark, wxEmptyString, wxDefaultPosition, wxSize(-1, 48), wxTE_MULTILINE);
    m_writeRemark = new wxTextCtrl(this, F::kIdWriteRemark, wxEmptyString, wxDefaultPosition, wxSize(-1, 48), wxTE_MULTILINE);
    column->Add(new wxStaticText(this, wxID_ANY, Utf8("属性读方法注释:")), 0, wxLEFT | wxTOP, 8);
    column->Add(m_readRemark, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    column->Add(new wxStaticText(this, wxID_ANY, Utf8("属性写方法注释:")), 0, wxLEFT | wxTOP, 8);
    column->Add(m_writeRemark, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);

    auto* native = new wxStaticBoxSizer(wxVERTICAL, this, Utf8("所访问本地变量"));
    // The controls inside the group are created as children of the static box itself, not of the
    // dialog, as wxWidgets recommends for a wxStaticBoxSizer.
    wxWindow* box = native->GetStaticBox();
    auto* nativeGrid = new wxFlexGridSizer(2, 4, 8);
    nativeGrid->AddGrowableCol(1);
    // The list comes from the project's native type table. Without a table it is empty, and
    // UpdateControls disables the box.
    m_localType = new wxComboBox(box, F::kIdLocalType, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                 ToWxArray(form.LocalTypeNames()));
    m_accessName = new wxTextCtrl(box, F::kIdAccessName);
    nativeGrid->Add(new wxStaticText(box, wxID_ANY, Utf8("本地数据类型:")), 0, wxALIGN_CENTER_VERTICAL);
    nativeGrid->Add(m_localType, 1, wxEXPAND);
    // The empty cell fills the label column, so that the hint lands under the control and the
    // following labels stay in the first column.
    nativeGrid->AddSpacer(0);
    nativeGrid->Add(new wxStaticText(box, wxID_ANY, Utf8("如: int, BYTE, LPDWORD, char* 等, 如果没有指定属性的数据类型,将根据此处的设置值自动判断.")));
    nativeGrid->Add(new wxStaticText(box, wxID_ANY, Utf8("变量访问名称:")), 0, wxALIGN_CENTER_VERTICAL);
    nativeGrid->Add(m_accessName, 1, wxEXPAND);
    nativeGrid->AddSpacer(0);
    nativeGrid->Add(new wxStaticText(box, wxID_ANY, Utf8("可以是单纯的本地变量名称或者本地结构变量中的成员访问名称, 如: m_nVar1, m_data.m_nElement1等.")));
    native->Add(nativeGrid, 0, wxEXPAND | wxALL, 4);
    column->Add(native, 0, wxEXPAND | wxALL, 8);

    auto* details = new wxBoxSizer(wxHORIZONTAL);
    m_choices = new wxEditableListBox(this, F::kIdChoiceList, Utf8("备选项列表:"), wxDefaultPosition, wxSize(220, 120));
    details->Add(m_choices, 1, wxEXPAND | wxRIGHT, 8);
    auto* detailGrid = new wxFlexGridSizer(2, 4, 8);
    m_detail = new wxChoice(this, F::kIdDetailType, wxDefaultPosition, wxDefaultSize, ToWxArray(F::DetailTypeNames()));
    m_filter = new wxTextCtrl(this, F::kIdFileFilter);
    detailGrid->Add(new wxStaticText(this, wxID_ANY, Utf8("细节类型:")), 0, wxALIGN_CENTER_VERTICAL);
    detailGrid->Add(m_detail, 1, wxEXPAND);
    detailGrid->Add(new wxStaticText(this, wxID_ANY, Utf8("文件名过滤器:")), 0, wxALIGN_CENTER_VERTICAL);
    detailGrid->Add(m_filter, 1, wxEXPAND);
    details->Add(detailGrid, 1);
    column->Add(details, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* insert = new wxButton(this, F::kIdInsert, Utf8("插入(&I)"));
    // Enter presses the button that inserts and keeps the dialog open, so several properties can
    // be entered in a row.
    insert->SetDefault();
    buttons->Add(new wxButton(this, F::kIdInsertAndClose, Utf8("插入并关闭(&G)")), 0, wxRIGHT, 8);
    buttons->Add(insert, 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, F::kIdClose, Utf8("关闭(&C)")));
    column->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 8);
    SetSizerAndFit(column);
    // Esc acts as the close button. That button has no handler bound here, because wxDialog itself
    // ends the modal loop for its escape id.
    SetEscapeId(F::kIdClose);

    // Both buttons share one handler, which tells them apart by the event's id.
    Bind(wxEVT_BUTTON, &CInsertPropertyDialog::OnInsert, this, F::kIdInsert);
    Bind(wxEVT_BUTTON, &CInsertPropertyDialog::OnInsert, this, F::kIdInsertAndClose);
    // These fields, the detail choice and the two access boxes are what the control states depend
    // on. The other inputs need no handler, as ReadInputs fetches them before an insertion. An
    // input that gains influence on the form's UpdateControls must be bound here too, or the
    // enabling goes stale.
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_name, m_dataType, m_localType})
        w->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateControls(); });
    // A choice in an editable combo box counts once the box shows it.
    for (wxComboBox* combo : {m_dataType, m_localType})
        combo->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { CallAfter([this] { UpdateControls(); }); });
    m_detail->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { UpdateControls(); });
    for (wxCheckBox* check : {m_readable, m_writable}) check->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateControls(); });
    // The form's remembered choices must reach the controls first: UpdateControls reads the
    // controls back, and in the reverse order the blank controls would wipe those choices.
    ShowInputs();
    UpdateControls();
    m_name->SetFocus();
}

void CInsertPropertyDialog::ReadInputs() {
    m_form.name = TextOf(m_name);
    m_form.dataType = TextOf(m_dataType);
    m_form.localType = TextOf(m_localType);
    m_form.accessName = TextOf(m_accessName);
    m_form.readRemark = TextOf(m_readRemark);
    m_form.writeRemark = TextOf(m_writeRemark);
    m_form.fileFilter = TextOf(m_filter);
    m_form.readable = m_readable->GetValue();
    m_form.writable = m_writable->GetValue();
    m_form.isStatic = m_static->GetValue();
    m_form.embeddedRead = m_embedded->GetValue();
    m_form.sameRemark = m_sameRemark->GetValue();
    // With nothing selected this stays -1, which the form treats like entry 0, no detail.
    m_form.detailIndex = m_detail->GetSelection();
    // No selection becomes 0 here, because this index is also stored in the history options after
    // an insertion.
    m_form.settingTimeIndex = std::max(0, m_settingTime->GetSelection());
    wxArrayString items;
    m_choices->GetStrings(items);
    // The form's list is rebuilt from the control on each read, so repeated reads do not pile up
    // duplicates.
    m_form.choiceList.clear();
    for (const wxString& item : items) m_form.choiceList.push_back(FromWxString(item));
}

// ChangeValue is used because it sends no text event. SetValue on the name would run
// UpdateControls in the middle of this copy, and the controls not yet refreshed would be read back
// over the form's new values.
void CInsertPropertyDialog::ShowInputs() {
    m_name->ChangeValue(ToWxString(m_form.name.c_str()));
    m_dataType->ChangeValue(ToWxString(m_form.dataType.c_str()));
    m_localType->ChangeValue(ToWxString(m_form.localType.c_str()));
    m_accessName->ChangeValue(ToWxString(m_form.accessName.c_str()));
    m_readRemark->ChangeValue(ToWxString(m_form.readRemark.c_str()));
    m_writeRemark->ChangeValue(ToWxString(m_form.writeRemark.c_str()));
    m_filter->ChangeValue(ToWxString(m_form.fileFilter.c_str()));
    m_readable->SetValue(m_form.readable);
    m_writable->SetValue(m_form.writable);
    m_static->SetValue(m_form.isStatic);
    m_embedded->SetValue(m_form.embeddedRead);
    m_sameRemark->SetValue(m_form.sameRemark);
    m_detail->SetSelection(m_form.detailIndex);
    m_settingTime->SetSelection(m_form.settingTimeIndex);
    wxArrayString items;
    for (const std::u16string& item : m_form.choiceList) items.Add(ToWxString(item.c_str()));
    m_choices->SetStrings(items);
}

void CInsertPropertyDialog::UpdateControls() {
    // The form works out the states from its own fields, so they must match the controls before it
    // is asked.
    ReadInputs();
    const CInsertPropertyForm::ControlStates s = m_form.UpdateControls();
    m_readRemark->Enable(s.readRemark);
    m_embedded->Enable(s.embeddedRead);
    m_localType->Enable(s.localType);
    m_accessName->Enable(s.accessName);
    m_writeRemark->Enable(s.writeRemark);
    m_settingTime->Enable(s.settingTime);
    m_detail->Enable(s.detailType);
    m_filter->Enable(s.fileFilter);
    m_choices->Enable(s.choiceList);
    // The two insert buttons are not kept as members, so they are found by id among the dialog's
    // children. Both follow the same state.
    FindWindow(CInsertPropertyForm::kIdInsert)->Enable(s.insert);
    FindWindow(CInsertPropertyForm::kIdInsertAndClose)->Enable(s.insert);
}

// Reads the controls once more, since edits in unwatched fields such as the remarks have not
// reached the form yet.
void CInsertPropertyDialog::OnInsert(wxCommandEvent& event) {
    ReadInputs();
    EditorFormError error;
    const int end = m_form.PressButton(event.GetId(), error);
    // The error text decides, not the end code: the code is 0 both after a refusal and after a
    // plain insertion. On a refusal the controls are left as typed, so the user can correct them.
    if (!error.text.empty()) {
        ShowFormError(this, error);
        return;
    }
    // The insertion has reset the form's inputs. They are shown before UpdateControls reads the
    // controls, or the values of the inserted property would return to the form.
    ShowInputs();
    UpdateControls();
    m_name->SetFocus();
    // The code is 1 only after a successful insert-and-close; 0 keeps the dialog open with the
    // focus on the name for the next property.
    if (end) EndModal(end);
}

int RunInsertPropertyDialog(wxWindow* owner, CPrgElement& classElement, std::int64_t insertIndex, INEDialogHost& host) {
    // The form lives outside the callback, so a script and the window work on the same state, and
    // it outlives the dialog that refers to it. The insertion index is passed by value: its
    // advance after each insertion stays in the form and does not reach the caller.
    CInsertPropertyForm form(classElement, insertIndex, host, GetNEHistorySetting());
    return RunEditorDialog(form, [&] {
        CInsertPropertyDialog dialog(owner, form);
        return EndCodeOf(dialog.ShowModal());
    });
}
