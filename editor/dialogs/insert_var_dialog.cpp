/*
 * Shows a modal wxWidgets window in which the user checks undeclared names and gives each a data
 * type and an insert position. Edits in the controls are written straight into the form, and
 * ShowSelectedVariable reads the form back into the type and position boxes. OK asks the form to
 * confirm, which either ends the dialog with code 1 or reports an error and leaves the window
 * open. RunInsertVarDialog ties the form to the caller's list and global settings for one run.
 */
#include "editor/dialogs/insert_var_dialog.h"

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcscreen.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "editor/dialogs/dialog_images.h"
#include "editor/dialogs/dialog_window_support.h"
#include "ui/wx_convert.h"

namespace {

wxStaticText* Label(wxWindow* parent, const char* text) { return new wxStaticText(parent, wxID_ANY, wxString::FromUTF8(text)); }

}  // namespace

CAskInsertVarDialog::CAskInsertVarDialog(wxWindow* owner, CAskInsertVarForm& form)
    : CMBaseDialog(owner, wxID_ANY, wxString::FromUTF8("自动插入变量")), m_form(form) {
    SetIcon(LoadDialogIcon(kIconValueDialogs));
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, wxString::FromUTF8(" 所需插入的变量: "));
    m_names = new wxCheckListBox(group->GetStaticBox(), CAskInsertVarForm::kIdNames, wxDefaultPosition, wxSize(320, 160));
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetPointSize(9);
    m_names->SetFont(font);
    for (std::size_t i = 0; i < form.Count(); ++i) {
        m_names->Append(ToWxString(form.List().names[i].c_str()));
        // Row i of the list box is index i of the form. The handlers below rely on this, so the
        // rows must stay unsorted and none may be removed while the dialog is open.
        m_names->Check(static_cast<unsigned>(i), form.IsChecked(i));
    }
    if (form.Selected() >= 0) m_names->SetSelection(form.Selected());
    group->Add(m_names, 1, wxEXPAND | wxALL, 4);
    auto* grid = new wxFlexGridSizer(2, 4, 8);
    grid->AddGrowableCol(1);
    m_type = new wxComboBox(group->GetStaticBox(), CAskInsertVarForm::kIdType, wxEmptyString, wxDefaultPosition,
                            wxDefaultSize, ToWxArray(CAskInsertVarForm::TypeNames()));
    m_position = new wxChoice(group->GetStaticBox(), CAskInsertVarForm::kIdPosition, wxDefaultPosition, wxDefaultSize,
                              ToWxArray(CAskInsertVarForm::PositionNames()));
    grid->Add(Label(group->GetStaticBox(), "数据类型:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_type, 1, wxEXPAND);
    grid->Add(Label(group->GetStaticBox(), "插入位置:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_position, 1, wxEXPAND);
    group->Add(grid, 0, wxEXPAND | wxALL, 4);
    column->Add(group, 1, wxEXPAND | wxALL, 8);
    auto* modeRow = new wxBoxSizer(wxHORIZONTAL);
    m_mode = new wxChoice(this, CAskInsertVarForm::kIdMode, wxDefaultPosition, wxDefaultSize,
                          ToWxArray(CAskInsertVarForm::ModeNames()));
    m_mode->SetSelection(form.modeIndex);
    modeRow->Add(Label(this, "后续变量插入模式:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    modeRow->Add(m_mode, 1);
    column->Add(modeRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    column->Add(Label(this, "注: 此模式也可以在本插件的属性中设置"), 0, wxALL, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, 1, wxString::FromUTF8("确定(&O)"));
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, 2, wxString::FromUTF8("取消(&C)")));
    column->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 8);
    SetSizerAndFit(column);
    SetAffirmativeId(1);
    SetEscapeId(2);

    // This handler doesn't skip the event, so the default closing for the affirmative id doesn't
    // run and a rejected type keeps the dialog open.
    Bind(wxEVT_BUTTON, &CAskInsertVarDialog::OnOK, this, 1);
    m_names->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
        m_form.Select(m_names->GetSelection());
        ShowSelectedVariable();
    });
    m_names->Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent& event) {
        const unsigned index = static_cast<unsigned>(event.GetInt());
        m_form.SetChecked(index, m_names->IsChecked(index));
    });
    m_type->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { m_form.StoreTypeText(FromWxString(m_type->GetValue())); });
    // A choice from the list is taken once the box shows it.
    m_type->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
        CallAfter([this] { m_form.StoreTypeText(FromWxString(m_type->GetValue())); });
    });
    m_position->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { m_form.ChoosePosition(m_position->GetSelection()); });
    m_mode->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { m_form.modeIndex = m_mode->GetSelection(); });
    ShowSelectedVariable();
}

void CAskInsertVarDialog::ShowSelectedVariable() {
    // ChangeValue, unlike SetValue, sends no wxEVT_TEXT. With an event, merely showing a name
    // without a type would store an empty text for it in the form.
    m_type->ChangeValue(ToWxString(m_form.TypeBoxText().c_str()));
    const int position = m_form.PositionSelection();
    m_position->SetSelection(position < 0 ? wxNOT_FOUND : position);
}

void CAskInsertVarDialog::OnOK(wxCommandEvent&) {
    EditorFormError error;
    if (m_form.Confirm(error)) {
        EndModal(1);
        return;
    }
    // A failed Confirm has moved the form's selection to the name with the bad type. SetSelection
    // raises no event, so the boxes have to be refreshed by hand before the message appears.
    m_names->SetSelection(m_form.Selected());
    ShowSelectedVariable();
    ShowFormError(this, error);
}

// The form holds references to list and global, so after a confirmed run the list has only the
// checked names left. Type and position edits reach the list at once, before any confirmation.
int RunInsertVarDialog(wxWindow* owner, UndeclaredVarList& list, CNEGlobalSetting& global) {
    CAskInsertVarForm form(list, global);
    return RunEditorDialog(form, [&] {
        CAskInsertVarDialog dialog(owner, form);
        return EndCodeOf(dialog.ShowModal());
    });
}
