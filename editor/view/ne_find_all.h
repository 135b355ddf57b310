// Finding a text in a program: the tree walk from the top over the texts of every element that a find
// scope admits (names, types, values, base classes, attributes, remarks, comment and statement lines),
// with the options match case (bit 0), whole word (bit 1) and skip comments (bit 2).
#pragma once

#include <cstdint>
#include <functional>

#include "port/win_types.h"

class CPrgElement;
class CPrgElementGroup;

inline constexpr std::uint32_t kFindMatchCase = 0x1;
inline constexpr std::uint32_t kFindWholeWord = 0x2;
inline constexpr std::uint32_t kFindSkipComments = 0x4;

struct NEFindRequest {
    const WCHAR* pattern = nullptr;
    std::uint32_t options = 0;
    int scope = -1;             // a find scope; -1 admits everything
    bool hiddenValues = false;  // hidden attribute values are searched too
};

// Called for every searched text that holds the pattern: the element, the text's kind (the column kinds
// 0 to 8) and the text.
using NEFindTextFound = std::function<void(CPrgElement& element, int textKind, const WCHAR* text)>;

// Walks the whole program forward from the top; returns the number of occurrences (non-overlapping, per
// text, after each match) of the pattern. An empty pattern finds nothing.
std::int64_t FindAllInProgram(const CPrgElementGroup& top, const NEFindRequest& request, const NEFindTextFound& found);
