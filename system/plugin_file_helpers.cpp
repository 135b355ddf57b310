// File helpers of the platform plug-ins' builds.
#include "system/plugin_file_helpers.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/folder_files.h"
#include "base/safe_file_save.h"
#include "port/file_system.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "port/wide_crt.h"

namespace {

// Deletes, searches and writes files for builds, turning wide paths into system paths before
// direct file access. Text output is encoded and passed to WriteFileIfChanged, which compares the
// present file with the new bytes and goes to the safe save only when they differ. The tree search
// collects the full paths that pass this case-sensitive name filter and then picks one.
bool HasName(const WCHAR*, const WCHAR* name, const void* wanted) {
    return wcscmp(name, static_cast<const WCHAR*>(wanted)) == 0;
}

// Whether the file at osPath holds exactly n bytes equal to data.
bool FileHoldsBytes(const std::string& osPath, const void* data, std::int64_t n) {
    FileStatus status;
    // A differing size settles the answer without opening the file.
    if (!GetLinkStatus(osPath, status) || status.kind != FileKind::File || status.size != n) return false;
    std::FILE* file = std::fopen(osPath.c_str(), "rb");
    if (!file) return false;
    // The extra byte lets a file that has grown since the status call show up as a longer read,
    // and keeps the buffer non-empty when n is 0.
    std::vector<char> bytes(static_cast<std::size_t>(n) + 1);
    const std::size_t read = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return read == static_cast<std::size_t>(n) && (n == 0 || std::memcmp(bytes.data(), data, read) == 0);
}

}  // namespace

bool DeleteFileIfNamed(const WCHAR* path) { return !IsEmptyText(path) && RemoveFileEntry(ToOsPath(path)); }

bool DeleteFolderFiles(const WCHAR* folder) {
    if (IsEmptyText(folder)) return false;
    std::string osFolder = ToOsPath(folder);
    if (osFolder.back() != '/') osFolder += '/';
    std::vector<FolderEntry> entries;
    if (!ListFolder(osFolder, entries)) return false;
    // A failed removal is remembered but does not end the loop, so the remaining files are still
    // tried.
    bool ok = true;
    for (const FolderEntry& entry : entries)
        if (entry.kind != FileKind::Folder) ok &= RemoveFileEntry(osFolder + entry.name);
    return ok;
}

bool IsFolderEmpty(const WCHAR* folder, bool countFolders) {
    std::vector<FolderEntry> entries;
    if (IsEmptyText(folder) || !ListFolder(ToOsPath(folder), entries)) return true;
    for (const FolderEntry& entry : entries)
        if (countFolders || entry.kind != FileKind::Folder) return false;
    return true;
}

bool FindFileInFolderTree(const WCHAR* folder, const WCHAR* name, CWString& out) {
    // Clearing first means that out is empty after each false return.
    out.Assign(u"");
    CWString root(folder ? folder : u"");
    if (root.IsEmpty() || IsEmptyText(name)) return false;
    if (!root.EndsWithChar(u'\\')) root.AppendBackslash();
    CMTextArray found;
    ListFolderFiles(root.GetText(), true, found, &HasName, name);
    // The smallest path by code-unit comparison wins, so the result does not hang on listing
    // order: "a\x.h" is chosen over "b\x.h".
    for (std::int64_t i = 0; i < found.GetCount(); ++i)
        if (out.IsEmpty() || wcscmp(found.GetAt(i), out.GetText()) < 0) out.Assign(found.GetAt(i));
    return !out.IsEmpty();
}

bool WriteFileIfChanged(const WCHAR* path, const void* data, std::int64_t size, bool compare) {
    if (IsEmptyText(path) || size < 0) return false;
    if (compare && FileHoldsBytes(ToOsPath(path), data, size)) return true;
    return SaveBytesToFileSafely(path, data, size);
}

bool WriteTextFileUtf8(const WCHAR* text, const WCHAR* path) {
    // This returns before the path is looked at, so a file already there keeps its former content.
    if (IsEmptyText(text)) return true;
    const std::string bytes = Utf16ToUtf8(text, std::char_traits<WCHAR>::length(text));
    return WriteFileIfChanged(path, bytes.data(), static_cast<std::int64_t>(bytes.size()), true);
}
