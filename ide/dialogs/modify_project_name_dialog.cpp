// The project rename dialog.
#include "ide/dialogs/modify_project_name_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <string>

#include "base/name_rules.h"
#include "ide/shell/ide_messages.h"
#include "ui/caption_icons.h"
#include "ui/message_box.h"
#include "ui/wx_convert.h"

namespace {
// Asks for a project's new name, validates it and remembers whether the project file should
// follow. The constructor loads the current name into m_name and the edit field; OnOk checks the
// typed text, stores the check box and compares with m_name to decide between OK and Cancel. The
// flag below is shared by all instances and the static accessors, and a dialog that is cancelled
// by its button leaves it as it was.
bool g_renameFile = false;
}  // namespace

bool IsValidProjectName(const WCHAR* text) {
    // Length 0 would pass the upper limit below, so empty text is refused separately.
    if (IsEmptyText(text)) return false;
    const WCHAR* end = text;
    while (*end) ++end;
    // The length counts UTF-16 units: 64 pass, 65 fail. The name token must also reach the very
    // end, so a valid name followed by anything else is refused.
    return end - text <= kMaxProjectNameLength && SkipNameTokenInRange(text, end) == end;
}

bool CModifyProjectNameDialog::GetRenameFileFlag() { return g_renameFile; }
void CModifyProjectNameDialog::SetRenameFileFlag(bool rename) { g_renameFile = rename; }

CModifyProjectNameDialog::CModifyProjectNameDialog(const WCHAR* currentName, wxWindow* owner)
    : CMBaseDialog(owner, wxID_ANY, ToWxString(u"修改项目名称:")) {
    // m_name doubles as the reference that OnOk compares the typed text with.
    if (!IsEmptyText(currentName)) m_name.Assign(currentName);
    SetSmallCaptionIcon(this, kIconRename);
    // Without wxTE_PROCESS_ENTER the field would not send the wxEVT_TEXT_ENTER event bound below.
    m_edit = new wxTextCtrl(this, kIdName, ToWxString(m_name.GetText()), wxDefaultPosition,
                            ConvertDialogToPixels(wxSize(131, 12)), wxTE_PROCESS_ENTER);
    m_renameFile = new wxCheckBox(this, kIdRenameFile, ToWxString(u"同步修改项目文件名"));
    m_renameFile->SetValue(g_renameFile);
    auto* ok = new wxButton(this, wxID_OK, ToWxString(u"确定(&O)"));
    auto* cancel = new wxButton(this, wxID_CANCEL, ToWxString(u"取消(&C)"));
    ok->SetDefault();

    auto* grid = new wxFlexGridSizer(2, FromDIP(6), FromDIP(12));
    grid->Add(new wxStaticText(this, wxID_ANY, ToWxString(u"请输入新的项目名称:")), wxSizerFlags().CenterVertical());
    grid->Add(m_edit, wxSizerFlags().Expand());
    // Fills the first column so that the check box lands under the edit field.
    grid->AddSpacer(0);
    grid->Add(m_renameFile);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(ok, wxSizerFlags().Border(wxRIGHT, FromDIP(12)));
    buttons->Add(cancel);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, wxSizerFlags().Border(wxALL, FromDIP(12)));
    column->Add(buttons, wxSizerFlags().Expand().Border(wxALL & ~wxTOP, FromDIP(12)));
    SetSizerAndFit(column);
    SelectName();

    Bind(wxEVT_BUTTON, &CModifyProjectNameDialog::OnOk, this, wxID_OK);
    Bind(wxEVT_TEXT_ENTER, &CModifyProjectNameDialog::OnOk, this, kIdName);
}

void CModifyProjectNameDialog::SelectName() {
    // The pair -1, -1 selects the whole text, so typing replaces it.
    m_edit->SetSelection(-1, -1);
    m_edit->ShowPosition(m_edit->GetLastPosition());
    m_edit->SetFocus();
}

void CModifyProjectNameDialog::OnOk(wxCommandEvent&) {
    const std::u16string text = FromWxString(m_edit->GetValue());
    if (!IsValidProjectName(text.c_str())) {
        CWString message;
        ErrorBoxFormat(this, u"%s", FormatIdeMessage(message, kMsgRenameBadName, text.c_str()));
        // The refused text stays in the field, selected for correction; neither m_name nor the
        // remembered flag has changed yet.
        SelectName();
        return;
    }
    // Stored before the comparison below, so a changed check box is remembered even when the name
    // stays the same and the dialog ends with Cancel.
    g_renameFile = m_renameFile->GetValue();
    // An unchanged name ends as Cancel, so OK means a real rename. The comparison is exact: Demo
    // to demo counts as a new name.
    if (text == m_name.GetText()) {
        EndModal(wxID_CANCEL);
        return;
    }
    m_name.Assign(text.c_str());
    EndModal(wxID_OK);
}
