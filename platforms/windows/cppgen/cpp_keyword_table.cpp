// The keyword output table. The basic types take their names from NativeTypeNameTable.
#include "platforms/windows/cppgen/cpp_keyword_table.h"

#include "platforms/windows/cppgen/win_name_tables.h"

namespace {

constexpr CppKeywordRow kNone{0, u"", -1};

constexpr CppKeywordRow kRows[kCppKeywordCount] = {
    kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,  // basic types
    kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,                // template types
    {0, u"_QUARR_THIS", -1},
    {0, u"_QUARR_SUPER", -1},
    {0, u"TRUE", -1},
    {0, u"FALSE", -1},
    {0, u"NULL", -1},
    {0, u".", 2},     // member access
    {0, u"", 2},      // subscript
    {0, u"", 3},      // negation
    {0, u"", 3},      // cast
    {0, u"*", 5},
    {0, u"/", 5},
    {0, u"%", 5},
    {0, u"+", 6},
    {0, u"-", 6},
    {0, u"<=", 8},
    {0, u">=", 8},
    {0, u"<", 8},
    {0, u">", 8},
    {0, u"", -1},     // instance test
    {0, u"==", 9},
    {0, u"!=", 9},
    {0, u"&&", 13},
    {0, u"||", 14},
    {0, u"=", 16},
    {kCppKeywordBlock, u"while", -1},
    {kCppKeywordBlock, u"", -1},  // counted loop
    {kCppKeywordBlock, u"if", -1},
    {kCppKeywordBlock | kCppKeywordJump, u"", -1},  // else
    {kCppKeywordJump, u"continue", -1},
    {kCppKeywordJump, u"break", -1},
    {kCppKeywordJump, u"return", -1},
    {0, u"!", 3},
    {0, u"~", 3},
    {0, u"&", 10},
    {0, u"|", 12},
    {0, u"^", 11},
    {0, u"<<", 7},
    {0, u">>", 7},
    kNone, kNone, kNone, kNone, kNone,  // compile error, debug check, debug build, attach, detach
};

// The basic types' rows, their texts taken from the native type names.
struct BasicRows {
    CppKeywordRow rows[kNativeTypeNameCount];
    BasicRows() {
        for (int i = 0; i < kNativeTypeNameCount; ++i) rows[i] = {0, NativeTypeNameTable[i].text, -1};
    }
};

}  // namespace

const CppKeywordRow& CppKeyword(int keyword) {
    static const BasicRows basic;
    if (keyword >= 0 && keyword < kNativeTypeNameCount) return basic.rows[keyword];
    return keyword >= 0 && keyword < kCppKeywordCount ? kRows[keyword] : kNone;
}
