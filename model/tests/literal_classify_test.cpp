// The literal syntax: classification with values, literals checked against basic types, boolean words,
// empty and quoted texts, and 64-bit and real literals.
#include "model/literal_classify.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Google Test messages can't stream a UTF-16 string directly, so failure messages go through
// PrintToString to name the failing row.
std::string Show(const std::u16string& text) { return testing::PrintToString(text); }

// These numbers are passed as the type argument of ParseTypedLiteral and expected back from
// BasicTypeOfLiteralKind, so they have to stay in step with the model's numbering of basic types.
// The typed cases below also pass 10, one past the last of them, as a type that takes no literal.
constexpr int kByte = 0, kShort = 1, kChar = 2, kInt = 3, kVint = 4, kLong = 5, kFloat = 6, kDouble = 7;
constexpr int kBool = 8, kText = 9;

}  // namespace

// The kinds these rows fix are 0 for no literal, 1 for an integer that fits 32 bits, 2 for a wider
// integer, 3 for a real, 4 for a boolean word and 5 for a quoted text. A character literal counts
// as kind 1 with its code as value, so 'x' gives 120. Blanks and tabs around a literal are
// ignored, but a blank inside a number, as in "1 2", makes it kind 0.
TEST(LiteralClassify, KindsAndValues) {
    struct Case {
        std::u16string text;
        int kind;
        // A kind 2 value is cut to its low 32 bits here: 2147483648 becomes INT32_MIN and
        // 0x100000000 becomes 0. A real is truncated toward zero and held at the limits instead,
        // so -2.7 gives -2 and 1e30 gives INT32_MAX.
        std::int32_t i32;
        // Eight hexadecimal digits are read as a signed 32-bit pattern and then widened, so
        // 0xFFFFFFFF is -1 here and in the real value too, not 4294967295.
        std::int64_t i64;
        double real;
    } cases[] = {
        {u"12", 1, 12, 12, 12},
        {u"-12", 1, -12, -12, -12},
        {u"+5", 1, 5, 5, 5},
        {u"2147483647", 1, 2147483647, 2147483647, 2147483647.0},
        {u"0", 1, 0, 0, 0},
        {u"-0", 1, 0, 0, 0},
        {u"007", 1, 7, 7, 7},
        {u" 42 ", 1, 42, 42, 42},
        {u"999999999", 1, 999999999, 999999999, 999999999},
        {u"-999999999", 1, -999999999, -999999999, -999999999},
        {u"+999999999", 1, 999999999, 999999999, 999999999},
        {u"1000000000", 1, 1000000000, 1000000000, 1000000000},
        {u"-1000000000", 1, -1000000000, -1000000000, -1000000000},
        {u"0000000001", 1, 1, 1, 1},
        {u"-2147483648", 1, INT32_MIN, INT32_MIN, -2147483648.0},
        {u"2147483648", 2, INT32_MIN, 2147483648LL, 2147483648.0},
        {u"-2147483649", 2, 2147483647, -2147483649LL, -2147483649.0},
        {u"0xFFFFFFFF", 1, -1, -1, -1},
        {u"0x100000000", 2, 0, 0x100000000LL, 4294967296.0},
        {u"0xE5", 1, 229, 229, 229},
        {u"1.5", 3, 1, 1, 1.5},
        {u"-2.7", 3, -2, -2, -2.7},
        {u"1e3", 3, 1000, 1000, 1000},
        {u"1e30", 3, INT32_MAX, INT64_MAX, 1e30},
        {u"-1e30", 3, INT32_MIN, INT64_MIN, -1e30},
        {u"真", 4, 0, 0, 0},
        {u" 假 ", 4, 0, 0, 0},
        {u"\"a\\\"b\"", 5, 0, 0, 0},
        {u"\"\"", 5, 0, 0, 0},
        {u"\"abc", 0, 0, 0, 0},
        {u"\"a\"b", 0, 0, 0, 0},
        {u"'\\t'", 1, 9, 9, 9},
        {u"'x'", 1, 120, 120, 120},
        {u"'xy'", 0, 0, 0, 0},
        {u"{1,2}", 0, 0, 0, 0},
        {u"abc", 0, 0, 0, 0},
        {u"a1", 0, 0, 0, 0},
        {u"中文", 0, 0, 0, 0},
        {u".5", 0, 0, 0, 0},
        {u"\t7 ", 1, 7, 7, 7},
        {u" \"x\"", 5, 0, 0, 0},
        {u"", 0, 0, 0, 0},
        {u"  ", 0, 0, 0, 0},
        {u"-", 0, 0, 0, 0},
        {u"+x", 0, 0, 0, 0},
        {u"1.", 3, 1, 1, 1},
        {u"1.2.3", 0, 0, 0, 0},
        {u"12ab", 0, 0, 0, 0},
        {u"12-3", 0, 0, 0, 0},
        {u"1 2", 0, 0, 0, 0},
        {u"-1a", 0, 0, 0, 0},
        {u"+-1", 0, 0, 0, 0},
        {u"0x", 0, 0, 0, 0},
        {u"真假", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The outputs start away from zero because kinds 0, 4 and 5 must still write 0 to all
        // three; a value left untouched would show up as 7.
        std::int32_t i32 = 7;
        std::int64_t i64 = 7;
        double real = 7;
        EXPECT_EQ(ClassifyLiteralText(c.text.data(), c.text.size(), 0, &i32, &i64, &real), c.kind)
            << Show(c.text);
        EXPECT_EQ(i32, c.i32) << Show(c.text);
        EXPECT_EQ(i64, c.i64) << Show(c.text);
        EXPECT_DOUBLE_EQ(real, c.real) << Show(c.text);
        // Each output pointer may be null, and leaving them out must not change the kind.
        EXPECT_EQ(ClassifyLiteralText(c.text.data(), c.text.size(), 0, nullptr, nullptr, nullptr), c.kind);
    }
}

TEST(LiteralClassify, LiteralKindsMapToBasicTypes) {
    // Indexed by literal kind. Kind 0 maps to the integer type just as kind 1 does, so the mapped
    // type alone can't tell a caller that the text was no literal.
    const int expected[] = {kInt, kInt, kLong, kDouble, kBool, kText};
    for (int kind = 0; kind <= 5; ++kind) EXPECT_EQ(BasicTypeOfLiteralKind(kind), expected[kind]) << kind;
}

// Two results have to be read together: the return value says whether the literal's kind suits the
// type, and the overflow output says whether the number fits it. A byte given 128 returns true
// with overflow 1, while an integer given a boolean word returns false with overflow 0.
TEST(LiteralClassify, TypedLiterals) {
    struct Case {
        int type;
        std::u16string text;
        // With 0 a byte runs from -128 to 127, with 1 from 0 to 255. So 128 overflows in the first
        // mode, and -1 and 256 overflow in the second.
        int unsignedBytes;
        bool ok;
        // Also set to 1 when a real is given to an integer type, even if it has no fraction: 1.0
        // for an integer still returns true but is flagged.
        std::int64_t overflow;
        // The kind is reported even when the type refuses the literal, as with kind 1 for the text
        // "1" offered to a boolean.
        int kind;
        // The text is rewritten when a hexadecimal literal, taken as a bit pattern, stands for
        // another number in the target type. 0x80 is 128, which a signed byte holds as -128, so
        // the output becomes "-128"; with unsigned bytes it stays 128 and nothing is written.
        // 0xFFFFFFFF as an unsigned byte becomes "255" without overflow.
        std::u16string outText;  // what outText holds afterwards ("-" when untouched)
    } cases[] = {
        {kByte, u"127", 0, true, 0, 1, u"-"},
        {kByte, u"128", 0, true, 1, 1, u"-"},
        {kByte, u"-128", 0, true, 0, 1, u"-"},
        {kByte, u"0x80", 0, true, 0, 1, u"-128"},
        {kByte, u"0xFF", 0, true, 0, 1, u"-1"},
        {kByte, u"0x100", 0, true, 1, 1, u"-"},
        {kByte, u"255", 1, true, 0, 1, u"-"},
        {kByte, u"256", 1, true, 1, 1, u"-"},
        {kByte, u"-1", 1, true, 1, 1, u"-"},
        {kByte, u"0xFFFFFFFF", 1, true, 0, 1, u"255"},
        {kByte, u"0x80", 1, true, 0, 1, u"-"},
        {kShort, u"0x8000", 0, true, 0, 1, u"-32768"},
        {kShort, u"32768", 0, true, 1, 1, u"-"},
        {kShort, u"-32768", 0, true, 0, 1, u"-"},
        {kChar, u"-1", 0, true, 1, 1, u"-"},
        {kChar, u"65535", 0, true, 0, 1, u"-"},
        {kChar, u"'中'", 0, true, 0, 1, u"-"},
        {kChar, u"0xFFFF", 0, true, 0, 1, u"-"},
        {kInt, u"0xFFFFFFFF", 0, true, 0, 1, u"-1"},
        {kInt, u"0x7FFFFFFF", 0, true, 0, 1, u"-"},
        {kInt, u"2147483648", 0, true, 1, 2, u"-"},
        {kInt, u"1.0", 0, true, 1, 3, u"-"},
        {kVint, u"5", 0, true, 0, 1, u"-"},
        {kLong, u"2147483648", 0, true, 0, 2, u"-"},
        {kLong, u"1.0", 0, true, 1, 3, u"-"},
        {kFloat, u"1.5", 0, true, 0, 3, u"-"},
        {kDouble, u"99999999999", 0, true, 0, 2, u"-"},
        {kInt, u"真", 0, false, 0, 4, u"-"},
        {kInt, u"\"1\"", 0, false, 0, 5, u"-"},
        {kBool, u"真", 0, true, 0, 4, u"-"},
        {kBool, u"假", 0, true, 0, 4, u"-"},
        {kBool, u"1", 0, false, 0, 1, u"-"},
        {kText, u"\"a\"", 0, true, 0, 5, u"-"},
        {kText, u"a", 0, false, 0, 0, u"-"},
        {10, u"1", 0, false, 0, 1, u"-"},
        {kInt, u"", 0, false, 0, 0, u"-"},
    };
    for (const Case& c : cases) {
        // No row expects 9 for the overflow or the kind, so a call that forgot to write either one
        // would fail.
        std::int64_t overflow = 9;
        int kind = 9;
        CWString out(u"-");
        EXPECT_EQ(ParseTypedLiteral(c.type, c.text.data(), c.text.size(), 0, &overflow, &kind, &out,
                                    c.unsignedBytes),
                  c.ok)
            << c.type << " " << Show(c.text);
        EXPECT_EQ(overflow, c.overflow) << c.type << " " << Show(c.text);
        EXPECT_EQ(kind, c.kind) << c.type << " " << Show(c.text);
        EXPECT_EQ(std::u16string(out.GetText()), c.outText) << c.type << " " << Show(c.text);
    }
}

// When the overflow pointer is null, a number outside the type's range is accepted with no sign of
// it: 1000 passes as a byte and 1.5 as a short. A caller that cares about the range has to pass
// the pointer.
TEST(LiteralClassify, TypedLiteralWithoutOverflowOutAcceptsAnyNumber) {
    std::u16string text = u"1000";
    EXPECT_TRUE(ParseTypedLiteral(kByte, text.data(), text.size(), 0, nullptr, nullptr, nullptr, 0));
    text = u"1.5";
    EXPECT_TRUE(ParseTypedLiteral(kShort, text.data(), text.size(), 0, nullptr, nullptr, nullptr, 0));
}

// The trimmed text must be exactly one of the two boolean words; a longer word that starts with
// one is refused, and so are "true" and "1".
TEST(LiteralClassify, BoolTexts) {
    struct Case {
        std::u16string text;
        bool ok;
        int value;
    } cases[] = {
        {u"真", true, 1},    {u" 假\t", true, 0}, {u"真 ", true, 1}, {u"真的", false, 0},
        {u"true", false, 0}, {u"1", false, 0},    {u"", false, 0},
    };
    for (const Case& c : cases) {
        // A refused text sets the value to 0, the same as the false word, so the return value is
        // what tells them apart.
        int value = 7;
        EXPECT_EQ(ParseBoolText(c.text.data(), c.text.size(), &value), c.ok) << Show(c.text);
        EXPECT_EQ(value, c.value) << Show(c.text);
    }
}

// Blanks outside the quotes are ignored but blanks between them are content, so a quoted single
// blank is not empty. A null text counts as empty.
TEST(LiteralClassify, EmptyOrEmptyQuotes) {
    struct Case {
        const WCHAR* text;
        bool empty;
    } cases[] = {
        {nullptr, true},   {u"", true},        {u"   ", true},    {u" \"\" ", true},
        {u"\"a\"", false}, {u"\"\"\"", false}, {u"\" \"", false}, {u"x", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsEmptyOrEmptyQuotes(c.text), c.empty) << Show(c.text ? c.text : u"(null)");
}

TEST(LiteralClassify, QuotedTextLiterals) {
    struct Case {
        std::u16string text;
        bool ok;
        std::u16string decoded;
        // Offset in UTF-16 units just past the closing quote. For the first row the quote, a,
        // backslash, t, b and quote make 6, which leaves the pointer on the blank before "rest".
        // The -1 in failing rows is a filler that is not compared.
        std::ptrdiff_t next;
    } cases[] = {
        {u"\"a\\tb\" rest", true, u"a\tb", 6},
        {u"\"\"", true, u"", 2},
        {u"\"\\\"\"", true, u"\"", 4},
        {u"\"\\x41\\u4e2d\"", true, u"A中", 12},
        {u"\"abc", false, u"", -1},
        {u"\"ab\\", false, u"", -1},
        {u"\"", false, u"", -1},
        {u"'a'", false, u"", -1},
    };
    for (const Case& c : cases) {
        // The old content must be gone after a failure as well, since failing rows expect an empty
        // text.
        CWString out(u"old");
        const WCHAR* next = nullptr;
        const WCHAR* result =
            ParseQuotedTextLiteral(c.text.data(), c.text.data() + c.text.size(), out, &next);
        EXPECT_EQ(result != nullptr, c.ok) << Show(c.text);
        EXPECT_EQ(std::u16string(out.GetText()), c.decoded) << Show(c.text);
        // A failed parse returns null, and building a string from null is undefined, so the result
        // is read as text just for rows that parse.
        if (c.ok) {
            EXPECT_EQ(std::u16string(result), c.decoded);
            EXPECT_EQ(next - c.text.data(), c.next) << Show(c.text);
        }
    }
}

// Quotes come off when they enclose the trimmed text; otherwise the trimmed text is returned as it
// stands, including a lone or unclosed quote. Unlike ParseQuotedTextLiteral, which stops at the
// first closing quote, this keeps a bare quote in the middle, so "a"b" gives a"b.
TEST(LiteralClassify, UnquoteTextLiteral) {
    struct Case {
        std::u16string text;
        std::u16string result;
    } cases[] = {
        {u"  \"a\\nb\"  ", u"a\nb"},
        {u" plain ", u"plain"},
        {u"\"\"", u""},
        {u"\"x", u"\"x"},
        {u"\"", u"\""},
        {u"", u""},
        {u"\"a\"b\"", u"a\"b"},
    };
    for (const Case& c : cases) {
        CWString out(u"old");
        EXPECT_EQ(std::u16string(UnquoteTextLiteral(c.text.data(), c.text.size(), out)), c.result)
            << Show(c.text);
    }
}

TEST(LiteralClassify, Int64AndDoubleLiterals) {
    struct Case {
        std::u16string text;
        // True when the integer needs more than 32 bits. It is separate from parsing: -2147483648
        // parses but is not long, while -2147483649 is both.
        bool isLong;
        bool parses;
        // Here 0xFFFFFFFF gives 4294967295, although ClassifyLiteralText gives -1 for the same
        // text. A decimal past the 64-bit range is held at INT64_MAX, and a text that fails to
        // parse sets 0.
        std::int64_t value;
    } cases[] = {
        {u" 2147483648 ", true, true, 2147483648LL},
        {u"-2147483648", false, true, INT32_MIN},
        {u"-2147483649", true, true, -2147483649LL},
        {u"0xFFFFFFFF", false, true, 0xFFFFFFFFLL},
        {u"0x100000000", true, true, 0x100000000LL},
        {u"99999999999999999999", true, true, INT64_MAX},
        {u"'a'", false, true, 97},
        {u"'ab'", false, false, 0},
        {u"1.5", false, false, 0},
        {u"", false, false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsInt64LiteralText(c.text.data(), c.text.size()), c.isLong) << Show(c.text);
        std::int64_t value = 7;
        EXPECT_EQ(ParseInt64LiteralText(c.text.data(), c.text.size(), value), c.parses) << Show(c.text);
        EXPECT_EQ(value, c.value) << Show(c.text);
    }
    double real = 7;
    const std::u16string text = u" -2.5E+3 ";
    EXPECT_TRUE(ParseDoubleLiteralText(text.data(), text.size(), real));
    EXPECT_DOUBLE_EQ(real, -2500);
    // A real needs a digit before its point. The failed call also has to clear the -2500 left by
    // the call above.
    EXPECT_FALSE(ParseDoubleLiteralText(u".5", 2, real));
    EXPECT_EQ(real, 0);
}
