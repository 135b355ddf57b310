// Discovery of the JDK, the Android SDK and their tools.
#include "platforms/android/android_tool_paths.h"

#include <cstdlib>
#include <string>

#include "port/file_system.h"
#include "port/os_path.h"
#include "port/process.h"

namespace {

// Finds one JDK folder and one SDK folder by probing candidates in a fixed order for a file that
// must be there, then builds the tool paths below the folders that won. Discover gathers the
// candidates, FindToolFolder picks the first that passes, and SetToolPaths fills m_tools from the
// result. Folders stay in stored form with a final '\' and are converted by ToOsPath for the file
// check. SetHostFolders and Enable have to run before Discover: without the first, two candidates
// are empty, and without the second nothing happens.
constexpr WCHAR kJdkProbe[] = u"bin\\javac";
constexpr WCHAR kSdkProbe[] = u"platform-tools\\adb";

// The stored form of an environment variable holding a folder; empty when unset.
CWString FolderFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return CWString(value && *value ? FromOsPath(value).c_str() : u"");
}

// An empty folder gives an empty text, not a bare "tools\jdk", so FindToolFolder skips the
// candidate instead of probing a relative path.
CWString Concat(const CWString& folder, const WCHAR* rest) {
    CWString out;
    if (!folder.IsEmpty()) out.InitConcatText(folder, rest);
    return out;
}

// The tool below the folder, or the empty text when it is not there.
void SetToolPath(const CWString& folder, const WCHAR* rest, CWString& out) {
    out.InitConcatText(folder, rest);
    if (!IsExistingFile(out.GetText())) out.Assign(u"");
}

}  // namespace

bool IsExistingFile(const WCHAR* path) {
    FileStatus status;
    return !IsEmptyText(path) && GetTargetStatus(ToOsPath(path), status) && status.kind == FileKind::File;
}

void FindToolFolder(const WCHAR* const* candidates, int count, const WCHAR* probe, CWString& out) {
    out.Assign(u"");
    for (int i = 0; i < count; ++i) {
        if (IsEmptyText(candidates[i])) continue;
        CWString folder(candidates[i]);
        if (!folder.EndsWithChar(u'\\')) folder.AppendBackslash();
        CWString probePath;
        probePath.InitConcatText(folder, probe);
        if (IsExistingFile(probePath.GetText())) {
            out.Assign(folder.GetText());
            return;
        }
        // Empty candidates were skipped above, so this ends the search only when the option is set
        // but its probe failed; out is then still empty.
        if (i == 0) return;  // a configured folder is never replaced by another
    }
}

bool FindJdkOfPathJavac(CWString& out) {
    const std::string javac = FindProgram("javac");
    const std::string real = javac.empty() ? std::string() : GetRealPath(javac);
    const std::size_t slash = real.rfind('/');
    // The folder holding javac must be named bin and have a parent other than the root. For
    // "/opt/jdk/bin/javac" slash is 12, the compare covers positions 8 to 12, and the first 9
    // characters, "/opt/jdk/", are kept.
    if (slash == std::string::npos || slash < 5 || real.compare(slash - 4, 5, "/bin/") != 0) return false;
    out.Assign(FromOsPath(real.substr(0, slash - 3)).c_str());
    return true;
}

void CAndroidToolPaths::SetHostFolders(const WCHAR* ideFolder, const WCHAR* pluginFolder) {
    m_ideFolder.Assign(ideFolder ? ideFolder : u"");
    m_pluginFolder.Assign(pluginFolder ? pluginFolder : u"");
}

void CAndroidToolPaths::Discover() {
    if (!m_enabled) return;
    const CWString ideJdk = Concat(m_ideFolder, u"tools\\jdk");
    const CWString javaSdkHome = FolderFromEnvironment("JAVA_SDK_HOME");
    const CWString javaHome = FolderFromEnvironment("JAVA_HOME");
    CWString pathJdk;
    FindJdkOfPathJavac(pathJdk);
    // The array borrows the texts of the strings above, so these must stay alive and unchanged
    // until FindToolFolder returns.
    const WCHAR* jdks[] = {m_options.java_sdk_path.GetText(), ideJdk.GetText(), javaSdkHome.GetText(),
                           javaHome.GetText(), pathJdk.GetText()};
    FindToolFolder(jdks, 5, kJdkProbe, m_jdkFolder);

    const CWString pluginSdk = Concat(m_pluginFolder, u"sdk\\android");
    const CWString sdkHome = FolderFromEnvironment("ANDROID_SDK_HOME");
    const CWString androidHome = FolderFromEnvironment("ANDROID_HOME");
    const WCHAR* sdks[] = {m_options.android_sdk_path.GetText(), pluginSdk.GetText(), sdkHome.GetText(),
                           androidHome.GetText()};
    FindToolFolder(sdks, 4, kSdkProbe, m_sdkFolder);
    SetToolPaths();
}

void CAndroidToolPaths::SetToolPaths() {
    if (!m_sdkFolder.IsEmpty()) {
        SetToolPath(m_sdkFolder, kSdkProbe, m_tools[kToolAdb]);
        SetToolPath(m_sdkFolder, u"tools\\monitor", m_tools[kToolMonitor]);
    }
    if (!m_jdkFolder.IsEmpty()) {
        SetToolPath(m_jdkFolder, u"bin\\java", m_tools[kToolJava]);
        SetToolPath(m_jdkFolder, u"bin\\keytool", m_tools[kToolKeytool]);
    }
}
