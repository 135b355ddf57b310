// View binding: the method of a window or layout view that inflates its layout and binds the designed
// controls, its resource references and temporary names, and a window that javac compiles with the R
// class aapt makes of the written layout.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/hashed_text.h"
#include "platforms/android/android_message_table.h"
#include "platforms/android/tests/java_compile_check.h"
#include "platforms/android/tests/layout_test_fixture.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "tests/support/golden_file.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

const fs::path kGolden = fs::path(QUARR_ANDROID_DATA_DIR) / "../tests/golden";

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Main nests its controls by number: Column is 1, Title and Frame name 1 as their parent, Frame is
// 2 and holds Inner. Empty has no controls, and InfoBar is a layout view whose native class is
// LinearLayout; its "# @" line carries the Java constructor.
const char16_t kWindows[] =
    u"类 主窗口 <公开 基础类 = 窗口 @输出名 = \"Main\">\r\n{\r\n"
    u"    变量 列 <类型 = 线性布局 @输出名 = \"Column\" @安卓.窗口.布局 = \"ctrl_id = 1\">\r\n"
    u"    变量 标题 <类型 = 文本框 @输出名 = \"Title\" @安卓.窗口.布局 = \"parent_id = 1 text = Hello\">\r\n"
    u"    变量 框 <类型 = 帧布局 @输出名 = \"Frame\" @安卓.窗口.布局 = \"parent_id = 1 ctrl_id = 2\">\r\n"
    u"    变量 内 <类型 = 文本框 @输出名 = \"Inner\" @安卓.窗口.布局 = \"parent_id = 2\">\r\n}\r\n\r\n"
    u"类 空窗口 <公开 基础类 = 窗口 @输出名 = \"Empty\">\r\n{\r\n}\r\n\r\n"
    u"类 信息栏 <公开 基础类 = 组件布局 @输出名 = \"InfoBar\" @安卓.窗口组件.布局配置 = \"native_class = "
    u"android.widget.LinearLayout\">\r\n{\r\n"
    u"    变量 文本 <类型 = 文本框 @输出名 = \"Text\">\r\n"
    u"    # @ public InfoBar (android.content.Context context, android.view.View view) { super (context, view); }\r\n"
    u"}\r\n";

// Every test starts from the compiled program above and its generated classes, stored by output
// name such as "Main". Tests that need another document add it to the same project and compile
// again.
class AndroidViewBinding : public LayoutProgramTest {
protected:
    void SetUp() override {
        project.compiler.SetAppPackageName(u"com.demo.layout");
        document = Compile(kWindows);
        // A fatal failure in SetUp keeps the test body from running, so the tests use document
        // without a check of their own.
        ASSERT_NE(document, nullptr);
        for (GeneratedJava& java : project.Generate(document)) classes[Utf16ToUtf8(java.className.data(), java.className.size())] = java;
    }
    // The lookup adds an empty entry for a name that was not generated, so a missing class shows
    // up as a failed comparison with empty text and not as a crash.
    std::string Java(const std::string& name) {
        const std::u16string& text = classes[name].text;
        return Utf16ToUtf8(text.data(), text.size());
    }

    CPrgDocData* document = nullptr;
    std::map<std::string, GeneratedJava> classes;
};

TEST_F(AndroidViewBinding, AWindowWithoutControlsHasTheMethodAlone) {
    EXPECT_EQ(Messages(), u"");
    const std::string empty = Java("Empty");
    // The order in the expected method matters: the base class comes first and may refuse, then
    // setContentView, because findViewById finds nothing before the layout is set. The container
    // wrapper is made last and becomes the result of the getter.
    EXPECT_NE(empty.find("    protected quarr.sys.AndLinearLayout rp_2;\r\n"
                         "    @Override public quarr.sys.AndroidViewGroup GetAndroidActivityContainer () {\r\n"
                         "        return rp_2;\r\n    }\r\n\r\n    @Override\r\n"
                         "    protected boolean onInitAndroidActivity () {\r\n"
                         "        if (super.onInitAndroidActivity () == false)\r\n            return false;\r\n\r\n"
                         "        setContentView (R.layout.empty);\r\n"
                         "        rp_2 = new quarr.sys.AndLinearLayout (this, (LinearLayout)findViewById (R.id.empty));\r\n"
                         "        rp_2.onInitControlContent (this, null);\r\n        return true;\r\n    }\r\n"),
              std::string::npos)
        << empty;
    // The first window took rp_1: the counter runs over the compile.
    EXPECT_NE(Java("Main").find("protected quarr.sys.AndLinearLayout rp_1;"), std::string::npos);
}

TEST_F(AndroidViewBinding, ALayoutViewInflatesThroughItsContext) {
    const std::string info = Java("InfoBar");
    // A view has no setContentView of its own, so it inflates the layout through m_context and
    // keeps the root in viewLayout.
    EXPECT_NE(info.find("viewLayout = android.view.LayoutInflater.from (m_context).inflate (R.layout.infobar, null);"),
              std::string::npos)
        << info;
    // The control is looked up below viewLayout and not in a window. The method returns the
    // inflated root, cast to the native class that the layout configuration names.
    EXPECT_NE(info.find("        Text = new quarr.sys.AndTextView (m_context, (TextView)viewLayout.findViewById "
                        "(R.id.text));\r\n        Text.onInitControlContent (m_context, null);\r\n"
                        "        return (LinearLayout)viewLayout;\r\n    }"),
              std::string::npos)
        << info;
    EXPECT_NE(info.find("    protected quarr.sys.AndTextView Text;\r\n"), std::string::npos) << info;
}

TEST_F(AndroidViewBinding, AnotherPackageNamesTheApplicationsR) {
    // This document has another package than the application name given in SetUp, which is what
    // makes the short name R unusable in its class.
    CPrgDocData* other = project.Add(
        u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\r\n\r\n包 demo.other <@输出名 = \"com.demo.other\">\r\n\r\n"
        u"类 别处 <公开 基础类 = 窗口 @输出名 = \"Elsewhere\">\r\n{\r\n}\r\n",
        u"demo\\other.tsq");
    ASSERT_NE(other, nullptr);
    // SetUp compiled before this document was added. Without a second compile its class would have
    // no compiling data, and Generate would leave it out.
    project.Compile();
    const std::vector<GeneratedJava> java = project.Generate(other);
    // A fatal check, because the next line reads the first entry.
    ASSERT_EQ(java.size(), 1u);
    const std::string text = Utf16ToUtf8(java[0].text.data(), java[0].text.size());
    // The R class belongs to the application's package, com.demo.layout. A plain R in
    // com.demo.other would be looked up in the wrong package, so both references carry the full
    // name.
    EXPECT_NE(text.find("setContentView (com.demo.layout.R.layout.elsewhere);"), std::string::npos) << text;
    EXPECT_NE(text.find("(LinearLayout)findViewById (com.demo.layout.R.id.elsewhere)"), std::string::npos) << text;
}

TEST_F(AndroidViewBinding, AWindowBindsItsControlsAndCompilesWithAaptsR) {
    EXPECT_EQ(Messages(), u"");
    const std::string main = Java("Main");
    // The text comparison stands before the skip below, so it also runs on machines without javac.
    EXPECT_EQ(main, ReadGolden(kGolden / "binding.java.txt", main));
#if defined(QUARR_AAPT) && defined(QUARR_ANDROID_STUB_JAR)
    if (!CanCompileJava()) GTEST_SKIP() << "javac or the stub Android API is missing";
    ScratchFolder scratch;
    const fs::path dir = scratch.OsFile("apk");
    // This is the folder the project's constructor set as the resource folder, so aapt reads the
    // layouts that this very compile wrote.
    const fs::path res = ToOsPath(project.resourceFolder.File("res").c_str());
    // Creates the "apk" folder along with "gen"; the manifest and the log go into the former.
    fs::create_directories(dir / "gen");
    // The package in the manifest decides the package of the R class, and so the path
    // gen/com/demo/layout/R.java used below.
    std::ofstream(dir / "AndroidManifest.xml", std::ios::binary)
        << "<manifest xmlns:android=\"http://schemas.android.com/apk/res/android\" package=\"com.demo.layout\" />\n";
    const std::string command = std::string(QUARR_AAPT) + " package -f -m -J '" + (dir / "gen").string() + "' -M '" +
                                (dir / "AndroidManifest.xml").string() + "' -S '" + res.string() + "' -I '" +
                                QUARR_ANDROID_STUB_JAR + "' > '" + (dir / "aapt.log").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadText(dir / "aapt.log");
    // The windows refer to classes of the library, so its Java is written and compiled along with
    // theirs.
    std::vector<fs::path> files = WriteProgramJava(project, document, scratch.OsFile("src"));
    files.push_back(dir / "gen/com/demo/layout/R.java");
    // The fields of R come from the layout files and the references from the generated Java. An id
    // that is in only one of them, or is spelled differently, shows here as an unknown symbol.
    EXPECT_EQ(CompileJava(files, scratch.OsFile("javac")), "");
#endif
}

// A library whose container class or LinearLayout class lost its configuration: a window reports what
// its binding misses.
TEST(AndroidViewBindingLibrary, AWindowNamesTheLayoutClassItMisses) {
    struct Case {
        const char16_t* unconfigured;
        int message;
    } cases[] = {{u"窗口容器组件", kPaMsgContainerClassMissing}, {u"线性布局", kPaMsgLinearLayoutMissing}};
    constexpr WCHAR kConfiguration[] = u"@安卓.窗口组件.布局配置";
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.unconfigured, std::char_traits<char16_t>::length(c.unconfigured)));
        // Each case changes the loaded library, so each one needs a project of its own.
        JavaGeneratorProject project;
        // Index 2 is views.tsq, by the order in which the project's constructor loads the library.
        CPrgElement* cls = FindTopClass(project.Library()[2], c.unconfigured);
        ASSERT_NE(cls, nullptr);
        CWString value;
        std::int64_t index = -1;
        cls->GetAttributeText(kConfiguration, HashWideText(kConfiguration), value, &index);
        // Makes sure the attribute was there. Otherwise nothing would be removed and the case
        // would test a complete library.
        ASSERT_GE(index, 0);
        // This has to happen before the compile: the class passes apply a layout configuration
        // only to classes that have the attribute.
        cls->RemoveAttributes(index, 1);
        CPrgDocData* document =
            project.Add(LayoutProgram(u"类 空窗口 <公开 基础类 = 窗口 @输出名 = \"Empty\">\r\n{\r\n}\r\n"), u"demo\\layout.tsq");
        ASSERT_NE(document, nullptr);
        project.Compile();
        const std::vector<GeneratedJava> java = project.Generate(document);
        const std::u16string expected = GetAndroidMessageText(c.message);
        // Other messages may appear as well, so only those with the expected text are counted, and
        // there must be exactly one.
        std::vector<std::u16string> found;
        for (const auto& message : project.compiler.messages)
            if (message.text == expected) found.push_back(message.text);
        EXPECT_EQ(found.size(), 1u);
        ASSERT_EQ(java.size(), 1u);
        // The class itself is still generated, but without the binding method.
        EXPECT_EQ(Utf8Text(java[0].text).find("onInitAndroidActivity"), std::string::npos);
    }
}

}  // namespace
