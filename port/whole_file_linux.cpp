// Whole files with one open and one status call, read straight into the caller's buffer.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "port/whole_file.h"

bool ReadWholeFile(const std::string& path, std::string& bytes, std::size_t limit) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return false;
    struct stat status;
    bool complete = fstat(file, &status) == 0 && S_ISREG(status.st_mode) &&
                   static_cast<std::uint64_t>(status.st_size) <= limit;
    if (complete) {
        bytes.resize(static_cast<std::size_t>(status.st_size));
        for (std::size_t done = 0; complete && done < bytes.size();) {
            const ssize_t n = read(file, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            complete = n > 0;  // an end before the size: the file shrank while read
            if (complete) done += static_cast<std::size_t>(n);
        }
    }
    close(file);
    return complete;
}
