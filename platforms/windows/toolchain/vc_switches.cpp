// Switch reading of the stand-in Visual C++ tools.
#include "platforms/windows/toolchain/vc_switches.h"

#include <strings.h>

#include <filesystem>

#include "platforms/windows/toolchain/tool_process.h"

// Sorts arguments into switches and files and takes paths apart for the tools. The tools first ask
// IsSwitch, then try TakeSwitchValue for switches with a value and IsOneOf for plain or ignored
// ones. A "-" always makes a switch, while "/" does so only if no such path exists, so the answer
// can depend on the disk.
bool IsSwitch(const std::string& argument) {
    if (argument.size() < 2 || (argument[0] != '/' && argument[0] != '-')) return false;
    std::error_code error;
    return argument[0] == '-' || !std::filesystem::exists(argument, error);
}

bool TakeSwitchValue(const std::vector<std::string>& arguments, std::size_t& index, const char* name,
                     bool ignoreCase, std::string& value) {
    const std::string& argument = arguments[index];
    const std::size_t length = std::char_traits<char>::length(name);
    if (!IsSwitch(argument) || argument.size() < length + 1) return false;
    const int compared = ignoreCase ? strncasecmp(argument.c_str() + 1, name, length)
                                    : argument.compare(1, length, name);
    if (compared != 0) return false;
    value = argument.substr(length + 1);
    // An empty value at the end of the arguments stays empty, and the result is still true.
    if (value.empty() && index + 1 < arguments.size()) value = arguments[++index];
    return true;
}

bool IsOneOf(const std::string& switchText, const std::vector<const char*>& names) {
    for (const char* name : names) {
        const std::size_t length = std::char_traits<char>::length(name);
        // "PDB:" fits "pdb:out.pdb", but "MD" fits only the whole switch, which is why "MDd" needs
        // its own entry. Names must not be empty, as the last character is read.
        if (name[length - 1] == ':' ? !strncasecmp(switchText.c_str(), name, length) : !strcasecmp(switchText.c_str(), name))
            return true;
    }
    return false;
}

// Only the last dot counts: "a/b.min.rc" gives "b.min".
std::string FileStem(const std::string& path) {
    const std::string name = path.substr(path.find_last_of("\\/") + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string FileExtensionLower(const std::string& path) {
    const std::string name = path.substr(path.find_last_of("\\/") + 1);
    // The dot is sought in the name alone, so "v1.2/readme" has no extension.
    const std::size_t dot = name.rfind('.');
    std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    for (char& ch : extension) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return extension;
}

// A bare name gives ".", so a caller can add "/" and a name; "/a.rc" gives "/".
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
}

