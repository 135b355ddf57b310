// The six project files of a Windows build: goldens, the application information, the application
// object's start-up and exit calls, the class declarations by package, external headers, and files
// rewritten only when they change with stale ones removed.
#include <gtest/gtest.h>

#include <chrono>

#include "platforms/windows/tests/win_generation_fixture.h"

namespace {

// The files each build writes whatever the program holds; both the goldens and the check of
// unchanged times go through this list.
constexpr const char* kProjectFiles[] = {"targetver.h", "quarr_user_app_info.h", "stdafx.h", "stdafx.cpp",
                                         "quarr_app_static_data.cpp", "quarr_user_app.h"};

class WinProjectFiles : public WinGenerationFixture {};

TEST_F(WinProjectFiles, Goldens) {
    ASSERT_TRUE(GenerateProgram(ReadProgram("classes.tsq"))) << Messages();
    for (const char* file : kProjectFiles) ExpectGolden(file, std::string("classes_") + file);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix without scanning the file.
    EXPECT_EQ(Bytes("stdafx.h").rfind("\xEF\xBB\xBF", 0), 0u) << "C++ files carry the UTF-8 mark";
    EXPECT_NE(Bytes("quarr_user_app_info.h").rfind("\xEF\xBB\xBF", 0), 0u) << "the information header carries none";
}

TEST_F(WinProjectFiles, ApplicationInformation) {
    struct Case {
        std::u16string name, version, minor;
        std::string nameLine, versionLine, minorLine;
    };
    // The name becomes a C string literal: the quotes and the tab in the first case turn into
    // escapes. In the second, characters of up to four hex digits use the short form, and the one
    // beyond them the eight-digit form. Version numbers are written as given, without quotes.
    const Case cases[] = {
        {u"A \"q\"\tb", u"1", u"0.25", "#define _T_QUARR_USER_APP_NAME  _T (\"A \\\"q\\\"\\tb\")",
         "#define _QUARR_USER_APP_VERSION_NUMBER  1", "#define _QUARR_USER_APP_MINOR_VERSION_NUMBER  0.25"},
        // Characters outside ASCII are universal character names, so the file is ASCII in any code page.
        {u"应用\U0001F600", u"2.5", u"0", "#define _T_QUARR_USER_APP_NAME  _T (\"\\u5E94\\u7528\\U0001F600\")",
         "#define _QUARR_USER_APP_VERSION_NUMBER  2.5", "#define _QUARR_USER_APP_MINOR_VERSION_NUMBER  0"},
    };
    for (const Case& c : cases) {
        SetOption(u"project.app_name", c.name.c_str());
        SetOption(u"project.version_number", c.version.c_str());
        SetOption(u"project.minor_version_number", c.minor.c_str());
        ASSERT_TRUE(GenerateProgram(u"")) << Messages();
        // Read as raw bytes, so that the escapes are compared exactly as they stand in the file.
        const std::string info = Bytes("quarr_user_app_info.h");
        EXPECT_NE(info.find(c.nameLine + "\r\n"), std::string::npos) << info;
        EXPECT_NE(info.find(c.versionLine + "\r\n"), std::string::npos) << info;
        EXPECT_NE(info.find(c.minorLine + "\r\n"), std::string::npos) << info;
    }
}

TEST_F(WinProjectFiles, InitializerOnlyWithHookedClasses) {
    ASSERT_TRUE(GenerateProgram(u"")) << Messages();
    // Without hooked classes neither the initialiser nor any of its names may appear.
    EXPECT_EQ(Text("quarr_app_static_data.cpp").find("Initializer"), std::string::npos);
    EXPECT_EQ(Text("quarr_app_static_data.cpp").find("rw_"), std::string::npos);
    // The derived class comes first in the program: the base's start-up call still comes first, its
    // exit call last (golden classes_quarr_app_static_data.cpp).
    ASSERT_TRUE(GenerateProgram(ReadProgram("classes.tsq"))) << Messages();
    const std::string data = Text("quarr_app_static_data.cpp");
    // Form1 is the base of _Dlg. A name that isn't found gives npos, the largest position, so a
    // missing first call fails the comparison as well.
    EXPECT_LT(data.find("Form1::_sOnBeforeAppInit"), data.find("_Dlg::_sOnBeforeAppInit"));
    EXPECT_LT(data.find("_Dlg::_sOnAfterAppExit"), data.find("Form1::_sOnAfterAppExit"));
}

TEST_F(WinProjectFiles, TwoPackagesTwoNamespaces) {
    const std::u16string second = u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\r\n\r\n包 b.x <@输出名 = \"bx\">\r\n\r\n"
                                  u"类 乙 <公开 @输出名 = \"Other\" @强制输出 = 真>\r\n{\r\n}\r\n";
    std::u16string first = WinProgram(u"CQuarrObject", u"CQuarrUserApp",
                                      u"\r\n类 甲 <公开 @输出名 = \"Mine\" @强制输出 = 真>\r\n{\r\n}\r\n");
    // The five characters of the fixture's package name are replaced to give the first document a
    // package with an output name of its own.
    first.replace(first.find(u"演示.视窗"), 5, u"a.y <@输出名 = \"ay\">");
    ASSERT_TRUE(Generate({{"main.tsq", first}, {"other.tsq", second}})) << Messages();
    const std::string header = Text("quarr_user_app.h");
    // Declarations are grouped by package under its output name. The start class shares the first
    // document's package and so stands beside Mine, while Other gets a namespace to itself.
    EXPECT_NE(header.find("\r\nnamespace ay\r\n{\r\n    class Mine;\r\n    class rg_启动类;\r\n}\r\n\r\nnamespace bx\r\n"
                          "{\r\n    class Other;\r\n}\r\n"),
              std::string::npos)
        << header;
}

TEST_F(WinProjectFiles, UnchangedFilesKeepTheirTimesAndStaleFilesGo) {
    const std::u16string withHeader = u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\r\n\r\n包 b.x\r\n\r\n"
                                      u"# @ <include>\r\n# @ int g_nShared;\r\n# @ </include>\r\n";
    ASSERT_TRUE(Generate({{"main.tsq", WinProgram()}, {"extra.tsq", withHeader}})) << Messages();
    ASSERT_TRUE(Exists("qpkg_extra.h"));
    // A full day back, so that a rewritten file differs clearly even where file times are coarse.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    for (const char* file : kProjectFiles) std::filesystem::last_write_time(SourceFolder() / file, old);
    // A link inside the sources' folder is removed as a link; what it points to is never entered.
    const std::filesystem::path outside = folder.OsFile("outside");
    WriteFile(outside / "keep.txt", "kept");
    std::filesystem::create_directory_symlink(outside, SourceFolder() / "linked");

    // The same input again: each file's new text equals the old one, so the write is skipped and
    // the old time stays. Compilers judge by these times what to build again.
    ASSERT_TRUE(Generate({{"main.tsq", WinProgram()}, {"extra.tsq", withHeader}})) << Messages();
    for (const char* file : kProjectFiles)
        EXPECT_EQ(std::filesystem::last_write_time(SourceFolder() / file), old) << file << " was rewritten";
    EXPECT_TRUE(std::filesystem::exists(outside / "keep.txt"));

    // Without the second document its package header is no longer produced and must go, while
    // files that are still produced stay.
    ASSERT_TRUE(Generate({{"main.tsq", WinProgram()}})) << Messages();
    EXPECT_FALSE(Exists("qpkg_extra.h")) << "the deleted package's header is stale";
    EXPECT_TRUE(Exists("stdafx.h"));
    EXPECT_TRUE(std::filesystem::exists(outside / "keep.txt"));
}

TEST_F(WinProjectFiles, ExternalHeaders) {
    AddDocument("main.tsq", nullptr);
    const std::u16string program = WinProgram();
    WriteFile(Folder(kBuildFolderProject) / "main.tsq", Utf8(program));
    WriteFile(Folder(kBuildFolderProject) / "inc" / "ext.h", "");
    // The header list is filled between Prepare and RunBuild, so that the build writes the entries
    // given here.
    ASSERT_EQ(Prepare(), 1);
    std::vector<std::u16string>& headers = compiler.GetGenerationLists().externalHeaders;
    // Names in angle brackets keep them and only have backslashes turned into slashes. A full path
    // is written in quotes, relative to the folder of the sources. The order given is kept, after
    // targetver.h.
    headers = {u"<windows.h>", u"<sys\\types.h>", FromOsPath((Folder(kBuildFolderProject) / "inc" / "ext.h").string())};
    ASSERT_TRUE(compiler.RunBuild(&stop)) << Messages();
    const std::string stdafx = Text("stdafx.h");
    EXPECT_NE(stdafx.find("#include \"targetver.h\"\r\n\r\n#include <windows.h>\r\n#include <sys/types.h>\r\n"
                          "#include \"../../sln/prj/inc/ext.h\"\r\n\r\n#endif"),
              std::string::npos)
        << stdafx;
}

}  // namespace
