// Member variables and constants: declarations, static definitions, initialisation, and the lines of
// the generated copy, compare, load and save methods.
#include <gtest/gtest.h>

#include "platforms/windows/cppgen/win_build_flags.h"
#include "platforms/windows/tests/win_generation_fixture.h"

namespace {

class CppMembers : public WinGenerationFixture {};

// n is public and grid has no access word, so the header puts grid under protected. M returns
// Title, which gives the text constant a use in the class.
TEST_F(CppMembers, DeclarationsInitialisationAndMethodLines) {
    ASSERT_TRUE(GenerateClassCase(u"    变量 n <公开 类型 = 整数>\r\n    变量 grid <类型 = 小数[2][3]>\r\n"
                                  u"    常量 Title <公开 类型 = 文本型 值 = \"标题\">\r\n"
                                  u"    方法 M <公开 类型 = 文本型 @强制输出 = 真>\r\n    {\r\n        返回 (Title)\r\n    }\r\n"))
        << Messages();
    const std::string header = Lines("qcls_CTest.h");
    // These lines are looked up one by one, so their order in the header is not checked here.
    for (const char* line : {"public:\n", "    static CQuarrString rg_Title;\n", "    INT rg_n;\n", "protected:\n",
                             "    DOUBLE rg_grid [2][3];\n"})
        EXPECT_NE(header.find(line), std::string::npos) << line << header;
    EXPECT_EQ(header.find("const CQuarrString"), std::string::npos) << "no const on a text constant";
    // The fragments follow the generated methods in order: initialise, compare, copy, load, save.
    // They break off at rw_ because the rest of a temporary name is made up by the generator. The
    // scalar n is handled by plain assignment and comparison, while grid is cleared, copied and
    // streamed as one block of 2 * 3 doubles but compared element by element in two nested loops
    // with IsDoubleEqual.
    ExpectInOrder("qpkg_main.cpp",
                  {"void CTest::_QuarrObjectInitMembers ()\n{\n    rg_n = 0;\n    ZERO_MEM (rg_grid, sizeof (rg_grid));\n}\n",
                   "    if (rg_n != objCompare.rg_n)  return FALSE;\n",
                   "    for (INT_P rw_", " < 2; rw_", "++)\n        for (INT_P rw_", " < 3; rw_",
                   "++)\n            if (IsDoubleEqual (rg_grid [rw_", "]) == FALSE)  return FALSE;\n",
                   "    rg_n = objCopyFrom.rg_n;\n    COPY_MEM (rg_grid, objCopyFrom.rg_grid, sizeof (DOUBLE [2][3]));\n",
                   "    stream.ReadExact (&rg_n, sizeof (INT));\n    stream.ReadExact (rg_grid, sizeof (DOUBLE [2][3]));\n",
                   "    stream.write (&rg_n, sizeof (INT));\n    stream.write (rg_grid, sizeof (DOUBLE [2][3]));\n"},
                  "members");
}

TEST_F(CppMembers, StaticTextConstantIsDefinedWithItsValue) {
    ASSERT_TRUE(GenerateClassCase(u"    常量 Title <公开 类型 = 文本型 值 = \"标题\">\r\n"
                                  u"    方法 M <公开 类型 = 文本型 @强制输出 = 真>\r\n    {\r\n        返回 (Title)\r\n    }\r\n")) << Messages();
    // The definition stands outside the class and its namespace, so the name has to be written in
    // full as myapp::CTest::rg_Title.
    EXPECT_NE(Lines("quarr_app_static_data.cpp").find("CQuarrString myapp::CTest::rg_Title = _T (\"标题\");\n"),
              std::string::npos)
        << Lines("quarr_app_static_data.cpp");
}

// An array with a value and a layout control: the values are set by hand as the front end and the
// layout reader would.
TEST_F(CppMembers, InitialisedArrayAndLayoutControl) {
    ASSERT_TRUE(GenerateClassCase(u"    变量 a <类型 = 整数[3]>\r\n    变量 b <类型 = 整数>\r\n")) << Messages();
    CPrgElement* cls = FindClass(u"CTest");
    CPrgElement* a = FindChild(cls, 1, u"rg_a");
    CPrgElement* b = FindChild(cls, 1, u"rg_b");
    ASSERT_TRUE(a && b);
    a->SetValueText(u"{1, 2, 3}");
    // The flag is added with OR, so bits set by the compilation stay.
    b->GetCompilingData()->MakeDeclaration().workingWords[0] |= kWinFlagLayoutControl;
    HandContext hand(*this, cls);
    // Both variables go through the same context, so their lines would land in the same sections
    // and a line for b would show up next to those of a.
    hand.context.GenerateMemberVariable(a);
    hand.context.GenerateMemberVariable(b);
    const std::string init = Utf8Lines(hand.context.DefSection(1));
    const std::size_t at = init.find("static const INT rw_");
    ASSERT_NE(at, std::string::npos) << init;
    // 17 is the length of "static const INT ", so the name starts there and runs to the next
    // space. It has to be read from the output because the part after rw_ is generated.
    const std::string table = init.substr(at + 17, init.find(' ', at + 17) - at - 17);
    // The comparison covers the whole section, which also shows that b adds nothing to it: a plain
    // integer would get a line such as rg_n = 0, but the layout control flag suppresses it.
    EXPECT_EQ(init, "static const INT " + table + " [3] = {1, 2, 3};\nCOPY_MEM (rg_a, " + table + ", sizeof (" + table + "));\n");
    EXPECT_EQ(hand.context.DefSection(2).GetLineCount(), 0) << "no attribute set-up of a layout control";
}

}  // namespace
