// The build configuration of Windows builds: defaults, option rules, the messages of bad options, path
// resolution, the runtime switch and the component DLL's loader name.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platforms/windows/build/win_build_settings.h"
#include "platforms/windows/tests/win_build_fixture.h"

namespace fs = std::filesystem;

// Checks what the driver makes of project options when it loads its build settings, and the path
// and switch scanning beneath that. A test stores options, then Configure prepares the driver and
// loads the settings, and the results are read from GetSettings, the folder lists or the recorded
// messages. The option store lasts for the whole test, so options must be set before Configure,
// and a value left from an earlier case still counts in a later one unless it is removed.
class WinBuildSettings : public WinBuildFixture {
protected:
    // Gives an OS path the form the settings keep, so that both sides of a comparison use the same
    // separators.
    std::string Stored(const fs::path& path) const { return Utf8(FromOsPath(path.string())); }
};

TEST_F(WinBuildSettings, ProjectWithoutOptionsGetsTheDefaults) {
    Configure();
    const CWinBuildSettings& s = compiler.GetSettings();
    EXPECT_EQ(Utf8(s.appName.GetText()), "Quarr应用程序");
    EXPECT_EQ(s.versionNumber, 1.0);
    EXPECT_EQ(s.minorVersionNumber, 0.0);
    EXPECT_EQ(Utf8(s.legalCopyright.GetText()), "(C) 版权所有");
    EXPECT_TRUE(s.staticRuntime);
    EXPECT_TRUE(s.comInterfaceProgram);
    EXPECT_FALSE(s.autoMakeInstallPackage);
    EXPECT_EQ(Utf8(s.iconFile.GetText()), Stored(DataFolder() / "res/default.ico"));
    EXPECT_EQ(Utf8(s.manifestFile.GetText()), Stored(DataFolder() / "res/default-x64.manifest"));
    EXPECT_EQ(Utf8(s.outputFile.GetText()), Stored(Folder(kBuildFolderLinker) / "demo.exe"));
    // Compared with the request's own text, not through Stored: a folder text ends with '\', which
    // the joined paths above lack.
    EXPECT_EQ(Utf8(s.debugWorkingFolder.GetText()), Utf8(folders[kBuildFolderProject]));
    EXPECT_EQ(Utf8(s.interfaceOutputFolder.GetText()), Stored(Folder(kBuildFolderLinker) / "_interface"));
    EXPECT_EQ(compiler.GetErrorCount(), 0) << Messages();
}

TEST_F(WinBuildSettings, OptionRules) {
    // Both folders must exist beforehand, because the folder lists drop entries that are not on
    // disk.
    fs::create_directories(Folder(kBuildFolderProject) / "libs");
    fs::create_directories(Folder(kBuildFolderProject) / "inc");
    const struct {
        const char* name;
        std::vector<std::pair<const WCHAR*, const WCHAR*>> options;
        int platformChoice;
        std::function<void(const CWinBuildSettings&)> check;
    } cases[] = {
        {"negative version", {{u"project.version_number", u"-2"}}, -1,
         [](const CWinBuildSettings& s) { EXPECT_EQ(s.versionNumber, 0.0); }},
        {"icon @NONE", {{u"project.icon_file_name", u"@NONE"}}, -1,
         [](const CWinBuildSettings& s) { EXPECT_TRUE(s.iconFile.IsEmpty()); }},
        {"/MD overrides the option",
         {{u"project.static_runtime_lib", u"真"}, {u"project.cpp_compile_params", u"/O2 /MD /W3"}}, -1,
         [](const CWinBuildSettings& s) { EXPECT_FALSE(s.staticRuntime); }},
        {"/MT inside quotes does not count",
         {{u"project.static_runtime_lib", u"假"}, {u"project.cpp_compile_params", u"/Fo\"a /MT b\" /W3"}}, -1,
         [](const CWinBuildSettings& s) { EXPECT_FALSE(s.staticRuntime); }},
        {"debug parameters first",
         {{u"project.cpp_compile_params", u"/O2"}, {u"project.dbg_cpp_compile_params", u"/Od /MTd"}}, -1,
         [](const CWinBuildSettings& s) {
             // The debug line is used instead of the general one, not added to it: nothing of /O2
             // is left.
             EXPECT_EQ(Utf8(s.cppCompileParams.GetText()), "/Od /MTd");
             EXPECT_TRUE(s.staticRuntime);
         }},
        {"win32 choice", {}, 1,
         [this](const CWinBuildSettings& s) {
             EXPECT_EQ(s.targetPlatform, 1);
             EXPECT_EQ(Utf8(s.manifestFile.GetText()), Stored(DataFolder() / "res/default-win32.manifest"));
         }},
        {"a DLL's default output", {{u"project.result_type", u"1"}}, -1,
         [this](const CWinBuildSettings& s) {
             EXPECT_EQ(Utf8(s.outputFile.GetText()), Stored(Folder(kBuildFolderLinker) / "demo.dll"));
             EXPECT_EQ(Utf8(s.iconFile.GetText()), Stored(DataFolder() / "res/mini_default.ico"));
         }},
        {"folder lists",
         {{u"project.lib_path", u" libs , ;missing; $(pp)libs\\"}, {u"project.include_path", u"inc;libs"}}, -1,
         [this](const CWinBuildSettings&) {
             // The text splits at ',' and ';' into four pieces: libs with its blanks trimmed, a
             // blank one, missing, which is not on disk, and $(pp)libs\, which is the first folder
             // again. One entry is left, and the count is asserted before index 0 is read.
             ASSERT_EQ(compiler.GetLibraryFolders().GetCount(), 1);
             EXPECT_EQ(Utf8(compiler.GetLibraryFolders().GetAt(0)), Stored(Folder(kBuildFolderProject) / "libs"));
             EXPECT_EQ(compiler.GetIncludeFolders().GetCount(), 2);
         }},
        {"$(vs) in an option is 0", {{u"project.out_file_name", u"out\\vs$(vs)\\$(d)-$(P).exe"}}, -1,
         [this](const CWinBuildSettings& s) {
             // No compiler version has been set at this point, so out\vs$(vs)\$(d)-$(P).exe
             // becomes out/vs0/debug-x64.exe below the project folder.
             EXPECT_EQ(Utf8(s.outputFile.GetText()), Stored(Folder(kBuildFolderProject) / "out/vs0/debug-x64.exe"));
             EXPECT_TRUE(fs::is_directory(Folder(kBuildFolderProject) / "out/vs0"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        options.GetStore()->RemoveAll();
        for (const auto& [key, value] : c.options) SetOption(key, value);
        Configure(c.platformChoice);
        c.check(compiler.GetSettings());
    }
}

TEST_F(WinBuildSettings, BadOptionsAreReportedAndLoadingGoesOn) {
    // A plain file where a folder is needed: blocked\sub cannot be created below it, which makes
    // the output folder fail.
    WriteFile(folder.OsFile("blocked"), "x");
    SetOption(u"project.icon_file_name", u"missing.ico");
    SetOption(u"project.manifest_file_name", u"$(pp)app.manifest");
    SetOption(u"project.qcom_dll_rel_path", u"C:\\abs\\");
    SetOption(u"project.out_file_name", (folder.File("blocked") + u"\\sub\\a.exe").c_str());
    SetOption(u"project.static_runtime_lib", u"假");
    SetOption(u"project.quarr_class_lib_link_mode", u"2");
    Configure();
    // Messages name files in OS form. The converted folder text has no final separator, hence the
    // '/' added below.
    const std::string project = Utf8(ToOsFolderText(folders[kBuildFolderProject].c_str()));
    EXPECT_TRUE(caller.Has("3|" + WinMessage(kPwMsgFileNotFound, (project + "/missing.ico").c_str()))) << Messages();
    EXPECT_TRUE(caller.Has("3|" + WinMessage(kPwMsgFileNotFound, (project + "/app.manifest").c_str()))) << Messages();
    EXPECT_TRUE(caller.Has("3|" + WinMessage(kPwMsgRelativeFolderNotRelative, u"C:\\abs\\"))) << Messages();
    EXPECT_TRUE(caller.Has("3|" + WinMessage(kPwMsgFolderNotCreated, Shown(folder.OsFile("blocked/sub")).c_str())))
        << Messages();
    EXPECT_TRUE(caller.Has("3|" + WinMessage(kPwMsgStaticLinkNeedsStaticRuntime))) << Messages();
    EXPECT_TRUE(compiler.GetSettings().comDllRelativeFolder.IsEmpty());
    // The paths are kept all the same.
    EXPECT_EQ(Utf8(compiler.GetSettings().iconFile.GetText()), Stored(Folder(kBuildFolderProject) / "missing.ico"));
}

// The name is gcf_, an identifier, '_' and the seconds past a fixed start in upper-case hex, so 60
// seconds give 3C. The identifier is the output file's name up to its first '.', if that is a
// valid one: ?my_dll.x.dll gives my_dll. The hyphen in my-dll rules it out, so the project's name
// demo steps in.
TEST_F(WinBuildSettings, ComDllLoaderName) {
    const struct {
        const char* name;
        const WCHAR* outFile;
        const WCHAR* projectFile;
        const char* expected;
    } cases[] = {
        {"from the output name", u"?my_dll.x.dll", u"demo", "gcf_my_dll_3C"},
        {"from the project name", u"?my-dll.dll", u"demo", "gcf_demo_3C"},
    };
    SetOption(u"project.result_type", u"3");
    compiler.SetClock([] { return std::int64_t{1499241278 + 60}; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetOption(u"project.out_file_name", c.outFile);
        Configure();
        EXPECT_EQ(Utf8(compiler.GetSettings().comDllLoaderName.GetText()), c.expected);
    }
    // A clock before the epoch counts 0 seconds; a project name that is no identifier takes the tick count.
    compiler.SetClock([] { return std::int64_t{1000}; });
    // Last resort for the identifier: the output name ?my-dll.dll is still set from the loop and
    // the new project name has a hyphen too, so the tick count is written in hex, giving
    // gcf_BEEF_0.
    compiler.SetTickSource([] { return std::uint32_t{0xBEEF}; });
    SetTexts(u"演示", u"演-示");
    Configure();
    EXPECT_EQ(Utf8(compiler.GetSettings().comDllLoaderName.GetText()), "gcf_BEEF_0");
}

TEST_F(WinBuildSettings, PathResolution) {
    Configure();
    const std::string project = Utf8(folders[kBuildFolderProject]);
    const std::string data = Utf8(folders[kBuildFolderPluginData]);
    const std::string linker = Utf8(folders[kBuildFolderLinker]);
    // A leading '*' stands for the plug-in's data folder and '?' for the linker folder. A path
    // with a root or drive stays as it is, and others start at the project folder. The last case
    // climbs ten levels, so it holds only while the scratch project folder lies no deeper than
    // that.
    const struct {
        const WCHAR* path;
        std::string expected;
    } cases[] = {
        {u"\\abs\\x.h", "\\abs\\x.h"},
        {u"C:\\abs\\x.h", "C:\\abs\\x.h"},
        {u"*res\\a.ico", data + "res\\a.ico"},
        {u"?out.exe", linker + "out.exe"},
        {u"sub\\.\\x.h", project + "sub\\x.h"},
        {u"sub\\..\\x.h", project + "x.h"},
        // A ".." above the root stays at the root, as the system resolves it.
        {u"..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\x.h", "\\x.h"},
    };
    // One buffer serves each call, so a result has to be converted before the next call may
    // overwrite it.
    CWString scratch;
    for (const auto& c : cases)
        EXPECT_EQ(Utf8(compiler.ResolvePath(nullptr, c.path, scratch)), c.expected) << Utf8(c.path);
}

TEST(WinBuildSettingsScans, RuntimeSwitchAndFolderLists) {
    // A switch counts only as a whole word outside quotes, and the first one wins: /MTd, a tab and
    // /MD give static. Single quotes shield text as double ones do, and a backslash before a quote
    // keeps the quotation open, so the /MT after x\" stays hidden.
    const struct {
        const WCHAR* params;
        bool found;
        int isStatic;
    } cases[] = {
        {u"/MT", true, 1},          {u"/O2 /MDd /W3", true, 0}, {u"/MTx", false, 0},
        {u"\"/MT\" /MD", true, 0},  {u"'a /MT' ", false, 0},     {u"/Fo\"x\\\" /MT\"", false, 0},
        {u"/MTd\t/MD", true, 1},    {u"", false, 0},
    };
    for (const auto& c : cases) {
        int isStatic = -1;
        EXPECT_EQ(FindRuntimeLibrarySwitch(c.params, isStatic), c.found) << Utf8(c.params);
        if (c.found) {
            EXPECT_EQ(isStatic, c.isStatic) << Utf8(c.params);
        }
    }

    ScratchFolder scratch;
    fs::create_directories(scratch.OsFile("inc"));
    CIUniqueStringArray list;
    AddExistingFolder((scratch.File("inc") + u"\\").c_str(), list);
    AddExistingFolder(scratch.File("INC").c_str(), list);  // the same folder in other letter case
    AddExistingFolder(scratch.File("none").c_str(), list);
    AddExistingFolder(u"", list);
    ASSERT_EQ(list.GetCount(), 1);
    // The first spelling is kept, without the trailing '\' it was given with. The missing folder
    // and the empty text added nothing.
    EXPECT_EQ(Utf8(list.GetAt(0)), Utf8(scratch.File("inc")));
}
