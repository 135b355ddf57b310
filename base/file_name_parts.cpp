// File-name parts of stored paths.
#include "base/file_name_parts.h"

#include "port/wide_crt.h"

// Finds and changes the parts of a file name inside a stored path. The other functions all start
// from this name part, directly or through FindFileExt, so a dot in a folder name is not taken for
// an extension. GetFileTitle cuts at the first dot but FindFileExt looks for the last: "a.b.q" has
// the title "a" and the extension ".q".
const WCHAR* GetFileNamePart(const WCHAR* path) {
    if (!path) return kEmptyText;
    const WCHAR* slash = wcsrchr(path, u'\\');
    return slash ? slash + 1 : path;
}

const WCHAR* GetFileTitle(const WCHAR* path, CWString& out) {
    const WCHAR* name = GetFileNamePart(path);
    const WCHAR* dot = wcschr(name, u'.');
    if (!dot) return name;
    out.AssignN(name, dot - name);
    return out.GetText();
}

const WCHAR* FindFileExt(const WCHAR* path) {
    const WCHAR* name = GetFileNamePart(path);
    const WCHAR* dot = wcsrchr(name, u'.');
    if (!dot) return nullptr;
    std::size_t length = wcslen(name);
    if (length >= 6 && _wcsicmp(name + length - 6, u".9.png") == 0) return name + length - 6;
    return dot;
}

const WCHAR* InsertBeforeFileExt(CWString& out, const WCHAR* path, const WCHAR* text) {
    const WCHAR* dot = FindFileExt(path);
    // Built apart, so path and text may point into out.
    CWString result;
    if (dot) {
        result.AssignN(path, dot - path);
        result.Append(text);
        result.Append(dot);
    } else {
        result.Assign(path);
        result.Append(text);
    }
    out = std::move(result);
    return out.GetText();
}

const WCHAR* ReplaceFileExt(CWString& out, const WCHAR* path, const WCHAR* extension) {
    const WCHAR* dot = FindFileExt(path);
    if (dot) {
        // The 1 keeps the dot.
        out.AssignN(path, dot - path + 1);
    } else {
        out.Assign(path);
        out.AddChar(u'.');
    }
    out.Append(extension);
    return out.GetText();
}
