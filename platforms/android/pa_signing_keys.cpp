// The key store that signs a build: the project's own, or for a release build of one of the system's own
// projects the per-user release key store, or for a debug build the per-user random debug key store;
// the two per-user stores are made by keytool on first need (mode 0600). The data folder's fixed debug
// store is the fallback when the random one cannot be made.
#include <filesystem>

#include "base/folder_files.h"
#include "base/random_source.h"
#include "platforms/android/android_message_table.h"
#include "platforms/android/android_tool_runner.h"
#include "platforms/android/pa_compiler.h"
#include "port/os_path.h"
#include "system/child_process.h"

namespace {

constexpr WCHAR kDefaultKeyPassword[] = u"pelican";
constexpr WCHAR kReleaseAlias[] = u"qandroidreleasekey";
constexpr WCHAR kDebugAlias[] = u"qandroiddebugkey";
constexpr WCHAR kPasswordVariable[] = u"QUARR_KEYTOOL_PASSWORD";

// Five to ten random capital letters.
std::u16string MakeRandomLetters() {
    std::u16string letters;
    for (std::int64_t n = RandomInRange(5, 10); n > 0; --n)
        letters += static_cast<char16_t>(u'A' + RandomInRange(0, 25));
    return letters;
}

// The folder of a stored path with a final backslash removed (a root keeps it).
CWString FolderOf(const CWString& path) {
    const std::u16string text = path.GetText();
    const std::size_t slash = text.rfind(u'\\');
    return CWString(slash == std::u16string::npos ? u"" : text.substr(0, slash == 0 ? 1 : slash).c_str());
}

}  // namespace

bool CPACompiler::IsSystemProject() const {
    // The installation root is the parent of the IDE's program folder.
    std::u16string root = GetFolder(kBuildFolderProgram);
    while (!root.empty() && root.back() == u'\\') root.pop_back();
    const std::size_t slash = root.rfind(u'\\');
    if (slash == std::u16string::npos) return false;
    root.resize(slash + 1);
    return root.size() > 1 && StartsWithNoCase(GetFolder(kBuildFolderProject), root.c_str());
}

bool CPACompiler::MakeKeyStore(const CWString& path, const WCHAR* alias) {
    const CWString folder = FolderOf(path);
    const std::u16string name = path.GetText() + folder.GetLength() + 1;
    const std::vector<std::u16string> args = {
        u"-genkey", u"-alias", alias, u"-keyalg", u"RSA", u"-validity",
        std::u16string(FromOsPath(std::to_string(RandomInRange(20000, 36500)))), u"-keystore", name, u"-dname",
        u"CN=" + MakeRandomLetters() + u",OU=" + MakeRandomLetters() + u",O=" + MakeRandomLetters() +
            u",L=" + MakeRandomLetters() + u",ST=" + MakeRandomLetters() + u",C=CN",
        u"-keypass:env", kPasswordVariable, u"-storepass:env", kPasswordVariable};
    if (!RunToolCommand(m_toolSet, kToolSlotKeytool, args, folder.GetText(), kOutputSystemCodePage, nullptr,
                        {{kPasswordVariable, kDefaultKeyPassword}}))
        return false;
    std::error_code error;
    std::filesystem::permissions(ToOsPath(path.GetText()), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, error);
    return !error && PathExists(path.GetText());
}

bool CPACompiler::ChooseSigningKey(SigningKey& key) {
    const bool releaseKey = IsRelease() || m_request.settings.GetBool(u"project.debug_ver_sign");
    if (!releaseKey) {
        ChooseDebugKeyStore(key);
        return true;
    }
    const WCHAR* store = GetProjectOption(u"project.sign_key_file_name");
    if (!*store) {
        if (!IsSystemProject()) {
            OutputCatalogueMessage(this, nullptr, kPaMsgOwnReleaseKeyRequired);
            return false;
        }
        // No key store is shipped: the system's own projects are signed with a per-user key.
        key.store.Format(u"%skey\\qrelease.keystore", GetFolder(kBuildFolderClassLibraryData));
        key.alias.Assign(kReleaseAlias);
        key.keyPassword.Assign(kDefaultKeyPassword);
        key.storePassword.Assign(kDefaultKeyPassword);
        if (PathExists(key.store.GetText())) return true;
        if (CreateFolderTree(FolderOf(key.store).GetText()) && MakeKeyStore(key.store, kReleaseAlias)) return true;
        OutputCatalogueMessage(this, nullptr, kPaMsgReleaseKeyNotMade, ToOsPathText(key.store.GetText()).c_str());
        return false;
    }
    ResolveProjectPath(store, key.store);
    const WCHAR* alias = GetProjectOption(u"project.sign_key_alias_name");
    key.alias.Assign(*alias ? alias : kReleaseAlias);
    const WCHAR* keyPassword = GetProjectOption(u"project.sign_key_password");
    key.keyPassword.Assign(*keyPassword ? keyPassword : kDefaultKeyPassword);
    const WCHAR* storePassword = GetProjectOption(u"project.sign_key_store_password");
    key.storePassword.Assign(*storePassword ? storePassword : key.keyPassword.GetText());
    return true;
}

void CPACompiler::ChooseDebugKeyStore(SigningKey& key) {
    CWString folder;
    folder.Format(u"%skey", GetFolder(kBuildFolderClassLibraryData));
    key.store.Format(u"%s\\qdebug.keystore", folder.GetText());
    key.alias.Assign(kDebugAlias);
    key.keyPassword.Assign(kDefaultKeyPassword);
    key.storePassword.Assign(kDefaultKeyPassword);
    if (PathExists(key.store.GetText())) return;
    CWString fallback;
    fallback.Format(u"%skeys\\qdebug.keystore", GetFolder(kBuildFolderPluginData));
    const std::u16string shownStore = ToOsPathText(key.store.GetText()), shownFallback = ToOsPathText(fallback.GetText());
    if (!CreateFolderTree(folder.GetText())) {
        OutputCatalogueMessage(this, nullptr, kPaMsgDebugKeyFolderFailed, ToOsFolderText(folder.GetText()).c_str(),
                               shownFallback.c_str());
    } else {
        OutputCatalogueMessage(this, nullptr, kPaMsgCreatingDebugKey);
        FlushMessages();
        if (MakeKeyStore(key.store, kDebugAlias)) return;
        OutputCatalogueMessage(this, nullptr, kPaMsgDebugKeyFailed, shownStore.c_str(), shownFallback.c_str());
    }
    key.store.Assign(fallback.GetText());
}
