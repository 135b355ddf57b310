// Window-container layout code: design sizes, controls created parents first with their places and
// groups, and the errors of a layout that names missing parents or parents in a circle.
#include <gtest/gtest.h>

#include "platforms/windows/tests/win_generation_fixture.h"

namespace {

// The runtime's window classes and two controls of the class library.
constexpr char16_t kWindowClasses[] =
    u"\r\n类 窗口组件 <公开 @输出名 = \"CQuarrWinControl\" @别名 = \"CQuarrWinControl\">\r\n{\r\n}\r\n"
    u"\r\n类 窗口容器组件 <公开 @输出名 = \"CQuarrWinContainer\" @别名 = \"CQuarrWinContainer\" 基础类 = 窗口组件>\r\n{\r\n}\r\n"
    u"\r\n类 窗口 <公开 @输出名 = \"CQuarrWinForm\" @别名 = \"CQuarrWinForm\" 基础类 = 窗口容器组件>\r\n{\r\n}\r\n"
    u"\r\n类 按钮 <公开 @输出名 = \"Button\" @别名 = \"Button\" 基础类 = 窗口组件>\r\n{\r\n}\r\n"
    u"\r\n类 面板 <公开 @输出名 = \"Panel\" @别名 = \"Panel\" 基础类 = 窗口容器组件>\r\n{\r\n}\r\n";

// Builds the source line of one public member variable. The layout text goes in as it is between
// quotes, so the caller has to write its inner quotes and line breaks escaped already: u"pos =
// \\\"1, 2\\\"" reaches the generated source as pos = \"1, 2\".
std::u16string Control(const char16_t* name, const char16_t* type, const char16_t* layout) {
    return std::u16string(u"    变量 ") + name + u" <公开 类型 = " + type + u" @输出名 = \"" + name + u"\" @视窗.布局 = \"" +
           layout + u"\">\r\n";
}

class CppLayout : public WinGenerationFixture {
protected:
    // Makes the generated class a window container by giving it that base class and its own layout
    // text. kWindowClasses goes along as the extra classes, because the base class and the control
    // types used in the members are declared there.
    bool GenerateContainer(const std::u16string& members, const char16_t* classLayout) {
        return GenerateClassCase(members, kWindowClasses,
                                 std::u16string(u" 基础类 = 窗口容器组件 @视窗.布局 = \"") + classLayout + u"\"");
    }
};

// tests/programs/layout.tsq: controls 1, 2, 3 whose parents are 3, none and 2.
TEST_F(CppLayout, ControlsAreCreatedParentsFirst) {
    ASSERT_TRUE(GenerateInMyApp(ReadProgram("layout.tsq"))) << Messages();
    ExpectInOrder("qcls_CTest.h",
                  {"virtual INT GetDesignClientWidth () const override  {  return _DPISIZE (320);  }",
                   "virtual INT GetDesignClientHeight () const override  {  return _DPISIZE (240);  }"},
                  "design size");
    // Control 2 has no parent and is created on this. Control 3 then takes &p2 and control 1 takes
    // &p3, so a parent is created before its address is passed on. The next to last argument is
    // the layout id, which is how the order 2, 3, 1 can be read from the lines.
    ExpectInOrder("qpkg_main.cpp",
                  {"void CTest::OnWinContainerCreated ()\n{\n    BaseClass::OnWinContainerCreated ();\n",
                   "    p2.CreateQuarrControl (this, _DPISIZE (0), _DPISIZE (0), _DPISIZE (300), _DPISIZE (200), 2, -1);\n",
                   "    p3.CreateQuarrControl (&p2, _DPISIZE (0), _DPISIZE (0), _DPISIZE (0), _DPISIZE (0), 3, -1);\n",
                   "    b1.CreateQuarrControl (&p3, _DPISIZE (10), _DPISIZE (20), _DPISIZE (80), _DPISIZE (24), 1, 99);\n"},
                  "creation order 2, 3, 1");
    ExpectGolden("qcls_CTest.h", "layout_qcls_CTest.h");
    ExpectGolden("qpkg_main.cpp", "layout_qpkg_main.cpp");
}

TEST_F(CppLayout, LayoutErrors) {
    // x and y name each other as parent, z names the parent 5 that no control has, w repeats the
    // id 1 of x, and v gives a place but no id. One run has to report all of these, so an error in
    // one control must not end the reading of the others.
    EXPECT_FALSE(GenerateContainer(Control(u"x", u"面板", u"id = 1\\nparent_id = 2") +
                                       Control(u"y", u"面板", u"id = 2\\nparent_id = 1") +
                                       Control(u"z", u"按钮", u"id = 3\\nparent_id = 5") +
                                       Control(u"w", u"按钮", u"id = 1") + Control(u"v", u"按钮", u"pos = \\\"1, 2\\\"") +
                                       Control(u"f", u"窗口", u"id = 9"),
                                   u"caption = 1"));
    const struct {
        std::string message;
    } expected[] = {{WinMessage(kPwMsgLayoutParentCycle)},
                    {WinMessage(kPwMsgLayoutParentMissing, 5)},
                    {WinMessage(kPwMsgLayoutIdExists, 1)},
                    {WinMessage(kPwMsgLayoutIdOther, 1)},
                    {WinMessage(kPwMsgLayoutIdMissing)},
                    {WinMessage(kPwMsgLayoutPlacement)}};
    // The order of the messages is left open: each one only has to be among those the caller
    // received.
    for (const auto& e : expected) EXPECT_TRUE(caller.Has("3|" + e.message)) << e.message << "\n" << Messages();
    // The sources are written even though generation returned false. The class layout gives no
    // size here, so the defaults 600 and 420 appear.
    ExpectInOrder("qcls_CTest.h", {"return _DPISIZE (600);", "return _DPISIZE (420);"}, "default design size");
    const std::string source = Lines("qpkg_main.cpp");
    // A missing parent does not drop the control: z is created directly on the container.
    EXPECT_NE(source.find("z.CreateQuarrControl (this, "), std::string::npos) << source;
    // Only the start of the call is compared for x and y, since the circle leaves open which of
    // them comes first and what parent it gets.
    EXPECT_NE(source.find("x.CreateQuarrControl ("), std::string::npos) << "both controls of the circle are created";
    EXPECT_NE(source.find("y.CreateQuarrControl ("), std::string::npos);
    EXPECT_EQ(source.find("w.CreateQuarrControl"), std::string::npos) << "a repeated id drops the control";
    EXPECT_EQ(source.find("f.CreateQuarrControl"), std::string::npos) << "a form member is no control";
}

}  // namespace
