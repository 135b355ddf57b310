// Regions for block pools, carved from 2 MB chunks; a large pool's chunks the kernel is asked to back with
// huge pages: a walk over a pool of many megabytes then costs one TLB entry per 2 MB, not one per 4 KB
// page. The regions of all pools lie in the mapped area, near each other, where a pool's blocks can be
// told apart by short offsets. The regions are internal to the memory pool library; the aligned mapping
// serves port/'s large arrays too.
#pragma once

#include <cstddef>

#include "port/heapkit/chunk_region_grid.h"
#include "port/heapkit/heapkit.h"

// Maps `bytes` (a multiple of kHugePageBytes) of zeroed memory at a 2 MB boundary and asks the kernel to
// back it with huge pages; null when the system gives no memory. The advice may fail (a kernel without
// huge pages): the block then serves on small pages. Given back with munmap.
HEAPKIT_API void* MapHugePageAligned(std::size_t bytes);

// A region of at least `bytes` bytes, 64-byte aligned, from a 2 MB chunk of regions of its size (laid out
// as CChunkRegionGrid finds them) that is advised for huge pages when hugePages is set and otherwise stays
// on small pages (only the pages touched take memory); null when such regions do not fit a chunk
// (ChunkRegionsFit) or the system gives no memory. The first huge-page chunk mapped for a size moves
// the full small-page chunks of that size onto huge pages too, each once.
void* TakeChunkRegion(std::size_t bytes, bool hugePages);
// Gives back a region from TakeChunkRegion. A chunk whose regions are all back is kept for the next
// requests of its region size, of all sizes together up to as many chunks as were in use at once since the
// spares were last given back (at least 32), so that a pool going up and down, as documents are opened and
// closed, maps and faults nothing anew; past them it is unmapped.
void GiveChunkRegion(void* region);
// Unmaps every chunk kept that way, so that the memory a closed document's pools let go of no longer
// counts as resident.
HEAPKIT_API void GiveSpareChunksBack();
