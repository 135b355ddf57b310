// Name resolution over a project's documents: property paths through class-typed properties, the
// property kinds a read or a write finds, names that never name a property, and "@" attribute names in
// the language's table and the project type's.
#include <gtest/gtest.h>

#include <string>

#include "base/attr_table.h"
#include "base/hashed_text.h"
#include "editor/tests/program_fixture.h"
#include "editor/view/ne_name_resolution.h"
#include "model/name_lookup_result.h"
#include "model/prg_doc_data_group.h"

namespace {

constexpr const char16_t* kProgram =
    u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n包 示例\n\n"
    u"类 基 <公开>\n{\n"
    u"    变量 颜色值 <公开 类型 = 整数 @属性变量 = 真 @值细节类型 = 颜色>\n"
    u"    变量 字体 <公开 类型 = 子项 @属性变量 = 真>\n"
    u"    变量 整数 <公开 类型 = 整数 @属性变量 = 真>\n"
    u"    变量 普通 <公开 类型 = 子项>\n"
    u"    方法 标题 <公开 属性读 类型 = 文本型>  // 读标题\n    {\n    }\n"
    u"    方法 标题 <公开 属性写>  // 写标题\n    {\n        参数 值 <类型 = 文本型>  // 新标题\n    }\n"
    u"}\n\n"
    u"类 子项 <公开>\n{\n"
    u"    变量 大小 <公开 类型 = 整数 @属性变量 = 真>\n"
    u"    变量 数量 <公开 类型 = 整数>\n"
    u"}\n\n"
    u"类 派生 <公开 基础类 = 基>\n{\n"
    u"    方法 用 <公开>\n    {\n        参数 参 <类型 = 派生>\n    }\n"
    u"}\n\n"
    u"类 使用者 <公开>\n{\n    变量 全局 <类型 = 派生>\n}\n";

// A platform's attribute rows: a dotted one and one without a point (never taken from a project table).
const CPrgAttrDef kProjectRows[] = {
    {1, u"@平台.库", HashWideText(u"@平台.库"), 0, u"", kAttrValueText, u"", 4, u"", u"库 (*.so)|*.so|", 0,
     nullptr, -1, -1, 0},
    {2, u"@平台无点", HashWideText(u"@平台无点"), 0, u"", kAttrValueText, u"", 0, u"", u"", 0, nullptr, -1, -1, 0},
    {0, u"", 0, 0, u"", 0, u"", 0, u"", u"", 0, nullptr, -1, -1, 0},
};

class EditorMembers : public ProgramDataTest {
protected:
    void SetUp() override {
        Load(kProgram);
        CPrgDocDataGroupEntry entry;
        entry.data = &data;
        entry.path = u"\\工程\\示例.q";
        ASSERT_TRUE(group.AddEntry(entry, true));
        NameLookupResult::Init(&result);
    }
    void TearDown() override { NameLookupResult::Free(&result); }
    bool Resolve(CPrgElement* from, const WCHAR* text, bool getter = false) {
        return ResolveNameText(group, nullptr, kProjectRows, *from, text, result, getter);
    }

    CPrgDocDataGroup group;
    NameLookupResult result;
};

TEST_F(EditorMembers, PropertyPathsResolveOnlyThroughClassTypedProperties) {
    CPrgElement* derived = Find(u"派生", kPrgKindClass);
    const struct {
        const WCHAR* text;
        const WCHAR* member;  // null: not resolved
        const WCHAR* type;
    } cases[] = {
        {u"颜色值", u"颜色值", u"整数"},       // found in the base class
        {u"字体", u"字体", u"示例.子项"},      // a class type gives the class's full name
        {u"字体.大小", u"大小", u"整数"},      // through a property whose class has the second
        {u"字体.数量", nullptr, nullptr},      // the class has the member, but not as a property
        {u"普通.大小", nullptr, nullptr},      // the first is no property
        {u"颜色值.大小", nullptr, nullptr},    // the first is of a built-in type
        {u"整数", nullptr, nullptr},           // named like a built-in type
        {u"不存在", nullptr, nullptr},
        {u"", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        const bool found = Resolve(derived, c.text);
        ASSERT_EQ(found, c.member != nullptr) << std::u16string(c.text).size();
        if (!found) continue;
        EXPECT_EQ(result.value, kLookupAttribute);
        EXPECT_EQ(std::u16string(result.foundElement->GetName()), c.member);
        EXPECT_EQ(std::u16string(result.description.typeText.GetText()), c.type);
        EXPECT_EQ(result.holder, derived);
        EXPECT_EQ(std::u16string(result.description.moduleFolder.GetText()), u"\\工程\\");
    }
}

TEST_F(EditorMembers, ReadAndWriteFindTheirOwnAccessorsWithValueKindsAndRemarks) {
    CPrgElement* derived = Find(u"派生", kPrgKindClass);
    ASSERT_TRUE(Resolve(derived, u"标题", true));
    EXPECT_EQ(result.foundElement->GetMethodType(), kPrgMethodPropertyGetter);
    EXPECT_EQ(result.description.valueType, 5);
    EXPECT_EQ(std::u16string(result.description.remark.GetText()), u"读标题");
    ASSERT_TRUE(Resolve(derived, u"标题", false));
    EXPECT_EQ(result.foundElement->GetMethodType(), kPrgMethodPropertySetter);
    EXPECT_EQ(std::u16string(result.description.remark.GetText()), u"写标题\r\n值: 新标题");
    ASSERT_TRUE(Resolve(derived, u"颜色值"));
    EXPECT_EQ(result.description.valueType, 1);
    EXPECT_EQ(result.description.detailType, 1);
}

TEST_F(EditorMembers, AVariableStartsAtItsClassButAParameterDoesNot) {
    EXPECT_TRUE(Resolve(Find(u"全局", kPrgKindVariable), u"字体.大小"));
    EXPECT_FALSE(Resolve(Find(u"参", kPrgKindVariable), u"字体.大小"));
    EXPECT_FALSE(Resolve(Find(u"用", kPrgKindMethod), u"字体"));
}

TEST_F(EditorMembers, AttributeNamesComeFromTheLanguageTableThenTheProjectTypesDottedRows) {
    CPrgElement* cls = Find(u"派生", kPrgKindClass);
    CPrgElement* variable = Find(u"颜色值", kPrgKindVariable);
    ASSERT_TRUE(Resolve(cls, u"@输出名"));
    EXPECT_EQ(result.value, kLookupAttribute);
    EXPECT_EQ(result.foundElement, nullptr);
    EXPECT_EQ(result.holder, cls);
    EXPECT_EQ(result.description.valueType, kAttrValueText);
    ASSERT_TRUE(Resolve(variable, u"@值细节类型"));
    EXPECT_NE(std::u16string(result.description.choices.GetText()).find(u"颜色支持透明"), std::u16string::npos);
    EXPECT_FALSE(Resolve(cls, u"@属性变量"));  // a member variable's attribute
    EXPECT_TRUE(Resolve(variable, u"@属性变量"));
    ASSERT_TRUE(Resolve(cls, u"@平台.库"));
    EXPECT_EQ(result.description.detailType, 4);
    EXPECT_EQ(std::u16string(result.description.extraText.GetText()), u"库 (*.so)|*.so|");
    EXPECT_FALSE(Resolve(cls, u"@平台无点"));
    EXPECT_FALSE(Resolve(cls, u"@不存在"));
    EXPECT_EQ(FindAttributeDescriptionIn(kProjectRows, *cls, u"@平台.库", false), &kProjectRows[0]);
    EXPECT_EQ(FindAttributeDescriptionIn(nullptr, *cls, u"@平台.库", false), nullptr);
}

}  // namespace
