// Blocks of the model's allocators stamped in every word with a number of their own: a block handed out
// twice, or overlapping another, breaks the stamp of one of them. Sizes are whole words.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

inline void Stamp(void* block, std::size_t size, std::uint64_t stamp) {
    auto* words = static_cast<std::uint64_t*>(block);
    std::fill(words, words + size / sizeof stamp, stamp);
}

inline bool HasStamp(const void* block, std::size_t size, std::uint64_t stamp) {
    const auto* words = static_cast<const std::uint64_t*>(block);
    return std::all_of(words, words + size / sizeof stamp,
                       [stamp](std::uint64_t word) { return word == stamp; });
}
