// Own versions of the C runtime's wide-text calls over UTF-16 units (wchar_t is 32-bit here).
// Case folding is ASCII only; number reading never depends on the user's locale.
#pragma once

#include <cstddef>
#include <cstdint>

std::size_t wcslen(const char16_t* text);
int wcscmp(const char16_t* a, const char16_t* b);
int wcsncmp(const char16_t* a, const char16_t* b, std::size_t n);
const char16_t* wcschr(const char16_t* text, char16_t unit);
const char16_t* wcsrchr(const char16_t* text, char16_t unit);
const char16_t* wcsstr(const char16_t* text, const char16_t* pattern);
inline char16_t* wcschr(char16_t* text, char16_t unit) {
    return const_cast<char16_t*>(wcschr(static_cast<const char16_t*>(text), unit));
}
inline char16_t* wcsrchr(char16_t* text, char16_t unit) {
    return const_cast<char16_t*>(wcsrchr(static_cast<const char16_t*>(text), unit));
}
inline char16_t* wcsstr(char16_t* text, const char16_t* pattern) {
    return const_cast<char16_t*>(wcsstr(static_cast<const char16_t*>(text), pattern));
}

// A to Z are taken as a to z; the result is the difference of the first differing folded units.
char16_t AsciiToLower(char16_t unit);
char16_t AsciiToUpper(char16_t unit);
int _wcsicmp(const char16_t* a, const char16_t* b);
int _wcsnicmp(const char16_t* a, const char16_t* b, std::size_t n);

// Leading blanks, an optional sign, then decimal digits; saturate at the limits of the type.
int _wtoi(const char16_t* text);
std::int64_t _wtoi64(const char16_t* text);
// Leading blanks, then the longest decimal (or inf/nan) number; 0 when there is none.
double _wtof(const char16_t* text);
