// Memory mapped straight from the system in page-sized blocks, its pages made present in the same call:
// for a block that is filled from its start right away, one call instead of a page fault per 4 KB page.
#pragma once

#include <cstddef>

// `bytes` (a multiple of the page size) of zeroed memory, every page present; null when the system gives
// no memory.
void* MapPresentPages(std::size_t bytes);
// Gives a block from MapPresentPages back to the system.
void UnmapPages(void* block, std::size_t bytes);
