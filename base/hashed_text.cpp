// Comparison of a text against a hashed constant record.
#include "base/hashed_text.h"

#include "port/wide_crt.h"

// Both tests take the hash ready-made from the caller, so a text hashed once can be tried against
// many records.
bool MatchHashedText(const HASHED_TEXT& record, const WCHAR* text, std::int64_t length, std::uint32_t hash) {
    if (record.hash != hash || record.length != length) return false;
    for (std::int64_t i = 0; i < length; ++i)
        if (record.text[i] != text[i]) return false;
    return true;
}

bool MatchHashedTextNoCase(const HASHED_TEXT& record, const WCHAR* text, std::int64_t length,
                           std::uint32_t hashNoCase) {
    // The record holds only its case-sensitive hash, so the folded one is computed anew on each
    // call.
    if (HashWideRangeNoCase(record.text, record.length) != hashNoCase || record.length != length) return false;
    return length == 0 || _wcsnicmp(record.text, text, static_cast<std::size_t>(length)) == 0;
}
