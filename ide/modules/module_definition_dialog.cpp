// The module definition maker's window over CQGrpForm.
#include "ide/modules/module_definition_dialog.h"

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "base/file_path.h"
#include "ide/shell/ide_messages.h"
#include "port/os_path.h"
#include "ui/browse_for_folder.h"
#include "ui/display_scale.h"
#include "ui/file_dialogs.h"
#include "ui/message_box.h"
#include "ui/wrap_label.h"
#include "ui/wx_convert.h"

namespace {

// Puts a module definition on screen and keeps the controls and the CQGrpForm behind them in step.
// User edits travel through the event handlers into the form; after an action that changes the
// form as a whole, the Show methods refill the controls from it. Filling uses ChangeValue, which
// sends no text event, so that showing a form does not count as editing it. The form decides what
// is valid and reports the field at fault, and the dialog moves the focus there. Clearing, opening
// and closing first pass through AskSaveChanges.
enum : int {
    kIdTypes = 1057,
    kIdAuthor = 2112,
    kIdName = 2114,
    kIdVersion = 2113,
    kIdUniqueMark = 2115,
    kIdComment = 1003,
    kIdFileEdit = 1044,
    kIdDocuments = 2138,
    kIdAdd = 3,
    kIdInsert = 9,
    kIdDelete = 4,
    kIdBaseFolder = 2116,
    kIdBaseBrowse = 2174,
    kIdConvert = 5,
    kIdDependencies = 1002,
    kIdClear = 6,
    kIdOpen = 7,
    kIdSaveAs = 8,
    kIdSave = 2173,
};

constexpr std::int32_t kListFontPoints = 9;

wxString Utf8Text(const char* text) { return wxString::FromUTF8(text); }

// The lists' font: the default GUI font at 9 points, sized in pixels at the screen's resolution.
wxFont ListFont() {
    LOGFONTW font{};
    // A negative height asks for the character height rather than the cell height; 9 points at 96
    // pixels per inch are 9 * 96 / 72 = 12 pixels.
    font.lfHeight = -PointsToPixels(kListFontPoints);
    return MakeWxFont(font, GetScreenLogPixelsY());
}

}  // namespace

// The form is built with a reference to m_prompter, so m_prompter must stay declared before m_form
// in the class. The body's order matters too: BindEvents and ShowForm use the control pointers
// that BuildControls sets.
CQGRPMakeDialog::CQGRPMakeDialog(wxWindow* parent, const std::vector<PACKAGE_PROJECT_TYPE>& types,
                                 const wxIcon& icon)
    : CMBaseDialog(parent, wxID_ANY, Utf8Text("Quarr模块定义文件制作"), wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_form(types, m_prompter) {
    if (icon.IsOk()) SetIcon(icon);
    BuildControls();
    BindEvents();
    ShowForm();
    m_name->SetFocus();
}

void CQGRPMakeDialog::BuildControls() {
    auto* grid = new wxFlexGridSizer(2, 4, 6);
    grid->AddGrowableCol(1);
    const auto row = [&](const char* label, wxWindow* control) {
        grid->Add(new wxStaticText(this, wxID_ANY, Utf8Text(label)), wxSizerFlags().CenterVertical());
        grid->Add(control, wxSizerFlags().Expand());
    };
    m_types = new wxChoice(this, kIdTypes);
    // Rows are appended in the form's order because the row number is later passed to
    // ChangeProjectType as the index of the type.
    for (const PACKAGE_PROJECT_TYPE& type : m_form.ProjectTypes())
        m_types->Append(ToWxString(type.caption.GetText()));
    row("*项目类型:", m_types);
    row("作者:", m_author = new wxTextCtrl(this, kIdAuthor));
    row("*名称:", m_name = new wxTextCtrl(this, kIdName));
    // The validator filters typed characters only; SaveModuleFile still trims the text and raises
    // a number below 1 to 1.
    row("版本:", m_version = new wxTextCtrl(this, kIdVersion, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                            0, wxTextValidator(wxFILTER_DIGITS)));
    row("唯一性标记:", m_uniqueMark = new wxTextCtrl(this, kIdUniqueMark));
    grid->AddSpacer(0);
    grid->Add(new wxStaticText(this, wxID_ANY, Utf8Text("所有具有相同标记的模块在同一程序中只能使用一个")));
    row("注释:", m_comment = new wxTextCtrl(this, kIdComment, wxEmptyString, wxDefaultPosition,
                                            wxSize(-1, 48), wxTE_MULTILINE));
    m_documents = new wxListBox(this, kIdDocuments, wxDefaultPosition, wxSize(360, 140));
    m_documents->SetFont(ListFont());
    grid->Add(new wxStaticText(this, wxID_ANY, Utf8Text("*所包含Quarr程序文件:")));
    grid->Add(m_documents, wxSizerFlags(1).Expand());
    grid->AddSpacer(0);
    grid->Add(m_fileEdit = new wxTextCtrl(this, kIdFileEdit), wxSizerFlags().Expand());
    auto* listButtons = new wxBoxSizer(wxHORIZONTAL);
    listButtons->Add(new wxButton(this, kIdAdd, Utf8Text("添加(&F)")));
    listButtons->Add(new wxButton(this, kIdInsert, Utf8Text("插入(&I)")), wxSizerFlags().Border(wxLEFT, 6));
    listButtons->Add(new wxButton(this, kIdDelete, Utf8Text("删除(&D)")), wxSizerFlags().Border(wxLEFT, 6));
    grid->AddSpacer(0);
    grid->Add(listButtons);
    auto* base = new wxBoxSizer(wxHORIZONTAL);
    base->Add(m_baseFolder = new wxTextCtrl(this, kIdBaseFolder), wxSizerFlags(1).Expand());
    base->Add(new wxButton(this, kIdBaseBrowse, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT));
    base->Add(new wxButton(this, kIdConvert, Utf8Text("转换到相对路径(&R)")),
              wxSizerFlags().Border(wxLEFT, 6));
    grid->Add(new wxStaticText(this, wxID_ANY, Utf8Text("基准目录:")), wxSizerFlags().CenterVertical());
    grid->Add(base, wxSizerFlags().Expand());
    grid->AddSpacer(0);
    auto* note = new wxStaticText(this, wxID_ANY, wxEmptyString);
    // The text is wrapped by measuring with the label's own font, so the label has to exist before
    // its text is set. SetLabelText shows an ampersand as it is instead of taking it for a
    // mnemonic.
    note->SetLabelText(WrapTextToWidth(ToWxString(GetIdeMessageText(kMsgQGrpBaseFolderNote)), *note, 420));
    grid->Add(note);

    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(new wxStaticText(this, wxID_ANY, Utf8Text("所依赖系统模块:")));
    m_dependencies = new wxCheckListBox(this, kIdDependencies, wxDefaultPosition, wxSize(220, -1));
    m_dependencies->SetFont(ListFont());
    right->Add(m_dependencies, wxSizerFlags(1).Expand());
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(grid, wxSizerFlags(1).Expand().Border(wxALL, 8));
    top->Add(right, wxSizerFlags().Expand().Border(wxALL, 8));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, kIdClear, Utf8Text("清空(&N)")));
    buttons->Add(new wxButton(this, kIdOpen, Utf8Text("打开(&O)")), wxSizerFlags().Border(wxLEFT, 6));
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, kIdSaveAs, Utf8Text("另存(&A)")));
    buttons->Add(new wxButton(this, kIdSave, Utf8Text("保存(&S)")), wxSizerFlags().Border(wxLEFT, 6));
    buttons->Add(new wxButton(this, wxID_CANCEL, Utf8Text("关闭(&C)")), wxSizerFlags().Border(wxLEFT, 6));
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(top, wxSizerFlags(1).Expand());
    column->Add(buttons, wxSizerFlags().Expand().Border(wxALL, 8));
    // Fitting also makes the fitted size the smallest size of the window, so it comes after all
    // controls are in their sizers.
    SetSizerAndFit(column);
}

void CQGRPMakeDialog::BindEvents() {
    // Edits of the fields mark the form modified; the base folder does not.
    const struct {
        wxTextCtrl* edit;
        // Points into m_form, a member of the dialog, so the pointer stays good for as long as the
        // handlers can run.
        CWString* field;
    } fields[] = {{m_author, &m_form.author},
                  {m_name, &m_form.name},
                  {m_version, &m_form.version},
                  {m_uniqueMark, &m_form.uniqueMark},
                  {m_comment, &m_form.comment}};
    // Each handler captures its entry by value, since the fields array is gone once this method
    // returns.
    for (const auto& entry : fields)
        entry.edit->Bind(wxEVT_TEXT, [this, entry](wxCommandEvent&) {
            FromWxString(entry.edit->GetValue(), *entry.field);
            m_form.SetModified();
            UpdateTitle();
        });
    // The base folder is not written to the module file, so editing it leaves nothing to save.
    m_baseFolder->Bind(
        wxEVT_TEXT, [this](wxCommandEvent&) { FromWxString(m_baseFolder->GetValue(), m_form.baseFolder); });
    m_types->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        // A new type means another class library: the form rebuilds its dependency list with
        // nothing ticked, and the check list has to be refilled before its rows match the form
        // again.
        m_form.ChangeProjectType(m_types->GetSelection());
        ShowDependencies();
        UpdateTitle();
    });
    m_dependencies->Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent& event) {
        const unsigned int item = static_cast<unsigned int>(event.GetInt());
        // The row number is used as the index into the form's dependencies, which holds because
        // ShowDependencies appends them in order to an unsorted list.
        m_form.SetTicked(item, m_dependencies->IsChecked(item));
        UpdateTitle();
    });
    m_documents->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
        m_form.SelectDocument(m_documents->GetSelection());
        SyncFileEdit();
    });
    m_fileEdit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        // Text put in by SyncFileEdit is not an edit, and without a selected document there is no
        // entry to write to.
        if (m_filling || m_form.SelectedDocument() < 0) return;
        m_form.EditSelectedDocument(FromWxString(m_fileEdit->GetValue()).c_str());
        const int at = m_form.SelectedDocument();
        // Replaces the one row instead of calling ShowDocuments, which would reload the edit field
        // and select its whole text at each key press.
        m_documents->SetString(static_cast<unsigned int>(at), m_fileEdit->GetValue());
        UpdateTitle();
    });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnAddFiles(); }, kIdAdd);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            m_form.InsertEmptyDocument();
            ShowDocuments();
            // Comes after ShowDocuments, which enables the edit field for the new selected entry;
            // a disabled field could not take the focus.
            m_fileEdit->SetFocus();
        },
        kIdInsert);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            m_form.DeleteSelectedDocument();
            ShowDocuments();
        },
        kIdDelete);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowseBaseFolder(); }, kIdBaseBrowse);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnConvertToRelative(); }, kIdConvert);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // Asked before the reset, because ResetForm empties the fields and forgets the current
            // file. A cancelled question or failed save leaves the form as it is.
            if (!AskSaveChanges()) return;
            m_form.ResetForm();
            ShowForm();
            m_name->SetFocus();
        },
        kIdClear);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOpen(); }, kIdOpen);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Save(true); }, kIdSaveAs);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Save(false); }, kIdSave);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (AskSaveChanges()) EndModal(wxID_CANCEL);
        },
        wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        // A close that cannot be vetoed goes through without the question, since a Cancel answer
        // could not be honoured.
        if (event.CanVeto() && !AskSaveChanges()) return event.Veto();
        EndModal(wxID_CANCEL);
    });
}

// Refills all controls after the form was replaced as a whole, on start, clear and open. The two
// lists and the title follow through their own methods, and ShowDocuments also brings the file
// edit field up to date.
void CQGRPMakeDialog::ShowForm() {
    m_filling = true;
    m_types->SetSelection(m_form.ProjectType());
    m_author->ChangeValue(ToWxString(m_form.author.GetText()));
    m_name->ChangeValue(ToWxString(m_form.name.GetText()));
    m_version->ChangeValue(ToWxString(m_form.version.GetText()));
    m_uniqueMark->ChangeValue(ToWxString(m_form.uniqueMark.GetText()));
    m_comment->ChangeValue(ToWxString(m_form.comment.GetText()));
    m_baseFolder->ChangeValue(ToWxString(m_form.baseFolder.GetText()));
    m_filling = false;
    ShowDependencies();
    ShowDocuments();
    UpdateTitle();
}

// Rebuilds the rows from the form and restores the selection from it, since Clear drops the list's
// own. The form must therefore have its selected index settled before this is called. Freezing
// avoids flicker while the rows are replaced.
void CQGRPMakeDialog::ShowDocuments() {
    m_documents->Freeze();
    m_documents->Clear();
    for (const std::u16string& item : m_form.Documents()) m_documents->Append(ToWxString(item.c_str()));
    if (m_form.SelectedDocument() >= 0) m_documents->SetSelection(m_form.SelectedDocument());
    m_documents->Thaw();
    SyncFileEdit();
    UpdateTitle();
}

void CQGRPMakeDialog::ShowDependencies() {
    m_dependencies->Freeze();
    m_dependencies->Clear();
    for (const QGRP_DEPENDENCY& dependency : m_form.Dependencies()) {
        const unsigned int item =
            static_cast<unsigned int>(m_dependencies->Append(ToWxString(dependency.name.c_str())));
        // Checking a row from code sends no check event, so SetTicked is not called and the form
        // is not marked modified.
        m_dependencies->Check(item, dependency.ticked);
    }
    if (!m_form.Dependencies().empty()) m_dependencies->SetSelection(0);
    m_dependencies->Thaw();
}

// Makes the edit field mirror the selected document: disabled and empty when there is none,
// otherwise holding its text. m_filling is raised meanwhile so that the field's handler ignores
// the change.
void CQGRPMakeDialog::SyncFileEdit() {
    m_filling = true;
    const int selected = m_form.SelectedDocument();
    m_fileEdit->Enable(selected >= 0);
    m_fileEdit->ChangeValue(selected >= 0
                                ? ToWxString(m_form.Documents()[static_cast<std::size_t>(selected)].c_str())
                                : wxString());
    // The pair -1, -1 selects the whole text, so that typing replaces the entry.
    if (selected >= 0) m_fileEdit->SetSelection(-1, -1);
    m_filling = false;
}

void CQGRPMakeDialog::UpdateTitle() { SetTitle(ToWxString(m_form.Title().c_str())); }

void CQGRPMakeDialog::Focus(QGrpFormField field) {
    switch (field) {
        case QGrpFormField::None:
            return;
        case QGrpFormField::ProjectType:
            return m_types->SetFocus();
        case QGrpFormField::Name:
            return m_name->SetFocus();
        case QGrpFormField::Documents:
            // The form may have selected the offending entry while saving, so the rows and the
            // edit field are refreshed before the focus moves.
            ShowDocuments();
            return m_documents->SetFocus();
        case QGrpFormField::BaseFolder:
            return m_baseFolder->SetFocus();
    }
}

// Saves through the form and reports whether the file was written. An empty path makes the form
// call the file chooser, so Save As passes one on purpose, and a plain save of a form that has no
// file yet ends up asking as well. On a refusal the focus goes to the field the form names; a
// cancelled chooser names none and leaves the focus alone.
bool CQGRPMakeDialog::Save(bool askPath) {
    QGrpFormField fault = QGrpFormField::None;
    const std::u16string current = askPath ? std::u16string() : m_form.CurrentFile();
    const bool saved = m_form.SaveModuleFile(
        current.c_str(),
        [this](CWString& path) {
            return ChooseFileToSave(this, GetIdeMessageText(kMsgQGrpFilter), u".qgrp", path);
        },
        &fault);
    Focus(fault);
    UpdateTitle();
    return saved;
}

bool CQGRPMakeDialog::AskSaveChanges() {
    if (!m_form.IsModified()) return true;
    const int answer =
        ShowMessageBox(this, GetIdeMessageText(kMsgCaptionQuestion), GetIdeMessageText(kMsgQGrpAskSave),
                       wxYES_NO | wxCANCEL | wxICON_QUESTION);
    if (answer == wxID_CANCEL) return false;
    // A save that was refused, failed or was cancelled in the file chooser counts as a cancel, so
    // the caller does not go on and lose the edits.
    if (answer == wxID_YES && !Save(false)) return false;
    m_form.DiscardChanges();
    UpdateTitle();
    return true;
}

void CQGRPMakeDialog::OnOpen() {
    if (!AskSaveChanges()) return;
    CWString folder;
    // The chooser starts in the folder of the current file.
    ExtractFolderPath(m_form.CurrentFile().c_str(), folder);
    CWString path;
    if (!ChooseFileToOpen(this, GetIdeMessageText(kMsgQGrpFilter), folder.GetText(), path)) return;
    // On failure the form has shown its message and still holds its old contents, so the controls
    // need no refresh.
    if (!m_form.OpenModuleFile(path.GetText())) return;
    ShowForm();
    m_name->SetFocus();
}

void CQGRPMakeDialog::OnAddFiles() {
    CWString folder;
    ExtractFolderPath(m_form.CurrentFile().c_str(), folder);
    wxFileDialog dialog(this, wxFileSelectorPromptStr, wxString::FromUTF8(ToOsPath(folder.GetText())),
                        wxEmptyString, ToWxString(GetIdeMessageText(kMsgQGrpDocFilter)),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
    if (dialog.ShowModal() != wxID_OK) return;
    wxArrayString chosen;
    // With multiple selection allowed, the choice has to be fetched with GetPaths, as GetPath
    // serves single selection.
    dialog.GetPaths(chosen);
    std::vector<std::u16string> paths;
    // The system's path form is turned into the one the form works with, matching the ToOsPath
    // call above.
    for (const wxString& path : chosen) paths.push_back(FromOsPath(path.utf8_string()));
    m_form.AddFiles(paths);
    ShowDocuments();
}

void CQGRPMakeDialog::OnBrowseBaseFolder() {
    CWString folder;
    if (!BrowseForFolder(this, u"", folder)) return;
    // The form is set directly because ChangeValue below sends no text event that would do it.
    m_form.baseFolder.Assign(folder.GetText());
    m_baseFolder->ChangeValue(ToWxString(folder.GetText()));
}

void CQGRPMakeDialog::OnConvertToRelative() {
    // An unusable base folder is refused before the user is asked to confirm a conversion that
    // could not be made.
    if (!m_form.CheckBaseFolder()) return m_baseFolder->SetFocus();
    if (!AskYesNoDefaultNo(this, GetIdeMessageText(kMsgQGrpAskConvert), m_form.baseFolder.GetText())) return;
    // When no entry changed, the rows are already right and are left alone.
    if (m_form.ConvertToRelative()) ShowDocuments();
}

void RunModuleDefinitionMaker(wxWindow* parent, const std::vector<PACKAGE_PROJECT_TYPE>& types,
                              const wxIcon& icon) {
    CQGRPMakeDialog dialog(parent, types, icon);
    dialog.ShowModal();
}
