// The fixed constants that scrambled stream fields mix into their running key word.
// They are values of the stored document forms: changing any of them makes every document saved
// before unreadable. Never change them.
#pragma once

#include <cstdint>

inline constexpr std::uint32_t kScrambleBlockConstant = 0x6B2D9E51u;  // byte blocks
inline constexpr std::uint32_t kScrambleTextConstant = 0x31C7A4E3u;   // texts and pooled texts
