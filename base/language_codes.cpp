// The ISO 639-1 table (generated at build time) and its look-up.
#include "base/language_codes.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace {

// Answers a two-letter code with its row by binary search, so the included rows must stay sorted
// by code in lower case; a row out of order could be missed.
constexpr LanguageCodeRow kLanguageCodes[] = {
#include "language_code_rows.inc"
};

bool IsAsciiLetter(WCHAR ch) { return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z'); }
// Right for letters only: '1' would become 'Q', so the letter test has to come first.
WCHAR LowerAsciiLetter(WCHAR ch) { return ch <= u'Z' ? static_cast<WCHAR>(ch + (u'a' - u'A')) : ch; }

}  // namespace

const LanguageCodeRow* FindLanguageCode(const WCHAR* text) {
    // The tests run left to right, so a one-letter text stops at its terminator and text[2] is not
    // read.
    if (!text || !IsAsciiLetter(text[0]) || !IsAsciiLetter(text[1]) || text[2]) return nullptr;
    const WCHAR code[3] = {LowerAsciiLetter(text[0]), LowerAsciiLetter(text[1]), 0};
    const auto* found = std::lower_bound(std::begin(kLanguageCodes), std::end(kLanguageCodes), code,
                                         [](const LanguageCodeRow& row, const WCHAR* key) {
                                             return std::char_traits<WCHAR>::compare(row.code, key, 2) < 0;
                                         });
    return found != std::end(kLanguageCodes) && std::char_traits<WCHAR>::compare(found->code, code, 2) == 0
               ? found
               : nullptr;
}
