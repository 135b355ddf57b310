// The fixed constants of the stored document forms: the words that scrambled stream fields and element
// records mix into their running key words, and the masks and arrangements of the packed payload's
// cipher layers. They are values of the formats: changing any of them makes every document saved before
// unreadable. Never change them; the golden files of model/forms/tests/golden guard them.
#pragma once

#include <cstdint>

// Scrambled stream fields.
inline constexpr std::uint32_t kScrambleBlockConstant = 0x6B2D9E51u;  // byte blocks
inline constexpr std::uint32_t kScrambleTextConstant = 0x31C7A4E3u;   // texts and pooled texts

// Key words of element and attribute records in the binary forms.
inline constexpr std::uint32_t kRecordKeyKind0 = 0x5A3C96E1u;      // elements of binary documents
inline constexpr std::uint32_t kRecordKeyKind2 = 0x2E71D4B9u;      // elements of component programs
inline constexpr std::uint32_t kRecordKeyAttribute = 0x9C4B17F3u;  // attribute records

// The byte masks of the packed payload's cipher layers: the DES layer XORs the ninth byte of a unit
// with MA and its tail with MB, the SM4 layer the other way round.
inline constexpr std::uint8_t kPackedMaskA = 0xA7;
inline constexpr std::uint8_t kPackedMaskB = 0x3D;

// Byte k of the 8-byte block handed to triple DES is byte kDesUnitByteOrder[k] of the stored unit; the
// block comes back by the inverse arrangement.
inline constexpr std::uint8_t kDesUnitByteOrder[8] = {5, 2, 7, 0, 3, 6, 1, 4};

// Word w (big-endian, as SM4 reads words) of the key and of an input block that SM4 works on is word
// kSm4WordOrder[w] of the stored key or block.
inline constexpr std::uint8_t kSm4WordOrder[4] = {2, 0, 3, 1};
