// Name rules: scanning names and ASCII identifiers, and comparing versioned identifiers.
#include "base/name_rules.h"

#include <cstdint>

#include "port/wide_crt.h"

namespace {

// Walks text unit by unit to tell where a name ends or whether a whole text is a name. The
// scanners return the position where the name stops or null, and the two checks of general names
// accept a text only if that position is its end and the length fits this limit. The strict ASCII
// rules stand apart, built on the small tests below. Nothing here keeps state.
constexpr std::int64_t kMaxNameLength = 64;

bool IsAsciiLetter(WCHAR c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool IsDigit(WCHAR c) { return c >= u'0' && c <= u'9'; }
bool IsAsciiIdentifierStart(WCHAR c) { return IsAsciiLetter(c) || c == u'_'; }
bool IsAsciiIdentifierUnit(WCHAR c) { return IsAsciiIdentifierStart(c) || IsDigit(c); }

}  // namespace

const WCHAR* SkipNameToken(const WCHAR* text) {
    if (!text || !IsIdentifierStartChar(*text)) return nullptr;
    while (IsIdentifierChar(*++text)) {
    }
    return text;
}

const WCHAR* SkipNameTokenInRange(const WCHAR* p, const WCHAR* end) {
    if (!p || p >= end || !IsIdentifierStartChar(*p)) return nullptr;
    while (++p < end && IsIdentifierChar(*p)) {
    }
    return p;
}

const WCHAR* SkipDottedNameInRange(const WCHAR* p, const WCHAR* end) {
    for (;;) {
        p = SkipNameTokenInRange(p, end);
        // The bound is tested before the unit is read, since end need not be readable. "a.b+c"
        // stops at the plus sign; "a." goes round again at the end and gives null.
        if (!p || p >= end || *p != u'.') return p;
        ++p;
    }
}

const WCHAR* SkipAsciiIdentifier(const WCHAR* text) {
    if (!text || !IsAsciiIdentifierStart(*text)) return nullptr;
    while (IsAsciiIdentifierUnit(*++text)) {
    }
    return text;
}

bool IsValidAsciiIdentifier(const WCHAR* first, const WCHAR* last) {
    if (!first || first >= last || last - first > kMaxNameLength || !IsAsciiIdentifierStart(*first))
        return false;
    for (const WCHAR* p = first + 1; p < last; ++p)
        if (!IsAsciiIdentifierUnit(*p)) return false;
    return true;
}

bool IsValidName(const WCHAR* text) {
    const WCHAR* end = SkipNameToken(text);
    return end && !*end && end - text <= kMaxNameLength;
}

bool IsValidNameInRange(const WCHAR* first, const WCHAR* last) {
    return last - first <= kMaxNameLength && SkipNameTokenInRange(first, last) == last;
}

bool IsDottedAsciiIdentifier(const WCHAR* text) {
    if (!text || !*text) return false;
    const WCHAR* part = text;
    for (bool firstPart = true;; firstPart = false) {
        const WCHAR* p = part;
        bool allDigits = true;
        for (; *p && *p != u'.'; ++p) {
            if (!IsAsciiIdentifierUnit(*p) || (firstPart && p == part && IsDigit(*p))) return false;
            allDigits = allDigits && IsDigit(*p);
        }
        if (p == part) return false;  // an empty part
        // allDigits now describes the last part only, as it starts afresh for each part.
        // "demo.2d.15" passes, "demo.2d" fails on its last part, and a lone "demo" fails for want
        // of a dot.
        if (!*p) return !firstPart && allDigits;
        part = p + 1;
    }
}

bool IsNewerOrSameVersionName(const WCHAR* a, const WCHAR* b) {
    if (!a || !*a || !b || !*b) return false;
    struct Split {
        std::size_t nameLength;
        int number;
    };
    auto split = [](const WCHAR* text) {
        const WCHAR* dot = wcsrchr(text, u'.');
        return dot ? Split{static_cast<std::size_t>(dot - text), _wtoi(dot + 1)} : Split{wcslen(text), 1};
    };
    Split sa = split(a), sb = split(b);
    // Equal lengths are required first, so that comparing that many units covers both whole name
    // parts. "demo.v.12" against "demo.v.3" has length 6 twice and 12 >= 3, hence true; "demo" and
    // "demo.1" count as the same version.
    return sa.nameLength == sb.nameLength && wcsncmp(a, b, sa.nameLength) == 0 && sa.number >= sb.number;
}
