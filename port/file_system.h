// Files and folders by system path: status, folder listing, creation and removal, copies that keep
// the write time, and moves that never replace. Symbolic links are never followed by a listing, a
// removal or a copy: the link itself is what is listed, removed or copied. Failures leave errno set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class FileKind { None, File, Folder, Link, Other };

struct FileStatus {
    FileKind kind = FileKind::None;
    std::int64_t size = 0;
    std::int64_t writeTime = 0;  // a file time (100 ns since 1601)
};

// The entry itself; a link is reported as a link.
bool GetLinkStatus(const std::string& path, FileStatus& status);
// What the path leads to: a link is followed to its target.
bool GetTargetStatus(const std::string& path, FileStatus& status);

struct FolderEntry {
    std::string name;
    FileKind kind;
};
// The entries of a folder except "." and "..", with the kind of each entry itself.
bool ListFolder(const std::string& path, std::vector<FolderEntry>& entries);

enum class CreateFolderResult { Created, AlreadyExists, ParentMissing, Failed };
CreateFolderResult CreateOneFolder(const std::string& path);
// Writes n bytes as a new file that must not exist yet (nothing at the name is followed or replaced),
// with the permission bits of mode under the umask. A failed write removes the partial file.
bool WriteNewFileExclusive(const std::string& path, const void* data, std::int64_t n, unsigned mode);
// Removes a file or a link (never what it points to).
bool RemoveFileEntry(const std::string& path);
bool RemoveEmptyFolder(const std::string& path);

// Copies a file with its permissions and its write time; a link is copied as a link to the same
// target. The target is written beside itself and renamed into place, so an existing target that is
// a link is replaced, never written through. With failIfExists an existing target is left and the
// copy fails (EEXIST).
bool CopyFileEntry(const std::string& source, const std::string& target, bool failIfExists);
// Renames a file or folder; fails (EEXIST) instead of replacing an existing target.
bool MoveWithoutReplacing(const std::string& source, const std::string& target);
// The absolute path with every link, "." and ".." resolved; empty when the path does not exist.
std::string GetRealPath(const std::string& path);
