// Go names, types and literals of the generator: event slot names, type texts of arrays and aliases,
// the own-package qualifier and the literal checks with their messages 127 and 128.
#include <gtest/gtest.h>

#include <string>

#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "platforms/server/tests/go_generator_fixture.h"

namespace {

// Package ui with the classes CButton (an event), Foo (methods), CView (alias ui.CView) and Local (a
// local class); compiling data is attached by hand so that output names and categories are the test's.
class GoGeneratorNames : public testing::Test {
protected:
    // Parses one small document and gives its package, classes and members Go output names by
    // hand, because no front end runs here to attach compiling data. GoogleTest calls TearDown
    // even when an assertion in SetUp fails, so the document is still released.
    void SetUp() override {
        document = new CPrgDocData(kPrgDocKindText);
        CWString report;
        document->Clear();
        ASSERT_TRUE(
            document->LoadFromSourceText(u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n包 demo.ui\n\n类 "
                                         u"CButton\n{\n    方法 Clicked <定义事件>\n}\n\n"
                                         u"类 Foo\n{\n    方法 Bar <定义事件>\n    方法 Outer\n    {\n       "
                                         u" x = 1\n    }\n}\n\n类 CView\n{\n}\n",
                                         &report));
        CPrgElementGroup& top = document->GetTopGroup();
        // Element 0 of the top group is the package, so the class loop starts at 1. The package
        // gets the short name ui although the source says demo.ui.
        Name(top.GetAt(0), u"ui");
        for (std::int64_t i = 1; i < top.GetCount(); ++i) {
            Name(top.GetAt(i), top.GetAt(i)->GetName());
            CPrgElementGroup* members = top.GetAt(i)->GetChildGroupIfAny(1);
            for (std::int64_t k = 0; members && k < members->GetCount(); ++k)
                Name(members->GetAt(k), members->GetAt(k)->GetName());
        }
        button = top.GetAt(1);
        foo = top.GetAt(2);
        view = top.GetAt(3);
    }
    void TearDown() override { document->Release(); }

    // Creates the compiling data only when the element has none, so a second call changes the
    // output name and keeps the alias and declaration parts a test has filled in.
    static CPrgElementCompilingData* Name(CPrgElement* element, const char16_t* name) {
        if (!element->GetCompilingData()) element->SetCompilingData(new CPrgElementCompilingData());
        element->GetCompilingData()->SetOutName(name);
        return element->GetCompilingData();
    }
    // Works only for a class with members, as the group is used without a null test. Index 0 is
    // Clicked in CButton and Bar in Foo.
    static CPrgElement* Method(CPrgElement* cls, int index) {
        return cls->GetChildGroupIfAny(1)->GetAt(index);
    }

    CPrgDocData* document = nullptr;
    CPrgElement* button = nullptr;
    CPrgElement* foo = nullptr;
    CPrgElement* view = nullptr;
    CRecordingPSCompiler helper;
};

// Each expected name is Re_, the class name, an underscore and the method name, with short
// prefixes dropped: rc_7 with Rx_Bar gives Re_7_Bar, and _Bar loses its underscore. A trailing
// underscore stays, so Foo_ gives Re_Foo__Bar, and r_, which has nothing after its underscore, is
// kept whole.
TEST_F(GoGeneratorNames, EventSlotNames) {
    const struct {
        bool onButton;
        const char16_t* className;
        const char16_t* methodName;
        const char16_t* expected;
    } cases[] = {
        {true, u"CButton", u"rg_5", u"Re_CButton_5"}, {true, u"CButton", u"Clicked", u"Re_CButton_Clicked"},
        {false, u"Foo", u"_Bar", u"Re_Foo_Bar"},      {false, u"Foo_", u"Bar", u"Re_Foo__Bar"},
        {false, u"rc_7", u"Rx_Bar", u"Re_7_Bar"},     {false, u"Foo", u"r_", u"Re_Foo_r_"},
    };
    for (const auto& c : cases) {
        CPrgElement* cls = c.onButton ? button : foo;
        Name(cls, c.className);
        Name(Method(cls, 0), c.methodName);
        CWString out;
        EXPECT_EQ(std::u16string(GoEventFieldName(Method(cls, 0), out)), c.expected)
            << testing::PrintToString(std::u16string(c.expected));
    }
}

TEST_F(GoGeneratorNames, ArrayAndAliasTypeTexts) {
    GoGenerationState state;
    state.helper = &helper;
    CPSGoClassGenerator inUi(state, button);
    CDataTypeRef grid;
    grid.classElement = foo;
    grid.dimensionCount = 2;
    CDataTypeRef fixed;
    fixed.classElement = foo;
    fixed.dimensionCount = 1;
    fixed.dimensions[0] = 10;
    CDataTypeRef bytes;
    bytes.basicTypeId = 0;
    bytes.dimensionCount = 1;
    CDataTypeRef plain;
    plain.classElement = foo;
    CWString out;
    EXPECT_EQ(std::u16string(inUi.TypeText(false, grid, true, false, out)), u"[][]*Foo")
        << "slices hold pointers";
    EXPECT_EQ(std::u16string(inUi.TypeText(true, fixed, true, true, out)), u"[10]Foo")
        << "fixed arrays hold values";
    EXPECT_EQ(std::u16string(inUi.TypeText(true, bytes, true, false, out)), u"[]byte");
    // The first argument decides the pointer of a plain class reference: true gives *Foo, false
    // gives Foo. The grid case passes false and still expects pointers, since slice elements keep
    // theirs.
    EXPECT_EQ(std::u16string(inUi.TypeText(true, plain, true, false, out)), u"*Foo");
    EXPECT_EQ(std::u16string(inUi.TypeText(false, plain, true, false, out)), u"Foo");

    // The alternative output name already contains its package, so the generator has to cut the
    // qualifier out of the stored text, not just refrain from adding one.
    view->GetCompilingData()->MakeExtension().altOutName.Assign(u"ui.CView");
    EXPECT_EQ(std::u16string(inUi.ClassTypeName(true, view, true, out)), u"*CView") << "own package dropped";
    view->GetCompilingData()->MakeDeclaration().aliasCategory = 6;
    EXPECT_EQ(std::u16string(inUi.ClassTypeName(true, view, true, out)), u"CView")
        << "value types carry no pointer";

    // A second document in package app looks at the same ui classes from outside. SetUp names only
    // its own document, so this package and class are named here.
    CPrgDocData* other = new CPrgDocData(kPrgDocKindText);
    other->Clear();
    CWString report;
    ASSERT_TRUE(other->LoadFromSourceText(
        u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n包 demo.app\n\n类 Main\n{\n}\n", &report));
    Name(other->GetTopGroup().GetAt(0), u"app");
    Name(other->GetTopGroup().GetAt(1), u"Main");
    CPSGoClassGenerator inApp(state, other->GetTopGroup().GetAt(1));
    // The category is stored on the shared element, not in a generator; left at 6 it would take
    // away the star expected in the next line.
    view->GetCompilingData()->MakeDeclaration().aliasCategory = 0;
    EXPECT_EQ(std::u16string(inApp.ClassTypeName(true, view, true, out)), u"*ui.CView");
    EXPECT_EQ(std::u16string(inApp.ClassTypeName(true, foo, true, out)), u"*ui.Foo");
    EXPECT_EQ(std::u16string(inApp.TypeText(false, grid, true, false, out)), u"[][]*ui.Foo");
    // inApp was built on a class of this document and must not be used after the release; the rows
    // below use inUi.
    other->Release();

    // The qualifier is cut only where it is a whole name: gui.CView merely ends its qualifier in
    // ui and stays as it is. A leading * or [] is kept, and an empty qualifier does not match.
    const struct {
        const char16_t* text;
        const char16_t* expected;
    } strips[] = {{u"ui.CView", u"CView"},      {u"*ui.CView", u"*CView"}, {u"[]ui.CView", u"[]CView"},
                  {u"gui.CView", u"gui.CView"}, {u"CView", u"CView"},      {u".x", u".x"}};
    for (const auto& s : strips)
        EXPECT_EQ(std::u16string(inUi.StripOwnPackage(s.text, out)), s.expected)
            << testing::PrintToString(std::u16string(s.text));
}

// The rows pin the limits by type number: 0 takes 0 to 255, 1 takes -32768 to 32767, 3 stops at
// 2147483647, while 5 takes even a twenty-digit number without a message. Message 127 is for text
// that is not a valid value, 128 for a number the type cannot hold, such as 1.5 for type 0.
TEST_F(GoGeneratorNames, NumericLiteralChecks) {
    GoGenerationState state;
    state.helper = &helper;
    CPSGoClassGenerator generator(state, button);
    const struct {
        const char16_t* literal;
        int type;
        int message;  // 0 none
        // A refused literal is still written as it came; only 真 is rewritten, to true.
        const char16_t* written;
    } cases[] = {
        {u"255", 0, 0, u"255"},
        {u"0", 0, 0, u"0"},
        {u"+7", 0, 0, u"+7"},
        {u"0377", 0, 0, u"0377"},  // octal 255
        {u"-0", 0, 0, u"-0"},
        {u"32767", 1, 0, u"32767"},
        {u"32768", 1, 128, u"32768"},
        {u"999999999", 3, 0, u"999999999"},
        {u"-999999999", 1, 128, u"-999999999"},
        {u"1000000000", 3, 0, u"1000000000"},
        {u"12x", 3, 127, u"12x"},
        {u"256", 0, 128, u"256"},
        {u"-1", 0, 128, u"-1"},
        {u"1.5", 0, 128, u"1.5"},
        {u"-32769", 1, 128, u"-32769"},
        {u"-32768", 1, 0, u"-32768"},
        {u"2147483648", 3, 128, u"2147483648"},
        {u"2147483647", 3, 0, u"2147483647"},
        {u"2147483648", 5, 0, u"2147483648"},
        {u"'A'", 3, 0, u"'A'"},
        {u"0x7F", 0, 0, u"0x7F"},
        {u"1.5", 7, 0, u"1.5"},
        {u"abc", 3, 127, u"abc"},
        {u"'AB'", 3, 127, u"'AB'"},
        {u"99999999999999999999", 5, 0, u"99999999999999999999"},
        {u"真", 8, 0, u"true"},
        {u"\u0131", 3, 127, u"\u0131"},  // no digit, although its low byte is "1"
        {u"inf", 7, 127, u"inf"},
    };
    for (const auto& c : cases) {
        helper.messages.clear();
        CWString out;
        EXPECT_EQ(std::u16string(generator.CheckNumericLiteral(c.literal, c.type, button, out)), c.written)
            << testing::PrintToString(std::u16string(c.literal));
        // Message 128 goes on with the value and the type name, so the loop compares only its
        // fixed start; the 300 case after the loop checks one whole text.
        const std::u16string expected = c.message == 127   ? u"无效的值文本"
                                        : c.message == 128 ? u"将数值 "
                                                           : u"";
        if (c.message == 0) {
            EXPECT_TRUE(helper.messages.empty()) << testing::PrintToString(std::u16string(c.literal));
        } else {
            ASSERT_EQ(helper.messages.size(), 1u) << testing::PrintToString(std::u16string(c.literal));
            EXPECT_EQ(helper.messages[0].text.rfind(expected, 0), 0u)
                << testing::PrintToString(helper.messages[0].text);
            EXPECT_EQ(helper.messages[0].kind, 3);
        }
    }
    helper.messages.clear();
    CWString out;
    generator.CheckNumericLiteral(u"300", 0, button, out);
    ASSERT_EQ(helper.messages.size(), 1u);
    EXPECT_EQ(helper.messages[0].text, u"将数值 300 转换到\"字节\"数据类型将丢失精度");
}

// The counter belongs to the state both generators share, so numbering runs on across classes. A
// counter in each generator would hand out rs_1 twice.
TEST_F(GoGeneratorNames, TemporariesCountPerCompile) {
    GoGenerationState state;
    CPSGoClassGenerator first(state, button);
    CPSGoClassGenerator second(state, foo);
    CWString out;
    EXPECT_EQ(std::u16string(first.MakeTempName(out)), u"rs_1");
    EXPECT_EQ(std::u16string(second.MakeTempName(out)), u"rs_2");
    EXPECT_EQ(std::u16string(first.MakeTempName(out)), u"rs_3");
}

}  // namespace
