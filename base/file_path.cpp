// Path algebra over stored '\'-separated paths, and the folder edits of CWString.
#include "base/file_path.h"

#include "base/text_length.h"
#include "port/wide_crt.h"

namespace {

// Turns stored paths into relative and absolute ones by their text alone, without asking the file
// system whether anything exists. Paths are compared and resolved component by component, ASCII
// case aside, and folders get a closing backslash first so that components end alike. Results are
// built in a local text and then swapped into out by Deliver.
bool IsAsciiLetter(WCHAR c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool IsDrivePath(const WCHAR* path) { return IsAsciiLetter(path[0]) && path[1] == u':' && path[2] == u'\\'; }
// Results are built apart and then handed to out, so the inputs may live in out.
const WCHAR* Deliver(CWString& result, CWString& out) {
    out.SwapBlock(result);
    return out.GetText();
}

const WCHAR* DeliverCopy(const WCHAR* text, CWString& out) {
    CWString copy(text);
    return Deliver(copy, out);
}

void AppendFolder(CWString& s, const WCHAR* folder) {
    s.Append(folder);
    if (!s.EndsWithChar(u'\\')) s.AppendBackslash();
}

std::int64_t ComponentLength(const WCHAR* p) {
    const WCHAR* slash = wcschr(p, u'\\');
    return slash ? slash - p : TextLength(p);
}

// Deletes every "\.\" down to its last '\'.
void RemoveCurrentFolderSteps(CWString& path) {
    std::int64_t from = 0;
    while (const WCHAR* hit = wcsstr(path.GetText() + from, u"\\.\\")) {
        from = hit - path.GetText();
        // Positions and lengths are in bytes, two per unit: the "\." goes and the second backslash
        // stays. The search resumes at the same place because that backslash may start another
        // step, as in "\.\.\".
        path.Remove(from * 2, 4);
    }
}

// Resolves every "\..\" against the component before it; false when one has nothing before it.
bool RemoveParentFolderSteps(CWString& path) {
    while (const WCHAR* hit = wcsstr(path.GetText(), u"\\..\\")) {
        const WCHAR* text = path.GetText();
        const WCHAR* prev = hit;
        while (prev > text && *--prev != u'\\') {
        }
        // Stops "\..\x" and "C:\..\x", where only the top or the drive is left to remove.
        if (prev == hit || *prev != u'\\') return false;
        // In "C:\a\b\..\c" this takes out "\b\.." and leaves "C:\a\c".
        path.Remove((prev - text) * 2, (hit + 3 - prev) * 2);
    }
    return true;
}

}  // namespace

bool IsAbsolutePath(const WCHAR* path) { return path && (path[0] == u'\\' || IsDrivePath(path)); }

const WCHAR* ExtractFolderPath(const WCHAR* path, CWString& out) {
    const WCHAR* slash = path ? wcsrchr(path, u'\\') : nullptr;
    CWString folder;
    if (slash) folder.AssignN(path, slash + 1 - path);
    return Deliver(folder, out);
}

const WCHAR* CWString::SetToParentFolder(const WCHAR* path, CWString& out) {
    std::int64_t i = TextLength(path) - 1;
    // A closing backslash belongs to the last component, so "C:\a\b\" gives "C:\a\"; "C:\" has no
    // parent and gives an empty text.
    if (i >= 0 && path[i] == u'\\') --i;
    while (i >= 0 && path[i] != u'\\') --i;
    CWString folder;
    if (i >= 0) folder.AssignN(path, i + 1);
    return Deliver(folder, out);
}

CWString& CWString::RemoveTrailingBackslash() {
    std::int64_t n = GetLength();
    WCHAR* text = GetBuffer();
    // "C:\" and a lone backslash keep theirs, as they would no longer name the root without it.
    if (n >= 2 && text[n - 1] == u'\\' && text[n - 2] != u':') {
        SetSize(GetSize() - 2);
        GetBuffer()[n - 1] = 0;
    }
    return *this;
}

const WCHAR* MakeRelativePath(const WCHAR* base, const WCHAR* target, CWString& out) {
    if (IsEmptyText(base) || IsEmptyText(target) || !IsAbsolutePath(base) || !IsAbsolutePath(target))
        return DeliverCopy(target, out);
    CWString b, t;
    AppendFolder(b, base);
    AppendFolder(t, target);
    if (_wcsicmp(b.GetText(), t.GetText()) == 0) {
        out.Free();
        return kEmptyText;
    }
    const WCHAR* pb = b.GetText();
    const WCHAR* pt = t.GetText();
    if (IsDrivePath(pb) != IsDrivePath(pt) || (IsDrivePath(pb) && AsciiToUpper(pb[0]) != AsciiToUpper(pt[0])))
        return DeliverCopy(target, out);
    while (*pb && *pt) {
        std::int64_t n = ComponentLength(pb);
        // Equal lengths are required, so "ab" does not match the start of "abc".
        if (n != ComponentLength(pt) || _wcsnicmp(pb, pt, static_cast<std::size_t>(n)) != 0) break;
        pb += n + (pb[n] ? 1 : 0);
        pt += n + (pt[n] ? 1 : 0);
    }
    CWString relative;
    // Each backslash left in the base is one folder to climb: from "C:\a\b" to "C:\a\c\d" the base
    // has "b\" left, which gives "..\c\d\".
    for (; *pb; ++pb)
        if (*pb == u'\\') relative.Append(u"..\\");
    relative.Append(pt);
    return Deliver(relative, out);
}

const WCHAR* MakeRelativeFilePath(const WCHAR* base, const WCHAR* path, CWString& out) {
    const WCHAR* slash = path ? wcsrchr(path, u'\\') : nullptr;
    if (IsEmptyText(base) || !slash) return DeliverCopy(path, out);
    CWString folder, relative;
    folder.AssignN(path, slash + 1 - path);
    MakeRelativePath(base, folder.GetText(), relative);
    relative.Append(slash + 1);
    return Deliver(relative, out);
}

const WCHAR* MakeAbsolutePath(const WCHAR* base, const WCHAR* rel, CWString& out) {
    if (IsEmptyText(rel)) return DeliverCopy(base, out);
    if (IsAbsolutePath(rel)) return DeliverCopy(rel, out);
    CWString path;
    AppendFolder(path, base);
    path.Append(rel);
    // Must run before the parent steps, or in "a\.\..\b" the ".." would cancel the "." instead of
    // "a".
    RemoveCurrentFolderSteps(path);
    if (!RemoveParentFolderSteps(path)) return DeliverCopy(rel, out);
    return Deliver(path, out);
}
