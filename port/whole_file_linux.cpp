// Whole files with one open and one status call, read straight into the caller's buffer.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "port/whole_file.h"

bool ReadWholeFile(const std::string& path, std::string& bytes, std::size_t limit) {
    return ReadWholeFile(path, limit, [&bytes](std::size_t size) -> void* {
        bytes.resize(size);
        return bytes.data();
    });
}

bool ReadWholeFile(const std::string& path, std::size_t limit, const std::function<void*(std::size_t)>& place) {
    // Without blocking, so that a pipe is refused by its status instead of waited for.
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file < 0) return false;
    struct stat status;
    bool complete = fstat(file, &status) == 0 && S_ISREG(status.st_mode) &&
                    static_cast<std::uint64_t>(status.st_size) <= limit;
    const std::size_t size = complete ? static_cast<std::size_t>(status.st_size) : 0;
    char* block = complete ? static_cast<char*>(place(size)) : nullptr;
    complete = complete && (block || size == 0);
    for (std::size_t done = 0; complete && done < size;) {
        const ssize_t n = read(file, block + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        complete = n > 0;  // an end before the size: the file shrank while read
        if (complete) done += static_cast<std::size_t>(n);
    }
    close(file);
    return complete;
}
