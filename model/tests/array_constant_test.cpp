// Array constants: the target form through the platform's literal formatter, shape and type errors,
// and what the info record collects.
#include "model/array_constant.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/compile/compile_helper.h"

namespace {

// Writes every literal as type:literal and remembers the calls; a literal "skip" gives nothing back.
class RecordingFormatter : public ICompileHelper {
public:
    // The literal arrives with its quotes still on, which is why the comparison has them too. The
    // returned pointer is out's own text, so it holds only as long as out is left unchanged.
    const WCHAR* FormatLiteral(int basicTypeId, const WCHAR* literal, CWString& out) override {
        // Recorded before the "skip" check, so a refused literal is in the list too.
        calls.emplace_back(basicTypeId, literal);
        if (std::u16string(literal) == u"\"skip\"") return nullptr;
        out.Format(u"%d:%s", basicTypeId, literal);
        return out.GetText();
    }
    std::vector<std::pair<int, std::u16string>> calls;

    // The parser asks for literals only.
    bool IsGlobalAttributeSupported(int) override { return true; }
    bool IsClassAlwaysKept(const CPrgElement*) override { return false; }
    bool IsPlatformMarkedClass(const CPrgElement*) override { return false; }
    bool IsNameHidden(int, int, const WCHAR*) override { return false; }
    const WCHAR* MapOutputName(const CPrgElement*, const WCHAR* name, const WCHAR*, bool,
                               CWString&) override {
        return name;
    }
    const WCHAR* MakeAsciiIdentifier(const WCHAR* name, CWString&) override { return name; }
    const WCHAR* GetNativeTypeName(int, const WCHAR*, bool, const CPrgElement*, bool, CWString&) override {
        return nullptr;
    }
    std::int64_t CountCallArguments(const WCHAR*) override { return -1; }
};

struct Parsed {
    int result;
    std::u16string text;
    ARRAY_CONSTANT_INFO info;
};

// Parses with a formatter and an output text of its own, so no case sees what an earlier one left.
// The output is copied into the result because out ends with this call; the formatter's calls are
// lost, and a test that needs them sets up its own.
Parsed Parse(const std::u16string& text, int elementType = 3, int unsignedBytes = 0) {
    RecordingFormatter formatter;
    Parsed parsed{};
    CWString out;
    parsed.result = ParseArrayConstantText(text.data(), text.size(), parsed.info, out, &formatter,
                                           elementType, 0, unsignedBytes);
    parsed.text = out.GetText();
    return parsed;
}

}  // namespace

// What the codes tell apart: 52 is a text without its outer braces, 54 an empty list at either
// level, 55 rows of unequal length or depth, 56 a mix of element types, and 53 a missing,
// unreadable or misplaced element. An inner bracket left open gives 28, even when the text ends in
// a brace. Seven levels give 50, while six are accepted in the next test but one.
TEST(ArrayConstant, Errors) {
    struct Case {
        std::u16string text;
        int result;
    } cases[] = {
        {u"1,2", 52},         {u"{1,2", 52},       {u"", 52},
        {u"{ }", 54},         {u"{}", 54},         {u"{{1,2},{3}}", 55},
        {u"{{{1}},{2}}", 55}, {u"{1, \"a\"}", 56}, {u"{真, 1}", 56},
        {u"{1,}", 53},        {u"{1,,2}", 53},     {u"{abc}", 53},
        {u"{1, {2}}", 53},    {u"{{1} {2}}", 53},  {u"{{1}, 2}", 53},
        {u"{{1},}", 53},      {u"{\"a, 1}", 53},   {u"{'a}", 53},
        {u"{{1}, {2}", 28},   {u"{{1, (2}}", 28},  {u"{{{{{{{1}}}}}}}", 50},
        {u"{{ }}", 54},
    };
    for (const Case& c : cases) EXPECT_EQ(Parse(c.text).result, c.result) << testing::PrintToString(c.text);
}

TEST(ArrayConstant, OneDimension) {
    RecordingFormatter formatter;
    ARRAY_CONSTANT_INFO info;
    // The output starts with text in it to show that the parser appends and does not replace.
    CWString out(u"x = ");
    const std::u16string text = u" {1, 2, 3} ";
    EXPECT_EQ(ParseArrayConstantText(text.data(), text.size(), info, out, &formatter, 3, 0, 0), 0);
    EXPECT_EQ(std::u16string(out.GetText()), u"x = { 3:1, 3:2, 3:3 }");
    ASSERT_EQ(formatter.calls.size(), 3u);
    EXPECT_EQ(formatter.calls[2], std::make_pair(3, std::u16string(u"3")));
    EXPECT_EQ(info.dimensionCount, 1);
    EXPECT_EQ(info.counts[0], 3);
    // A level that the constant does not have is counted as 0.
    EXPECT_EQ(info.counts[1], 0);
    EXPECT_EQ(info.elementKind, 1);
    EXPECT_EQ(info.minValue, 1);
    EXPECT_EQ(info.maxValue, 3);
}

// The element type passed in is 3, yet a literal that does not fit it is formatted under a wider
// one: 2.5 goes out as type 7 and 3000000000, beyond the 32-bit signed limit of 2147483647, as
// type 5. Its neighbours stay at 3. Hexadecimal turns decimal on the way, 0x10 becoming 16.
TEST(ArrayConstant, NestedLevelsAndWidening) {
    Parsed p = Parse(u"{{1, 2.5}, {-7, 0x10}, {3, 4}}");
    EXPECT_EQ(p.result, 0);
    EXPECT_EQ(p.text, u"{ { 3:1, 7:2.5 }, { 3:-7, 3:16 }, { 3:3, 3:4 } }");
    // One fraction is enough to raise the kind of the whole array to 3; the large whole number
    // below raises it to 2.
    EXPECT_EQ(p.info.elementKind, 3);
    EXPECT_EQ(p.info.dimensionCount, 2);
    // Counts run from the outermost level inwards: three rows, then two elements in each.
    EXPECT_EQ(p.info.counts[0], 3);
    EXPECT_EQ(p.info.counts[1], 2);
    EXPECT_EQ(p.info.minValue, -7);
    EXPECT_EQ(p.info.maxValue, 16);

    p = Parse(u"{1, 3000000000}");
    EXPECT_EQ(p.result, 0);
    EXPECT_EQ(p.text, u"{ 3:1, 5:3000000000 }");
    EXPECT_EQ(p.info.elementKind, 2);
    EXPECT_EQ(p.info.maxValue, 3000000000LL);

    p = Parse(u"{{{{{{1}}}}}}");
    EXPECT_EQ(p.result, 0);
    EXPECT_EQ(p.info.dimensionCount, 6);
}

// Hexadecimal literals are cut to the width of the element type and read with its sign. For type 0
// that is a byte, so 0x80 gives 128 - 256 = -128, while with unsignedBytes set 0xFFFFFFFF keeps
// its low byte, 255. Type 1 has 16 bits: 0x8000 gives 32768 - 65536 = -32768. Commas and escaped
// quotes inside a string do not end it, and an element the formatter refuses leaves its place
// empty between the commas.
TEST(ArrayConstant, ElementTypes) {
    struct Case {
        std::u16string text;
        int elementType;
        int unsignedBytes;
        std::u16string out;
    } cases[] = {
        {u"{1.5, 2}", 6, 0, u"{ 6:1.5, 3:2 }"},
        {u"{1.5}", 7, 0, u"{ 7:1.5 }"},
        {u"{0x80, 0x7F}", 0, 0, u"{ 3:-128, 3:127 }"},
        {u"{0xFFFFFFFF}", 0, 1, u"{ 3:255 }"},
        {u"{0x8000}", 1, 0, u"{ 3:-32768 }"},
        {u"{0xFFFFFFFF}", 3, 0, u"{ 3:-1 }"},
        {u"{'a', '\\n'}", 2, 0, u"{ 3:'a', 3:'\\n' }"},
        {u"{\"a,b\", \"c\\\"\"}", 9, 0, u"{ 9:\"a,b\", 9:\"c\\\"\" }"},
        {u"{真, 假}", 8, 0, u"{ 8:真, 8:假 }"},
        {u"{\"a\", \"skip\", \"b\"}", 9, 0, u"{ 9:\"a\", , 9:\"b\" }"},
    };
    for (const Case& c : cases) {
        Parsed p = Parse(c.text, c.elementType, c.unsignedBytes);
        EXPECT_EQ(p.result, 0) << testing::PrintToString(c.text);
        EXPECT_EQ(p.text, c.out) << testing::PrintToString(c.text);
    }
}

// A null formatter is allowed. Hexadecimal is still converted and the spacing made even, so 0x80
// comes out as -128; the character literal keeps its spelling but enters the range by its code, 98
// for 'b'.
TEST(ArrayConstant, WithoutFormatterTheElementTextsAreKept) {
    ARRAY_CONSTANT_INFO info;
    CWString out;
    const std::u16string text = u"{ 0x80 ,'b' }";
    EXPECT_EQ(ParseArrayConstantText(text.data(), text.size(), info, out, nullptr, 0, 0, 0), 0);
    EXPECT_EQ(std::u16string(out.GetText()), u"{ -128, 'b' }");
    EXPECT_EQ(info.minValue, -128);
    EXPECT_EQ(info.maxValue, 98);
}
