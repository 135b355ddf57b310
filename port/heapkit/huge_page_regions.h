// Regions for large block pools, carved from 2 MB chunks that the kernel is asked to back with huge
// pages: a walk over a pool of many megabytes then costs one TLB entry per 2 MB, not one per 4 KB page.
// The regions are internal to the memory pool library; the aligned mapping serves port/'s large arrays too.
#pragma once

#include <cstddef>

#include "port/heapkit/heapkit.h"

constexpr std::size_t kHugePageBytes = std::size_t(2) << 20;

// Maps `bytes` (a multiple of kHugePageBytes) of zeroed memory at a 2 MB boundary and asks the kernel to
// back it with huge pages; null when the system gives no memory. The advice may fail (a kernel without
// huge pages): the block then serves on small pages. Given back with munmap.
HEAPKIT_API void* MapHugePageAligned(std::size_t bytes);

// A region of at least `bytes` bytes, 64-byte aligned, or null when such regions do not fit a chunk at
// least four times or the system gives no memory: the caller then takes the plain allocator's.
void* TakeHugePageRegion(std::size_t bytes);
// Gives back a region from TakeHugePageRegion. A chunk whose regions are all back is unmapped, save one
// kept per region size, so that a pool going up and down around a region's edge maps nothing anew.
void GiveHugePageRegion(void* region);
