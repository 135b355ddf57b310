// A text kept together with its 31-bit hash, so that look-ups compare two integers before any text.
#pragma once

#include <cstdint>

#include "base/wstring.h"

struct CHashedName {
    CWString text;
    std::uint32_t hash = 0;

    // Copies the text (null or empty empties it) and stores its hash (0 for an empty text).
    void SetText(const WCHAR* value);
    // Hash first, then the text unit by unit; a null text counts as empty.
    bool Equals(const WCHAR* value, std::uint32_t valueHash) const;
    // Trims characters up to U+0020 at both ends and refreshes the hash when the text changed.
    bool Trim();
    void Clear();
    const WCHAR* GetText() const { return text.GetText(); }
};

// Texts equal unit by unit; null counts as the empty text.
bool TextsEqual(const WCHAR* a, const WCHAR* b);
