// Dialog 408 over its form.
#include "ide/doctools/component_programs_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "base/file_name_parts.h"
#include "base/file_path.h"
#include "ide/doctools/component_programs_form.h"
#include "ide/doctools/tool_dialog_parts.h"
#include "ide/shell/ide_messages.h"
#include "ide/solution/q_filter.h"
#include "ui/caption_icons.h"
#include "ui/file_dialogs.h"
#include "ui/wx_convert.h"

namespace {
// Lays out the chooser for component programs and passes its events to the form, which holds the
// state that the controls mirror. Most handlers change the form first and then let UpdateControls
// copy enable states and check marks back. The dialog ends with OK in two ways: through the
// generate button once the form accepts the folder, or through the merge button once a target file
// is picked. Otherwise it stays open, and the caller reads the result from the form afterwards.
constexpr int kIconConversion = 395;
}  // namespace

CMakePrgComDocDialog::CMakePrgComDocDialog(wxWindow* owner, CComponentProgramsForm& form)
    : CMBaseDialog(owner, wxID_ANY, ToWxString(u"部件程序生成:"), wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_form(form) {
    SetSmallCaptionIcon(this, kIconConversion);
    m_list = CreateToolCheckList(this, CComponentProgramsForm::kListControl);
    // Rows are appended in the form's order, so a row number is also the form's item index; the
    // check handler and UpdateControls rely on this.
    for (std::int64_t i = 0; i < form.GetCount(); ++i) m_list->Append(ToWxString(form.GetItemText(i)));
    m_folder =
        new wxTextCtrl(this, kIdFolder, ToWxString(CComponentProgramsForm::RememberedFolder().GetText()));
    // With the remembered folder selected, typing replaces it at once.
    m_folder->SelectAll();
    CWString caption;
    // Without a project the caption stays empty.
    if (form.GetProject()) FormatIdeMessage(caption, kMsgCompSyntaxCheck, form.GetProject()->GetName());
    m_syntax = new wxCheckBox(this, kIdSyntaxCheck, ToWxString(caption.GetText()));
    m_syntax->SetValue(form.IsSyntaxCheckOn());
    m_syntax->Show(form.HasSyntaxCheckBox());
    m_merge = new wxButton(this, kIdMerge, ToWxString(u"合并生成(&M)"));

    auto* side = new wxBoxSizer(wxVERTICAL);
    side->Add(new wxButton(this, kIdCheckAll, ToWxString(u"全选(&A)")),
              wxSizerFlags().Expand().Border(wxBOTTOM, FromDIP(4)));
    side->Add(new wxButton(this, kIdUncheckAll, ToWxString(u"清除(&U)")), wxSizerFlags().Expand());
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(m_list, wxSizerFlags(1).Expand().Border(wxRIGHT, FromDIP(8)));
    top->Add(side);
    wxSizer* folderRow = CreateFolderRow(this, m_folder, kIdBrowse);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_merge);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, ToWxString(u"生成(&O)")),
                 wxSizerFlags().Border(wxRIGHT, FromDIP(6)));
    buttons->Add(new wxButton(this, wxID_CANCEL, ToWxString(u"取消(&C)")));
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(top, wxSizerFlags(1).Expand().Border(wxALL, FromDIP(10)));
    column->Add(new wxStaticText(this, wxID_ANY, ToWxString(u"生成目录位置(默认为原文档所处目录):")),
                wxSizerFlags().Border(wxLEFT | wxRIGHT, FromDIP(10)));
    column->Add(folderRow, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, FromDIP(10)));
    column->Add(m_syntax, wxSizerFlags().Border(wxALL, FromDIP(10)));
    column->Add(buttons, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(10)));
    SetSizerAndFit(column);
    // Brings the form's initial check marks and enable states into the new controls.
    UpdateControls();
    m_list->SetFocus();

    Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent& event) {
        // The list has already toggled the row when this event arrives, so the new state is read
        // from it and stored in the form.
        m_form.SetChecked(event.GetInt(), m_list->IsChecked(event.GetInt()));
    });
    Bind(
        wxEVT_CHECKBOX,
        [this](wxCommandEvent&) {
            // The form has to change before the refresh, since UpdateControls reads its states
            // from there.
            m_form.SetSyntaxCheck(m_syntax->GetValue());
            UpdateControls();
        },
        kIdSyntaxCheck);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { m_form.CheckAll(true), UpdateControls(); }, kIdCheckAll);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { m_form.CheckAll(false), UpdateControls(); }, kIdUncheckAll);
    Bind(wxEVT_BUTTON, &CMakePrgComDocDialog::OnMerge, this, kIdMerge);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            const std::u16string folder = FromWxString(m_folder->GetValue());
            // The event is not skipped, so the default OK handling does not run and a refused
            // folder leaves the dialog open.
            if (m_form.Generate(folder.c_str())) return EndModal(wxID_OK);
            m_list->SetFocus();
        },
        wxID_OK);
}

void CMakePrgComDocDialog::UpdateControls() {
    const bool enabled = m_form.AreControlsEnabled();
    // These controls are looked up by id because most of them are not kept as members; an id that
    // is not found is passed over.
    for (int id : {int(kIdCheckAll), int(kIdUncheckAll), int(kIdFolder), int(kIdBrowse)})
        if (wxWindow* control = FindWindow(id)) control->Enable(enabled);
    m_merge->Enable(m_form.IsMergeEnabled());
    // wxCheckListBox has no per-item enable state: the list as a whole follows the controls.
    m_list->Enable(enabled);
    // Check sends no event in wxWidgets, so copying the marks back does not run the check handler
    // again.
    for (std::int64_t i = 0; i < m_form.GetCount(); ++i)
        m_list->Check(static_cast<unsigned>(i), m_form.IsChecked(i));
}

void CMakePrgComDocDialog::OnMerge(wxCommandEvent&) {
    if (!m_form.AreControlsEnabled()) return;
    // Nothing is asked for until the form allows a merge; the focus returns to the list, where the
    // choice is made.
    if (!m_form.CanMerge()) return m_list->SetFocus();
    const CWString& remembered = CComponentProgramsForm::RememberedMergePath();
    CWString folder;
    // The last merge target is split into folder and file name, which preset the save dialog.
    ExtractFolderPath(remembered.GetText(), folder);
    FileDialogRequest request;
    request.filter = GetIdeMessageText(kMsgCompFilter);
    request.initialFolder = folder.GetText();
    request.initialName = GetFileNamePart(remembered.GetText());
    request.save = true;
    std::vector<std::u16string> paths;
    // A cancelled file choice returns to the list and leaves the form as it was.
    if (!ChooseFiles(this, request, paths) || paths.empty()) return m_list->SetFocus();
    // The path must be in the form before the dialog ends: ChooseAndMakeComponentPrograms reads it
    // afterwards to tell a merge from one file per document.
    m_form.AcceptMerge(paths[0].c_str());
    EndModal(wxID_OK);
}
