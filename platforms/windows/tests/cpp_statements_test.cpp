// Statement translation over compiled methods: block braces, the semicolon rule, loops, returns, the
// debug check and local declarations with their initialisation.
#include <gtest/gtest.h>

#include "platforms/windows/cppgen/win_compile_info.h"
#include "platforms/windows/tests/win_generation_fixture.h"

namespace {

class CppStatements : public WinGenerationFixture {};

// A class-library definition whose block has neither braces nor its own texts.
constexpr char16_t kDefinitions[] =
    u"\r\n类 Defs <公开 @输出名 = \"Defs\" @强制输出 = 真>\r\n{\r\n"
    u"    方法 When <公开 静态 @嵌入式方法 = \"has_body = 真 body_header = \\\"@none\\\" body_tail = \\\"@none\\\"\">\r\n"
    u"    参数 条件 <类型 = 逻辑型>\r\n    {\r\n        @ if (@<条件>)\r\n    }\r\n}\r\n";

// One method body in the source language and what it has to become. Fragments are searched one
// after the other, so other text may stand between two of them, but not inside one.
struct StatementCase {
    const char* name;
    const char16_t* members;
    std::vector<std::string> expected;  // fragments of the package source, in order
};

TEST_F(CppStatements, Cases) {
    // The end of a counted loop is excluded, and the sign of the step picks the comparison. With n
    // = 3, the loop from 1 to n runs with 1 and 2, while the loop from n + 1 down to 0 by -2 runs
    // with 4 and 2 and stops at 0. A step of 1 is written as ++. In the last case the constant K
    // is declared, yet its use is replaced by the value 3.
    const StatementCase cases[] = {
        {"braces of an empty if, none for a call",
         u"    方法 Other <公开 @强制输出 = 真>\r\n    {\r\n    }\r\n"
         u"    方法 M <公开 @强制输出 = 真>\r\n    参数 n <类型 = 整数>\r\n    {\r\n"
         u"        如果 (n > 0)\r\n        {\r\n        }\r\n        Other ()\r\n    }\r\n",
         {"void CTest::rg_M (INT rg_n)\n{\n    if (rg_n > 0)\n    {\n    }\n    rg_Other ();\n}\n"}},
        {"else and else if",
         u"    方法 M <公开 @强制输出 = 真>\r\n    参数 n <类型 = 整数>\r\n    {\r\n"
         u"        如果 (n > 0)\r\n        {\r\n            n = 1\r\n        }\r\n        否则 (n < 0)\r\n        {\r\n"
         u"            n = 2\r\n        }\r\n        否则\r\n        {\r\n            n = 3\r\n        }\r\n    }\r\n",
         {"    if (rg_n > 0)\n    {\n        rg_n = 1;\n    }\n    else if (rg_n < 0)\n    {\n        rg_n = 2;\n    }\n"
          "    else\n    {\n        rg_n = 3;\n    }\n"}},
        {"a definition's block without braces",
         u"    方法 M <公开 @强制输出 = 真>\r\n    参数 n <类型 = 整数>\r\n    {\r\n"
         u"        Defs.When (n > 0)\r\n        {\r\n            n = 1\r\n        }\r\n    }\r\n",
         {"void CTest::rg_M (INT rg_n)\n{\n    if (rg_n > 0)\n        rg_n = 1;\n}\n"}},
        {"the parameterless loop runs once",
         u"    方法 M <公开 @强制输出 = 真>\r\n    参数 n <类型 = 整数>\r\n    {\r\n"
         u"        循环 ()\r\n        {\r\n            n = 1\r\n            跳出循环\r\n        }\r\n    }\r\n",
         {"    do\n    {\n        rg_n = 1;\n        break;\n    }\n    while (FALSE);\n"}},
        {"counted loops with steps 1 and -2",
         u"    方法 M <公开 @强制输出 = 真>\r\n    参数 n <类型 = 整数>\r\n    {\r\n        变量 i <类型 = 整数>\r\n"
         u"        循环 (1, n, i, 1)\r\n        {\r\n        }\r\n        循环 (n + 1, 0, i, -2)\r\n        {\r\n"
         u"            到循环尾\r\n        }\r\n    }\r\n",
         {"    for (rg_i = 1; rg_i < rg_n; rg_i++)\n    {\n    }\n",
          "    for (rg_i = rg_n + 1; rg_i > 0; rg_i -= 2)\n    {\n        continue;\n    }\n"}},
        {"returns with and without value",
         u"    方法 V <公开 @强制输出 = 真>\r\n    {\r\n        返回\r\n    }\r\n"
         u"    方法 M <公开 类型 = 整数 @强制输出 = 真>\r\n    参数 n <类型 = 整数>\r\n    {\r\n        返回 (n * 2)\r\n    }\r\n",
         {"void CTest::rg_V ()\n{\n    return;\n}\n", "INT CTest::rg_M (INT rg_n)\n{\n    return (rg_n * 2);\n}\n"}},
        {"a static local and a local constant",
         u"    方法 M <公开 类型 = 整数 @强制输出 = 真>\r\n    {\r\n        常量 K <类型 = 整数 值 = 3>\r\n"
         u"        变量 s <静态 类型 = 整数 值 = 5>\r\n        s = s + K\r\n        返回 (s)\r\n    }\r\n",
         {"    static const INT rg_K = 3;\n    static INT rg_s = 5;\n    rg_s = rg_s + 3;\n"}},
    };
    // Each case is generated as a class of its own, with kDefinitions added whether it uses Defs
    // or not. Its name goes into the failure output, since all cases share this one test.
    for (const StatementCase& c : cases) {
        // A case that does not compile ends the test here, because its package source would say
        // nothing about the translation.
        ASSERT_TRUE(GenerateClassCase(c.members, kDefinitions)) << c.name << Messages();
        ExpectInOrder("qpkg_main.cpp", c.expected, c.name);
    }
}

// Locals whose type and value file the platform walks set: the tests set them by hand on a compiled local.
TEST_F(CppStatements, ZeroedArrayAndValueFile) {
    ASSERT_TRUE(GenerateClassCase(u"    方法 M <公开 类型 = 整数 @强制输出 = 真>\r\n    {\r\n        变量 v <类型 = 整数>\r\n"
                                  u"        v = 1\r\n        返回 (v)\r\n    }\r\n"))
        << Messages();
    CPrgElement* cls = FindClass(u"CTest");
    // Group 1 of the class holds the method, and group 1 of the method in turn holds its local
    // variables.
    CPrgElement* local = FindChild(FindChild(cls, 1, u"rg_M"), 1, u"rg_v");
    ASSERT_NE(local, nullptr);
    CPrgElementCompilingData* data = local->GetCompilingData();
    local->SetValueText(u"");
    // Type 4 comes out as INT_P. Together with one dimension of 8 this makes the local an array,
    // which is cleared with ZERO_MEM after its declaration instead of being given a value in it.
    data->dataType.basicTypeId = 4;
    data->dataType.dimensionCount = 1;
    data->dataType.dimensions[0] = 8;
    HandContext hand(*this, cls);
    CGenCodeWriter body;
    // The last argument is the indentation in spaces: 4 here, and 0 in the second call below.
    hand.context.GenerateLocalDeclaration(local, body, 4);
    EXPECT_EQ(Utf8Lines(body), "    INT_P rg_v [8];\n    ZERO_MEM (rg_v, sizeof (rg_v));\n");
    EXPECT_EQ(body.GetLineCount(), 2);

    // The whole type is reset first, otherwise the dimension of 8 from the first half would still
    // apply to the text variable.
    data->dataType = CDataTypeRef{};
    data->dataType.basicTypeId = 9;
    // Being static is what makes the guard necessary: the variable is set up once, but a load
    // statement in the body would run at each call and overwrite what the program has stored
    // since.
    local->SetModifiers(local->GetModifiers() | PRG_MOD_STATIC);
    auto* info = new CWinCompileInfo;
    // The negative number is written without its sign: -5 becomes resource 5 in the
    // LoadResDataString call.
    info->valueFileResource = -5;
    data->SetAttachedObject(info);
    CGenCodeWriter loaded;
    hand.context.GenerateLocalDeclaration(local, loaded, 0);
    const std::string text = Utf8Lines(loaded);
    const std::size_t flag = text.find("static BOOL_P rw_");
    ASSERT_NE(flag, std::string::npos) << text;
    // 14 is the length of "static BOOL_P ", so the name of the flag starts there and ends at the
    // next space.
    const std::string temp = text.substr(flag + 14, text.find(' ', flag + 14) - flag - 14);
    // The flag starts as FALSE and is set before the load, so the block is entered only the first
    // time the method gets here. The variable itself stands outside the block, so that the
    // statements after it can use it.
    EXPECT_EQ(text, "static CQuarrString rg_v;\nstatic BOOL_P " + temp + " = FALSE;\nif (" + temp + " == FALSE)\n{\n    " +
                        temp + " = TRUE;\n    g_objQuarrApp.LoadResDataString (5, rg_v, TRUE);\n}\n");
}

}  // namespace
