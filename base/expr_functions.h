// The functions that values of text tables may call: integer arithmetic and comparison, text and
// boolean comparison, boolean logic, the cookie table, picking from a list and testing for a key.
#pragma once

#include <cstdint>

#include "base/hashed_text.h"
#include "base/text_array.h"
#include "base/wstring.h"

class CTextPropertyTable;

using ExprFunctionHandler = void (*)(CTextPropertyTable& table, const CMTextArray& args, CWString& result);

struct ExprFunctionRow {
    HASHED_TEXT name;
    // n >= 0: exactly n arguments; -n: at least n.
    std::int64_t arity;
    // Null in the row that ends a table.
    ExprFunctionHandler handler;
};

inline constexpr int kExprFunctionCount = 27;
// The built-in functions, then a terminator row.
extern const ExprFunctionRow ExprFunctionTable[kExprFunctionCount + 1];
