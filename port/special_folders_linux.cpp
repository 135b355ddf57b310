// XDG base directories from the environment, with their standard defaults.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "port/special_folders.h"

namespace {

// The variable's value when it is an absolute path, else empty. Final '/' are dropped.
std::string AbsoluteVariable(const char* name) {
    // The returned pointer belongs to the environment, so the value is copied into a string before
    // anything else can change it.
    const char* value = std::getenv(name);
    if (!value || value[0] != '/') return {};
    std::string path = value;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// A relative or empty variable counts as unset here, so the default below the home folder is used
// instead.
std::string FolderOr(const char* variable, const char* belowHome) {
    std::string path = AbsoluteVariable(variable);
    if (!path.empty()) return path;
    std::string home = GetHomeFolder();
    // A home of "/" is dropped before joining, which gives "/.config" rather than "//.config".
    return (home == "/" ? "" : home) + "/" + belowHome;
}

}  // namespace

std::string GetHomeFolder() {
    std::string home = AbsoluteVariable("HOME");
    if (!home.empty()) return home;
    passwd entry;
    passwd* found = nullptr;
    char buffer[4096];
    // getpwuid_r returns 0 with found left null when the user has no entry, so both are tested.
    // The strings of entry lie in buffer, and the return copies them before it goes.
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return "/";
}

std::string GetDataHomeFolder() { return FolderOr("XDG_DATA_HOME", ".local/share"); }
std::string GetConfigHomeFolder() { return FolderOr("XDG_CONFIG_HOME", ".config"); }
std::string GetCacheHomeFolder() { return FolderOr("XDG_CACHE_HOME", ".cache"); }
std::string GetStateHomeFolder() { return FolderOr("XDG_STATE_HOME", ".local/state"); }

std::string GetRuntimeFolder() {
    std::string path = AbsoluteVariable("XDG_RUNTIME_DIR");
    return path.empty() ? GetTempFolder() : path;
}

std::string GetTempFolder() {
    std::string path = AbsoluteVariable("TMPDIR");
    return path.empty() ? "/tmp" : path;
}

std::string GetPrivateRuntimeFolder(const std::string& name) {
    // A '/' in the name would place the folder below some other one.
    if (name.empty() || name.find('/') != std::string::npos) return {};
    std::string runtime = AbsoluteVariable("XDG_RUNTIME_DIR");
    std::string path = runtime.empty() ? GetTempFolder() + "/" + name + "-" + std::to_string(geteuid())
                                       : runtime + "/" + name;
    // EEXIST is no failure yet: the checks below decide whether the existing folder will do.
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return {};
    struct stat st;
    // lstat, because stat would follow a link and report the folder behind it.
    if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return {};
    // 077 covers the group and other bits: 0755 leaves 055 and is narrowed, 0700 leaves 0.
    if ((st.st_mode & 077) != 0 && chmod(path.c_str(), 0700) != 0) return {};
    return path;
}
