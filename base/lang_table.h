// The language's fixed vocabulary: basic and template types, object words, operators, statement
// keywords and built-in commands. A row's position in KeywordInfoTable is the language's number for it.
#pragma once

#include <cstdint>

#include "port/win_types.h"

// One operand (parameter) of an operator, statement or command.
struct KEYWORD_OPERAND_INFO {
    std::uint64_t flags;
    const WCHAR* name;
    const WCHAR* typeName;  // empty: any type
    const WCHAR* description;
};

// One row of the name table. Rows that share an operand list point to one array.
struct KEYWORD_INFO {
    std::int32_t id;
    const WCHAR* name;
    std::int64_t length;
    std::uint32_t hash;
    std::uint64_t flags;
    std::int64_t precedence;   // -1 except for operators: 1 to 9, smaller binds tighter
    const WCHAR* englishWord;  // null when the row has none
    const KEYWORD_OPERAND_INFO* operands;
    std::int64_t operandCount;
    const WCHAR* resultType;  // empty when the row does not state one
    const WCHAR* description;
};

// Row flags.
inline constexpr std::uint64_t KWF_HAS_BLOCK = 0x1;          // statement with a block of sub-statements
inline constexpr std::uint64_t KWF_OPTIONAL_OPERANDS = 0x2;  // statement whose operands may all be omitted
inline constexpr std::uint64_t KWF_RIGHT_TO_LEFT = 0x4;      // operator grouping right to left
inline constexpr std::uint64_t KWF_VALUE_ONLY = 0x8;  // operator that cannot stand alone as a statement

// Operand flags.
inline constexpr std::uint64_t KWOF_VARIABLE = 0x1;    // receives a value: must be a variable
inline constexpr std::uint64_t KWOF_IMMEDIATE = 0x2;   // must be an immediate value
inline constexpr std::uint64_t KWOF_OPTIONAL = 0x4;    // may be omitted
inline constexpr std::uint64_t KWOF_REPEATABLE = 0x8;  // may repeat: the chained form 'a + b + c'
inline constexpr std::uint64_t KWOF_CLASS_NAME = 0x20;
inline constexpr std::uint64_t KWOF_TYPE_NAME = 0x30;

// Row numbers: the groups of the table and the rows that look-ups treat specially.
inline constexpr int kLangTableSize = 61;
inline constexpr int kLangIdFirstBasicType = 0, kLangIdLastBasicType = 9;
inline constexpr int kLangIdFirstTemplateType = 10, kLangIdLastTemplateType = 17;
inline constexpr int kLangIdFirstObjectWord = 18, kLangIdLastObjectWord = 22;
inline constexpr int kLangIdFirstOperator = 23, kLangIdLastOperator = 41;
inline constexpr int kLangIdFirstStatement = 42, kLangIdLastStatement = 48;
inline constexpr int kLangIdFirstCommand = 49, kLangIdLast = 60;
inline constexpr int kLangIdInt = 3, kLangIdVint = 4, kLangIdLong = 5;

extern const KEYWORD_INFO KeywordInfoTable[kLangTableSize];

// A text slice (not terminated) among the rows firstId to lastId, both included; blanks and control
// units around the word are ignored. Null when nothing matches or the range is empty.
const KEYWORD_INFO* LookupLangTableEntry(const WCHAR* text, std::int64_t length, int firstId, int lastId);
// A terminated text whose hash the caller already has, among the rows firstId to lastId.
const KEYWORD_INFO* LookupLangTableEntryByKey(const WCHAR* text, std::uint32_t hash, int firstId, int lastId);
// A terminated name among all rows. "变整数" gives "长整数" when vintIsLong is non-null, else "整数".
const KEYWORD_INFO* LookupLangTableEntryByName(const WCHAR* name, const void* vintIsLong);
// 0 for no operator, 1 unary, 2 plain binary, 3 chainable (the last operand repeats).
int GetOperatorOperandKind(int id);
