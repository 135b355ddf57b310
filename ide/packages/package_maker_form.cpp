// The package maker's checks and steps, shared by its dialog and the tests.
#include "ide/packages/package_maker_form.h"

#include <cstdlib>

#include "base/folder_files.h"
#include "base/name_rules.h"
#include "base/safe_file_save.h"
#include "ide/packages/package_folder.h"
#include "ide/packages/package_maker.h"
#include "ide/shell/ide_messages.h"

namespace {

// The name the default certificate claims: the login name, else the program's.
const WCHAR* PublisherName(CWString& out) {
    const char* user = std::getenv("USER");
    if (!user || !*user) user = std::getenv("LOGNAME");
    out.AssignFromUtf8(user && *user ? user : "quarrdev");
    // The returned pointer belongs to out, so the caller must keep out alive for as long as it
    // uses the name.
    return out.GetText();
}

}  // namespace

// Trailing '\' characters are trimmed first, because the scan would otherwise stop after the last
// one and yield an empty name. For "C:\work\demo\" the trimmed text is "C:\work\demo" and last
// ends up on "demo". A path without a separator comes back whole, and null gives an empty name.
CWString DefaultInstallSubDir(const WCHAR* folder) {
    CWString path(folder ? folder : u"");
    while (path.EndsWithChar(u'\\')) path.AssignN(path.GetText(), path.GetLength() - 1);
    const WCHAR* text = path.GetText();
    const WCHAR* last = text;
    for (const WCHAR* p = text; *p; ++p)
        if (*p == u'\\' || *p == u'/') last = p + 1;
    return CWString(last);
}

// The prompter is kept by reference and must outlive the form. The type list is moved into
// m_types, so the body has to look at the member: the parameter no longer holds the list.
CPackageMakerForm::CPackageMakerForm(std::vector<PACKAGE_PROJECT_TYPE> types, IPackagePrompter& prompter,
                                     const WCHAR* defaultCertificate)
    : m_types(std::move(types)), m_prompter(prompter), m_defaultCertificate(defaultCertificate) {
    fields.project_type = m_types.empty() ? -1 : 0;
}

// Joins the two halves of a refusal: the box is shown here, and the field is handed back so that a
// check can end with a single return.
PackageMakerField CPackageMakerForm::Refuse(PackageMakerField field, const WCHAR* text) {
    m_prompter.ShowError(text);
    return field;
}

// Returns false both for a cancelled prompt and for a refused entry; only the refused entry shows
// an error box. passphrase is written only on success.
bool CPackageMakerForm::AskNewPassphrase(const WCHAR* certificate, std::string& passphrase) {
    CWString prompt;
    CWString first;
    CWString again;
    if (!m_prompter.AskPassword(FormatIdeMessage(prompt, kMsgPkgNewPassphrasePrompt, certificate), first) ||
        !m_prompter.AskPassword(GetIdeMessageText(kMsgPkgNewPassphraseAgain), again))
        return false;
    // An empty passphrase is refused together with a mismatch, so a default certificate is never
    // requested with an empty one. The views compare the texts themselves, not the pointers.
    if (first.IsEmpty() || std::u16string_view(first.GetText()) != std::u16string_view(again.GetText())) {
        m_prompter.ShowError(GetIdeMessageText(kMsgPkgPassphrasesDiffer));
        return false;
    }
    passphrase = Utf8Text(first.GetText());
    return true;
}

// Asks once, since the key already exists and the entry sets nothing new. An empty answer is
// accepted, and nothing here tries the passphrase on the key.
bool CPackageMakerForm::AskKeyPassphrase(const WCHAR* certificate, std::string& passphrase) {
    CWString prompt;
    CWString answer;
    if (!m_prompter.AskPassword(FormatIdeMessage(prompt, kMsgPkgPassphrasePrompt, certificate), answer))
        return false;
    passphrase = Utf8Text(answer.GetText());
    return true;
}

// The checks run from the plain fields to the folder scan and stop at the first fault, so one box
// appears per attempt. Everything that creates a file, the default certificate included, waits
// until the summary is confirmed.
PackageMakerField CPackageMakerForm::Generate() {
    CWString text;
    // The index may be -1, for instance after LoadParams found no suitable type. Both bounds are
    // tested here because m_types is indexed with it further down.
    if (fields.project_type < 0 || fields.project_type >= static_cast<int>(m_types.size()))
        return Refuse(PackageMakerField::ProjectType, GetIdeMessageText(kMsgPkgChooseType));
    if (fields.data_path.IsEmpty() || !PathExists(fields.data_path.GetText()))
        return Refuse(PackageMakerField::Folder, GetIdeMessageText(kMsgPkgNoFolder));
    if (fields.install_package_file.IsEmpty())
        return Refuse(PackageMakerField::PackageFile, GetIdeMessageText(kMsgPkgNoPackageFile));
    if (std::u16string_view(fields.password.GetText()) !=
        std::u16string_view(fields.password_again.GetText()))
        return Refuse(PackageMakerField::Password, GetIdeMessageText(kMsgPkgPasswordsDiffer));

    PACKAGE_PARAMS params;
    params.password = Utf8Text(fields.password.GetText());
    params.data_path.Assign(fields.data_path.GetText());
    CWString folder(fields.data_path.GetText());
    // The folder goes to the counting step with a closing '\', added only when it is not there
    // yet; params.data_path keeps the spelling of the field.
    if (!folder.EndsWithChar(u'\\')) folder.Append(u"\\");
    PACK_FOLDER_COUNTS counts;
    CWString error;
    if (!CountPackFolder(folder.GetText(), counts, &error))
        return Refuse(PackageMakerField::Folder, error.GetText());
    if (counts.module_files == 0)
        return Refuse(PackageMakerField::Folder,
                      FormatIdeMessage(text, kMsgPkgNoModuleFile, fields.data_path.GetText()));

    // An empty field takes the folder's last component. The name check comes after this choice, so
    // a derived name must pass it just like a typed one.
    params.install_sub_dir = fields.install_sub_dir.IsEmpty()
                                 ? DefaultInstallSubDir(fields.data_path.GetText())
                                 : CWString(fields.install_sub_dir.GetText());
    if (!IsValidName(params.install_sub_dir.GetText()))
        return Refuse(PackageMakerField::SubDir,
                      FormatIdeMessage(text, kMsgPkgBadSubDir, params.install_sub_dir.GetText()));

    // Three cases follow. A certificate named in the field must exist; an empty field with the
    // default file present uses that file; an empty field without it sets makeDefault, which only
    // notes that the file has to be created after confirmation.
    const bool useDefault = fields.cert_file.IsEmpty();
    params.cert_file.Assign(useDefault ? m_defaultCertificate.GetText() : fields.cert_file.GetText());
    const bool makeDefault = useDefault && !PathExists(params.cert_file.GetText());
    if (!useDefault && !PathExists(params.cert_file.GetText()))
        return Refuse(PackageMakerField::Certificate,
                      FormatIdeMessage(text, kMsgPkgNoCertificate, params.cert_file.GetText()));

    const PACKAGE_PROJECT_TYPE& type = m_types[static_cast<std::size_t>(fields.project_type)];
    params.project_identifier.Assign(type.identifier.GetText());
    params.install_package_file.Assign(fields.install_package_file.GetText());
    // The summary says only whether a password is set and never shows it. The counts come from the
    // scan above, and the certificate line shows the path really used, also when the field was
    // empty.
    FormatIdeMessage(text, kMsgPkgSummary, type.caption.GetText(), params.install_sub_dir.GetText(),
                     params.cert_file.GetText(),
                     GetIdeMessageText(params.password.empty() ? kMsgPkgNoPassword : kMsgPkgHasPassword),
                     fields.data_path.GetText(), counts.files, counts.folders, counts.module_files,
                     counts.total_bytes, params.install_package_file.GetText());
    if (!m_prompter.AskDetail(GetIdeMessageText(kMsgPkgSummaryCaption), text.GetText(), false))
        return PackageMakerField::None;

    std::string passphrase;
    if (makeDefault) {
        CWString publisher;
        // The certificate has to be on disk before WritePackage runs, which is given its path and
        // the passphrase but not the key. The same passphrase variable therefore serves for
        // creating the key and then for using it.
        if (!AskNewPassphrase(params.cert_file.GetText(), passphrase)) return PackageMakerField::Certificate;
        if (!CreateDefaultCertificate(params.cert_file.GetText(), passphrase.c_str(),
                                      PublisherName(publisher), &error))
            return Refuse(PackageMakerField::Certificate, error.GetText());
    } else if (CertificateKeyIsEncrypted(params.cert_file.GetText()) &&
               !AskKeyPassphrase(params.cert_file.GetText(), passphrase)) {
        return PackageMakerField::None;
    }
    // The result is not needed: WritePackage shows its own box for success and for failure, and
    // neither points to a field, so None follows in both cases.
    WritePackage(params, passphrase.c_str());
    return PackageMakerField::None;
}

// Builds the whole package in memory and opens the target only afterwards, so a failure while
// making it leaves an existing package file untouched.
bool CPackageMakerForm::WritePackage(const PACKAGE_PARAMS& params, const char* passphrase) {
    CMMem package;
    CWString error;
    CWString text;
    PACKAGE_MAKE_RESULT result;
    const WCHAR* path = params.install_package_file.GetText();
    if (!MakeQComPackage(params, m_defaultCertificate.GetText(), passphrase, package, &error, &result)) {
        // Uses the detailed message only when the maker gave a reason; otherwise the box names
        // just the file.
        m_prompter.ShowError(error.IsEmpty()
                                 ? FormatIdeMessage(text, kMsgPkgMakeFailed, path)
                                 : FormatIdeMessage(text, kMsgPkgMakeFailedDetail, path, error.GetText()));
        return false;
    }
    // Making has succeeded by now, so an unencrypted key is reported as information and does not
    // stop the save.
    if (result.plain_key)
        m_prompter.ShowInfo(FormatIdeMessage(text, kMsgPkgPlainKey, params.cert_file.GetText()));
    if (!SaveBytesToFileSafely(path, package.GetData(), package.GetSize())) {
        m_prompter.ShowError(FormatIdeMessage(text, kMsgPkgWriteFailed, path));
        return false;
    }
    m_prompter.ShowInfo(FormatIdeMessage(text, kMsgPkgMade, path));
    return true;
}

// Lighter than Generate: the folder must be named but need not exist, and the sub-folder name and
// certificate are not looked at. Parameters can thus be stored before the folder is there.
PackageMakerField CPackageMakerForm::CheckSaveParams() {
    if (fields.project_type < 0 || fields.project_type >= static_cast<int>(m_types.size()))
        return Refuse(PackageMakerField::ProjectType, GetIdeMessageText(kMsgPkgChooseType));
    if (fields.data_path.IsEmpty())
        return Refuse(PackageMakerField::Folder, GetIdeMessageText(kMsgPkgNoFolder));
    if (std::u16string_view(fields.password.GetText()) !=
        std::u16string_view(fields.password_again.GetText()))
        return Refuse(PackageMakerField::Password, GetIdeMessageText(kMsgPkgPasswordsDiffer));
    if (fields.install_package_file.IsEmpty())
        return Refuse(PackageMakerField::PackageFile, GetIdeMessageText(kMsgPkgNoPackageFile));
    return PackageMakerField::None;
}

bool CPackageMakerForm::SaveParams(const WCHAR* path) {
    CWString text;
    if (IsEmptyText(path)) {
        m_prompter.ShowError(FormatIdeMessage(text, kMsgPkgParamSaveFailed, u""));
        return false;
    }
    PACKAGE_PARAMS params;
    // Without a valid selection the identifier stays empty instead of failing; the caller decides
    // whether to run CheckSaveParams first.
    if (fields.project_type >= 0 && fields.project_type < static_cast<int>(m_types.size()))
        params.project_identifier.Assign(
            m_types[static_cast<std::size_t>(fields.project_type)].identifier.GetText());
    // The fields are stored as typed. An empty sub-folder or certificate stays empty, so Generate
    // works out the default again after the file is loaded.
    params.install_sub_dir.Assign(fields.install_sub_dir.GetText());
    params.cert_file.Assign(fields.cert_file.GetText());
    params.data_path.Assign(fields.data_path.GetText());
    params.install_package_file.Assign(fields.install_package_file.GetText());
    params.password = Utf8Text(fields.password.GetText());
    if (!WritePackageParamFile(path, params)) {
        m_prompter.ShowError(FormatIdeMessage(text, kMsgPkgParamSaveFailed, path));
        return false;
    }
    m_prompter.ShowInfo(FormatIdeMessage(text, kMsgPkgParamSaved, path));
    return true;
}

// Reads into a local record first, so a file that cannot be read leaves all the fields as they
// were.
bool CPackageMakerForm::LoadParams(const WCHAR* path) {
    PACKAGE_PARAMS params;
    CWString text, why;
    if (!ReadPackageParamFile(path, params, &why)) {
        FormatIdeMessage(text, kMsgPkgParamLoadFailed, path ? path : u"");
        if (!why.IsEmpty()) text.AppendFormat(u"\r\n%s", why.GetText());
        m_prompter.ShowError(text.GetText());
        return false;
    }
    // Clears the old selection before the search, so that a file without a matching type does not
    // keep the previous one. The first match wins, which makes the order of m_types matter.
    fields.project_type = -1;
    for (std::size_t i = 0; i < m_types.size(); ++i)
        if (IsNewerOrSameVersionName(m_types[i].identifier.GetText(), params.project_identifier.GetText())) {
            fields.project_type = static_cast<int>(i);
            break;
        }
    fields.install_sub_dir.Assign(params.install_sub_dir.GetText());
    fields.cert_file.Assign(params.cert_file.GetText());
    fields.data_path.Assign(params.data_path.GetText());
    fields.install_package_file.Assign(params.install_package_file.GetText());
    fields.password.AssignFromUtf8(params.password.c_str());
    // Both password fields get the same text; otherwise the equality check in Generate would
    // refuse a file that was just loaded.
    fields.password_again.Assign(fields.password.GetText());
    // The file can say that a password is needed without supplying it. The load still succeeds,
    // and the user is told to type it.
    if (params.password_required && params.password.empty())
        m_prompter.ShowInfo(FormatIdeMessage(text, kMsgPkgTypePassword, path));
    return true;
}
