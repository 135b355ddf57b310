// Data-type texts: parsed records, the error of every malformed form, and cutting a type text out of a
// line.
#include "model/prg_data_type.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/hashed_text.h"

namespace {

// A null pointer must not reach the std::u16string constructor, so it is swapped for a visible
// marker. That lets the null case of the error table be printed like the others.
std::string Show(const WCHAR* text) {
    return testing::PrintToString(std::u16string(text ? text : u"(null)"));
}

}  // namespace

// A basic type word yields its index with empty package and name, while a class name yields -1 and
// splits at its last point: "甲.乙.类" gives package "甲.乙" and name "类". The word must match whole,
// so "整数类" is a class.
TEST(PrgDataType, ParsedRecords) {
    struct Case {
        const WCHAR* text;
        int typeIndex;
        std::u16string package;
        std::u16string name;
        // An empty "[]" is recorded as 0. 2147483646 is the largest size accepted, and one more is
        // an error.
        std::vector<std::int32_t> dimensions;
    } cases[] = {
        {u"整数", 3, u"", u"", {}},
        {u"  模板类型2[]", 11, u"", u"", {0}},
        {u"文本型 [ 3 ] [4]  ", 9, u"", u"", {3, 4}},
        {u"甲.乙.类", -1, u"甲.乙", u"类", {}},
        {u"类[1][2][3][4][5][2147483646]", -1, u"", u"类", {1, 2, 3, 4, 5, 2147483646}},
        {u"整数类", -1, u"", u"整数类", {}},
    };
    for (const Case& c : cases) {
        CPrgDataType type;
        ASSERT_EQ(type.ParseText(c.text), 0) << Show(c.text);
        EXPECT_EQ(type.typeIndex, c.typeIndex) << Show(c.text);
        EXPECT_EQ(std::u16string(type.package.GetText()), c.package) << Show(c.text);
        EXPECT_EQ(std::u16string(type.name.GetText()), c.name) << Show(c.text);
        // Both hashes must agree with the stored texts, also where a basic type leaves those texts
        // empty.
        EXPECT_EQ(type.packageHash, HashWideText(c.package.c_str())) << Show(c.text);
        EXPECT_EQ(type.nameHash, HashWideText(c.name.c_str())) << Show(c.text);
        EXPECT_EQ(std::vector<std::int32_t>(type.dimensions, type.dimensions + type.dimensionCount),
                  c.dimensions)
            << Show(c.text);
    }
}

// The result tells where parsing stopped: six dimensions are accepted but a seventh gives 50, a
// bracket not closed after its number gives 28, and a zero, too large or wrongly mixed size gives
// 51.
TEST(PrgDataType, Errors) {
    struct Case {
        const WCHAR* text;
        int result;
    } cases[] = {
        {nullptr, 46},
        {u"", 46},
        {u"包.整数", 49},
        {u"包..类", 47},
        {u" .类", 47},
        {u"包 .类", 47},
        {u"包.", 48},
        {u"1类", 48},
        {u"   ", 48},
        {u"类[0]", 51},
        {u"类[3][]", 51},
        {u"类[][3]", 51},
        {u"类[2147483647]", 51},
        {u"类[99999999999999999999999]", 51},
        {u"类[1][2][3][4][5][6][7]", 50},
        {u"类[3", 28},
        {u"类[3 x]", 28},
        {u"类[-1]", 28},
        {u"类 x", 48},
        {u"类[1] x", 48},
        {u"类,", 48},
    };
    for (const Case& c : cases) {
        CPrgDataType type;
        // The record is filled by a good parse first, so that a failed parse which cleared or half
        // wrote it would show below.
        ASSERT_EQ(type.ParseText(u"旧包.旧类[2]"), 0);
        EXPECT_EQ(type.ParseText(c.text), c.result) << Show(c.text);
        // A failed parse leaves the record as it was.
        EXPECT_EQ(std::u16string(type.package.GetText()), u"旧包") << Show(c.text);
        EXPECT_EQ(std::u16string(type.name.GetText()), u"旧类") << Show(c.text);
        EXPECT_EQ(type.typeIndex, -1) << Show(c.text);
        EXPECT_EQ(type.dimensionCount, 1) << Show(c.text);
    }
}

TEST(PrgDataType, QualifiedNameAndFreeTexts) {
    CPrgDataType type;
    CWString out(u"untouched");
    ASSERT_EQ(type.ParseText(u"类"), 0);
    // Without a package the result does not pass through the buffer, so callers must use the
    // returned pointer and not read the buffer.
    EXPECT_EQ(std::u16string(type.GetQualifiedName(out)), u"类");
    EXPECT_EQ(std::u16string(out.GetText()), u"untouched");
    ASSERT_EQ(type.ParseText(u"甲.乙.类[2]"), 0);
    EXPECT_EQ(std::u16string(type.GetQualifiedName(out)), u"甲.乙.类");
    type.FreeTexts();
    EXPECT_TRUE(type.package.IsEmpty());
    EXPECT_TRUE(type.name.IsEmpty());
}

TEST(PrgDataType, ScanDataTypeText) {
    struct Case {
        std::u16string text;
        // Counted from the start of the text, leading spaces included: "  包.类 名称" ends at 2 + 3 =
        // 5.
        std::ptrdiff_t end;  // -1: null
        std::u16string out;
    } cases[] = {
        {u"类 [2] [3] 名称", 9, u"类 [2][3]"},
        {u"  包.类 名称", 5, u"包.类"},
        {u"类[\"]\"] x", 6, u"类 [\"]\"]"},
        {u"类[2 名称", -1, u""},
        {u"类 [2] [3 名称", -1, u""},
        {u"类", 1, u"类"},
        {u"  ", -1, u""},
        {u"1类", -1, u""},
        {u"包. 类", -1, u""},
    };
    for (const Case& c : cases) {
        // The old content must be gone after a failed scan too, so the failing cases expect an
        // empty text.
        CWString out(u"old");
        const WCHAR* end = ScanDataTypeText(c.text.data(), c.text.data() + c.text.size(), &out);
        EXPECT_EQ(end ? end - c.text.data() : -1, c.end) << Show(c.text.c_str());
        EXPECT_EQ(std::u16string(out.GetText()), c.out) << Show(c.text.c_str());
    }
    const std::u16string text = u"类[1]";
    // The output is optional, and a type that fills the whole range returns the end pointer
    // itself.
    EXPECT_EQ(ScanDataTypeText(text.data(), text.data() + text.size(), nullptr), text.data() + text.size());
}
