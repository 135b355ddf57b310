// The package maker's window: six fields, three pickers and the five buttons over CPackageMakerForm.
#include "ide/packages/package_maker_dialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ide/modules/module_definition_dialog.h"
#include "ide/shell/ide_messages.h"
#include "ui/browse_for_folder.h"
#include "ui/file_dialogs.h"
#include "ui/wx_convert.h"

namespace {

// Shows the packaging form and carries values between its controls and the fields of m_form, which
// does the checking, making and saving. The constructor builds the controls, binds the buttons and
// then fills the controls from the form. Generating and saving start with ReadControls, so the
// form works on what is currently typed; loading runs the other way and ends in WriteControls. A
// fault comes back as a PackageMakerField, which Focus turns into the control to correct.
constexpr int kIdCertificateBrowse = 2133;
constexpr int kIdFolderBrowse = 2134;
constexpr int kIdPackageBrowse = 2135;
// Each of these ids is used twice in the constructor, to create a button and to bind its handler,
// so the values must stay distinct within the window.
constexpr int kIdSaveParams = 3;
constexpr int kIdLoadParams = 4;

// The labels are UTF-8 literals with Chinese text. Converting them explicitly keeps them
// independent of the current locale, which wxString would otherwise use for a char pointer.
wxString Utf8Text(const char* text) { return wxString::FromUTF8(text); }

// ChangeValue, unlike SetValue, sends no text-changed event, so filling the form from code does
// not look like typing.
void SetField(wxTextCtrl* edit, const CWString& text) { edit->ChangeValue(ToWxString(text.GetText())); }
void GetField(wxTextCtrl* edit, CWString& text) { FromWxString(edit->GetValue(), text); }

// Puts a chosen path into an edit, all of it selected, and focuses it.
void TakeChosen(wxTextCtrl* edit, const CWString& path) {
    SetField(edit, path);
    // In wxWidgets, -1 for both ends selects the whole text, so typing replaces the chosen path at
    // once.
    edit->SetSelection(-1, -1);
    edit->SetFocus();
}

}  // namespace

CMakeQComInstallPackageDialog::CMakeQComInstallPackageDialog(wxWindow* parent,
                                                             std::vector<PACKAGE_PROJECT_TYPE> types,
                                                             const wxIcon& icon,
                                                             const WCHAR* defaultCertificate,
                                                             const WCHAR* paramFile)
    : CMBaseDialog(parent, wxID_ANY, Utf8Text("制作Quarr模块安装包")),
      m_form(std::move(types), m_prompter, defaultCertificate),
      m_icon(icon) {
    if (m_icon.IsOk()) SetIcon(m_icon);
    // Controls and sizers made with new are not deleted here: the window owns its child controls,
    // and SetSizerAndFit hands it the sizer tree.
    auto* column = new wxBoxSizer(wxVERTICAL);
    const auto label = [&](const char* text) {
        column->Add(new wxStaticText(this, wxID_ANY, Utf8Text(text)),
                    wxSizerFlags().Border(wxLEFT | wxTOP, 8));
    };
    // Takes the member pointer by reference so that it can store the new control in it. A browseId
    // of 0 means a field without a picker button.
    const auto edit = [&](wxTextCtrl*& control, long style, int browseId) {
        control = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(480, -1), style);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(control, wxSizerFlags(1).Expand());
        if (browseId)
            row->Add(new wxButton(this, browseId, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT));
        column->Add(row, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, 24));
    };
    label("所对应项目类型:");
    m_types = new wxChoice(this, 1057);
    // types was moved into m_form, so the list is read back from there. Entries are added in list
    // order because the choice's index is stored as fields.project_type; sorting them here would
    // select the wrong type.
    for (const PACKAGE_PROJECT_TYPE& type : m_form.ProjectTypes())
        m_types->Append(ToWxString(type.caption.GetText()));
    column->Add(m_types, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, 24));
    label("安装到系统类库中的子目录名(为空表示等于模块数据打包目录名):");
    edit(m_subDir, 0, 0);
    label("用作对所生成安装包签名的Quarr证书文件(为空表示使用默认证书):");
    edit(m_certificate, 0, kIdCertificateBrowse);
    label("模块数据打包目录名(其中所有直接/间接子目录及其中所有文件均被加入安装包):");
    edit(m_folder, 0, kIdFolderBrowse);
    label("安装密码(不填写则无):");
    edit(m_password, wxTE_PASSWORD, 0);
    label("安装密码再次输入:");
    edit(m_passwordAgain, wxTE_PASSWORD, 0);
    label("所生成安装包文件名:");
    edit(m_packageFile, 0, kIdPackageBrowse);
    column->Add(new wxStaticText(this, wxID_ANY, ToWxString(GetIdeMessageText(kMsgPkgCertificateNote))),
                wxSizerFlags().Border(wxALL, 8));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, kIdSaveParams, Utf8Text("保存参数(&S)")));
    buttons->Add(new wxButton(this, kIdLoadParams, Utf8Text("载入参数(&L)")),
                 wxSizerFlags().Border(wxLEFT, 6));
    // The module maker's button carries no command id: 33042 lies above the toolkit's window ids.
    auto* moduleMaker = new wxButton(this, wxID_ANY, Utf8Text("制作模块定义文件(&V)"));
    buttons->Add(moduleMaker, wxSizerFlags().Border(wxLEFT, 6));
    // The spacer takes up the spare width, which pushes the generate and close buttons to the
    // right edge.
    buttons->AddStretchSpacer();
    auto* generate = new wxButton(this, wxID_OK, Utf8Text("生成(&G)"));
    generate->SetDefault();
    buttons->Add(generate);
    buttons->Add(new wxButton(this, wxID_CANCEL, Utf8Text("关闭(&C)")), wxSizerFlags().Border(wxLEFT, 6));
    column->Add(buttons, wxSizerFlags().Expand().Border(wxALL, 8));
    SetSizerAndFit(column);

    // The handler does not skip the event, so wxDialog's own treatment of wxID_OK, which would
    // close the window, does not follow. The form stays open after a package is made.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnGenerate(); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnSaveParams(); }, kIdSaveParams);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnLoadParams(); }, kIdLoadParams);
    // With wxID_ANY there is no fixed id to bind on the dialog, so the handler is attached to the
    // button itself.
    moduleMaker->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        RunModuleDefinitionMaker(this, m_form.ProjectTypes(), m_icon);
    });
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            CWString path;
            // A cancelled picker returns false and leaves the field as it was; the other two
            // pickers follow the same pattern.
            if (ChooseFileToOpen(this, GetIdeMessageText(kMsgPkgCertFilter), u"", path))
                TakeChosen(m_certificate, path);
        },
        kIdCertificateBrowse);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            CWString path;
            if (BrowseForFolder(this, u"", path)) TakeChosen(m_folder, path);
        },
        kIdFolderBrowse);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            CWString path;
            if (ChooseFileToSave(this, GetIdeMessageText(kMsgPkgPackageFilter), u".qcip", path))
                TakeChosen(m_packageFile, path);
        },
        kIdPackageBrowse);
    // Needs every control to exist already. The form's initial values go in first, so if the
    // parameter file then fails to load, the window still shows a consistent state.
    WriteControls();
    if (!IsEmptyText(paramFile)) LoadParamFile(paramFile);
}

void CMakeQComInstallPackageDialog::ReadControls() {
    PACKAGE_MAKER_FIELDS& fields = m_form.fields;
    // GetSelection gives wxNOT_FOUND (-1) when no type is chosen, so the form has to expect a
    // negative index.
    fields.project_type = m_types->GetSelection();
    GetField(m_subDir, fields.install_sub_dir);
    GetField(m_certificate, fields.cert_file);
    GetField(m_folder, fields.data_path);
    GetField(m_password, fields.password);
    GetField(m_passwordAgain, fields.password_again);
    GetField(m_packageFile, fields.install_package_file);
}

void CMakeQComInstallPackageDialog::WriteControls() {
    const PACKAGE_MAKER_FIELDS& fields = m_form.fields;
    // The index must be -1, which clears the selection, or lie within the list filled by the
    // constructor.
    m_types->SetSelection(fields.project_type);
    SetField(m_subDir, fields.install_sub_dir);
    SetField(m_certificate, fields.cert_file);
    SetField(m_folder, fields.data_path);
    SetField(m_password, fields.password);
    SetField(m_passwordAgain, fields.password_again);
    SetField(m_packageFile, fields.install_package_file);
}

void CMakeQComInstallPackageDialog::Focus(PackageMakerField field) {
    // Starts null and is used after the switch, so a new enumerator needs a case here that sets it
    // or returns.
    wxWindow* control = nullptr;
    switch (field) {
        case PackageMakerField::None:
            return;
        case PackageMakerField::ProjectType:
            control = m_types;
            break;
        case PackageMakerField::SubDir:
            control = m_subDir;
            break;
        case PackageMakerField::Certificate:
            control = m_certificate;
            break;
        case PackageMakerField::Folder:
            control = m_folder;
            break;
        case PackageMakerField::Password:
            // The second password edit has no case of its own; a password fault leads to the
            // first.
            control = m_password;
            break;
        case PackageMakerField::PackageFile:
            control = m_packageFile;
            break;
    }
    control->SetFocus();
}

void CMakeQComInstallPackageDialog::OnGenerate() {
    ReadControls();
    // The busy cursor lasts until this object goes out of scope, which covers the whole of
    // Generate. Focus then does nothing if the result is None.
    wxBusyCursor wait;
    Focus(m_form.Generate());
}

void CMakeQComInstallPackageDialog::OnSaveParams() {
    ReadControls();
    // Checked before the file dialog opens, so the user is not asked for a name when the fields
    // cannot be saved yet.
    const PackageMakerField fault = m_form.CheckSaveParams();
    if (fault != PackageMakerField::None) return Focus(fault);
    CWString path;
    if (ChooseFileToSave(this, GetIdeMessageText(kMsgPkgParamFilter), u".qcipp", path))
        m_form.SaveParams(path.GetText());
}

void CMakeQComInstallPackageDialog::OnLoadParams() {
    CWString path;
    if (ChooseFileToOpen(this, GetIdeMessageText(kMsgPkgParamFilter), u"", path))
        LoadParamFile(path.GetText());
}

void CMakeQComInstallPackageDialog::LoadParamFile(const WCHAR* path) {
    // On failure the controls are not rewritten, so whatever the user had typed stays in place.
    if (!m_form.LoadParams(path)) return;
    WriteControls();
    m_types->SetFocus();
}

void RunPackageMakerDialog(wxWindow* parent, std::vector<PACKAGE_PROJECT_TYPE> types, const wxIcon& icon,
                           const WCHAR* defaultCertificate, const WCHAR* paramFile) {
    CMakeQComInstallPackageDialog dialog(parent, std::move(types), icon, defaultCertificate, paramFile);
    // Blocks until the window closes, which is why the dialog can live on the stack. The result is
    // ignored because making and saving happen in the button handlers while it is open.
    dialog.ShowModal();
}
