// Reading a go.mod file's directives: module, go, require, replace, exclude and retract, each alone
// on its line or as a "( ... )" block. toolchain, godebug, tool and ignore are accepted and skipped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace modscan {

struct ModRequirement {
    std::string path;
    std::string version;
};

struct ModReplacement {
    std::string oldPath;
    std::string oldVersion;  // may be empty
    std::string newPath;     // a module path or a folder
    std::string newVersion;  // empty for a folder
};

struct ModFileInfo {
    std::string modulePath;
    std::string goVersion;  // empty without a go directive
    std::vector<ModRequirement> requirements;
    std::vector<ModReplacement> replacements;
};

// False with a one-line message (starting with the line number) when the text is no valid go.mod.
bool ParseModText(std::string_view text, ModFileInfo& info, std::string& error);

// "v" + major.minor.patch, optional "-prerelease" and "+build" (dot-separated [0-9A-Za-z-] items).
bool IsSemanticVersion(std::string_view text);
// The go directive's forms: "1.19", "1.21.0", "1.21rc1".
bool IsGoDirectiveVersion(std::string_view text);
// A replacement that names a folder rather than a module: "./x", "../x", "/x", "." or "..", or the
// same with backslashes, or a drive letter, colon and separator.
bool IsFolderPath(std::string_view text);

}  // namespace modscan
