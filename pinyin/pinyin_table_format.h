// The packed pinyin table the plug-in carries: magic, record count N, one entry per character of
// U+4E00..U+9FA5, then N records of three reading words; little-endian, exactly 41,812 + 6N bytes.
#pragma once

#include <cstdint>

inline constexpr std::int32_t kPinyinTableMagic = 0x663A901E;
inline constexpr char16_t kPinyinFirstChar = 0x4E00;
inline constexpr char16_t kPinyinLastChar = 0x9FA5;
inline constexpr std::int64_t kPinyinCharCount = kPinyinLastChar - kPinyinFirstChar + 1;
inline constexpr std::int64_t kPinyinEntriesOffset = 8;
inline constexpr std::int64_t kPinyinRecordsOffset = kPinyinEntriesOffset + 2 * kPinyinCharCount;
inline constexpr std::int64_t kPinyinRecordBytes = 6;
// Bit 15 of an entry: bits 0 to 14 index a multi-reading record.
inline constexpr std::uint16_t kPinyinRecordFlag = 0x8000;
inline constexpr int kPinyinMaxReadings = 3;
