// Files and folders over POSIX calls; copies go through a temporary file beside the target.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "port/clock.h"
#include "port/file_system.h"

namespace {

// Wraps POSIX file calls behind functions that return a bool or a small result enum, and keeps no
// state between calls. A copy takes two steps: CopyFileEntry has the file's bytes or the link's
// text rebuilt under a temporary name in the target's folder, then PlaceEntry moves that entry to
// the target name, so the target never shows a partial copy. The shared folder matters because a
// rename works only within one file system. The copy helpers save errno before cleanup calls and
// restore it afterwards, so the caller sees the error of the step that failed.
FileKind KindOf(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::File;
    if (S_ISDIR(mode)) return FileKind::Folder;
    if (S_ISLNK(mode)) return FileKind::Link;
    return FileKind::Other;
}

void FillStatus(const struct stat& st, FileStatus& status) {
    status.kind = KindOf(st.st_mode);
    status.size = st.st_size;
    status.writeTime = UnixTimeToFileTime(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
}

// The kind the listing gives; the entry's status only where the file system does not say.
FileKind EntryKindOf(int folder, const dirent& entry) {
    switch (entry.d_type) {
        case DT_REG:
            return FileKind::File;
        case DT_DIR:
            return FileKind::Folder;
        case DT_LNK:
            return FileKind::Link;
        case DT_UNKNOWN:
            break;
        default:
            return FileKind::Other;
    }
    struct stat st;
    // Not following links matches DT_LNK above: a link is reported as a link, whatever it points
    // to. An entry that can no longer be queried counts as Other.
    return fstatat(folder, entry.d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 ? KindOf(st.st_mode)
                                                                        : FileKind::Other;
}

// "a/b" gives "a", "/x" gives "/" and "x" gives ".", so a name appended after a slash lands in the
// same folder as the path.
std::string FolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Puts a finished temporary entry at the target: atomically replacing, or failing when it exists.
bool PlaceEntry(const std::string& temp, const std::string& target, bool failIfExists) {
    if (!failIfExists) return rename(temp.c_str(), target.c_str()) == 0;
    if (renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
    // These two errors mean the no-replace flag is not supported here; any other, EEXIST included,
    // is the final answer.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the no-replace rename: a hard link fails the same way on an existing name.
    if (linkat(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), 0) != 0) return false;
    // The target is now a second name for the same file, so dropping the temporary name leaves the
    // content in place.
    unlink(temp.c_str());
    return true;
}

bool CopyBytes(int from, int to) {
    char buffer[65536];
    for (;;) {
        ssize_t n = read(from, buffer, sizeof buffer);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write may take fewer bytes than asked: if 40000 of 65536 go out, the next call starts
        // at buffer + 40000 and asks for 25536.
        for (ssize_t done = 0; done < n;) {
            ssize_t w = write(to, buffer + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno != EINTR) return false;
            if (w > 0) done += w;
        }
    }
}

// Writes a copy of the regular file into a new temporary file beside the target; its name in temp.
bool WriteTemporaryCopy(const std::string& source, const struct stat& st, const std::string& target,
                        std::string& temp) {
    // The caller examined the source with lstat; if a link has taken the name since, the open
    // fails instead of copying what the link points to.
    int from = open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (from < 0) return false;
    temp = FolderOf(target) + "/.copy-XXXXXX";
    // Fills in the six X's inside temp itself, which is how the caller learns the name to place or
    // remove.
    int to = mkostemp(temp.data(), O_CLOEXEC);
    if (to < 0) {
        int saved = errno;
        close(from);
        errno = saved;
        return false;
    }
    const timespec times[2] = {st.st_atim, st.st_mtim};
    // The times are set last because writing the bytes would change the modification time again.
    // Setting the mode through fchmod keeps the umask from narrowing it.
    bool ok = CopyBytes(from, to) && fchmod(to, st.st_mode & 07777) == 0 && futimens(to, times) == 0;
    int saved = errno;
    close(from);
    // A close can report a delayed write error, which then fails the copy; after an earlier
    // failure the first reason is kept.
    if (close(to) != 0 && ok) ok = false, saved = errno;
    if (!ok) unlink(temp.c_str());
    errno = saved;
    return ok;
}

bool MakeTemporaryLink(const std::string& source, const std::string& target, std::string& temp) {
    char linkTarget[PATH_MAX];
    ssize_t n = readlink(source.c_str(), linkTarget, sizeof linkTarget - 1);
    if (n < 0) return false;
    // readlink adds no terminator; the size passed to it leaves room for this one.
    linkTarget[n] = '\0';
    // A link cannot be made through mkostemp, so names built from the process id and a counter are
    // tried until one is free. Only a name already taken leads to another attempt.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = FolderOf(target) + "/.copy-link-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
        if (symlink(linkTarget, temp.c_str()) == 0) return true;
        if (errno != EEXIST) return false;
    }
    return false;
}

}  // namespace

bool GetLinkStatus(const std::string& path, FileStatus& status) {
    struct stat st;
    if (path.empty() || lstat(path.c_str(), &st) != 0) return false;
    FillStatus(st, status);
    return true;
}

// Follows links, unlike GetLinkStatus, so a link whose target is missing gives false. On failure
// status is left untouched.
bool GetTargetStatus(const std::string& path, FileStatus& status) {
    struct stat st;
    if (path.empty() || stat(path.c_str(), &st) != 0) return false;
    FillStatus(st, status);
    return true;
}

// Appends to entries without clearing them first.
bool ListFolder(const std::string& path, std::vector<FolderEntry>& entries) {
    int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    DIR* folder = fdopendir(fd);
    if (!folder) {
        // A successful fdopendir takes over the descriptor, and closedir then closes it; only this
        // failure path must close it directly.
        close(fd);
        return false;
    }
    while (const dirent* entry = readdir(folder)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        entries.push_back(FolderEntry{name, EntryKindOf(fd, *entry)});
    }
    closedir(folder);
    return true;
}

CreateFolderResult CreateOneFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0777) == 0) return CreateFolderResult::Created;
    if (errno == EEXIST) return CreateFolderResult::AlreadyExists;
    if (errno == ENOENT) return CreateFolderResult::ParentMissing;
    return CreateFolderResult::Failed;
}

bool WriteNewFileExclusive(const std::string& path, const void* data, std::int64_t n, unsigned mode) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 0777);
    if (fd < 0) return false;
    const char* p = static_cast<const char*>(data);
    bool ok = true;
    while (ok && n > 0) {
        // Each write is capped at 1 GiB, so 2.5 GiB needs at least three rounds.
        const ssize_t written = write(fd, p, static_cast<std::size_t>(n < (1 << 30) ? n : (1 << 30)));
        if (written > 0) {
            p += written;
            n -= written;
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else {
            ok = false;
        }
    }
    const int saved = errno;
    if (close(fd) != 0) ok = false;
    if (!ok) {
        // O_EXCL guarantees that this call created the file, so removing the partial result cannot
        // delete an earlier file.
        unlink(path.c_str());
        errno = saved;
    }
    return ok;
}

bool RemoveFileEntry(const std::string& path) { return unlink(path.c_str()) == 0; }

bool RemoveEmptyFolder(const std::string& path) { return rmdir(path.c_str()) == 0; }

bool CopyFileEntry(const std::string& source, const std::string& target, bool failIfExists) {
    struct stat st;
    if (lstat(source.c_str(), &st) != 0) return false;
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
        errno = EISDIR;
        return false;
    }
    struct stat existing;
    // Spares a copy that is bound to be refused. PlaceEntry still decides, since the target may
    // appear meanwhile. lstat makes a dangling link count as existing.
    if (failIfExists && lstat(target.c_str(), &existing) == 0) {
        errno = EEXIST;
        return false;
    }
    std::string temp;
    bool made = S_ISLNK(st.st_mode) ? MakeTemporaryLink(source, target, temp)
                                    : WriteTemporaryCopy(source, st, target, temp);
    if (!made) return false;
    if (PlaceEntry(temp, target, failIfExists)) return true;
    int saved = errno;
    unlink(temp.c_str());
    errno = saved;
    return false;
}

bool MoveWithoutReplacing(const std::string& source, const std::string& target) {
    if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    struct stat st;
    if (lstat(source.c_str(), &st) != 0) return false;
    // The fallback below relies on a hard link, which folders do not allow.
    if (S_ISDIR(st.st_mode)) {
        errno = ENOTSUP;
        return false;
    }
    if (linkat(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), 0) != 0) return false;
    return unlink(source.c_str()) == 0;
}

std::string GetRealPath(const std::string& path) {
    if (path.empty()) return {};
    // With a null buffer realpath allocates the result, which must be freed here.
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) return {};
    std::string result = resolved;
    std::free(resolved);
    return result;
}
