// What a name of the language is (Chinese and other non-ASCII characters allowed), what a plain ASCII
// identifier is, and the dotted, versioned identifiers of the plug-in protocol.
#pragma once

#include "port/win_types.h"

// Units of names: a letter, an underscore or any unit from 128 up except the ideographic space may start
// one (full-width forms count as their ASCII letters); ASCII digits may follow. Inline: the scanners of
// statement lines ask for every unit.
inline bool IsIdentifierStartChar(WCHAR c) {
    // Full-width forms (U+FF01 to U+FF5E) are taken as their ASCII counterparts.
    const WCHAR f = c >= 0xFF01 && c <= 0xFF5E ? static_cast<WCHAR>(c - 0xFEE0) : c;
    return (f >= u'A' && f <= u'Z') || (f >= u'a' && f <= u'z') || f == u'_' || (f >= 128 && f != 0x3000);
}
// The digit test looks at the unit as it is: full-width digits end a name.
inline bool IsIdentifierChar(WCHAR c) { return (c >= u'0' && c <= u'9') || IsIdentifierStartChar(c); }

// Names start with a letter, an underscore or any unit from 128 up except the ideographic space; full-width
// forms count as their ASCII letters. ASCII digits may follow. Each returns the position after the name,
// or null when none starts there.
const WCHAR* SkipNameToken(const WCHAR* text);
const WCHAR* SkipNameTokenInRange(const WCHAR* p, const WCHAR* end);
// Names joined by single dots; null when a dot is not followed by a name.
const WCHAR* SkipDottedNameInRange(const WCHAR* p, const WCHAR* end);
const WCHAR* SkipAsciiIdentifier(const WCHAR* text);

// Exactly one ASCII identifier (first ... last, last exclusive) of 1 to 64 units.
bool IsValidAsciiIdentifier(const WCHAR* first, const WCHAR* last);
// Exactly one name of 1 to 64 units: the text, or first ... last (last exclusive).
bool IsValidName(const WCHAR* text);
bool IsValidNameInRange(const WCHAR* first, const WCHAR* last);
// "part.part....number": ASCII identifier parts (later ones may start with a digit), all digits last.
bool IsDottedAsciiIdentifier(const WCHAR* text);
// True when a and b have the same name part (before the last dot) and a's number is at least b's; a
// name without a dot has the number 1.
bool IsNewerOrSameVersionName(const WCHAR* a, const WCHAR* b);
