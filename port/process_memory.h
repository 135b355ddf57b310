// How much memory this process holds: its resident size and the peak of it, for measurements; and handing
// freed heap memory back to the system.
#pragma once

#include <cstdint>

// Hands the heap memory freed so far back to the system (whole free pages inside the heap too, not only
// at its end, the empty chunks the block pools keep and the mapping zeroed pages keep), so that memory a finished step let go of no
// longer counts as resident.
void GiveFreeHeapBack();
// Hands back to the system the pages that lie wholly inside the block (which starts at `block`), from the
// page holding `from` to the last page that ends at or before `to`. The block stays usable, but those
// pages lose what they held (they read as zeros after): for a block read once, front to back, whose
// reader gives back what it passed as it goes (from the previous call's `to`, so no page is left out).
void GiveBackPages(const void* block, const void* from, const void* to);
// Starts a new peak: hands the free heap back to the system, and from then on the peak counts from the
// current resident size. False when the system does not allow it; the peak then stays that of the run.
bool ResetPeakResidentBytes();
// The resident size and its peak in bytes; 0 when the system does not tell.
std::int64_t GetResidentBytes();
std::int64_t GetPeakResidentBytes();
