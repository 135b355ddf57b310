// Wide-text runtime calls over UTF-16 units.
#include "port/wide_crt.h"

#include <charconv>
#include <limits>
#include <string>

// Measures, compares and searches zero-terminated UTF-16 text one unit at a time, and reads
// numbers from its start. Callers pass non-null texts. Comparisons give the difference of two
// units, so the order is by unit value and not by language. The case-blind comparisons share one
// loop, and the two integer readers share one template that differs only in the limits of its
// type.
std::size_t wcslen(const char16_t* text) {
    const char16_t* p = text;
    while (*p) ++p;
    return static_cast<std::size_t>(p - text);
}

int wcscmp(const char16_t* a, const char16_t* b) {
    while (*a && *a == *b) ++a, ++b;
    return static_cast<int>(*a) - static_cast<int>(*b);
}

int wcsncmp(const char16_t* a, const char16_t* b, std::size_t n) {
    for (; n; --n, ++a, ++b) {
        // Two zero units leave here with 0, so nothing behind a common end is read even when n is
        // larger.
        if (*a != *b || !*a) return static_cast<int>(*a) - static_cast<int>(*b);
    }
    return 0;
}

const char16_t* wcschr(const char16_t* text, char16_t unit) {
    for (;; ++text) {
        // The match is tested before the end, so a search for the zero unit finds the terminator
        // instead of giving null.
        if (*text == unit) return text;
        if (!*text) return nullptr;
    }
}

const char16_t* wcsrchr(const char16_t* text, char16_t unit) {
    const char16_t* found = nullptr;
    for (;; ++text) {
        if (*text == unit) found = text;
        if (!*text) return found;
    }
}

const char16_t* wcsstr(const char16_t* text, const char16_t* pattern) {
    if (!*pattern) return text;
    for (; *text; ++text) {
        const char16_t* t = text;
        const char16_t* p = pattern;
        while (*p && *t == *p) ++t, ++p;
        if (!*p) return text;
    }
    return nullptr;
}

char16_t AsciiToLower(char16_t unit) { return unit >= u'A' && unit <= u'Z' ? unit + 32 : unit; }
char16_t AsciiToUpper(char16_t unit) { return unit >= u'a' && unit <= u'z' ? unit - 32 : unit; }

int _wcsicmp(const char16_t* a, const char16_t* b) {
    return _wcsnicmp(a, b, std::numeric_limits<std::size_t>::max());
}

int _wcsnicmp(const char16_t* a, const char16_t* b, std::size_t n) {
    for (; n; --n, ++a, ++b) {
        int ca = AsciiToLower(*a), cb = AsciiToLower(*b);
        if (ca != cb || !ca) return ca - cb;
    }
    return 0;
}

namespace {

bool IsBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// Reads [blanks][sign]digits into a magnitude capped just past what the signed range holds.
template <typename T>
T ReadSaturated(const char16_t* text) {
    using U = std::make_unsigned_t<T>;
    // For a 32-bit int this is 2147483648, one more than the maximum, so that the minimum can be
    // held as an unsigned magnitude.
    const U limit = static_cast<U>(std::numeric_limits<T>::max()) + 1;  // |min|
    while (IsBlank(*text)) ++text;
    bool negative = *text == u'-';
    if (*text == u'-' || *text == u'+') ++text;
    U magnitude = 0;
    for (; *text >= u'0' && *text <= u'9'; ++text) {
        U digit = *text - u'0';
        // Rearranged so that the product cannot overflow: with 214748364 read, a digit 8 still
        // gives 2147483648, while a 9 caps at the limit.
        if (magnitude > (limit - digit) / 10) {
            magnitude = limit;
            break;
        }
        magnitude = magnitude * 10 + digit;
    }
    if (negative) return magnitude >= limit ? std::numeric_limits<T>::min() : -static_cast<T>(magnitude);
    return magnitude >= limit ? std::numeric_limits<T>::max() : static_cast<T>(magnitude);
}

}  // namespace

int _wtoi(const char16_t* text) { return ReadSaturated<int>(text); }

std::int64_t _wtoi64(const char16_t* text) { return ReadSaturated<std::int64_t>(text); }

double _wtof(const char16_t* text) {
    while (IsBlank(*text)) ++text;
    std::string ascii;
    for (; *text > 0 && *text < 128 && ascii.size() < 400; ++text) ascii += static_cast<char>(*text);
    const char* first = ascii.c_str();
    bool negative = false;
    // The sign is taken here because from_chars does not accept a leading plus.
    if (*first == '+' || *first == '-') negative = *first++ == '-';
    double value = 0;
    std::from_chars(first, ascii.c_str() + ascii.size(), value, std::chars_format::general);
    return negative ? -value : value;
}
