// Blocks of the texts that records hold (names too long to be held in place, values, line texts): room for
// n units and a terminator. A load makes thousands of them one by one and a closed document frees them one
// by one, a pattern in which the general allocator spent about 180 instructions on each block made and
// 140 on each freed. Blocks of up to kPooledTextUnits units come from record pools in steps of 16 bytes,
// taken through the thread's spares; longer ones from the general allocator.
#pragma once

#include <cstddef>
#include <cstdint>

#include "port/win_types.h"

inline constexpr std::int64_t kPooledTextUnits = 127;

// A block for n units (n >= 0) and a terminator; the units are not written.
WCHAR* AllocTextBlock(std::int64_t n);
// Gives back a block made for n units (null is ignored).
void FreeTextBlock(WCHAR* block, std::int64_t n);
// A block holding a copy of n units and a terminator.
WCHAR* CopyToTextBlock(const WCHAR* units, std::int64_t n);
// The pools' blocks handed out and not given back, those the threads hold to hand out included.
std::size_t CountPooledTextBlocks();
