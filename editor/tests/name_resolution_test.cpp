// Name resolution over a project's documents: property paths through class-typed properties, the
// property kinds a read or a write finds, names that never name a property, and "@" attribute names in
// the language's table and the project type's.
#include <gtest/gtest.h>

#include <string>

#include "base/attr_table.h"
#include "base/hashed_text.h"
#include "editor/tests/program_fixture.h"
#include "editor/view/ne_name_resolution.h"
#include "editor/view/ne_value_editor_kinds.h"
#include "model/name_lookup_result.h"
#include "model/prg_doc_data_group.h"
#include "port/text_codec.h"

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

// The editor builds the project's group afresh for every question. The class index an earlier question
// made may serve a later one only while its documents stay open and unchanged: every edit below would
// otherwise leave the second question the first one's answer, or a class that is gone.
class EditorMembersAcrossQuestions : public ::testing::Test {
protected:
    void SetUp() override {
        holder = Open(u"类 使用者 <公开>\n{\n    变量 部件 <公开 类型 = 部件类 @属性变量 = 真>\n}\n");
        parts = Open(kParts);
        user = holder->GetTopGroup().GetAt(1);
    }
    void TearDown() override {
        for (CNEPrgDocData* document : {holder, parts})
            if (document) document->Release();
    }
    static CNEPrgDocData* Open(const WCHAR* classes) {
        auto* document = new CNEPrgDocData(kPrgDocKindText, nullptr, nullptr, nullptr, 0);
        CWString report;
        const std::u16string text = std::u16string(u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n包 示例\n\n") + classes;
        document->Clear();
        EXPECT_TRUE(document->LoadFromSourceText(text.c_str(), &report)) << [&] {
            const std::u16string failure = report.GetText();
            return Utf16ToUtf8(failure.data(), failure.size());
        }();
        return document;
    }
    void Collect(CPrgDocDataGroup& group) const {
        for (CNEPrgDocData* document : {holder, parts}) {
            if (!document) continue;
            CPrgDocDataGroupEntry entry;
            entry.data = document;
            group.AddEntry(entry, true);
        }
    }
    // One question: the group of the open documents, then "部件.宽" from 使用者; the member found, or null.
    const CPrgElement* Ask() {
        CPrgDocDataGroup group;
        Collect(group);
        NameLookupResult result;
        NameLookupResult::Init(&result);
        const CPrgElement* found =
            ResolveNameText(group, nullptr, nullptr, *user, u"部件.宽", result, false) ? result.foundElement : nullptr;
        NameLookupResult::Free(&result);
        return found;
    }
    // The member 宽 of the first class 部件类 of the parts' document.
    const CPrgElement* Width() const {
        const CPrgElementGroup& top = parts->GetTopGroup();
        for (std::int64_t i = 0; i < top.GetCount(); ++i)
            if (std::u16string(top.GetAt(i)->GetName()) == u"部件类") return top.GetAt(i)->GetChildGroup(1)->GetAt(0);
        return nullptr;
    }

    static constexpr const WCHAR* kParts = u"类 部件类 <公开>\n{\n    变量 宽 <公开 类型 = 整数 @属性变量 = 真>\n}\n";
    CNEPrgDocData* holder = nullptr;
    CNEPrgDocData* parts = nullptr;
    CPrgElement* user = nullptr;
};

TEST_F(EditorMembersAcrossQuestions, ADocumentClosedOrReopenedBetweenQuestionsIsSeen) {
    ASSERT_NE(Width(), nullptr);
    EXPECT_EQ(Ask(), Width());
    parts->Release();
    parts = nullptr;
    EXPECT_EQ(Ask(), nullptr);
    // Opened again, perhaps where the closed one lay: its classes are its own.
    parts = Open(kParts);
    EXPECT_EQ(Ask(), Width());
}

TEST_F(EditorMembersAcrossQuestions, AClassAddedRenamedOrRemovedBetweenQuestionsIsSeen) {
    const CPrgElement* width = Width();
    EXPECT_EQ(Ask(), width);
    // A class of the same name without the member, in front of the other: the first one is taken.
    CPrgElementGroup& top = parts->GetTopGroup();
    top.InsertNewElement(kPrgKindClass, 1)->SetName(u"部件类");
    EXPECT_EQ(Ask(), nullptr);
    top.GetAt(1)->SetName(u"别的类");
    EXPECT_EQ(Ask(), width);
    top.RemoveElements(2, 1);
    EXPECT_EQ(Ask(), nullptr);
}

TEST_F(EditorMembersAcrossQuestions, TheDefaultBaseClassFollowsItsAttributeAndBaseText) {
    const auto defaultBase = [&] {
        CPrgDocDataGroup group;
        Collect(group);
        return group.GetDefaultBaseClass();
    };
    CPrgElement* cls = parts->GetTopGroup().GetAt(1);
    EXPECT_EQ(defaultBase(), nullptr);
    cls->AddAttribute(u"@默认基础类", u"真");
    EXPECT_EQ(defaultBase(), cls);
    cls->SetValueText(u"使用者");  // a class with a base is never the default
    EXPECT_EQ(defaultBase(), nullptr);
    cls->SetValueText(u"");
    EXPECT_EQ(defaultBase(), cls);
    cls->RemoveAttributes(0, cls->GetAttributeCount());
    EXPECT_EQ(defaultBase(), nullptr);
}

}  // namespace

namespace {

TEST(EditorMembersKinds, EditorKindsOfDescriptionsAndOfValues) {
    const struct {
        int valueType, detail;
        const WCHAR* choices;
        const WCHAR* typeText;
        int kind;
    } attributes[] = {
        {4, 0, u"", u"", kValueEditorChoices},          // logical: 真 and 假
        {5, 0, u"甲\n乙", u"", kValueEditorChoices},     {1, 0, u"甲", u"", kValueEditorChoices},
        {3, 0, u"甲", u"", kValueEditorText},            // a number with choices and no type name
        {3, 0, u"甲", u"示例.类", kValueEditorChoices},  // a named type with choices
        {5, 0, u"", u"", kValueEditorText},
        {1, 1, u"", u"", kValueEditorDropDown},          {5, 5, u"", u"", kValueEditorDropDown},
        {5, 6, u"", u"", kValueEditorDialog},            {1, 7, u"", u"", kValueEditorText},  // a font as integer
        {5, 8, u"", u"", kValueEditorDialog},            {1, 9, u"", u"", kValueEditorDialog},
        {5, 9, u"", u"", kValueEditorText},              // a custom integer needs an integer value
        {5, 10, u"", u"", kValueEditorText},
    };
    for (const auto& c : attributes) {
        CAttrValueDescription d;
        d.valueType = c.valueType;
        d.detailType = c.detail;
        d.choices.Assign(c.choices);
        d.typeText.Assign(c.typeText);
        EXPECT_EQ(GetAttributeEditorKindOf(d), c.kind) << c.valueType << " " << c.detail;
    }
    const struct {
        int detail;
        bool choices;
        int kind;
    } values[] = {{0, false, kValueEditorText}, {0, true, kValueEditorChoices}, {1, false, kValueEditorDropDown},
                  {5, true, kValueEditorDropDown}, {6, false, kValueEditorDialog}, {9, false, kValueEditorDialog}};
    for (const auto& c : values) EXPECT_EQ(GetValueEditorKindOf(c.detail, c.choices), c.kind) << c.detail;
}

TEST(EditorValueEditorsSpec, LibraryEditorSpecificationsNeedAPathAndAnExport) {
    const struct {
        const WCHAR* text;
        bool ok;
        const WCHAR* library;
        const WCHAR* exportName;
        std::int64_t parameter;
    } cases[] = {
        {u"lib.so\n\nEdit\n7", true, u"lib.so", u"Edit", 7},
        {u" lib.so \r\n说明\r\n Edit \r\n0x10", true, u"lib.so", u"Edit", 16},
        {u"lib.so\n\nEdit", true, u"lib.so", u"Edit", 0},
        {u"lib.so\n\nEdit\nx", true, u"lib.so", u"Edit", 0},
        {u"lib.so\n\n\n1", false, nullptr, nullptr, 0},
        {u"\n\nEdit", false, nullptr, nullptr, 0},
        {u"lib.so\nEdit", false, nullptr, nullptr, 0},
        {u"", false, nullptr, nullptr, 0},
    };
    for (const auto& c : cases) {
        LibraryEditorSpec spec;
        ASSERT_EQ(ParseLibraryEditorSpec(c.text, spec), c.ok) << std::u16string(c.text).size();
        if (!c.ok) continue;
        EXPECT_EQ(spec.library, c.library);
        EXPECT_EQ(spec.exportName, c.exportName);
        EXPECT_EQ(spec.parameter, c.parameter);
    }
    EXPECT_EQ(SwapColourByteOrder(0x00FF0000), 0xFF0000FFu);
    EXPECT_EQ(SwapColourByteOrder(SwapColourByteOrder(0x12345678)), 0x12345678u);
}

}  // namespace
