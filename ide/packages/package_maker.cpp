// Making packages and reading and writing their parameter files.
#include "ide/packages/package_maker.h"

#include <cstdlib>
#include <cstring>

#include "base/file_path.h"
#include "base/folder_files.h"
#include "base/safe_file_save.h"
#include "base/text_convert.h"
#include "base/text_escape.h"
#include "base/text_property_table.h"
#include "ide/packages/package_content.h"
#include "ide/packages/package_folder.h"
#include "ide/packages/package_limits.h"
#include "ide/packages/package_tree.h"
#include "ide/packages/rsa_keys.h"
#include "ide/packages/signed_package.h"
#include "ide/shell/ide_messages.h"
#include "port/file_system.h"
#include "port/os_path.h"

namespace {

// Turns a folder, a certificate and a set of parameters into signed package bytes, and moves those
// parameters to and from text files. MakeQComPackage works in memory and leaves saving to its
// caller. MakeQComPackageFromParamFile wraps it for builds: it reads the parameters, fills in
// secrets from the environment, checks what can be checked early, then makes and saves the
// package. Separately, CreateDefaultCertificate produces a self-signed certificate file. Failures
// format a message into the optional error text and return false.
template <typename... A>
bool Fail(CWString* error, int message, const A&... args) {
    if (error) FormatIdeMessage(*error, message, args...);
    return false;
}

// A path of a parameter file: as it stands when absolute or empty, else below the file's folder.
void ResolveAgainst(const CWString& folder, CWString& path) {
    // An empty path has to stay empty, because an empty cert_file selects the default certificate;
    // joined to the folder it would name the folder instead.
    if (path.IsEmpty() || folder.IsEmpty()) return;
    CWString resolved;
    MakeAbsolutePath(folder.GetText(), path.GetText(), resolved);
    // If no absolute path results, the text from the file is kept. In D:\proj\a.qcipp, a data_path
    // of lib becomes D:\proj\lib.
    if (!resolved.IsEmpty()) path = std::move(resolved);
}

}  // namespace

std::string Utf8Text(const WCHAR* text) {
    CMMem utf8;
    // The returned string is built before utf8 is destroyed, so it owns its bytes.
    return ConvertWideToUtf8(text, -1, utf8, nullptr);
}

bool MakeQComPackage(const PACKAGE_PARAMS& params, const WCHAR* defaultCertificate, const char* keyPassphrase,
                     CMMem& out, CWString* error, PACKAGE_MAKE_RESULT* result) {
    if (error) error->Free();
    const WCHAR* certificate = params.cert_file.IsEmpty() ? defaultCertificate : params.cert_file.GetText();
    if (!AreValidPackageParams(params.project_identifier.GetText(), params.data_path.GetText(),
                               params.install_sub_dir.GetText()) ||
        IsEmptyText(certificate))
        return Fail(error, kMsgPkgInvalidParams);
    CMMem certificateBytes;
    FILE_SIZE_AND_TIME info{};
    // The certificate is read before the folder is packed, so an unreadable one is reported
    // without walking the tree. A result of 0 counts as failure too, which refuses an empty file.
    if (!GetFileSizeAndTime(certificate, info) || info.size > kMaxPackageFileBytes ||
        certificateBytes.LoadFile(certificate) <= 0)
        return Fail(error, kMsgPkgCannotReadFile, certificate);

    CMMem content;
    {
        CQComInstallPackage package;
        // PackFolderIntoPackage has already named the cause in error, so false is returned without
        // another message.
        if (!PackFolderIntoPackage(package, params.project_identifier.GetText(), params.data_path.GetText(),
                                   params.install_sub_dir.GetText(), error))
            return false;
        CWString where;
        // InstallQComPackage applies the same check to the tree it loads. Here the offending place
        // is asked for, so the message can name it.
        if (!ValidatePackedTree(package.root, &where)) return Fail(error, kMsgPkgBadName, where.GetText());
        if (!package.SaveToMemory(content)) return Fail(error, kMsgPkgSerializeFailed);
    }  // the tree goes before signing: only the serialised content stays
    // The limit applies to the serialised bytes, not the sum of the file sizes. Exactly 512 MiB
    // (536,870,912 bytes) passes; one byte more fails.
    if (content.GetSize() > kMaxPackageContentBytes)
        return Fail(error, kMsgPkgTooLarge, params.data_path.GetText());

    SIGN_WITH_CERTIFICATE sign;
    // The structure works both ways: password and key_passphrase go in as borrowed pointers that
    // must last through the call, and plain_key is read back afterwards. The passphrase may be
    // null, as when a build has none set and the key is not encrypted.
    sign.password = params.password.c_str();
    sign.key_passphrase = keyPassphrase;
    if (!SignWithCertificate(certificateBytes.GetData(), certificateBytes.GetSize(), content.GetData(),
                             content.GetSize(), sign, out))
        return Fail(error, kMsgPkgSignFailed);
    if (result) result->plain_key = sign.plain_key;
    return true;
}

bool CertificateKeyIsEncrypted(const WCHAR* path) {
    FILE_SIZE_AND_TIME info{};
    CMMem bytes;
    // False also covers a file that cannot be read or parsed, so it does not prove that the key is
    // plain. The build path relies on MakeQComPackage to report such a file.
    if (!GetFileSizeAndTime(path, info) || info.size > kMaxPackageFileBytes || bytes.LoadFile(path) <= 0)
        return false;
    CERTIFICATE_FILE parts;
    // PEM marks an encrypted key with this word, either in the BEGIN line or in a Proc-Type
    // header, so no decryption is tried.
    return ParseCertificateFile(bytes.GetData(), bytes.GetSize(), parts) &&
           std::strstr(parts.private_key, "ENCRYPTED") != nullptr;
}

bool ReadPackageParamFile(const WCHAR* path, PACKAGE_PARAMS& out, CWString* pWhy) {
    CNotSortedTextPropertyTable table;
    std::int64_t limitLine = 0;
    // out is first touched after the table has loaded, so a failed read leaves the caller's
    // parameters unchanged.
    if (IsEmptyText(path) || !table.LoadFile(path, &limitLine)) {
        if (limitLine > 0) AppendIdeMessageLine(pWhy, kMsgTableFileTooCostly, path, static_cast<int>(limitLine));
        return false;
    }
    CWString folder;
    ExtractFolderPath(path, folder);
    out.project_identifier.Assign(table.GetValue(u"project_identifier", u""));
    out.install_sub_dir.Assign(table.GetValue(u"install_sub_dir", u""));
    out.cert_file.Assign(table.GetValue(u"cert_file", u""));
    out.data_path.Assign(table.GetValue(u"data_path", u""));
    out.install_package_file.Assign(table.GetValue(u"install_package_file", u""));
    out.password = Utf8Text(table.GetValue(u"password", u""));
    // A password in the file implies the flag: with password_required at 0 but a password present,
    // the result is still true.
    out.password_required = table.GetInt(u"password_required", 0) != 0 || !out.password.empty();
    // Only the three path fields are resolved; install_sub_dir is a plain folder name and stays as
    // written.
    ResolveAgainst(folder, out.cert_file);
    ResolveAgainst(folder, out.data_path);
    ResolveAgainst(folder, out.install_package_file);
    return true;
}

bool WritePackageParamFile(const WCHAR* path, const PACKAGE_PARAMS& params) {
    CNotSortedTextPropertyTable table;
    CTableStore* store = table.GetStore();
    store->Set(u"project_identifier", params.project_identifier.GetText());
    store->Set(u"install_sub_dir", params.install_sub_dir.GetText());
    store->Set(u"cert_file", params.cert_file.GetText());
    store->Set(u"data_path", params.data_path.GetText());
    store->Set(u"password_required", params.password.empty() ? u"0" : u"1");
    store->Set(u"install_package_file", params.install_package_file.GetText());
    return !IsEmptyText(path) && table.SaveFile(path);
}

bool MakeQComPackageFromParamFile(const WCHAR* path, const WCHAR* defaultCertificate, CWString* error) {
    if (error) error->Free();
    PACKAGE_PARAMS params;
    CWString why;
    if (!ReadPackageParamFile(path, params, &why)) {
        Fail(error, kMsgPkgParamLoadFailed, path);
        // The reason goes on a second line below the general message, and only when the reader
        // supplied one.
        if (error && !why.IsEmpty()) error->AppendFormat(u"\r\n%s", why.GetText());
        return false;
    }
    // A password from the file takes precedence; the environment is consulted only when one is
    // required and absent. A variable that is set but empty counts as missing.
    if (params.password_required && params.password.empty()) {
        const char* password = std::getenv(kPackagePasswordVariable);
        if (!password || !*password) return Fail(error, kMsgPkgNeedsPassword, path);
        params.password = password;
    }
    // The default certificate has to exist only when it is going to be used. A named certificate
    // that is missing is reported later, by MakeQComPackage.
    if (params.cert_file.IsEmpty() && !PathExists(defaultCertificate))
        return Fail(error, kMsgPkgNoDefaultCertificate, defaultCertificate);
    const WCHAR* certificate = params.cert_file.IsEmpty() ? defaultCertificate : params.cert_file.GetText();
    const char* passphrase = std::getenv(kCertPassphraseVariable);
    // Checked ahead of packing, so a missing passphrase is named as such and does not surface as a
    // general signing failure.
    if ((!passphrase || !*passphrase) && CertificateKeyIsEncrypted(certificate))
        return Fail(error, kMsgPkgNeedsPassphrase, certificate);
    CMMem package;
    if (!MakeQComPackage(params, defaultCertificate, passphrase, package, error)) return false;
    if (params.install_package_file.IsEmpty() ||
        !SaveBytesToFileSafely(params.install_package_file.GetText(), package.GetData(), package.GetSize()))
        return Fail(error, kMsgPkgWriteFailed, params.install_package_file.GetText());
    return true;
}

CWString DefaultCertificatePath(const WCHAR* userRoot) {
    CWString path(userRoot);
    if (!path.IsEmpty() && !path.EndsWithChar(u'\\')) path.Append(u"\\");
    path.Append(u"certs\\default.qcert");
    return path;
}

bool CreateDefaultCertificate(const WCHAR* path, const char* passphrase, const WCHAR* publisher,
                              CWString* error) {
    if (error) error->Free();
    // The passphrase is mandatory here, since the private key is to be stored encrypted under it.
    if (IsEmptyText(path) || !passphrase || !*passphrase || IsEmptyText(publisher))
        return Fail(error, kMsgPkgCertificateNotMade, path ? path : u"");
    CRsaKeyPair key;
    if (!key.Generate()) return Fail(error, kMsgPkgCertificateNotMade, path);
    const std::string privatePem = WritePrivateKeyPem(key.Key(), passphrase);
    CWString publicPem;
    ConvertUtf8ToWide(WriteRsaPublicKeyPem(key.Key()).c_str(), publicPem);
    CMMem escaped;
    CUniqueTextPropertyTable table;
    CTableStore* store = table.GetStore();
    store->Set(u"name", publisher);
    store->Set(u"format_version", u"1");
    // The PEM text spans several lines, so it is escaped to fit one table value. The installer's
    // publisher box reverses this with DecodeEscapedText before loading the key.
    store->Set(u"key",
               EscapeCText(publicPem.GetText(), publicPem.GetText() + publicPem.GetLength(), escaped));
    CMMem block;
    CMMem file;
    // The two PEM conversions signal failure by an empty result, which is tested here. Nothing has
    // been written to disk up to this point.
    if (privatePem.empty() || publicPem.IsEmpty() ||
        !BuildCertificateBlock(table, privatePem.c_str(), passphrase, block))
        return Fail(error, kMsgPkgCertificateNotMade, path);
    BuildCertificateFile(privatePem, block, file);
    CWString folder;
    ExtractFolderPath(path, folder);
    // The folder comes first, because the file cannot be created in a certs folder that does not
    // exist yet.
    if (!CreateFolderTree(folder.GetText()) ||
        !WriteNewFileExclusive(ToOsPath(path), file.GetData(), file.GetSize(), 0600))
        return Fail(error, kMsgPkgCertificateNotMade, path);
    return true;
}
