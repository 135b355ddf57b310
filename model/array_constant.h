// Array constants of program texts: literals in nested braces, such as { { 1, 2 }, { 3, 4 } }, checked
// for shape and element type and rewritten element by element in the target language's form.
#pragma once

#include <cstdint>
#include <limits>

#include "base/wstring.h"

class ICompileHelper;

inline constexpr int kMaxArrayConstantLevels = 6;

// What parsing an array constant found; the same record serves every level of one constant.
struct ARRAY_CONSTANT_INFO {
    std::int32_t elementKind = 0;  // the widest literal kind seen
    std::int64_t minValue = std::numeric_limits<std::int64_t>::max();
    std::int64_t maxValue = std::numeric_limits<std::int64_t>::min();
    std::int64_t dimensionCount = 0;
    std::int32_t counts[kMaxArrayConstantLevels] = {};  // elements (or inner arrays) per level
};

// Parses the braced array constant at the given level (0 for the outer braces) and appends its target
// form to outText: "{ " elements joined by ", " " }", each element through formatter (without one, the
// element's own text). Hexadecimal integers are reread for elementTypeId and written in decimal.
// Returns 0 or the compiler message number of the first error.
int ParseArrayConstantText(const WCHAR* text, std::int64_t length, ARRAY_CONSTANT_INFO& info,
                           CWString& outText, ICompileHelper* formatter, int elementTypeId, int level,
                           int unsignedBytes);
