// Expression translation over compiled methods: operator parentheses, templates of class-library
// definitions with their operand adaptation, null objects, literal adaptation, the parent object and
// inlined constants.
#include <gtest/gtest.h>

#include "platforms/windows/tests/win_generation_fixture.h"

namespace {

// Compiles small method bodies and compares the C++ expressions that come out. The first two tests
// run the front end and read the generated source file; the last one changes flags and categories
// on the compiled class T and generates the same method again through a separate context, because
// the forms it checks depend on data the front end does not set.
class CppExpressions : public WinGenerationFixture {};

// A class library class of templates: a call, a size, and a text taken as a native pointer.
constexpr char16_t kTemplates[] =
    u"\r\n类 T <公开 @输出名 = \"T\" @强制输出 = 真>\r\n{\r\n"
    u"    方法 Sum <公开 静态 类型 = 整数 @嵌入式方法 = \"\">\r\n    参数 值 <类型 = 整数>\r\n    {\r\n        @ sum (@<值>)\r\n    }\r\n"
    u"    方法 Size <公开 静态 类型 = 整数 @嵌入式方法 = \"\">\r\n    参数 值 <类型 = 整数>\r\n    {\r\n        @ @<值>.GetSize ()\r\n    }\r\n"
    u"    方法 Show <公开 静态 @嵌入式方法 = \"req_str_param_text_pointer = 真\">\r\n    参数 值 <类型 = 文本型>\r\n    {\r\n"
    u"        @ show (@<值>)\r\n    }\r\n}\r\n";

// The name labels a failing case; body is the source of method M, spliced between its braces.
struct ExpressionCase {
    const char* name;
    const char16_t* body;
    std::vector<std::string> expected;  // statements of the method body, in order
};

TEST_F(CppExpressions, Cases) {
    // Parentheses stay where grouping needs them: a - (b - c) keeps them, while (a - b) - c loses
    // them because subtraction already groups to the left. Under a shift, a + b is wrapped
    // although + binds tighter than << in C++. A template operand is wrapped only where its place
    // demands it: sum (...) already encloses a + b, but .GetSize () would otherwise apply to b
    // alone.
    const ExpressionCase cases[] = {
        {"sums and products",
         u"        a = a + b * c\r\n        a = (a + b) * c\r\n        a = a - (b - c)\r\n        a = (a - b) - c\r\n",
         {"rg_a = rg_a + rg_b * rg_c;", "rg_a = (rg_a + rg_b) * rg_c;", "rg_a = rg_a - (rg_b - rg_c);",
          "rg_a = rg_a - rg_b - rg_c;"}},
        {"bitwise and shift parents parenthesise other precedences",
         u"        a = 位与 (位或 (a, b), c)\r\n        a = 位左移 (a + b, 2)\r\n",
         {"rg_a = (rg_a | rg_b) & rg_c;", "rg_a = (rg_a + rg_b) << 2;"}},
        {"templates", u"        a = T.Sum (a + b)\r\n        a = T.Size (a + b)\r\n",
         {"rg_a = sum (rg_a + rg_b);", "rg_a = ((rg_a + rg_b).GetSize ());"}},
        {"texts passed as native pointers", u"        T.Show (t)\r\n        T.Show (t + \"x\")\r\n",
         {"show (rg_t.GetText ());", "show ((rg_t + _T (\"x\")).GetText ());"}},
        {"null objects", u"        o = 空对象\r\n        如果 (o == 空对象)\r\n        {\r\n        }\r\n",
         {"rg_o.ResetToNullObject ();", "if (rg_o.IsNullObject ())"}},
        {"literals adapted to their targets", u"        P (5)\r\n        f = 1.5\r\n",
         {"rg_P ((SHORT)5);", "rg_f = 1.5f;"}},
        {"constants: a number inlined, a text by name", u"        a = b + K\r\n        t = KT\r\n",
         {"rg_a = rg_b + 10;", "rg_t = rg_KT;"}},
    };
    // Every case is compiled with the same members, so a body may use any of them. K has the value
    // 10, which is why b + K is expected as rg_b + 10, while the text constant KT keeps its name.
    for (const ExpressionCase& c : cases) {
        const std::u16string members =
            u"    变量 a <类型 = 整数>\r\n    变量 b <类型 = 整数>\r\n    变量 c <类型 = 整数>\r\n    变量 f <类型 = 单精度小数>\r\n"
            u"    变量 t <类型 = 文本型>\r\n    变量 o <类型 = T>\r\n    常量 K <类型 = 整数 值 = 10>\r\n"
            u"    常量 KT <类型 = 文本型 值 = \"k\">\r\n"
            u"    方法 P <公开 @强制输出 = 真>\r\n    参数 s <类型 = 短整数>\r\n    {\r\n    }\r\n"
            u"    方法 M <公开 @强制输出 = 真>\r\n    {\r\n" +
            std::u16string(c.body) + u"    }\r\n";
        ASSERT_TRUE(GenerateClassCase(members, kTemplates)) << c.name << Messages();
        std::vector<std::string> expected;
        // The line breaks and the four-space indent make each expectation match a complete
        // statement at the top level of the body, not a part of a longer one.
        for (const std::string& line : c.expected) expected.push_back("\n    " + line + "\n");
        ExpectInOrder("qpkg_main.cpp", expected, c.name);
    }
}

TEST_F(CppExpressions, ParentObjectNamesTheBaseClass) {
    // The last argument makes B the base class of CTest. The call must go through the name
    // BaseClass and not through B itself.
    ASSERT_TRUE(GenerateClassCase(u"    方法 M <公开 @强制输出 = 真>\r\n    {\r\n        父对象.Other ()\r\n    }\r\n",
                                  u"\r\n类 B <公开 @输出名 = \"B\" @强制输出 = 真>\r\n{\r\n"
                                  u"    方法 Other <公开 @强制输出 = 真>\r\n    {\r\n    }\r\n}\r\n",
                                  u" 基础类 = B"))
        << Messages();
    ExpectInOrder("qpkg_main.cpp", {"void CTest::rg_M ()\n{\n    BaseClass::rg_Other ();\n}\n"}, "parent object");
}

// What the front end leaves to the platform: the UTF-8 text conversion of a definition and the
// classes that cannot be null. The tests set them by hand and generate the method again.
TEST_F(CppExpressions, ConversionsAndNullForms) {
    ASSERT_TRUE(GenerateClassCase(u"    变量 t <类型 = 文本型>\r\n    变量 o <类型 = T>\r\n"
                                  u"    方法 M <公开 @强制输出 = 真>\r\n    {\r\n        T.Show (t)\r\n"
                                  u"        o = 空对象\r\n        如果 (o != 空对象)\r\n        {\r\n        }\r\n    }\r\n",
                                  kTemplates))
        << Messages();
    CPrgElement* cls = FindClass(u"CTest");
    CPrgElement* templates = FindClass(u"T");
    ASSERT_NE(templates, nullptr);
    CPrgElement* show = FindChild(templates, 1, u"rg_Show");
    ASSERT_NE(show, nullptr);
    // Swaps the plain text pointer flag for the UTF-8 one on the definition of Show, so the call
    // in M must now build a CU8String around the text before taking its pointer.
    show->GetCompilingData()->flags = (show->GetCompilingData()->flags & ~PECD_EMBED_TEXT_POINTER) | PECD_EMBED_TEXT_POINTER_U8;
    const struct {
        std::int32_t category;
        std::vector<std::string> lines;
        int message;  // expected, 0 for none
    } cases[] = {
        {0, {"    show (CU8String (rg_t).GetText ());\n", "    rg_o.ResetToNullObject ();\n", "    if (rg_o.IsNotNullObject ())\n"}, 0},
        {kAliasCategoryNativeReference, {"    rg_o = NULL;\n", "    if (rg_o != NULL)\n"}, 0},
        {kAliasCategoryNativeInteger, {"    rg_o = 0;\n", "    if (rg_o != 0)\n"}, 0},
        {kAliasCategoryNativeClass, {"    rg_o;\n", "    if (rg_o)\n"}, 239},
    };
    for (const auto& c : cases) {
        // Set on the shared compiled class and overwritten by each case, so it has to come before
        // the method is generated again.
        templates->GetCompilingData()->MakeDeclaration().aliasCategory = c.category;
        HandContext hand(*this, cls);
        caller.Reset();
        hand.context.GenerateMethod(FindChild(cls, 1, u"rg_M"));
        const std::string text = Utf8Lines(hand.context.DefSection(11));
        std::size_t at = 0;
        for (const std::string& line : c.lines) {
            // Each search starts where the previous line was found, which enforces the order.
            // After a miss the position is npos, so the remaining lines of that case are reported
            // as missing too.
            at = text.find(line, at);
            EXPECT_NE(at, std::string::npos) << line << text;
        }
        // The number stands for a pair: 239 and the one after it, 240, must both appear with the
        // full class name my.app.T.
        if (c.message) {
            EXPECT_NE(Messages().find(WinMessage(c.message, u"my.app.T")), std::string::npos) << Messages();
            EXPECT_NE(Messages().find(WinMessage(c.message + 1, u"my.app.T")), std::string::npos) << Messages();
        }
    }
}

}  // namespace
