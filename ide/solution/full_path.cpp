// Resolving relative stored paths against the process's current folder.
#include "ide/solution/full_path.h"

#include <filesystem>
#include <system_error>

#include "base/file_path.h"
#include "port/os_path.h"

const WCHAR* MakeFullPath(const WCHAR* path, CWString& out) {
    const WCHAR* text = path ? path : kEmptyText;
    const bool absolute = text[0] == u'\\' || (text[0] && text[1] == u':' && text[2] == u'\\');
    std::error_code error;
    const std::filesystem::path current =
        absolute ? std::filesystem::path() : std::filesystem::current_path(error);
    if (absolute || error) {
        out.Assign(text);
        return out.GetText();
    }
    std::u16string folder = FromOsPath(current.string());
    if (folder.empty() || folder.back() != u'\\') folder.push_back(u'\\');
    CWString resolved;
    MakeAbsolutePath(folder.c_str(), text, resolved);
    out.Assign(resolved.GetText());
    return out.GetText();
}
