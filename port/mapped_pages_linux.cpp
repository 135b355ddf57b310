/*
 * Maps private anonymous memory and unmaps it; the caller keeps the size, which unmapping needs
 * again.
 */
#include <sys/mman.h>

#include "port/mapped_pages.h"

void* MapPresentPages(std::size_t bytes) {
    void* block =
        mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
}

void UnmapPages(void* block, std::size_t bytes) { munmap(block, bytes); }
