// Searches and comparisons over zero-terminated UTF-16 texts; letters compare without case (ASCII only).
#pragma once

#include <cstdint>

#include "port/win_types.h"

// True when text ends with suffix without case; an empty suffix always ends a text.
bool EndsWithNoCase(const WCHAR* text, const WCHAR* suffix);
// The first occurrence of pattern in text, or null; an empty pattern finds text itself.
const WCHAR* FindTextNoCase(const WCHAR* text, const WCHAR* pattern);
// The first occurrence of the first n units of pattern (n < 0: all of it); null when there is none or
// when nothing is left to look for.
const WCHAR* FindSubText(const WCHAR* text, const WCHAR* pattern, std::int64_t n);
// True when name is one of the "/"-separated items of list, compared without case.
bool IsInSlashList(const WCHAR* list, const WCHAR* name);
// The first position p in [start, end) with p + length <= end where text occurs, with case; null for a
// null or empty text or no match.
const WCHAR* FindPlainTextInRange(const WCHAR* start, const WCHAR* end, const WCHAR* text);
// Walks back from end (the last character of a name) over ASCII identifiers joined by "." (each one
// starting with a letter or "_") and returns the position just before the run; null when the character
// at end does not end such an identifier.
const WCHAR* FindDottedNameStart(const WCHAR* end, const WCHAR* start);
// How many of the first n units of text equal ch.
std::int64_t CountChar(const WCHAR* text, std::int64_t n, WCHAR ch);
