// Resident size and peak from /proc/self/status; the peak is reset through /proc/self/clear_refs after
// the C library has handed its free heap back to the system.
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "port/heapkit/huge_page_regions.h"
#include "port/process_memory.h"
#include "port/zeroed_pages.h"

namespace {

// The value in kB of a "Name:   123 kB" line of /proc/self/status, in bytes.
std::int64_t StatusBytes(const char* name) {
    std::FILE* file = std::fopen("/proc/self/status", "r");
    if (!file) return 0;
    char line[256];
    std::int64_t bytes = 0;
    const std::size_t length = std::strlen(name);
    while (std::fgets(line, sizeof line, file)) {
        long long kb = 0;
        if (std::strncmp(line, name, length) == 0 && line[length] == ':' &&
            std::sscanf(line + length + 1, "%lld", &kb) == 1) {
            bytes = kb * 1024;
            break;
        }
    }
    std::fclose(file);
    return bytes;
}

}  // namespace

void GiveFreeHeapBack() {
    malloc_trim(0);
    GiveSpareChunksBack();
    GiveSpareZeroedPagesBack();
}

void GiveBackPages(const void* block, const void* from, const void* to) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto blockStart = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first =
        std::max((blockStart + page - 1) & ~(page - 1), reinterpret_cast<std::uintptr_t>(from) & ~(page - 1));
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(to) & ~(page - 1);
    if (first < end) madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
}

bool ResetPeakResidentBytes() {
    GiveFreeHeapBack();
    std::FILE* file = std::fopen("/proc/self/clear_refs", "w");
    if (!file) return false;
    const bool written = std::fputs("5", file) >= 0;
    return std::fclose(file) == 0 && written;
}

std::int64_t GetResidentBytes() { return StatusBytes("VmRSS"); }

std::int64_t GetPeakResidentBytes() { return StatusBytes("VmHWM"); }
