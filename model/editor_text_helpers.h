// Text helpers of the program editor: lines of a text, a plain search with case and word options, the
// name that ends at a position, and web addresses (a scheme, "://" and address characters) in program
// text, so that the editor can colour, show and open them.
#pragma once

#include <cstdint>

#include "port/win_types.h"

class CMMem;

// Start of line n (line 0 is the text itself) of a zero-terminated text, or null when the text has
// fewer line feeds; *length gets the units of that line up to the next CR, LF or the end.
const WCHAR* FindTextLine(const WCHAR* text, std::int64_t n, std::int64_t* length);

// The first (or, backward, the last) match of the pattern in the text, or null. A negative length means
// the text is zero-terminated. ignoreCase folds a-z only; wholeWord passes over a match whose name-character
// edge touches another name character.
const WCHAR* FindTextInBuffer(const WCHAR* text, std::int64_t textLength, const WCHAR* pattern,
                              std::int64_t patternLength, bool ignoreCase, bool wholeWord, bool backward);
// Whether a match of the pattern (n units) at start in the text is a whole word: a boundary is needed only
// on an edge where the pattern itself has a name character.
bool IsOnWordBoundary(const WCHAR* text, std::int64_t textLength, std::int64_t start, const WCHAR* pattern,
                      std::int64_t n);

// Walks back from pos over name characters: the position just before the name (lowerBound - 1 when the
// name reaches lowerBound), or null when pos is below lowerBound, is no name character, or the name
// begins with a digit.
const WCHAR* ScanNameBackward(const WCHAR* pos, const WCHAR* lowerBound);

// Characters a web address may hold after its "://".
bool IsUrlChar(WCHAR c);

// Length of a web address starting at p and ending before last, or 0; *schemeLength gets its scheme's
// length (0 without an address). *next gets where a scanner continues: after the address, after the
// scheme when no "://" follows, at last when too little follows the scheme, at the next letter or "_"
// when p starts none (without next such a call returns 0 at once).
std::int64_t FindUrlAt(const WCHAR* p, const WCHAR* last, const WCHAR** next, std::int64_t* schemeLength);

// The web address in [first, last) that covers pos, copied into out (a zero-terminated text) when given;
// false and an emptied out otherwise.
bool GetUrlAtPosition(const WCHAR* first, const WCHAR* last, const WCHAR* pos, CMMem* out);
