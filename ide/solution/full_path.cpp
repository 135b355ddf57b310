// Resolving relative stored paths against the process's current folder.
#include "ide/solution/full_path.h"

#include <filesystem>
#include <system_error>

#include "base/file_path.h"
#include "port/os_path.h"

// "C:\a" and "\a" are absolute; "C:a", "a" and an empty path are not. The tests run left to right
// and stop at the first mismatch, so a short text is not read past its terminator.
bool IsAbsoluteStoredPath(const WCHAR* path) {
    if (!path) return false;
    const bool drive = ((path[0] >= u'A' && path[0] <= u'Z') || (path[0] >= u'a' && path[0] <= u'z')) &&
                       path[1] == u':' && path[2] == u'\\';
    return path[0] == u'\\' || drive;
}

const WCHAR* MakeFullPath(const WCHAR* path, CWString& out) {
    const WCHAR* text = path ? path : kEmptyText;
    const bool absolute = IsAbsoluteStoredPath(text);
    std::error_code error;
    const std::filesystem::path current =
        absolute ? std::filesystem::path() : std::filesystem::current_path(error);
    // Without a current folder the path is copied as it stands, still relative.
    if (absolute || error) {
        out.Assign(text);
        return out.GetText();
    }
    std::u16string folder = FromOsPath(current.string());
    // A root such as "C:\" already ends in a backslash and must not get a second one.
    if (folder.empty() || folder.back() != u'\\') folder.push_back(u'\\');
    CWString resolved;
    MakeAbsolutePath(folder.c_str(), text, resolved);
    out.Assign(resolved.GetText());
    return out.GetText();
}
