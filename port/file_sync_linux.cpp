// fflush, then fsync on the file's descriptor.
#include <unistd.h>

#include "port/file_sync.h"

bool FlushFileToDisk(std::FILE* file) {
    if (!file || std::fflush(file) != 0) return false;
    return fsync(fileno(file)) == 0;
}
