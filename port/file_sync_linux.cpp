// fflush and fsync for files; fresh files opened without following links; renames with a folder sync;
// hard links with a synced copy in their place where links fail.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "port/file_sync.h"
#include "port/file_system.h"

bool FlushFileToDisk(std::FILE* file) {
    if (!file || std::fflush(file) != 0) return false;
    return fsync(fileno(file)) == 0;
}

std::FILE* OpenFreshFile(const std::string& path, const std::string& modeSource) {
    if (path.empty() || (unlink(path.c_str()) != 0 && errno != ENOENT)) return nullptr;
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    struct stat source;
    if (!modeSource.empty() && stat(modeSource.c_str(), &source) == 0 && S_ISREG(source.st_mode) &&
        fchmod(fd, source.st_mode & 0777) != 0) {
        close(fd);
        unlink(path.c_str());
        return nullptr;
    }
    std::FILE* file = fdopen(fd, "wb");
    if (!file) {
        close(fd);
        unlink(path.c_str());
    }
    return file;
}

bool RenameAndSyncFolder(const std::string& source, const std::string& target) {
    if (std::rename(source.c_str(), target.c_str()) != 0) return false;
    const std::string::size_type slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;  // the new file is in place; only the extra sync could not be asked for
    fsync(fd);
    close(fd);
    return true;
}

bool IsReadOnlyFile(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && (status.st_mode & 0222) == 0;
}

// The copy keeps the file's permission bits and write time (CopyFileEntry); it reaches the disk before
// the caller goes on to replace the file it copies.
bool LinkOrCopyFileSynced(const std::string& source, const std::string& target) {
    if (link(source.c_str(), target.c_str()) == 0) return true;
    if (errno == EEXIST || !CopyFileEntry(source, target, true)) return false;
    int fd = open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    const bool synced = fd >= 0 && fsync(fd) == 0;
    if (fd >= 0) close(fd);
    if (!synced) unlink(target.c_str());
    return synced;
}
