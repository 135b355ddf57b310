// Where the Android platform's attributes may stand: the four applicability tests of its rows, and a
// compile through the front end with the Android project type's tables, where the attributes are
// accepted on the right elements, refused on others, and the runtime names serve as convention names.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/prg_element_kind.h"
#include "compiler/tests/test_back_end.h"
#include "model/compile/compile_message_ids.h"
#include "model/compile/compile_message_texts.h"
#include "model/prg_element.h"
#include "platforms/android/android_attribute_table.h"
#include "platforms/android/android_name_tables.h"
#include "platforms/android/java_name_tables.h"

namespace {

// Walks to the row with an empty name, which ends the table. An unknown id records a failure but
// still returns a row, so the caller's reference is valid and the test goes on.
const CPrgAttrDef& RowOf(std::uint32_t id) {
    for (const CPrgAttrDef* row = AndroidAttributeTable; row->name[0]; ++row)
        if (row->id == id) return *row;
    ADD_FAILURE() << "no row " << id;
    return AndroidAttributeTable[kAndroidAttributeCount];
}

// Whether the row's test and fixed kind let its attribute stand on an element of the kind and category.
bool Applies(const CPrgAttrDef& row, int kind, int category) {
    // Both conditions have to hold: the row's own test, if it has one, and its fixed element kind,
    // unless that is the any-kind value. A row without a test is therefore decided by its kind
    // alone.
    if (row.applicabilityTest && !row.applicabilityTest(kind, kPrgMethodTypeNone, category, row.userData))
        return false;
    return row.elementKind == kPrgKindAny || row.elementKind == kind;
}

// The kind alone does not tell the elements apart: member variable, local variable and parameter
// share the variable kind and differ in category. Tests that treat them differently have to look
// at the category.
struct Element {
    const char* what;
    int kind;
    int category;
};
// Packages, classes, statements and text lines have no finer division, so their kind also serves
// as their category.
constexpr Element kPackage{"package", kPrgKindPackage, kPrgKindPackage};
constexpr Element kClass{"class", kPrgKindClass, kPrgKindClass};
constexpr Element kMethod{"method", kPrgKindMethod, kPrgCatMethod};
constexpr Element kMemberVariable{"member variable", kPrgKindVariable, kPrgCatMemberVariable};
constexpr Element kLocalVariable{"local variable", kPrgKindVariable, kPrgCatLocalVariable};
constexpr Element kParameter{"parameter", kPrgKindVariable, kPrgCatParameter};
constexpr Element kMemberConstant{"member constant", kPrgKindConstant, kPrgCatMemberConstant};
constexpr Element kLocalConstant{"local constant", kPrgKindConstant, kPrgCatLocalConstant};
constexpr Element kStatement{"statement", kPrgKindStatement, kPrgKindStatement};
constexpr Element kTextLine{"text line", kPrgKindTextLine, kPrgKindTextLine};
constexpr Element kAll[] = {kPackage,   kClass,          kMethod,        kMemberVariable, kLocalVariable,
                            kParameter, kMemberConstant, kLocalConstant, kStatement,      kTextLine};

}  // namespace

// Runs each applicability test against the full list of elements, so an element accepted by
// mistake fails just as one refused by mistake does. The accepted names have to match the names in
// the element constants exactly.
TEST(AndroidAttributeTests, EachTestAcceptsItsElementsOnly) {
    const struct {
        const char* test;
        PrgAttrApplicabilityTest function;
        // A parameter is missing from the constant-or-variable row on purpose: it has the variable
        // kind, yet that test refuses it.
        std::vector<const char*> accepted;
    } tests[] = {
        {"package, class, method", AttrAppliesToPackageClassOrMethod, {"package", "class", "method"}},
        {"class or member variable", AttrAppliesToClassOrMemberVar, {"class", "member variable"}},
        {"class, method", AttrAppliesToClassOrMethod, {"class", "method"}},
        {"constant or variable",
         AttrTestConstantOrVariable,
         {"member variable", "local variable", "member constant", "local constant"}},
    };
    for (const auto& t : tests) {
        for (const Element& e : kAll) {
            // The names are compared as strings, because equal literals in two places need not
            // share one address.
            const bool expected = std::find_if(t.accepted.begin(), t.accepted.end(), [&](const char* a) {
                                      return std::string(a) == e.what;
                                  }) != t.accepted.end();
            EXPECT_EQ(t.function(e.kind, kPrgMethodTypeNone, e.category, 0), expected)
                << t.test << ": " << e.what;
        }
        // Kinds and categories outside the listed ones answer 0.
        for (int odd : {-1, 7, 42})
            EXPECT_FALSE(t.function(odd, kPrgMethodTypeNone, odd, 0)) << t.test << ": " << odd;
    }
    // The method categories never pass the constant-or-variable test.
    for (int category = kPrgCatMethod; category <= kPrgCatEventReceiver; ++category)
        EXPECT_FALSE(AttrTestConstantOrVariable(kPrgKindMethod, kPrgMethodTypeNone, category, 0)) << category;
}

// Ties table rows to the tests checked above by comparing function pointers. Together the two
// tests cover where an attribute may stand: this one shows which function a row uses, the other
// what that function accepts.
TEST(AndroidAttributeTests, RowsCarryTheirTests) {
    const std::vector<std::uint32_t> packageClassMethod = {1, 23, 2, 3, 4,  25, 26, 27, 28, 29, 5,
                                                           6, 7,  8, 9, 10, 11, 12, 13, 14, 15, 16};
    for (std::uint32_t id : packageClassMethod)
        EXPECT_EQ(RowOf(id).applicabilityTest, &AttrAppliesToPackageClassOrMethod) << id;
    EXPECT_EQ(RowOf(18).applicabilityTest, &AttrAppliesToClassOrMemberVar);
    EXPECT_EQ(RowOf(20).applicabilityTest, &AttrAppliesToClassOrMethod);
    EXPECT_EQ(RowOf(21).applicabilityTest, &AttrAppliesToClassOrMethod);
    EXPECT_EQ(RowOf(17).applicabilityTest, &AttrTestConstantOrVariable);
    // Rows without a test: their fixed element kind decides.
    const struct {
        std::uint32_t id;
        int kind;
    } fixed[] = {{19, kPrgKindMethod}, {22, kPrgKindClass}, {24, kPrgKindClass}};
    for (const auto& f : fixed) {
        EXPECT_EQ(RowOf(f.id).applicabilityTest, nullptr) << f.id;
        EXPECT_EQ(RowOf(f.id).elementKind, f.kind) << f.id;
    }
    // The loop covers every row up to the end mark, so a row added later is held to these two
    // values as well.
    for (const CPrgAttrDef* row = AndroidAttributeTable; row->name[0]; ++row) {
        EXPECT_EQ(row->userData, 0) << row->id;
        EXPECT_EQ(row->reserved4, -1) << row->id;
    }
    // A Java import is no variable's attribute, nor a value resource a method's.
    EXPECT_FALSE(Applies(RowOf(1), kMemberVariable.kind, kMemberVariable.category));
    // Row 17 is refused by its test function. Row 19 has no test, so the next two checks rest on
    // its fixed method kind, which lets a method pass and turns a class away.
    EXPECT_FALSE(Applies(RowOf(17), kMethod.kind, kMethod.category));
    EXPECT_TRUE(Applies(RowOf(19), kMethod.kind, kMethod.category));
    EXPECT_FALSE(Applies(RowOf(19), kClass.kind, kClass.category));
}

namespace {

// The Android project type's target language, attribute table and convention names around the front
// end's test back end.
class AndroidAttributeProject {
public:
    // The environment takes the addresses of the platform's tables, so the front end is checked
    // against the real rows and names and not against copies. They have to be set before Compile,
    // which reads them while it compiles.
    AndroidAttributeProject() {
        project.environment.targetLanguage = &AndroidNativeLanguage.language;
        project.environment.targetTraits = 0x1C8;
        project.environment.projectAttributes = AndroidAttributeTable;
        project.environment.conventionNames = &AndroidRuntimeNameTable;
        project.KeepUnused();
    }
    // Puts the program header and package line in front of the body, so a test writes only its
    // classes. Message texts come back in the order they were recorded, without those about
    // missing return values, which the empty method bodies could raise. The list is not cleared
    // here, so a second call on the same object would return the earlier messages too.
    std::vector<std::u16string> Compile(const std::u16string& body) {
        const std::u16string text =
            u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\r\n\r\n包 测试.安卓\r\n\r\n" + body;
        // EXPECT and not ASSERT, because a fatal check cannot be used in a function that returns a
        // value.
        EXPECT_NE(project.LoadDocumentText(text, u"测试\\安卓.tsq"), nullptr);
        project.Compile();
        std::vector<std::u16string> texts;
        for (const RecordedMessage& m : project.helper.messages)
            if (!IsMissingReturnValueMessage(m)) texts.push_back(m.text);
        return texts;
    }
    CTestProject project;
};

// Builds the expected text from the same message catalogue the compiler uses, so a reworded
// message does not break the tests. A message with one argument leaves the second empty.
std::u16string Message(int id, const std::u16string& a, const std::u16string& b = u"") {
    CWString text;
    text.Format(GetCompileMessageText(id), a.c_str(), b.c_str());
    return text.GetText();
}

}  // namespace

// The first class puts attributes where they are allowed and must stay silent. The second
// misplaces them on a class, a variable and a method and adds an unknown name, so each of the
// expected messages belongs to it or its members.
TEST(AndroidAttributeTests, TheFrontEndAcceptsAndroidAttributesWhereTheyMayStand) {
    AndroidAttributeProject android;
    const std::vector<std::u16string> messages = android.Compile(
        u"类 窗口甲 <公开 @输出名 = \"@AndComActivity\" @java.导入 = \"android.os.Bundle\" "
        u"@java.前缀文本 = \"@Keep\" @安卓.窗口.布局.land = \"\" @安卓.强制分配到主包 = 真>\r\n"
        u"{\r\n"
        u"    变量 计数 <公开 类型 = 整数 @安卓.窗口.布局 = \"\">\r\n"
        u"    方法 刷新 <公开 @java.同步 = 真 @java.后缀文本 = \"throws Exception\" @安卓.系统需求 = 21>\r\n"
        u"    {\r\n"
        u"        返回\r\n"
        u"    }\r\n"
        u"}\r\n"
        u"\r\n"
        u"类 窗口乙 <公开 @java.同步 = 真 @输出名 = \"AndComService\">\r\n"
        u"{\r\n"
        u"    变量 名称 <公开 类型 = 文本型 @java.导入 = \"a.b\">\r\n"
        u"    方法 画 <公开 @安卓.值资源.land = \"5\" @安卓.未知 = \"x\">\r\n"
        u"    {\r\n"
        u"        返回\r\n"
        u"    }\r\n"
        u"}\r\n");
    // The comparison is exact in number and order. AndComService is reported because it is a
    // convention name written without the leading "@", while "@AndComActivity" in the first class
    // raises nothing. An unknown attribute gets its own message, distinct from one that exists but
    // may not stand there.
    EXPECT_EQ(messages, (std::vector<std::u16string>{
                            Message(kCompileMsgOutputNameIsConvention, u"AndComService"),
                            Message(kCompileMsgAttrNotApplicable, u"@java.同步", u"窗口乙"),
                            Message(kCompileMsgAttrNotApplicable, u"@java.导入", u"名称"),
                            Message(kCompileMsgPlatformAttributeNotFound, u"@安卓.未知"),
                            Message(kCompileMsgAttrNotApplicable, u"@安卓.值资源.land", u"画"),
                        }))
        << testing::PrintToString(messages);
    // "@AndComActivity" names the runtime class, as a convention name.
    const CPrgElementGroup& top = android.project.documents.GetAt(0).data->GetTopGroup();
    const CPrgElement* window = nullptr;
    // Finds the class by its source name, so the check does not depend on its position in the
    // group.
    for (std::int64_t i = 0; i < top.GetCount(); ++i)
        if (std::u16string(top.GetAt(i)->GetName()) == u"窗口甲") window = top.GetAt(i);
    // These checks are fatal because the next lines go through the pointers.
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->GetCompilingData(), nullptr);
    // The stored output name has lost its "@": the sign marks a convention name in the source and
    // is not part of the runtime name.
    EXPECT_EQ(std::u16string(window->GetCompilingData()->Declaration().outName.GetText()), u"AndComActivity");
}
