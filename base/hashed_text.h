// Hashed constant texts: a fixed name with its length and a 31-bit hash, so that a comparison
// first compares two integers and touches the characters only when hash and length agree.
// The hashes are fixed values of stored files; they are computed at compile time for constants.
#pragma once

#include <cstdint>

#include "port/win_types.h"

struct HASHED_TEXT {
    const WCHAR* text;
    std::int64_t length;
    std::uint32_t hash;
};

// h = 5h + c over the units with 32-bit wrap-around, then (h & 0x7FFFFFFF) | 1; 0 for no units.
constexpr std::uint32_t HashWideRange(const WCHAR* text, std::int64_t n) {
    if (!text || n <= 0) return 0;
    std::uint32_t h = 0;
    for (std::int64_t i = 0; i < n; ++i) h = h * 5u + text[i];
    return (h & 0x7FFFFFFFu) | 1u;
}

// The same with a to z counted as A to Z.
constexpr std::uint32_t HashWideRangeNoCase(const WCHAR* text, std::int64_t n) {
    if (!text || n <= 0) return 0;
    std::uint32_t h = 0;
    for (std::int64_t i = 0; i < n; ++i) {
        WCHAR c = text[i];
        h = h * 5u + (c >= u'a' && c <= u'z' ? c - 32 : c);
    }
    return (h & 0x7FFFFFFFu) | 1u;
}

constexpr std::int64_t WideLength(const WCHAR* text) {
    std::int64_t n = 0;
    if (text)
        while (text[n]) ++n;
    return n;
}

// The hash of a zero-terminated text and, when outLength is given, its length.
constexpr std::uint32_t HashWideText(const WCHAR* text, std::int64_t* outLength = nullptr) {
    std::int64_t n = WideLength(text);
    if (outLength) *outLength = n;
    return HashWideRange(text, n);
}

constexpr std::uint32_t HashWideTextNoCase(const WCHAR* text) {
    return HashWideRangeNoCase(text, WideLength(text));
}

constexpr HASHED_TEXT MakeHashedText(const WCHAR* text) {
    return HASHED_TEXT{text, WideLength(text), HashWideRange(text, WideLength(text))};
}

// Hash, then length, then the units.
bool MatchHashedText(const HASHED_TEXT& record, const WCHAR* text, std::int64_t length, std::uint32_t hash);
// Case-insensitive: the case-insensitive hash, then ASCII-folded units.
bool MatchHashedTextNoCase(const HASHED_TEXT& record, const WCHAR* text, std::int64_t length,
                           std::uint32_t hashNoCase);
