/*
 * Builds a modal form that asks for a COM class name or a type-library file plus an output path,
 * and turns the answers into a saved wrapper program. The window only gathers input and shows
 * results: OnOK copies the controls into a ComPackageInput and passes it through Check, Generate
 * and Save of the form object, in that order. A step that fails fills a ComPackageFailure, which
 * Report shows before it focuses the field concerned, and the dialog stays open for another try.
 * Registering an OCX file is a separate path that neither reads nor changes the fields.
 */
#include "platforms/windows/plugin/pw_com_package_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/icon.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "model/prg_doc_data.h"
#include "platforms/windows/build/win_message_table.h"
#include "platforms/windows/plugin/pw_message_box.h"
#include "plugin_api/owner_interfaces.h"
#include "port/file_system.h"
#include "port/os_path.h"
#include "system/plugin_system_helpers.h"
#include "ui/file_dialogs.h"
#include "ui/message_box.h"
#include "ui/wx_convert.h"

namespace {

wxString Wx(const char16_t* text) { return ToWxString(text); }

// Anything found at the path counts, a folder included, since only the kind None is refused.
bool FileExists(const std::u16string& path) {
    FileStatus status;
    return GetTargetStatus(ToOsPath(path.c_str()), status) && status.kind != FileKind::None;
}

}  // namespace

// The form is kept by reference, so it must outlive the dialog. A missing or unreadable icon file
// just leaves the icon unset.
CComPackageDialog::CComPackageDialog(wxWindow* parent, IComPluginOwner* owner, const CComPackageForm& form,
                                     const std::u16string& iconFile)
    : CMBaseDialog(parent, wxID_ANY, Wx(u"COM自动封装器")), m_owner(owner), m_form(form) {
    wxIcon icon;
    if (!iconFile.empty() && FileExists(iconFile) &&
        icon.LoadFile(wxString::FromUTF8(ToOsPath(iconFile.c_str())), wxBITMAP_TYPE_PNG))
        SetIcon(icon);
    AddControls();
    // The buttons use the dialog's own ids 1 and 2, so wxDialog has to be told which one confirms
    // and which one Escape stands for. Cancel has no handler here and closes through wxDialog's
    // own handling of the escape id.
    SetAffirmativeId(kComIdOk);
    SetEscapeId(kComIdCancel);
    Bind(wxEVT_RADIOBUTTON, &CComPackageDialog::OnRadio, this, kComIdByName);
    Bind(wxEVT_RADIOBUTTON, &CComPackageDialog::OnRadio, this, kComIdByFile);
    Bind(wxEVT_BUTTON, &CComPackageDialog::OnChooseOutput, this, kComIdOutputChooser);
    Bind(wxEVT_BUTTON, &CComPackageDialog::OnChooseLibrary, this, kComIdLibraryChooser);
    Bind(wxEVT_BUTTON, &CComPackageDialog::OnRegister, this, kComIdRegister);
    // OnOK does not skip the event, so wxDialog's default handling, which would close the window,
    // does not run after a failed check.
    Bind(wxEVT_BUTTON, &CComPackageDialog::OnOK, this, kComIdOk);
    // Presetting a radio button in code sends no event, so the groups are switched once by hand.
    // It must follow AddControls, because EnableGroups looks the controls up by id.
    EnableGroups();
    m_typeName->SetFocus();
}

// Controls are created in the order the Tab key visits them, so moving a line also changes
// keyboard navigation. The dialog owns the controls and its sizer, and nothing here is deleted by
// hand.
void CComPackageDialog::AddControls() {
    auto* column = new wxBoxSizer(wxVERTICAL);
    const int gap = FromDIP(8);
    // The first control takes the spare width and the second keeps its own size.
    auto row = [&](wxWindow* first, wxWindow* second) {
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        line->Add(first, 1, wxRIGHT | wxALIGN_CENTER_VERTICAL, gap);
        if (second) line->Add(second, 0, wxALIGN_CENTER_VERTICAL);
        column->Add(line, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, gap);
    };
    auto add = [&](wxWindow* window) { column->Add(window, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, gap); };
    // Rows have a border on the left, right and bottom only, so the top margin is added
    // separately.
    column->AddSpacer(gap);
    // wxRB_GROUP starts the group; m_byFile is made without it and therefore joins this button,
    // making the two exclusive.
    m_byName = new wxRadioButton(this, kComIdByName, Wx(u"所欲封装其接口信息的COM类型名称:"),
                                 wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_byName->SetValue(true);
    add(m_byName);
    std::u16string hint =
        u"可以为其可识别名称: 譬如\"Excel.Application\"/\"Word.Application\",也可以是其CLSID,如"
        u"\"{0003088F-0000-0000-C000-000000000058}\".";
    hint += GetWinMessageText(50);
    auto* hintText = new wxStaticText(this, kComIdHint, ToWxString(hint.c_str()));
    // Wrapping has to come before SetSizerAndFit, or the long hint would set the dialog's width.
    hintText->Wrap(FromDIP(520));
    add(hintText);
    m_typeName =
        new wxTextCtrl(this, kComIdTypeName, wxEmptyString, wxDefaultPosition, FromDIP(wxSize(420, -1)));
    row(m_typeName, new wxCheckBox(this, kComIdIsOcx, Wx(u"为OCX组件")));
    m_byFile = new wxRadioButton(this, kComIdByFile, Wx(u"所欲封装其接口信息的OCX组件或类型库文件名称:"));
    add(m_byFile);
    m_libraryFile = new wxTextCtrl(this, kComIdLibraryFile, wxEmptyString);
    row(m_libraryFile, new wxButton(this, kComIdLibraryChooser, Wx(u"..."), wxDefaultPosition, wxDefaultSize,
                                    wxBU_EXACTFIT));
    // The check boxes have no member variables; ReadFields finds them by id, so each id must stay
    // on a wxCheckBox.
    add(new wxCheckBox(this, kComIdManifest, Wx(u"生成并加入OCX组件免注册清单文件")));
    add(new wxCheckBox(this, kComIdKeepInternal, Wx(u"不跳过内部COM类")));
    add(new wxCheckBox(this, kComIdKeepHidden, Wx(u"不跳过隐藏COM类")));
    add(new wxCheckBox(this, kComIdKeepNonCreatable, Wx(u"不跳过不支持创建的COM类")));
    add(new wxCheckBox(this, kComIdOutputNames, Wx(u"将COM名称填写为输出名")));
    add(new wxStaticText(this, wxID_ANY, Wx(u"请输入所欲生成到的Quarr封装源文件路径:")));
    m_outputPath = new wxTextCtrl(this, kComIdOutputPath, wxEmptyString);
    row(m_outputPath,
        new wxButton(this, kComIdOutputChooser, Wx(u"..."), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT));
    m_status = new wxStaticText(this, kComIdStatus, Wx(u"正在生成Quarr封装源文件,请稍候 ......"));
    // A hidden window takes no room in the sizer, which is why OnOK calls Layout after showing it.
    m_status->Hide();
    add(m_status);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, kComIdRegister, Wx(u"注册OCX(&R)")));
    buttons->AddStretchSpacer();
    auto* ok = new wxButton(this, kComIdOk, Wx(u"确定(&O)"));
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, gap);
    buttons->Add(new wxButton(this, kComIdCancel, Wx(u"取消(&C)")));
    column->Add(buttons, 0, wxALL | wxEXPAND, gap);
    SetSizerAndFit(column);
}

// Each radio button enables its own group.
void CComPackageDialog::EnableGroups() {
    // Disabled controls keep their contents, so ReadFields may return values from the group that
    // is not chosen. The form goes by byName and does not act on them.
    const bool byName = m_byName->GetValue();
    for (int id : {kComIdTypeName, kComIdIsOcx}) FindWindow(id)->Enable(byName);
    for (int id : {kComIdLibraryFile, kComIdLibraryChooser, kComIdManifest}) FindWindow(id)->Enable(!byName);
}

void CComPackageDialog::OnRadio(wxCommandEvent& event) {
    // The groups are switched first because a disabled field cannot take the focus.
    EnableGroups();
    (event.GetId() == kComIdByName ? m_typeName : m_libraryFile)->SetFocus();
}

void CComPackageDialog::OnChooseOutput(wxCommandEvent&) {
    const std::u16string filter = GetWinMessageText(208);
    const std::u16string title = GetWinMessageText(209);
    FileDialogRequest request;
    request.filter = filter.c_str();
    request.save = true;
    request.title = title.c_str();
    std::vector<std::u16string> paths;
    // Cancelling leaves the path already entered untouched.
    if (!ChooseFiles(this, request, paths) || paths.empty()) return;
    // The field shows the name that will really be used: choosing "demo" puts "demo.q" at the end
    // of the path.
    m_outputPath->SetValue(ToWxString(CompleteOutputPath(paths.front()).c_str()));
    // The pair -1, -1 selects the whole text; the next line scrolls to the end, so the file name
    // of a long path is visible.
    m_outputPath->SetSelection(-1, -1);
    m_outputPath->ShowPosition(m_outputPath->GetLastPosition());
    m_outputPath->SetFocus();
}

void CComPackageDialog::OnChooseLibrary(wxCommandEvent&) {
    CWString path;
    if (ChooseFileToOpen(this, GetWinMessageText(205), nullptr, path))
        m_libraryFile->SetValue(ToWxString(path.GetText()));
}

// Libraries cannot be loaded here: registering reports the file with its failure.
void CComPackageDialog::OnRegister(wxCommandEvent&) {
    const std::u16string filter = GetWinMessageText(210);
    const std::u16string title = GetWinMessageText(211);
    FileDialogRequest request;
    request.filter = filter.c_str();
    request.title = title.c_str();
    std::vector<std::u16string> paths;
    if (ChooseFiles(this, request, paths) && !paths.empty()) RegisterOcx(paths.front());
}

// Takes its path from the caller, not from the library field, so it works whichever radio button
// is set.
void CComPackageDialog::RegisterOcx(const std::u16string& path) {
    if (RegisterDll(path.c_str()))
        ShowFormattedMessageBox(this, u"%s", u"注册所指定OCX组件成功");
    else
        ShowCatalogueMessageBox(m_owner, this, kPwMsgComOcxNotRegistered, path.c_str());
}

ComPackageInput CComPackageDialog::ReadFields() const {
    // The cast is unchecked and relies on the id belonging to a check box.
    auto checked = [this](int id) { return static_cast<wxCheckBox*>(FindWindow(id))->GetValue(); };
    ComPackageInput input;
    input.byName = m_byName->GetValue();
    input.typeName = FromWxString(m_typeName->GetValue());
    input.isOcx = checked(kComIdIsOcx);
    input.libraryFile = FromWxString(m_libraryFile->GetValue());
    input.makeManifest = checked(kComIdManifest);
    // The values are matched by position, so their order must follow the members of
    // ComWrapperOptions.
    input.options = {checked(kComIdKeepInternal), checked(kComIdKeepHidden), checked(kComIdKeepNonCreatable)};
    input.outputNames = checked(kComIdOutputNames);
    input.outputPath = FromWxString(m_outputPath->GetValue());
    return input;
}

void CComPackageDialog::Report(const ComPackageFailure& failure) {
    // An empty second value selects the call with one text; a failed manifest, for example,
    // supplies two, the library and the manifest path.
    if (failure.value2.empty())
        ShowCatalogueMessageBox(m_owner, this, failure.messageId, failure.value.c_str());
    else
        ShowCatalogueMessageBox(m_owner, this, failure.messageId, failure.value.c_str(),
                                failure.value2.c_str());
    // A focusId of 0 means that no field is to blame, and the focus is left alone.
    if (wxWindow* field = failure.focusId ? FindWindow(failure.focusId) : nullptr) field->SetFocus();
}

void CComPackageDialog::OnOK(wxCommandEvent&) {
    // Check trims and completes this local copy; the text in the controls is not rewritten.
    ComPackageInput input = ReadFields();
    ComPackageFailure failure;
    if (!m_form.Check(input, failure)) {
        Report(failure);
        return;
    }
    // This must follow Check, since the completed path is the one to be written: for a typed
    // "demo" the question is about "demo.q".
    if (FileExists(input.outputPath)) {
        CWString question;
        const FormatArg values[] = {FormatArg(input.outputPath.c_str()), FormatArg(0)};
        FormatCatalogueMessageV(kPwMsgComOverwrite, FormatArgs(values, 1), question);
        // The finished question is passed as a value for "%s", so a percent sign in the path is
        // not read as a format.
        if (!AskYesNo(this, u"%s", question.GetText())) {
            m_outputPath->SetFocus();
            return;
        }
    }
    wxBusyCursor busy;
    m_status->Show();
    Layout();
    // Paints the status line at once, because the work below keeps this thread from handling paint
    // events.
    Update();
    // Each press of OK starts with a new document, so a failed attempt leaves nothing behind for
    // the next one.
    CPrgDocData document(kPrgDocKindBinary);
    // Save runs only when Generate succeeded, and whichever fails has filled the failure.
    if (!m_form.Generate(input, document, failure) || !m_form.Save(input, document, failure)) {
        m_status->Hide();
        Report(failure);
        return;
    }
    if (m_owner) m_owner->OpenDocument(input.outputPath.c_str(), 0, FALSE);
    EndModal(kComIdOk);
}

void RunComPackageDialog(IComPluginOwner* owner, const std::u16string& installRoot,
                         const std::u16string& pluginFolder) {
    // Declared before the dialog, which refers to it, and so destroyed after it. Both folders are
    // joined without a separator and must end in one: "C:\app\" gives "C:\app\bin\tools\mt".
    const CComPackageForm form(installRoot + u"bin\\tools\\mt");
    CComPackageDialog dialog(owner ? owner->GetMainWindowHandle() : nullptr, owner, form,
                             pluginFolder + u"res\\3041.png");
    dialog.ShowModal();
}
