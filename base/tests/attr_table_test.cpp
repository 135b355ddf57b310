// The attribute table: look-up by id, name matching (with and without the suffixed form), the
// applicability tests and the consistency of the rows.
#include "base/attr_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/hashed_text.h"
#include "base/lang_table.h"
#include "base/wstring.h"

namespace {

// Scans the rows in table order up to the one with an empty name and returns the first that
// MatchName accepts, or null. The hash is computed once, since each row needs it along with the
// text.
const CPrgAttrDef* FindByName(const char16_t* name) {
    std::uint32_t hash = HashWideText(name);
    for (const CPrgAttrDef* row = AttributeInfoTable; row->name[0]; ++row)
        if (row->MatchName(name, hash)) return row;
    return nullptr;
}

std::vector<std::u16string> Lines(const char16_t* text) {
    std::vector<std::u16string> lines;
    std::u16string all(text);
    // An empty text gives no lines at all, not one empty line, so a row without choices compares
    // equal to an empty list.
    if (all.empty()) return lines;
    std::size_t start = 0;
    // Each line feed ends a line and is not part of it: "a\nb" gives "a" here and leaves start at
    // 2.
    for (std::size_t lf; (lf = all.find(u'\n', start)) != std::u16string::npos; start = lf + 1)
        lines.push_back(all.substr(start, lf - start));
    // The rest after the last line feed is a line too, even when it is empty.
    lines.push_back(all.substr(start));
    return lines;
}

// A row built for the tests, named "@甲", optionally with the suffixed-name flag.
CPrgAttrDef TestRow(std::uint32_t flags) {
    // The copy starts from the terminating row, so fields not set below keep the neutral values of
    // that row.
    CPrgAttrDef row = AttributeInfoTable[kAttributeInfoCount];
    row.id = 0x90000001;
    row.name = u"@甲";
    // The hash must belong to the same text as the name, because the exact match compares it too.
    row.hash = HashWideText(u"@甲");
    row.flags = flags;
    row.valueKind = kAttrValueText;
    return row;
}

}  // namespace

TEST(AttrTable, LookupById) {
    const CPrgAttrDef* row = LookupAttrDefById(0x80000005);
    ASSERT_NE(row, nullptr);
    // The position is not derived from the id: id 5 above the high bit sits at index 6.
    EXPECT_EQ(row, &AttributeInfoTable[6]);
    EXPECT_EQ(std::u16string(row->name), u"@扩展属性表");
    ASSERT_NE(LookupAttrDefById(0xC0000001), nullptr);
    EXPECT_EQ(std::u16string(LookupAttrDefById(0xC0000001)->name), u"@外部基础类");
    // The last real row stands just before the terminating row, which is at index
    // kAttributeInfoCount.
    EXPECT_EQ(LookupAttrDefById(0x8000002E), &AttributeInfoTable[kAttributeInfoCount - 1]);
    EXPECT_EQ(LookupAttrDefById(0x80000030), nullptr);
    EXPECT_EQ(LookupAttrDefById(0), nullptr);  // the terminating row is not searched
}

TEST(AttrTable, MatchName) {
    const CPrgAttrDef* document = FindByName(u"@文档");
    ASSERT_NE(document, nullptr);
    const CPrgAttrDef plain = TestRow(0);
    const CPrgAttrDef suffixed = TestRow(PRG_ATTR_SUFFIXED_NAME);
    // Without the flag only the full name matches. With it, one dot and a non-empty suffix may
    // follow: "@甲.x" matches, while "@甲." has no suffix and "@甲.a.b" has a second dot. The part
    // before the dot must still be the whole name, so "@甲乙.x" fails.
    struct Case {
        const CPrgAttrDef* row;
        const char16_t* text;
        int expected;
    } cases[] = {
        {document, u"@文档", 1},    {document, u"@文档.x", 0},  {document, u"文档", 0},
        {document, u"@文", 0},      {document, u"", 0},         {document, nullptr, 0},
        {&plain, u"@甲", 1},        {&plain, u"@甲.x", 0},      {&suffixed, u"@甲", 1},
        {&suffixed, u"@甲.x", 1},   {&suffixed, u"@甲.a.b", 0}, {&suffixed, u"@甲.", 0},
        {&suffixed, u"@甲乙.x", 0}, {&suffixed, u"@.x", 0},     {&suffixed, u"甲.x", 0},
    };
    // The hash is always that of the whole text, suffix included. For "@甲.x" it therefore differs
    // from the row's own hash, and the suffixed form has to match without relying on that
    // agreement.
    for (const Case& c : cases)
        EXPECT_EQ(c.row->MatchName(c.text, HashWideText(c.text)), c.expected)
            << (c.text ? std::u16string(c.text).size() : 0) << " units, flags " << c.row->flags;
    // The exact form needs the caller's hash to agree.
    EXPECT_EQ(document->MatchName(u"@文档", HashWideText(u"@文档") + 2), 0);
}

TEST(AttrTable, WellFormedRowsGiveExactlyOneValueType) {
    // A row is well formed with either a value kind or a type name. Both together fail, as do
    // neither, and a null type name counts the same as an empty one.
    struct Case {
        std::int32_t valueKind;
        const char16_t* typeName;
        bool expected;
    } cases[] = {
        {kAttrValueInt, u"", true}, {0, u"颜色类", true}, {kAttrValueBool, u"颜色类", false}, {0, u"", false},
        {0, nullptr, false},
    };
    for (const Case& c : cases) {
        CPrgAttrDef row = TestRow(0);
        row.valueKind = c.valueKind;
        row.valueTypeName = c.typeName;
        EXPECT_EQ(row.IsWellFormed(), c.expected) << c.valueKind;
    }
}

TEST(AttrTable, RowsAreConsistent) {
    // Both sets collect what earlier rows used; insert reports false in second for a repeat, so a
    // duplicate id or name fails at the later row.
    std::set<std::uint32_t> ids;
    std::set<std::u16string> names;
    for (int i = 0; i < kAttributeInfoCount; ++i) {
        const CPrgAttrDef& row = AttributeInfoTable[i];
        SCOPED_TRACE(i);
        EXPECT_TRUE(row.IsWellFormed());
        EXPECT_TRUE(ids.insert(row.id).second);
        EXPECT_TRUE(names.insert(row.name).second);
        EXPECT_EQ(row.name[0], u'@');
        // FindByName stops at the first match, so getting this very row back shows that its hash
        // fits its name and that no earlier row answers to it.
        EXPECT_EQ(FindByName(row.name), &row);
        // No row of the table carries the flag, which is why the suffixed form is tested with
        // built rows in MatchName.
        EXPECT_EQ(row.flags & PRG_ATTR_SUFFIXED_NAME, 0u);
        // Together with IsWellFormed this means that the rows give their value type by kind, so
        // their type names are empty.
        EXPECT_TRUE(row.valueKind == kAttrValueInt || row.valueKind == kAttrValueBool ||
                    row.valueKind == kAttrValueText);
        // A choice list only makes sense for an integer attribute.
        if (!IsEmptyText(row.choices)) {
            EXPECT_EQ(row.valueKind, kAttrValueInt);
        }
        // A row either names one element kind or leaves the decision to its test.
        EXPECT_TRUE(row.elementKind == kPrgKindAny || row.applicabilityTest == nullptr);
        EXPECT_FALSE(IsEmptyText(row.description));
        EXPECT_EQ(row.reserved1, 0u);
        EXPECT_TRUE(IsEmptyText(row.reserved2));
        EXPECT_EQ(row.reserved3, 0u);
        EXPECT_EQ(row.reserved4, -1);
        EXPECT_EQ(row.userData, 0);
    }
    // The terminating row lies outside the count. Its empty name is what ends the scan in
    // FindByName, and its id 0 is the one LookupById expects not to find.
    const CPrgAttrDef& end = AttributeInfoTable[kAttributeInfoCount];
    EXPECT_EQ(end.id, 0u);
    EXPECT_EQ(end.name[0], 0);
    EXPECT_EQ(end.elementKind, kPrgKindAny);
}

TEST(AttrTable, ChoiceLists) {
    // The choices are compared in order as well as by text, so moving a line within a row's list
    // fails here. An empty list stands for a row that offers no choices.
    struct Case {
        const char16_t* name;
        std::vector<std::u16string> choices;
    } cases[] = {
        {u"@废弃", {u"警告", u"错误"}},
        {u"@虚拟方法", {u"可覆盖", u"不可覆盖"}},
        {u"@需求类型", {u"可写入变量", u"立即数或常量", u"数据类型"}},
        {u"@别名类型",
         {u"Quarr类", u"本地类", u"本地结构", u"本地整数基本类型", u"本地值类型", u"本地参考类型"}},
        {u"@返回值类型", {}},
        {u"@文档", {}},
    };
    for (const Case& c : cases) {
        const CPrgAttrDef* row = FindByName(c.name);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(Lines(row->choices), c.choices) << std::u16string(c.name).size();
    }
    std::vector<std::u16string> matchTypes = Lines(FindByName(u"@匹配类型")->choices);
    // The size is asserted before front and back are used, since both need a list that is not
    // empty.
    ASSERT_EQ(matchTypes.size(), 18u);
    EXPECT_EQ(matchTypes.front(), u"通用整数型");
    EXPECT_EQ(matchTypes.back(), u"等于前参数值模板类型");
    // The constant-class choices are the basic data types in id order, then one more.
    std::vector<std::u16string> constantTypes = Lines(FindByName(u"@常量类")->choices);
    ASSERT_EQ(constantTypes.size(), 11u);
    // The id is the index into both lists, so each basic type must stand at the same position in
    // the choices as in KeywordInfoTable. The size assertion above keeps the index within the
    // list.
    for (int id = kLangIdFirstBasicType; id <= kLangIdLastBasicType; ++id)
        EXPECT_EQ(constantTypes[id], KeywordInfoTable[id].name);
    EXPECT_EQ(constantTypes[10], u"文本到ID");
}

TEST(AttrTable, RowsUseTheirApplicabilityTests) {
    // Each group lists the rows that must share one applicability test. A row that gains, loses or
    // changes its test has to be moved here as well.
    struct Group {
        PrgAttrApplicabilityTest test;
        std::vector<const char16_t*> names;
    } groups[] = {
        {AttrAppliesToClassMethodOrMemberVar, {u"@值细节类型", u"@列表选择项", u"@附加文本"}},
        {AttrAppliesToClassOrMethod, {u"@独有标识", u"@强制输出", u"@强制依赖", u"@废弃"}},
        {AttrAppliesToClassMethodOrMemberData, {u"@输出到部件"}},
        {AttrAppliesToMemberVar, {u"@属性变量", u"@接口"}},
        {AttrAppliesToLocalVar, {u"@允许未初始化访问"}},
        {AttrAppliesToParameter,
         {u"@默认值", u"@常量参数", u"@匹配类型", u"@匹配方法", u"@需求类型", u"@可扩展", u"@返回值类型"}},
        {AttrAppliesToClassOrMemberVar, {u"@自动挂接事件"}},
        {AttrAppliesToMemberVarOrMethod, {u"@设计时隐藏"}},
    };
    // The rows found through the groups are remembered, so that the loop below can check the
    // others.
    std::set<const CPrgAttrDef*> tested;
    for (const Group& g : groups)
        for (const char16_t* name : g.names) {
            const CPrgAttrDef* row = FindByName(name);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->applicabilityTest, g.test) << std::u16string(name).size();
            tested.insert(row);
        }
    for (int i = 0; i < kAttributeInfoCount; ++i) {
        // A row outside the groups must have no test at all; giving it one without listing it
        // above fails here.
        if (!tested.count(&AttributeInfoTable[i])) {
            EXPECT_EQ(AttributeInfoTable[i].applicabilityTest, nullptr) << i;
        }
    }
}

TEST(AttrApplicability, TestsLookAtKindAndRole) {
    // These values are local to the test and must agree with the kinds and roles that the
    // applicability functions compare against.
    enum { kClass = 3, kMethod = 6, kVariable = 5, kPackage = 2 };
    enum { kNone = 0, kMemberConst = 8, kLocalConst = 9, kMemberVar = 10, kLocalVar = 12, kParam = 13 };
    // The cases pair an accepted kind and role with a near miss. A member constant passes the
    // member data test but not the member variable test, and a local constant fails even the
    // member data test.
    struct Case {
        PrgAttrApplicabilityTest test;
        int kind, role;
        bool expected;
    } cases[] = {
        {AttrAppliesToClassMethodOrMemberVar, kClass, kNone, true},
        {AttrAppliesToClassMethodOrMemberVar, kVariable, kMemberVar, true},
        {AttrAppliesToClassMethodOrMemberVar, kVariable, kMemberConst, false},
        {AttrAppliesToClassOrMethod, kMethod, kNone, true},
        {AttrAppliesToClassOrMethod, kVariable, kMemberVar, false},
        {AttrAppliesToClassMethodOrMemberData, kVariable, kMemberConst, true},
        {AttrAppliesToClassMethodOrMemberData, kVariable, kLocalConst, false},
        {AttrAppliesToClassMethodOrMemberData, kPackage, kNone, false},
        {AttrAppliesToMemberVar, kVariable, kMemberVar, true},
        {AttrAppliesToMemberVar, kClass, kNone, false},
        {AttrAppliesToLocalVar, kVariable, kLocalVar, true},
        {AttrAppliesToLocalVar, kVariable, kMemberVar, false},
        {AttrAppliesToParameter, kVariable, kParam, true},
        {AttrAppliesToParameter, kVariable, kLocalVar, false},
        {AttrAppliesToClassOrMemberVar, kClass, kNone, true},
        {AttrAppliesToClassOrMemberVar, kMethod, kNone, false},
        {AttrAppliesToMemberVarOrMethod, kMethod, kNone, true},
        {AttrAppliesToMemberVarOrMethod, kClass, kNone, false},
    };
    // The second and fourth arguments stay 0 throughout, so only kind and role decide the results
    // here.
    for (const Case& c : cases)
        EXPECT_EQ(c.test(c.kind, 0, c.role, 0), c.expected) << "kind " << c.kind << ", role " << c.role;
}
