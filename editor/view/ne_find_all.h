// Finding all matches in a program: every text the find walk visits from the top, each reported once,
// with every occurrence counted.
#pragma once

#include <cstdint>
#include <functional>

#include "editor/view/ne_find_walk.h"

// Called for every searched text that holds the pattern: the element, the text's kind (the column kinds
// 0 to 8) and the text (as far as it was searched).
using NEFindTextFound = std::function<void(CPrgElement& element, int textKind, const WCHAR* text)>;

// The occurrences of the pattern in the part of a text that is searched: non-overlapping, each search
// continuing after the previous match.
std::int64_t CountOccurrences(const NEFindRequest& request, const WCHAR* text, std::int64_t length);

// The part of a found text that was searched (scratch holds it when it is cut).
const WCHAR* GetSearchedText(const NEFoundText& found, CWString& scratch);

// Walks the whole program forward from the top; returns the number of occurrences of the pattern. An
// empty pattern finds nothing.
std::int64_t FindAllInProgram(const CPrgElementGroup& top, const NEFindRequest& request, const NEFindTextFound& found);
