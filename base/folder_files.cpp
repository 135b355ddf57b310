// Folder trees and file copies over the port's file operations; stored paths meet the system here.
#include "base/folder_files.h"

#include <cerrno>
#include <string>
#include <vector>

#include "base/text_search.h"
#include "port/file_system.h"
#include "port/os_path.h"
#include "port/wide_crt.h"

namespace {

// Creates, deletes, copies and lists folder trees and picks free file names, converting stored
// paths for the system calls and listed names back. Tree work is recursive: creation climbs to the
// nearest parent that exists, while deletion, copying and listing descend into entries of kind
// Folder only, so links are treated as files and not entered. Folders lose their closing backslash
// before they are created, deleted or looked up, and carry one where entry names are joined to
// them.
bool IsDriveLetter(WCHAR c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// A lone backslash, X: or X:\.
bool IsRootPath(const WCHAR* path) {
    if (path[0] == u'\\' && path[1] == 0) return true;
    return IsDriveLetter(path[0]) && path[1] == u':' && (path[2] == 0 || (path[2] == u'\\' && path[3] == 0));
}

CWString WithoutTrailingBackslash(const WCHAR* path) {
    CWString text(path);
    text.RemoveTrailingBackslash();
    return text;
}

CWString WithBackslash(const WCHAR* folder) {
    CWString text(folder);
    if (!text.EndsWithChar(u'\\')) text.AppendBackslash();
    return text;
}

std::string OsPath(const CWString& path) { return ToOsPath(path.GetText()); }

// The entries of a stored folder path, names in stored form. An unreadable folder lists nothing.
bool ListEntries(const CWString& folder, std::vector<FolderEntry>& entries) {
    std::string os = OsPath(folder);
    // An empty folder means the current one; MakeNumberedFileName passes it for a path without a
    // backslash.
    return ListFolder(os.empty() ? "." : os, entries);
}

CWString EntryName(const FolderEntry& entry) {
    std::u16string name = FromOsPath(entry.name);
    return CWString(name.c_str());
}

CWString Joined(const CWString& folderWithBackslash, const WCHAR* name) {
    CWString path;
    path.InitConcatText(folderWithBackslash, name);
    return path;
}

// '*' any run, '?' one unit, ASCII letters without case.
bool MatchPattern(const WCHAR* name, const WCHAR* pattern) {
    const WCHAR* star = nullptr;
    const WCHAR* resume = nullptr;
    while (*name) {
        if (*pattern == u'*') {
            // The star first matches nothing; its place and the name's are kept for a later retry.
            star = pattern++;
            resume = name;
        } else if (*pattern == u'?' || (*pattern && AsciiToLower(*pattern) == AsciiToLower(*name))) {
            ++pattern, ++name;
        } else if (star) {
            // On a mismatch the latest star takes one more unit and matching restarts behind it.
            // With "a*bd" and "abcbd" the first "b" leads to a "c" where "d" is wanted, so the
            // star grows to "bc" and the rest fits.
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == u'*') ++pattern;
    return *pattern == 0;
}

// The pattern as the Windows file search reads it: "*.*" is every name, and "name.*" also matches a
// name without an extension.
bool MatchFileNamePattern(const WCHAR* name, const WCHAR* pattern) {
    if (IsEmptyText(pattern) || wcscmp(pattern, u"*.*") == 0) return true;
    if (MatchPattern(name, pattern)) return true;
    std::size_t n = wcslen(pattern);
    if (n >= 2 && pattern[n - 2] == u'.' && pattern[n - 1] == u'*') {
        CWString shorter;
        shorter.AssignN(pattern, static_cast<std::int64_t>(n - 2));
        // Names with a dot have already had their chance against the full pattern; this lets
        // "read.*" match "read".
        return wcschr(name, u'.') == nullptr && MatchPattern(name, shorter.GetText());
    }
    return false;
}

bool CreateFolderTreeFrom(const CWString& path) {
    // Roots count as existing, which ends the climb.
    if (path.IsEmpty() || IsRootPath(path.GetText())) return true;
    // The deepest folder is tried first, so a tree that is mostly there costs few calls. For
    // "C:\a\b\c" with only "C:\a" present, "c" reports a missing parent, "b" is made, and "c" is
    // tried again.
    CreateFolderResult result = CreateOneFolder(OsPath(path));
    if (result != CreateFolderResult::ParentMissing) return result != CreateFolderResult::Failed;
    CWString parent;
    CWString::SetToParentFolder(path.GetText(), parent);
    // A relative path of one component has no parent left to create.
    if (parent.IsEmpty()) return false;
    parent.RemoveTrailingBackslash();
    if (!CreateFolderTreeFrom(parent)) return false;
    result = CreateOneFolder(OsPath(path));
    // A folder that has appeared since the first try is as good as one made here.
    return result == CreateFolderResult::Created || result == CreateFolderResult::AlreadyExists;
}

bool DeleteContentsOf(const CWString& folder, int mode, bool ignoreFinalError) {
    std::vector<FolderEntry> entries;
    if (!ListEntries(folder, entries)) return false;
    CWString prefix = WithBackslash(folder.GetText());
    // Files-only mode keeps every folder of the tree. In the other modes subfolders go completely,
    // and mode decides only about the outermost folder.
    int subMode = mode == kDeleteFilesOnly ? kDeleteFilesOnly : kDeleteFolderAndContents;
    for (const FolderEntry& entry : entries) {
        CWString path = Joined(prefix, EntryName(entry).GetText());
        // A link, also one to a folder, is removed as itself.
        bool ok = entry.kind == FileKind::Folder ? DeleteContentsOf(path, subMode, ignoreFinalError)
                                                 : RemoveFileEntry(OsPath(path));
        // The first failure ends the work; what was deleted before it stays deleted.
        if (!ok) return false;
    }
    if (mode != kDeleteFolderAndContents) return true;
    // The flag is also handed down, so a subfolder that cannot be removed does not stop the rest
    // when it is set.
    return RemoveEmptyFolder(OsPath(folder)) || ignoreFinalError;
}

bool ParseNumberAfterStem(const WCHAR* name, std::size_t stemLength, std::int64_t& number) {
    const WCHAR* digits = name + stemLength;
    std::size_t n = 0;
    number = 0;
    for (; digits[n] >= u'0' && digits[n] <= u'9'; ++n) {
        // Eighteen digits fit a 64-bit integer, so neither the sum nor the caller's highest + 1
        // overflows.
        if (n == 18) return false;  // beyond any number this function makes
        number = number * 10 + (digits[n] - u'0');
    }
    // What follows the digits is not looked at here; the caller checks the extension.
    return n > 0;
}

}  // namespace

bool CreateFolderTree(const WCHAR* path) {
    if (IsEmptyText(path)) return false;
    return CreateFolderTreeFrom(WithoutTrailingBackslash(path));
}

bool DeleteFolderContents(const WCHAR* folder, int mode, bool ignoreFinalError) {
    if (IsEmptyText(folder)) return false;
    return DeleteContentsOf(WithoutTrailingBackslash(folder), mode, ignoreFinalError);
}

bool DeleteFolderTree(const WCHAR* path, int mode) {
    if (IsEmptyText(path)) return false;
    CWString folder = WithoutTrailingBackslash(path);
    // A whole drive or the top folder is never emptied through this function.
    if (IsRootPath(folder.GetText())) return false;
    // A folder that is already gone counts as deleted.
    if (!PathExists(folder.GetText())) return true;
    return DeleteContentsOf(folder, mode, true);
}

bool PathExists(const WCHAR* path) {
    if (IsEmptyText(path)) return false;
    FileStatus status;
    // Asks about the entry itself, so a link whose target is missing still exists.
    return GetLinkStatus(OsPath(WithoutTrailingBackslash(path)), status);
}

bool HasSameSizeAndWriteTime(const WCHAR* path1, const WCHAR* path2) {
    FileStatus a, b;
    // If either file cannot be queried the answer is false, and CopyFileByMode goes on to copy.
    return GetTargetStatus(ToOsPath(path1), a) && GetTargetStatus(ToOsPath(path2), b) && a.size == b.size &&
           a.writeTime == b.writeTime;
}

bool CopyFileByMode(const WCHAR* source, const WCHAR* target, int mode) {
    if (IsEmptyText(source) || IsEmptyText(target)) return false;
    if (mode == kCopyKeepExisting && PathExists(target)) return true;
    if (mode == kCopyWhenChanged && HasSameSizeAndWriteTime(source, target)) return true;
    std::string from = ToOsPath(source), to = ToOsPath(target);
    std::string real = GetRealPath(from);
    // Comes before the copy so that a file is not copied onto itself, and counts as success even
    // in kCopyFailIfExists mode. The test for empty keeps two unresolved paths from being taken
    // for one file.
    if (!real.empty() && real == GetRealPath(to)) return true;  // one file under two names
    return CopyFileEntry(from, to, mode == kCopyFailIfExists);
}

bool CopyFolderFiles(const WCHAR* sourceFolder, const WCHAR* targetFolder, const WCHAR* pattern, int mode,
                     bool subFolders, CMTextArray* failures) {
    CWString source(sourceFolder), target(targetFolder);
    std::vector<FolderEntry> entries;
    if (!ListEntries(source, entries)) return true;  // nothing matches
    bool ok = true;
    for (const FolderEntry& entry : entries) {
        CWString name = EntryName(entry);
        // Folder names must match as well: with "*.txt" a subfolder "data" is not entered, with
        // "*.*" it is.
        if (!MatchFileNamePattern(name.GetText(), pattern)) continue;
        CWString from = Joined(source, name.GetText()), to = Joined(target, name.GetText());
        if (entry.kind == FileKind::File || entry.kind == FileKind::Link) {
            if (CopyFileByMode(from.GetText(), to.GetText(), mode)) continue;
            ok = false;
            // Failures are added in pairs, source then target, so the array has to be read two at
            // a time.
            if (failures) failures->Add(from.GetText()), failures->Add(to.GetText());
        } else if (entry.kind == FileKind::Folder && subFolders) {
            // The result is not needed: the folder may exist already, and if it could not be made,
            // the copies into it fail and are reported.
            CreateOneFolder(OsPath(to));
            // The recursive call joins names straight onto its folders and so needs the backslash.
            from.AppendBackslash();
            to.AppendBackslash();
            if (!CopyFolderFiles(from.GetText(), to.GetText(), pattern, mode, true, failures)) ok = false;
        }
    }
    return ok;
}

bool CopyFolder(const WCHAR* sourceFolder, const WCHAR* targetFolder, const WCHAR* pattern, int mode) {
    // Only subfolders are created on the way; the target folder itself must exist beforehand.
    if (!PathExists(sourceFolder) || !PathExists(targetFolder)) return false;
    return CopyFolderFiles(WithBackslash(sourceFolder).GetText(), WithBackslash(targetFolder).GetText(),
                           IsEmptyText(pattern) ? u"*.*" : pattern, mode, true, nullptr);
}

const WCHAR* MakeNumberedFileName(const WCHAR* path, CWString& out) {
    if (IsEmptyText(path)) {
        out.Free();
        return kEmptyText;
    }
    // A name that is still free is returned unchanged, without a number.
    if (!PathExists(path)) {
        out.Assign(path);
        return out.GetText();
    }
    const WCHAR* name = wcsrchr(path, u'\\');
    name = name ? name + 1 : path;
    // The extension runs from the first dot, so "a.tar.gz" is numbered before ".tar.gz".
    const WCHAR* dot = wcschr(name, u'.');
    const WCHAR* extension = dot ? dot : name + wcslen(name);
    // Digits at the end of the stem are dropped and replaced by the new number. If "pic7.png" is
    // taken and the folder also holds "pic2.png" and "pic12.png", the stem is "pic" and the result
    // "pic13.png"; gaps are not filled.
    const WCHAR* stemEnd = extension;
    while (stemEnd > name && stemEnd[-1] >= u'0' && stemEnd[-1] <= u'9') --stemEnd;
    CWString folder, stem;
    folder.AssignN(path, name - path);
    stem.AssignN(name, stemEnd - name);
    std::size_t stemLength = static_cast<std::size_t>(stem.GetLength());
    std::int64_t highest = 0;
    std::vector<FolderEntry> entries;
    ListEntries(folder, entries);
    for (const FolderEntry& entry : entries) {
        CWString candidate = EntryName(entry);
        const WCHAR* text = candidate.GetText();
        std::int64_t number;
        // The length test guarantees at least one unit after the stem. Folders count too, since
        // their names are just as taken.
        if (static_cast<std::size_t>(candidate.GetLength()) > stemLength &&
            _wcsnicmp(text, stem.GetText(), stemLength) == 0 && EndsWithNoCase(text, extension) &&
            ParseNumberAfterStem(text, stemLength, number) && number > highest)
            highest = number;
    }
    out.InitConcat(folder, stem);
    out.AppendInt64(highest + 1);
    out.Append(extension);
    return out.GetText();
}

std::int64_t ListFolderFiles(const WCHAR* folder, bool subFolders, CMTextArray& out, FileNameFilter filter,
                             const void* filterData) {
    CWString prefix = WithBackslash(folder);
    std::vector<FolderEntry> entries;
    ListEntries(prefix, entries);
    for (const FolderEntry& entry : entries) {
        CWString name = EntryName(entry);
        CWString path = Joined(prefix, name.GetText());
        if (entry.kind == FileKind::Folder) {
            // The filter is not asked about folders, and folders themselves are not added to out.
            if (subFolders) ListFolderFiles(path.GetText(), true, out, filter, filterData);
        } else if (!filter || filter(prefix.GetText(), name.GetText(), filterData)) {
            out.Add(path.GetText());
        }
    }
    // Counts the whole array, including texts that were in it before the call.
    return out.GetCount();
}

std::int64_t ListFolderFilesByExt(const WCHAR* folder, bool subFolders, const WCHAR* extension,
                                  CMTextArray& out) {
    CWString suffix;
    // "q" and ".q" mean the same; the dot keeps "faq" from passing as a file with extension "q".
    if (!IsEmptyText(extension) && extension[0] != u'.') suffix.AddChar(u'.');
    suffix.Append(extension);
    // The filter receives a pointer into suffix, which lives until the listing has returned.
    return ListFolderFiles(folder, subFolders, out, TextEndsWithNoCase, suffix.GetText());
}

bool TextEndsWithNoCase(const WCHAR* ignored, const WCHAR* text, const void* suffix) {
    return EndsWithNoCase(text ? text : kEmptyText, static_cast<const WCHAR*>(suffix));
}

bool GetFileSizeAndTime(const WCHAR* path, FILE_SIZE_AND_TIME& info) {
    FileStatus status;
    // On failure info keeps its former values.
    if (IsEmptyText(path) || !GetTargetStatus(ToOsPath(path), status)) return false;
    info.size = status.size;
    info.lastWriteTime = status.writeTime;
    return true;
}

bool GetModuleFolder(HMODULE module, CWString& out) {
    // Emptied first, so a failed call leaves no old folder in out.
    out.Free();
    std::u16string file = FromOsPath(GetModuleFilePath(module));
    std::size_t slash = file.rfind(u'\\');
    if (file.empty() || slash == std::u16string::npos) return false;
    // Includes the backslash, so file names can be appended directly.
    out.AssignN(file.data(), static_cast<std::int64_t>(slash + 1));
    return true;
}
