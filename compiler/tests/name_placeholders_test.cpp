// Name placeholders replaced by final names: the declarations of two small packages get output names
// from the fixture, then texts with placeholders are resolved for a line of the first package. Classes
// go through the test back end's native-name rule ("." becomes "::" for a scope and "_" otherwise),
// other elements through its output-name mapping (the name unchanged).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/attr_words.h"
#include "compiler/tests/test_back_end.h"
#include "model/prg_attribute.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

using Texts = std::vector<std::u16string>;

// The fixture reaches members of 本 by index: 值 has to stay first and 做 second, with the single
// embedded line as the first statement of its body. The quoted base class of 外 is the attribute
// value that the last test expects to stay unchanged.
constexpr const char16_t* kFirst =
    uR"(<Quarr程序 类型 = "通常" 版本 = 1 />

包 示例.甲

类 本 <公开>
{
    变量 值 <公开 类型 = 整数>

    方法 做
    {
        @ x();
    }
}

类 基 <公开>
{
}

类 派 <公开 基础类 = 基>
{
}

类 外 <公开 @外部基础类 = "Plain::Base">
{
}
)";

// 空名 is given no output name by the fixture, which the row about a scope without a name depends
// on.
constexpr const char16_t* kSecond =
    uR"(<Quarr程序 类型 = "通常" 版本 = 1 />

包 示例.乙

类 他 <公开>
{
}

类 空名 <公开>
{
}
)";

// Returns the first top-level element with the name, without looking at its kind, or null.
const CPrgElement* FindClass(const CPrgDocData* document, const char16_t* name) {
    const CPrgElementGroup& top = document->GetTopGroup();
    for (std::int64_t i = 0; i < top.GetCount(); ++i)
        if (top.GetAt(i)->HasName(name)) return top.GetAt(i);
    return nullptr;
}

// A project with both packages loaded and named. The element pointers refer into the project's
// documents and own nothing, so they are usable only as long as the fixture lives.
class PlaceholderFixture {
public:
    PlaceholderFixture() {
        first = project.LoadDocumentText(kFirst, u"名\\甲.tsq");
        second = project.LoadDocumentText(kSecond, u"名\\乙.tsq");
        // The passes come before the naming, because Name writes through the compiling data
        // without testing for null. The messages are cleared afterwards so that a test sees only
        // those of its own calls.
        project.RunDeclarationPasses();
        project.helper.messages.clear();
        Name(first->GetPackageElement(), u"pa");
        Name(second->GetPackageElement(), u"pb");
        for (const char16_t* cls : {u"本", u"基", u"派", u"外"}) Name(Class(cls), std::u16string(u"C") + cls);
        Name(Class(u"他"), u"Other");
        Name(member = Class(u"本")->GetChildGroupIfAny(1)->GetAt(0), u"value");
        // The path leads from the members of 本 to its second one, the method 做, and on to the
        // first statement of that method's body.
        line = Class(u"本")->GetChildGroupIfAny(1)->GetAt(1)->GetChildGroupIfAny(1)->GetAt(0);
    }

    // The first document is searched before the second, so a name present in both would give the
    // class of the first. An unknown name gives null.
    CPrgElement* Class(const char16_t* name) {
        const CPrgElement* found = FindClass(first, name);
        return const_cast<CPrgElement*>(found ? found : FindClass(second, name));
    }

    static void Name(CPrgElement* element, const std::u16string& outName) {
        element->GetCompilingData()->SetOutName(outName.c_str());
    }

    // The elements answer the placeholders in order, one each. The fixture's line decides which
    // package and class count as its own, and the list of classes being resolved starts empty on
    // each call.
    std::u16string Resolve(const std::u16string& text, const std::vector<CPrgElement*>& elements,
                           bool* byValue = nullptr) {
        CMPtrArray names;
        for (CPrgElement* e : elements) names.Append(e);
        std::vector<const CPrgElement*> resolving;
        return project.context.ResolveNamePlaceholders(text.c_str(), names, 0, line, resolving, byValue);
    }

    Texts Messages() const { return project.MessageTexts(); }

    CTestProject project;
    CPrgDocData* first = nullptr;
    CPrgDocData* second = nullptr;
    CPrgElement* member = nullptr;
    CPrgElement* line = nullptr;
};

// Each of these takes the next element of the list. The suffix markers used below, with fd and op,
// take none: their rows pass a single element.
const std::u16string kName = u"@<-=!n!=->";

TEST(EmbeddedCodePlaceholders, NamesByKindOfElement) {
    struct Row {
        const char* name;
        std::u16string text;
        std::vector<const char16_t*> classes;  // null stands for the member 值, "包" for the other package
        std::u16string resolved;
    };
    // In "pb_Other v;" the class stands as a type, so the full name pb.Other has its point turned
    // into "_". Before ".f()" the class is a scope and comes without its package. If that scope
    // has no name, the point goes too, leaving "f()" and not ".f()".
    const Row rows[] = {
        {"MemberThroughTheOutputNameMapping", u"x = " + kName + u";", {nullptr}, u"x = value;"},
        {"ClassOfTheLinesPackageIsBare", kName + u" v;", {u"本"}, u"C本 v;"},
        {"ClassOfAnotherPackageGetsItsPackage", kName + u" v;", {u"他"}, u"pb_Other v;"},
        {"FullNameAskedForOffGo", kName + u"@<-=!fd!=-> v;", {u"本"}, u"pa_C本 v;"},
        {"ClassAsAScope", kName + u".f()", {u"他"}, u"Other.f()"},
        {"ScopeOfAClassWithoutNameDropsThePoint", kName + u".f()", {u"空名"}, u"f()"},
        {"PackageName", kName + u".x", {u"包"}, u"pb.x"},
        {"OptionSuffixIsConsumed", kName + u"@<-=!op!=->n;", {nullptr}, u"value;"},
    };
    // A new fixture for each row keeps messages and changed elements from reaching the next one.
    for (const Row& row : rows) {
        PlaceholderFixture fixture;
        std::vector<CPrgElement*> elements;
        // The null test has to come first, since a string can't be built from a null pointer.
        for (const char16_t* cls : row.classes)
            elements.push_back(!cls                           ? fixture.member
                               : std::u16string(cls) == u"包" ? fixture.second->GetPackageElement()
                                                              : fixture.Class(cls));
        EXPECT_EQ(fixture.Resolve(row.text, elements), row.resolved) << row.name;
        EXPECT_TRUE(fixture.Messages().empty()) << row.name;
    }
}

TEST(EmbeddedCodePlaceholders, FullNameOnGoIsNotPrefixed) {
    PlaceholderFixture fixture;
    // Only the target language differs from the row that yields "pa_C本", so the missing prefix is
    // due to Go alone.
    fixture.project.environment.targetLanguage = &TestGoLanguage();
    EXPECT_EQ(fixture.Resolve(kName + u"@<-=!fd!=->", {fixture.Class(u"本")}), u"C本");
}

TEST(EmbeddedCodePlaceholders, APlaceholderBeyondTheListIsReportedAndKept) {
    PlaceholderFixture fixture;
    // The single element goes to the first placeholder. The second finds the list used up and
    // stays in the text as it was, with a message.
    EXPECT_EQ(fixture.Resolve(kName + u" = " + kName + u";", {fixture.member}), u"value = " + kName + u";");
    EXPECT_EQ(fixture.Messages(), Texts{u"系统编译预处理器内部错误4"});
}

TEST(EmbeddedCodePlaceholders, ClassHeldByValueMarksTheLine) {
    struct Row {
        std::u16string text;
        const char16_t* cls;
        bool byValue;
    };
    // What follows the name decides: "*" or "&" means the class is not held by value, even with a
    // blank before the sign as in the third row. The letter directly before the placeholder in the
    // last row makes it part of a longer name.
    const Row rows[] = {
        {kName + u" v;", u"他", true},          // another class by value
        {kName + u"* v;", u"他", false},        // a pointer
        {kName + u" & v;", u"他", false},       // a reference
        {kName + u" v;", u"本", false},         // the line's own class
        {u"x" + kName + u" v;", u"他", false},  // part of a longer name
    };
    for (const Row& row : rows) {
        PlaceholderFixture fixture;
        // Starts as false, so the false rows show that Resolve doesn't set it.
        bool byValue = false;
        fixture.Resolve(row.text, {fixture.Class(row.cls)}, &byValue);
        EXPECT_EQ(byValue, row.byValue) << testing::PrintToString(row.text);
    }
}

TEST(EmbeddedCodePlaceholders, AnAlternativeNameReferringToItselfIsReported) {
    PlaceholderFixture fixture;
    CPrgElementCompilingData* data = fixture.Class(u"基")->GetCompilingData();
    data->MakeExtension().altOutName.Assign((u"Wrap<" + kName + u">").c_str());
    // The placeholder inside the alternative name is answered from aliasClasses, here by the class
    // itself. Resolving 基 opens "Wrap<...>", meets 基 again while it is still being resolved, and
    // puts nothing in its place: "Wrap<> v;".
    data->MakeExtension().aliasClasses.Append(fixture.Class(u"基"));
    EXPECT_EQ(fixture.Resolve(kName + u" v;", {fixture.Class(u"基")}), u"Wrap<> v;");
    EXPECT_EQ(fixture.Messages(), Texts{u"处理别名类\"基\"所对应的本地类名时,发现其中存在递归引用问题."});
}

TEST(EmbeddedCodePlaceholders, AlternativeNameOfAnotherClassIsResolvedInside) {
    PlaceholderFixture fixture;
    CPrgElementCompilingData* data = fixture.Class(u"派")->GetCompilingData();
    data->MakeExtension().altOutName.Assign((u"Box<" + kName + u">").c_str());
    // The outer placeholder becomes "Box<...>", and the inner one then resolves to 他. As that
    // class is in another package than the line, it gets the prefix inside the brackets too.
    data->MakeExtension().aliasClasses.Append(fixture.Class(u"他"));
    EXPECT_EQ(fixture.Resolve(kName + u" v;", {fixture.Class(u"派")}), u"Box<pb_Other> v;");
    EXPECT_TRUE(fixture.Messages().empty());
}

// Package markers turn into the package's output name: the named package gives pb, the line's own
// gives pa. The separator after the marker stays as written, so both "." and "::" survive.
TEST(EmbeddedCodePlaceholders, PackageMarkersOfNativeNames) {
    struct Row {
        std::u16string text;
        bool changed;
        std::u16string out;
    };
    const Row rows[] = {
        {u"@pkg<示例.乙>.Type", true, u"pb.Type"},
        {u"@sn<current_package>::T", true, u"pa::T"},
        {u"@an<MainLoop>()", true, u"MainLoop()"},
        {u"@sn<other>.T", false, u""},    // another special name stays as it is
        {u"@pkg<示例.乙.T", false, u""},  // no closing ">" after the name
        {u"Plain::Base", false, u""},
    };
    for (const Row& row : rows) {
        PlaceholderFixture fixture;
        std::u16string out;
        EXPECT_EQ(fixture.project.context.ExpandPackageMarkers(fixture.line, row.text.c_str(), out),
                  row.changed)
            << testing::PrintToString(row.text);
        // The output text is compared only when the call reports a change; for the other rows only
        // the returned value counts.
        if (row.changed) {
            EXPECT_EQ(out, row.out);
        }
    }
}

TEST(EmbeddedCodePlaceholders, PassResolvesLinesAndLeavesPlainAttributeValues) {
    PlaceholderFixture fixture;
    // The text of an embedded line is held in its name, so the placeholder is put there and the
    // result is read back from there.
    fixture.line->SetName((kName + u" v;").c_str());
    CPrgElementCompilingData* data = fixture.line->GetCompilingData();
    data->MakeExtension().nameList.Append(fixture.Class(u"他"));
    ++fixture.project.context.nameListsMade;  // as the passes that make name lists count them
    fixture.project.context.ResolveAllNamePlaceholders();
    EXPECT_EQ(std::u16string(fixture.line->GetName()), u"pb_Other v;");
    // The list is emptied once its names are in the text. The class stands before " v;" and isn't
    // the line's own, so the line is also marked as holding a foreign class by value.
    EXPECT_EQ(data->Extension().nameList.GetCount(), 0);
    EXPECT_NE(data->flags2 & PECD2_FOREIGN_CLASS_BY_VALUE, 0u);
    const CPrgAttribute* external =
        fixture.Class(u"外")->FindAttribute(kAttrNameExternalBaseClass.text, kAttrNameExternalBaseClass.hash);
    ASSERT_NE(external, nullptr);
    EXPECT_EQ(std::u16string(external->GetValue()), u"\"Plain::Base\"");
    EXPECT_TRUE(fixture.Messages().empty());
}

}  // namespace
