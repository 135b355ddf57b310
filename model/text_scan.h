// Scanning program text: name characters and dotted names, quoted literals, bracketed runs, and texts
// found outside quotes or on word boundaries. Ranges run from start up to (not including) end; results
// are positions in the text, or null when nothing is found.
#pragma once

#include "base/name_rules.h"
#include "port/win_types.h"

// Character classes of names: 0 a blank (a unit up to 0x20), 1 a name character (IsIdentifierChar), 2
// anything else.
int GetNameCharClass(WCHAR c);

// The position after a dotted name at the start of a zero-terminated text, or null (also for a leading,
// doubled or trailing dot).
const WCHAR* SkipName(const WCHAR* text);
// The whole non-empty text is one dotted name.
bool IsValidNameText(const WCHAR* text);
// The range is ASCII identifiers joined by single dots.
bool IsDottedIdentifier(const WCHAR* start, const WCHAR* end);

// The unit at start (a double quote or an apostrophe) opens a quoted run ending at the next same unit; a
// backslash takes the next unit literally. Returns the position after the closing quote, or null.
const WCHAR* SkipQuotedLiteral(const WCHAR* start, const WCHAR* end);
// The same on a zero-terminated text whose run must close before a line feed.
const WCHAR* SkipQuotedRunInLine(const WCHAR* text);
// The unit at start is "(", "[" or "{"; returns the position after its matching closer (quoted runs are
// skipped), or null when a closer does not match or none comes.
const WCHAR* SkipBracketedText(const WCHAR* start, const WCHAR* end);
// The same for a run from "<" to its matching ">".
const WCHAR* SkipAngleBracketedText(const WCHAR* start, const WCHAR* end);
// The next comma outside closed quoted runs and matched bracketed runs.
const WCHAR* SkipToTopLevelComma(const WCHAR* start, const WCHAR* end);
// The next occurrence of c outside closed quoted runs.
const WCHAR* FindCharOutsideQuotes(const WCHAR* start, const WCHAR* end, WCHAR c);
// The first occurrence of a non-empty text outside closed quoted runs.
const WCHAR* FindTextInRange(const WCHAR* start, const WCHAR* end, const WCHAR* text);
// The position after the run of units of the first unit's class; end for an empty range.
const WCHAR* SkipSameClassRun(const WCHAR* start, const WCHAR* end);
// The first place where a non-empty word starts a class run and covers at least that whole run.
const WCHAR* FindWordInRange(const WCHAR* start, const WCHAR* end, const WCHAR* word);
