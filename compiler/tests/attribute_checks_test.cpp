// Tests of the attribute pass's helpers: definitions found by name in the global and a project table,
// choice names, the literals a parameter takes as its default value, convention names and forbidden
// name parts.
#include "compiler/attribute_checks.h"

#include <gtest/gtest.h>

#include <string>

#include "base/attr_table.h"
#include "base/hashed_text.h"
#include "compiler/tests/test_back_end.h"

namespace {

// Type codes for the first column of the literal table further down. A row with -1 in that column
// names no type, and its matching column then decides which literals are taken.
constexpr int kByte = 0, kShort = 1, kChar = 2, kInt = 3, kLong = 5, kDouble = 7, kBool = 8, kText = 9;

// Builds one row for a hand-made project table. The hash is computed from the name, because the
// lookup is handed a hash along with the name. Every row gets the same id, so a test can tell rows
// apart only by their address.
CPrgAttrDef Row(const WCHAR* name, std::uint32_t flags, std::int32_t valueKind, const WCHAR* typeName) {
    CPrgAttrDef row{};
    row.id = 0x40000010;
    row.name = name;
    row.hash = HashWideText(name);
    row.flags = flags;
    row.valueKind = valueKind;
    row.valueTypeName = typeName;
    row.choices = u"";
    row.elementKind = -1;
    return row;
}

TEST(AttributeDefinitionTest, GlobalNamesAnyProjectNamesOnlyWithAPoint) {
    // Two rows share a name and differ in the type name, so a hit shows which of them was passed
    // over. The third row carries flag 0x1 and is reached through a longer name. The table is
    // passed without a length, so its last row closes it.
    const CPrgAttrDef project[] = {Row(u"@坏.两者", 0, 1, u"颜色"), Row(u"@坏.两者", 0, 1, u""),
                                   Row(u"@平台", 0x1, 5, u""), Row(u"", 0, 0, u"")};
    // The flag picks the table and is also passed on, since the two tables follow different name
    // rules. The hash covers the whole name asked for: for @平台.任意 it is therefore not the hash
    // stored in the row @平台.
    const auto find = [&](const WCHAR* name, bool global) {
        return FindAttrDefByName(global ? AttributeInfoTable : project, name, HashWideText(name), global);
    };
    // An ASSERT, because the next line reads through the pointer.
    ASSERT_NE(find(u"@输出名", true), nullptr);
    EXPECT_EQ(find(u"@输出名", true)->id, 0x80000001u);
    EXPECT_EQ(find(u"@不存在", true), nullptr);
    EXPECT_EQ(find(u"@输出名.x", true), nullptr);      // no global row takes a suffix
    EXPECT_EQ(find(u"@坏.两者", false), &project[1]);  // a row with a kind and a class name is skipped
    EXPECT_EQ(find(u"@平台.任意", false), &project[2]);
    EXPECT_EQ(find(u"@平台", false), nullptr);  // project names need a point
    EXPECT_EQ(FindAttrDefByName(nullptr, u"@平台.任意", 0, false), nullptr);
}

// The caller lends the string that the function may use for its result. The returned pointer must
// not be null even where there is no choice, as a std::u16string is built from it.
TEST(AttributeDefinitionTest, ChoiceNames) {
    CWString name;
    EXPECT_EQ(std::u16string(GetAttrChoiceName(kAttrIdMatchType, kMatchTypeEqualsPrevious, name)),
              u"等于前参数值类型");
    EXPECT_EQ(std::u16string(GetAttrChoiceName(0x8000002C, 1, name)), u"立即数或常量");
    EXPECT_EQ(std::u16string(GetAttrChoiceName(0x80000011, 4, name)), u"");
    EXPECT_EQ(std::u16string(GetAttrChoiceName(0x80000011, -1, name)), u"");
    EXPECT_EQ(std::u16string(GetAttrChoiceName(0x80000001, 0, name)), u"");  // no choices
}

TEST(DefaultValueLiteralTest, ByTypeAndByMatchingType) {
    // A literal can be valid and lossy at once: it is accepted, but the parameter's type cannot
    // hold its value unchanged.
    struct Case {
        int type;
        int matching;
        const WCHAR* literal;
        bool unsignedBytes;
        bool valid;
        bool lossy;
    };
    // Worked limits: 200 exceeds the signed byte maximum of 127 and is lossy, but fits once bytes
    // are unsigned, where -1 becomes the lossy one. 40000 exceeds 32767 for a short, 2.5 loses its
    // fraction in an int, and 5000000000 exceeds 2147483647 but fits a long. Numbers, truth values
    // and texts do not stand in for one another.
    const Case cases[] = {
        {kInt, -1, u"5", false, true, false},
        {kByte, -1, u"127", false, true, false},
        {kByte, -1, u"200", false, true, true},
        {kByte, -1, u"200", true, true, false},
        {kByte, -1, u"-1", true, true, true},
        {kShort, -1, u"40000", false, true, true},
        {kChar, -1, u"-1", false, true, true},
        {kChar, -1, u"'a'", false, true, false},
        {kInt, -1, u"2.5", false, true, true},
        {kInt, -1, u"5000000000", false, true, true},
        {kLong, -1, u"5000000000", false, true, false},
        {kDouble, -1, u"2", false, true, false},
        {kDouble, -1, u"真", false, false, false},
        {kBool, -1, u"真", false, true, false},
        {kBool, -1, u"1", false, false, false},
        {kText, -1, u"\"a\"", false, true, false},
        {kText, -1, u"a", false, false, false},
        {kText, -1, u"5", false, false, false},
        {-1, -1, u"5", false, false, false},
        {-1, 0, u"2.5", false, true, true},  // 通用整数型
        {-1, 0, u"\"a\"", false, false, false},
        {-1, 1, u"2.5", false, true, false},  // 通用数值型
        {-1, 2, u"真", false, true, false},   // 通用非文本基本型
        {-1, 2, u"\"a\"", false, false, false},
        {-1, 3, u"\"a\"", false, true, false},  // 通用基本型
        {-1, 6, u"\"a\"", false, true, false},  // 通用型
        {-1, 14, u"1", false, true, false},     // 所有类型
        {-1, 7, u"1", false, false, false},     // arrays take no literal
        {-1, 14, u"abc", false, false, false},  // no literal at all
    };
    for (const Case& c : cases) {
        // Starts as true so that a call which forgets to write the result fails in the rows
        // expecting false.
        bool lossy = true;
        int kind = -1;
        // The failure message gives the literal's length, since a narrow stream does not print
        // UTF-16 text.
        EXPECT_EQ(IsLiteralValidForParameter(c.type, c.matching, c.literal, &lossy, &kind, c.unsignedBytes),
                  c.valid)
            << c.type << " " << c.matching << " " << std::u16string(c.literal).size();
        // Checked for refused literals too: each of those rows expects false, so a refusal must
        // also clear the flag.
        EXPECT_EQ(lossy, c.lossy) << c.type << " " << c.matching;
    }
}

TEST(AttributeNamesTest, ConventionNamesAndForbiddenParts) {
    CTestProject project;
    project.Compile();  // seeds the output names with the target's reserved words
    CPrgCompileContext& context = project.context;
    EXPECT_NE(context.LookupConventionName(u"AppName"), nullptr);
    EXPECT_NE(context.LookupConventionName(u"QuarrGetDesignContent"), nullptr);  // built in
    EXPECT_EQ(context.LookupConventionName(u"appname"), nullptr);
    EXPECT_EQ(context.LookupConventionName(u""), nullptr);

    CPrgDocData* document = project.NewDocument(u"示例.名", u"a.tsq");
    CPrgElement* package = document->GetTopGroup().GetAt(0);
    // Compiling may already have left messages, so the test compares the growth of the list and
    // not its size.
    const std::size_t before = project.helper.messages.size();
    EXPECT_TRUE(context.CheckForbiddenNameParts(package, u"good.name"));
    EXPECT_TRUE(context.CheckForbiddenNameParts(package, u"Class.int_value"));  // exact comparison
    // The name is split at its points and the blanks around a part are ignored, so " class "
    // counts as class. In the line above, int_value passes because a whole part must match, not a
    // piece of it.
    EXPECT_FALSE(context.CheckForbiddenNameParts(package, u"my. class .new"));
    ASSERT_EQ(project.helper.messages.size(), before + 1);
    EXPECT_EQ(project.helper.messages.back().text, u"所指定的名称\"class\"被禁止使用");
}

}  // namespace
