// The C++ side of the language's keywords: per keyword its C++ text, its C++ precedence as an operator
// and whether it opens a block or jumps.
#pragma once

inline constexpr int kCppKeywordCount = 61;
inline constexpr int kCppKeywordBlock = 1;  // while, the counted loop, if, else
inline constexpr int kCppKeywordJump = 2;   // continue, break, return, else: nothing without operands

struct CppKeywordRow {
    int flags;
    const char16_t* text;  // empty for a keyword without C++ text
    int precedence;        // -1 for no operator; smaller binds tighter
};

// The row of the keyword index; a row of no text, no flags and precedence -1 outside the table.
const CppKeywordRow& CppKeyword(int keyword);
