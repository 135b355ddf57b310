// The Gradle user home and the daemon stop.
#include "platforms/android/gradle_daemon.h"

#include <string>
#include <vector>

#include "base/folder_files.h"
#include "port/os_path.h"
#include "port/process.h"
#include "port/special_folders.h"
#include "port/wide_crt.h"
#include "system/plugin_file_helpers.h"

namespace {

// The system form of a stored folder without its final separator.
std::string OsFolder(const WCHAR* folder) {
    std::string path = ToOsPath(folder);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// This process's environment with the variable set to the value (added or replaced).
void SetVariable(std::vector<std::string>& environment, const std::string& name, const std::string& value) {
    // The '=' belongs to the prefix, so setting JAVA_HOME cannot hit an entry such as
    // JAVA_HOME_OLD.
    const std::string prefix = name + "=";
    for (std::string& entry : environment) {
        if (entry.compare(0, prefix.size(), prefix) != 0) continue;
        entry = prefix + value;
        return;
    }
    environment.push_back(prefix + value);
}

}  // namespace

// The returned pointer is the text of out and holds only as long as out is alive and unchanged.
const WCHAR* GetGradleUserHome(const WCHAR* option, CWString& out) {
    if (!IsEmptyText(option)) {
        out.Assign(option);
        out.RemoveTrailingBackslash();
        return out.GetText();
    }
    const std::string home = GetHomeFolder();
    // A home of "/" counts as unknown, which keeps the Gradle folder from being placed in the file
    // system root.
    out.Assign(home.empty() || home == "/" ? u"" : FromOsPath(home).c_str());
    if (out.IsEmpty()) return out.GetText();
    out.AppendBackslash();
    out.Append(u".QuarrDevGradle");
    return out.GetText();
}

bool StopGradleDaemon(const WCHAR* ideFolder, const WCHAR* jdkFolder, const WCHAR* gradleCacheOption) {
    CWString home;
    if (IsEmptyText(GetGradleUserHome(gradleCacheOption, home))) return false;
    // The relative part is appended directly, so ideFolder has to end with '\'.
    CWString dists(ideFolder ? ideFolder : u"");
    dists.Append(u"tools\\.QuarrDevGradle\\wrapper\\dists");
    CWString gradle;
    if (!FindFileInFolderTree(dists.GetText(), u"gradle", gradle)) return false;

    // The changes go into a copy, so this process keeps its own environment.
    std::vector<std::string> environment = GetProcessEnvironment();
    if (!IsEmptyText(jdkFolder)) SetVariable(environment, "JAVA_HOME", OsFolder(jdkFolder));
    // "gradle --stop" finds daemons through the registry in its user home, so this must be the
    // home the builds used.
    SetVariable(environment, "GRADLE_USER_HOME", OsFolder(home.GetText()));
    ProcessStartInfo info;
    info.argv = {ToOsPath(gradle.GetText()), "--stop"};
    // Only the address is stored; the vector has to live until Start has returned.
    info.environment = &environment;
    CChildProcess child;
    if (!child.Start(info)) return false;
    // Nobody waits for the command, so true means that it was started, not that a daemon has
    // ended.
    child.Detach();
    return true;
}
