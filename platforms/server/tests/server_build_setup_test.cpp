// A server build's set-up on the compiler object: macros, compile-time command lines run as child
// processes, the Go SDK with the child environment (Debian's Go and fake SDK trees), the project
// options and the paths they name. Every folder lies in a scratch tree.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/text_property_table.h"
#include "platforms/server/go_module_path.h"
#include "platforms/server/ps_build_setup.h"
#include "platforms/server/ps_com_lib_plugin.h"
#include "platforms/server/ps_compiler.h"
#include "platforms/server/ps_global_setting.h"
#include "platforms/server/tests/env_block.h"
#include "plugin_api/owner_interfaces.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "system/env_table.h"
#include "tests/support/recording_caller.h"
#include "tests/support/scratch_build_request.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

std::string Utf8(const std::u16string& text) { return Utf16ToUtf8(text.data(), text.size()); }
// Turns a host path into the form that the settings and build folders hold, which uses
// backslashes.
std::u16string Stored(const fs::path& path) { return FromOsPath(path.string()); }

std::string ReadFile(const fs::path& path) {
    // A file that cannot be opened gives an empty string, so a command that wrote nothing shows up
    // as a failed comparison and not as an exception.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A project in a scratch tree: the eleven folders, the options, and a compiler prepared for it.
class ServerPluginBuildSetup : public ::testing::Test, protected ScratchBuildRequest {
protected:
    // The settings are global to the process. Without the reset, an SDK path assigned by one test
    // would carry over into the next.
    void TearDown() override { g_psGlobalSetting.ResetToDefaults(); }

    // Prepares the compiler for the project; withGo also prepares Debian's Go and the child environment
    // (with a stand-in goimports), as every build does before its command lines run.
    void Prepare(bool release = false, const std::string& projectFolder = "prj",
                 const std::u16string& baseName = u"demo", bool withGo = true) {
        // The position in this array is the folder's index, so the order has to match
        // BuildFolderIndex. Only the project folder's name varies between tests.
        const char* names[kBuildFolderCount] = {
            "bin",       "sln",          projectFolder.c_str(), "plugins",     "plugins/qprj_server",
            "user/data", "user/project", "int/compiler",        "int/debuger", "int/project",
            "int/linker"};
        SetFolders(folder, names);
        SetTexts(u"演示", baseName);
        // firstCount alone separates a release preparation (1) from a debug one (0); finalCount is
        // the same for both.
        request.firstCount = release ? 1 : 0;
        request.finalCount = 1;
        compiler.PrepareCompile(request, &caller, &stop);
        if (!withGo) return;
        const fs::path tools = Folder(kBuildFolderPluginData) / "tools";
        fs::create_directories(tools);
        // symlink_status looks at the link itself. A test may call Prepare several times, and
        // creating a link that already exists would throw.
        if (!fs::exists(fs::symlink_status(tools / "goimports")))
            fs::create_symlink("/usr/bin/true", tools / "goimports");
        ASSERT_TRUE(compiler.PrepareGoEnvironment()) << caller.All();
        // Drops the messages of the preparation, such as the Go version line, so that a test sees
        // only what its own calls report.
        caller.Reset();
    }

    // Each test that uses this sets its options first and calls Prepare afterwards, also when it
    // changes an option for a second round.
    void SetOption(const WCHAR* key, const WCHAR* value) { options.GetStore()->Set(key, value); }

    // Runs the debug build's before-compile command line (key 3).
    bool RunCommand(const WCHAR* line) {
        SetOption(u"project.dbg_cmd_line_before_compile", line);
        Prepare();
        EnvTable variables;
        return compiler.RunCompileCommandLine(3, variables);
    }

    ScratchFolder folder;
    CRecordingCaller caller;
    // The compiler gets the address of this flag, so a test can stop a build after Prepare by
    // storing a value other than zero.
    std::atomic<std::intptr_t> stop{0};
    // Declared last and so destroyed first, while the caller and the stop flag it was given still
    // exist.
    CPSCompiler compiler;
};

}  // namespace

TEST_F(ServerPluginBuildSetup, MacroNamesOfAConfiguration) {
    const std::u16string long64(64, u'm');
    // Two names around the length limit: 65 characters are dropped and 64 are kept, so only the
    // second one is expected back.
    std::u16string tooLong(65, u'm');
    tooLong += u',';
    tooLong.append(64, u'm');
    // Configuration 0 is the debug one: it takes the debug macros if there are some, otherwise the
    // general ones, and adds _QUARR_DEBUG. Configuration 1 reads the general ones only. In "A=1,
    // B, =3, ,_C" the value after "=" is cut off, and "=3" and the blank have no name, which
    // leaves A, B and _C. Semicolons separate as well as commas, and a repeated B counts once.
    const struct {
        const char16_t* macros;
        const char16_t* debugMacros;
        int configuration;
        std::u16string names;
    } cases[] = {
        {u"A=1, B, =3, ,_C", u"", 1, u"A, B, _C"},
        {u"A=1, B, =3, ,_C", u"", 0, u"A, B, _C, _QUARR_DEBUG"},
        {u"A", u"X;Y = 2", 0, u"X, Y, _QUARR_DEBUG"},
        {u"A", u"X", 1, u"A"},
        {u"9a;a-b;B;B", u"", 1, u"B"},
        {tooLong.c_str(), u"", 1, long64},
        {u"", u"", 1, u""},
    };
    for (const auto& c : cases) {
        CUniqueTextPropertyTable table;
        table.GetStore()->Set(u"project.predefine_macros", c.macros);
        table.GetStore()->Set(u"project.dbg_predefine_macros", c.debugMacros);
        // Starts at a value that no valid result has, so a call that leaves the count unset fails
        // the last check below.
        std::int64_t count = -1;
        const WCHAR* const* names = ServerPlugin().GetPredefinedMacros(c.configuration, &table, &count);
        std::u16string joined;
        for (std::int64_t i = 0; i < count; ++i) joined += (i ? u", " : u"") + std::u16string(names[i]);
        EXPECT_EQ(Utf8(joined), Utf8(c.names)) << Utf8(c.macros);
        // The array is null exactly when there are no names, so a reader must go by the count
        // before touching it.
        EXPECT_EQ(names == nullptr, count == 0);
    }
}

TEST_F(ServerPluginBuildSetup, ABuildReportsInvalidMacroNamesAndKeepsDuplicatesOnce) {
    std::u16string macros(65, u'm');
    macros += u", B, B=2, 1x";
    SetOption(u"project.predefine_macros", macros.c_str());
    Prepare();
    compiler.CollectPredefinedMacros(true);
    // The two errors are the name of 65 characters and "1x", which starts with a digit. The second
    // B is merged without an error.
    EXPECT_EQ(compiler.GetErrorCount(), 2) << caller.All();
    EXPECT_TRUE(caller.Has("3|无效的预定义宏名称\"1x\""));
    CWString joined;
    compiler.GetMacroNames().Texts().Join(joined);
    EXPECT_EQ(Utf8(joined.GetText()), "B, _QUARR_DEBUG");
}

TEST_F(ServerPluginBuildSetup, CommandLineIndexesAreClamped) {
    // Each command line is the digit of its own index, so the text that comes back tells which
    // index was really used.
    for (int i = 0; i < kCustomCommandLineCount; ++i)
        options.GetStore()->Set(kCustomCommandLineKeys[i],
                                std::u16string(1, static_cast<char16_t>(u'0' + i)).c_str());
    // An index below the range falls to the first line and one above it to the last: -3 gives "0"
    // and 9 gives "5".
    const struct {
        int index;
        const char16_t* line;
    } cases[] = {{-3, u"0"}, {0, u"0"}, {4, u"4"}, {5, u"5"}, {9, u"5"}};
    for (const auto& c : cases)
        EXPECT_EQ(std::u16string(ServerPlugin().GetCustomCommandLine(&options, c.index)), c.line) << c.index;
}

TEST_F(ServerPluginBuildSetup, ReferencesExpandToValuesOrNothing) {
    EnvTable variables;
    const std::u16string block = EnvironmentBlock({u"A=x", u"Q=it's a"});
    variables.MergeEnvironmentBlock(block.c_str());
    // A closed reference to an unknown name becomes nothing, while text that is no reference
    // stays: "%1%" because a name cannot start with a digit, "%A" because it is not closed. In
    // "%%A%" the first percent sign stays and "%A%" gives x. Names are case-sensitive, so "%a%"
    // finds nothing. With shell set, each value is put in single quotes, and a quote inside it is
    // written as '\''.
    const struct {
        const char16_t* text;
        bool shell;
        const char16_t* expanded;
    } cases[] = {
        {u"%A%", false, u"x"},
        {u"a%A%b%A%c", false, u"axbxc"},
        {u"[%NOPE%]", false, u"[]"},
        {u"100% sure", false, u"100% sure"},
        {u"%1%", false, u"%1%"},
        {u"%A", false, u"%A"},
        {u"%%A%", false, u"%x"},
        {u"%a%", false, u""},
        {u"echo %Q%", true, u"echo 'it'\\''s a'"},
        {u"%A%%A%", true, u"'x''x'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8(ExpandCommandReferences(c.text, variables, c.shell)), Utf8(c.expanded))
            << Utf8(c.text);
}

TEST_F(ServerPluginBuildSetup, AtLinesRunThroughTheShellWithTheProjectName) {
    // The "@" is taken off and the rest goes to /bin/sh -c. The value arrives quoted as 'demo',
    // and the shell removes the quotes before echo prints it. The relative out.txt shows that the
    // child runs in the project folder.
    ASSERT_TRUE(RunCommand(u"@echo %QUARR_PRJ_NAME% > out.txt")) << caller.All();
    EXPECT_EQ(ReadFile(Folder(kBuildFolderProject) / "out.txt"), "demo\n");
    EXPECT_TRUE(caller.Has("0|正在执行编译时命令行: /bin/sh -c echo 'demo' > out.txt")) << caller.All();
}

TEST_F(ServerPluginBuildSetup, AProjectFolderWithABlankAndDollarParenReachesTheChildLiterally) {
    SetOption(u"project.dbg_cmd_line_before_compile", u"@echo %QUARR_PRJ_DIR% > out.txt");
    Prepare(false, "my $(touch pwned) dir", u"a b");
    EnvTable variables;
    ASSERT_TRUE(compiler.RunCompileCommandLine(3, variables)) << caller.All();
    const fs::path project = Folder(kBuildFolderProject);
    const std::string osFolder = project.string();
    // Folder paths end with a separator but the variable's value does not, so the last character
    // is cut before comparing.
    EXPECT_EQ(ReadFile(project / "out.txt"), osFolder.substr(0, osFolder.size() - 1) + "\n");
    // Had the shell run the text in the folder name as a command, this file would now exist in the
    // child's working folder.
    EXPECT_FALSE(fs::exists(project / "pwned"));

    // A plain line is split first and expanded per argument: the blank in the name splits nothing.
    SetOption(u"project.dbg_cmd_line_after_gen_source", u"/usr/bin/touch %QUARR_PRJ_NAME%.marker");
    // The option has changed, so the compiler is prepared again for the same folders. Index 4 is
    // the command line that follows source generation.
    Prepare(false, "my $(touch pwned) dir", u"a b");
    ASSERT_TRUE(compiler.RunCompileCommandLine(4, variables)) << caller.All();
    EXPECT_TRUE(fs::exists(project / "a b.marker"));
    EXPECT_FALSE(fs::exists(project / "a"));
}

TEST_F(ServerPluginBuildSetup, VariablesDescribeTheBuild) {
    SetOption(u"project.out_file_name", u"?bin/hello.x64");
    SetOption(u"project.dbg_cmd_line_before_compile", u"@env > env.txt");
    Prepare();
    // The output name, file and folder come from the project options, so these are read before the
    // command line that prints them.
    compiler.ReadProjectOptions();
    EnvTable variables;
    ASSERT_TRUE(compiler.RunCompileCommandLine(3, variables)) << caller.All();
    const std::string env = ReadFile(Folder(kBuildFolderProject) / "env.txt");
    const auto osFolder = [&](BuildFolderIndex index) {
        std::string text = Folder(index).string();
        return text.substr(0, text.size() - 1);
    };
    // QUARR_OUT_NAME loses the extension, so hello.x64 gives hello, while QUARR_OUT_FILE keeps it.
    // The "?" of the option puts the output below the linker folder. None of the folder values
    // ends with a separator.
    const std::string lines[] = {"QUARR_DBG_TYPE=debug",
                                 "QUARR_LINK=1",
                                 "QUARR_PRJ_NAME=demo",
                                 "QUARR_OUT_NAME=hello",
                                 "QUARR_OUT_FILE=" + osFolder(kBuildFolderLinker) + "/bin/hello.x64",
                                 "QUARR_OUT_DIR=" + osFolder(kBuildFolderLinker) + "/bin",
                                 "QUARR_PRJ_DIR=" + osFolder(kBuildFolderProject),
                                 "QUARR_SOURCE_DIR=" + osFolder(kBuildFolderProjectOutput),
                                 "QUARR_DBG_DIR=" + osFolder(kBuildFolderDebugger),
                                 "QUARR_SLN_DIR=" + osFolder(kBuildFolderSolution),
                                 "QUARR_SYS_DIR=" + osFolder(kBuildFolderProgram),
                                 "QUARR_LINK_DIR=" + osFolder(kBuildFolderLinker)};
    // The line break is part of the search, so a longer value that merely starts with the expected
    // one does not pass.
    for (const std::string& line : lines)
        EXPECT_NE(env.find(line + "\n"), std::string::npos) << line << "\n" << env;
}

TEST_F(ServerPluginBuildSetup, FailingCommandLinesReportWhatTheyPrinted) {
    EXPECT_FALSE(RunCommand(u"@exit 1"));
    EXPECT_TRUE(caller.Has("3|执行所指定的编译时命令行失败")) << caller.All();
    EXPECT_EQ(compiler.GetErrorCount(), 1);
    caller.Reset();
    // What the child printed is added to the message after a colon; with no output, as in the case
    // above, there is nothing to add.
    EXPECT_FALSE(RunCommand(u"@echo oops; exit 2"));
    EXPECT_TRUE(caller.Has("3|执行所指定的编译时命令行失败,具体错误信息为: oops")) << caller.All();
    caller.Reset();
    // Without "@" the program is started directly and not through the shell. One that cannot be
    // started is reported like one that fails.
    EXPECT_FALSE(RunCommand(u"/nonexistent/tool --flag"));
    EXPECT_TRUE(caller.Has("3|执行所指定的编译时命令行失败")) << caller.All();
    caller.Reset();
    // An empty command line counts as success and reports nothing, so a project without one builds
    // on.
    EXPECT_TRUE(RunCommand(u""));
    EXPECT_TRUE(caller.messages.empty());
}

TEST_F(ServerPluginBuildSetup, AStoppedBuildEndsItsCommandLineWithoutAMessage) {
    SetOption(u"project.dbg_cmd_line_before_compile", u"@sleep 30");
    Prepare();
    // Set only after Prepare, whose own Go preparation has to succeed with the flag still at zero.
    stop = 1;
    EnvTable variables;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(compiler.RunCompileCommandLine(3, variables));
    // The child would sleep for 30 seconds. Coming back within 20 shows that it was ended and not
    // waited for.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(compiler.GetErrorCount(), 0) << caller.All();
}

// The SDK is prepared in the call itself, or taken from the probe a build starts before its documents
// load: both give the same outcome and messages.
bool PrepareGo(CPSCompiler& compiler, bool probed) {
    if (probed) compiler.StartGoSdkProbe();
    return compiler.PrepareGoEnvironment();
}

TEST_F(ServerPluginBuildSetup, DebianGoFillsTheChildEnvironment) {
    for (const bool probed : {false, true}) {
        SCOPED_TRACE(probed ? "probed" : "direct");
        caller.Reset();
        Prepare(false, "prj", u"demo", false);
        fs::create_directories(Folder(kBuildFolderPluginData) / "tools");
        if (!fs::exists(fs::symlink_status(Folder(kBuildFolderPluginData) / "tools" / "goimports")))
            fs::create_symlink("/usr/bin/true", Folder(kBuildFolderPluginData) / "tools" / "goimports");
        ASSERT_TRUE(PrepareGo(compiler, probed)) << caller.All();
        const std::string root = Utf8(compiler.GetGoSdk().GetRoot());
        // Tied to the installed Go: with a minor version other than 1.19 this check has to change.
        EXPECT_TRUE(caller.Has("0|所使用 GO 语言版本: 1.19.")) << caller.All();
        const EnvTable& env = compiler.GetEnvironment();
        const std::string goroot = Utf8(env.Find(u"GOROOT"));
        // Appending an empty part to the path adds a trailing separator, which GetRoot has and the
        // GOROOT variable lacks.
        EXPECT_EQ(Utf8(Stored(fs::path(goroot) / "")), root);
        // The SDK's own bin folder comes first in PATH, so a child that calls go by name gets the
        // same SDK as the build.
        EXPECT_TRUE(Utf8(env.Find(u"PATH")).starts_with(goroot + "/bin:"));
        EXPECT_EQ(std::u16string(env.Find(u"GOPROXY")), kDefaultGoProxy);
        EXPECT_TRUE(compiler.GetGoSdk().IsStandardPackage(u"net/http"));
        EXPECT_EQ(compiler.GetErrorCount(), 0);
    }
}

TEST_F(ServerPluginBuildSetup, MissingSdkToolsAndVersionsFailTheBuild) {
    for (const bool probed : {false, true}) {
        SCOPED_TRACE(probed ? "probed" : "direct");
        // The first pass ends with the fake SDK configured. The second needs the one on PATH again
        // for its first case.
        g_psGlobalSetting.ResetToDefaults();
        // No goimports in the data folder.
        caller.Reset();
        Prepare(false, "prj", u"demo", false);
        // Does nothing on the first pass, where the file was never made; fs::remove then returns
        // false without throwing. On the second pass it deletes the one written at the end of the
        // first.
        fs::remove(Folder(kBuildFolderPluginData) / "tools" / "goimports");
        EXPECT_FALSE(PrepareGo(compiler, probed));
        EXPECT_TRUE(caller.Has("3|未找到所需要的工具软件\"" +
                               (Folder(kBuildFolderPluginData) / "tools/goimports").string()))
            << caller.All();

        // A configured root without bin/go.
        caller.Reset();
        g_psGlobalSetting.go_sdk_path.Assign(Stored(folder.OsFile("nowhere")).c_str());
        Prepare(false, "prj", u"demo", false);
        EXPECT_FALSE(PrepareGo(compiler, probed));
        EXPECT_TRUE(caller.Has("3|未找到 GO SDK")) << caller.All();

        // An SDK whose go prints no version.
        caller.Reset();
        const fs::path fake = folder.OsFile("fakego");
        fs::create_directories(fake / "bin");
        // The script succeeds but prints nothing, so the failure comes from the missing version
        // text and not from the exit code. The temporary stream closes at the end of the
        // statement, so the file is complete before it is run.
        std::ofstream(fake / "bin" / "go") << "#!/bin/sh\nexit 0\n";
        fs::permissions(fake / "bin" / "go", fs::perms::owner_all);
        g_psGlobalSetting.go_sdk_path.Assign(Stored(fake).c_str());
        Prepare(false, "prj", u"demo", false);
        fs::create_directories(Folder(kBuildFolderPluginData) / "tools");
        // An empty file is enough here: with goimports present, the missing version is the one
        // thing left to report.
        std::ofstream(Folder(kBuildFolderPluginData) / "tools" / "goimports") << "";
        EXPECT_FALSE(PrepareGo(compiler, probed));
        EXPECT_TRUE(caller.Has("3|未能获取位于\"" + (fake / "bin/go").string())) << caller.All();
    }
}

TEST_F(ServerPluginBuildSetup, ProjectOptionsAreCheckedAndResolved) {
    SetOption(u"project.req_go_sdk_ver", u"1.x");
    SetOption(u"project.go_module_path", u"a//b");
    Prepare(true);
    compiler.ReadProjectOptions();
    EXPECT_TRUE(caller.Has("3|项目选项中指定的GO版本号文本\"1.x\"无效")) << caller.All();
    EXPECT_TRUE(caller.Has("3|所提供的GO模块路径名\"a//b\"无效")) << caller.All();
    // An invalid module path is reported and then replaced by the default, so the compiler still
    // holds a usable one.
    EXPECT_EQ(std::u16string(compiler.GetModulePath().GetText()), kDefaultUserModulePath);
    // Without an output name the file goes to the linker folder under the project's base name.
    EXPECT_EQ(Utf8(compiler.GetOutputFile().GetText()), Utf8(folders[kBuildFolderLinker] + u"demo"));
    EXPECT_TRUE(compiler.GetMacroNames().GetCount() == 0);

    caller.Reset();
    // This version is well formed, unlike "1.x", but higher than the installed SDK, so it gets the
    // other message.
    SetOption(u"project.req_go_sdk_ver", u"99.1rc1");
    SetOption(u"project.go_module_path", u"example.org/m");
    SetOption(u"project.out_file_name", u"out/../bin/app");
    Prepare(true);
    compiler.ReadProjectOptions();
    EXPECT_TRUE(caller.Has("无法满足项目选项中所需求的 GO SDK 版本\"99.1rc1\"")) << caller.All();
    EXPECT_EQ(std::u16string(compiler.GetModulePath().GetText()), u"example.org/m");
    // "out/.." cancels out and leaves bin\app. With no prefix the path starts at the project
    // folder, not at the linker folder used for the default name.
    EXPECT_EQ(Utf8(compiler.GetOutputFile().GetText()), Utf8(folders[kBuildFolderProject] + u"bin\\app"));
    // Prepare makes no bin folder inside the project, so reading the options must have created the
    // one for the output file.
    EXPECT_TRUE(fs::is_directory(Folder(kBuildFolderProject) / "bin"));
}

TEST_F(ServerPluginBuildSetup, PathsResolveBelowTheirFolders) {
    Prepare();
    // The first character decides the base: a slash or backslash keeps the path absolute, "?"
    // means the linker folder, "*" the plugin's data folder, and anything else the project folder.
    // An empty path stays empty and does not turn into a folder. Slashes become backslashes, and
    // "./" is dropped.
    const struct {
        const char16_t* path;
        std::u16string resolved;
    } cases[] = {
        {u"", u""},
        {u"\\abs\\x", u"\\abs\\x"},
        {u"/abs/y", u"\\abs\\y"},
        {u"?bin\\x", folders[kBuildFolderLinker] + u"bin\\x"},
        {u"*tools\\t", folders[kBuildFolderPluginData] + u"tools\\t"},
        {u"sub/./z", folders[kBuildFolderProject] + u"sub\\z"},
    };
    for (const auto& c : cases) {
        CWString out;
        EXPECT_EQ(Utf8(compiler.ResolvePath(c.path, out)), Utf8(c.resolved)) << Utf8(c.path);
    }
}

// A value file's path: its "%NAME%" references expanded first, then resolved like any build path, a
// relative one from the folder of its document.
TEST_F(ServerPluginBuildSetup, ServerLooseEndsValueFilePathsAreExpandedAndResolved) {
    Prepare();
    const std::u16string document = u"\\src\\doc\\";
    const struct {
        const char16_t* path;
        std::u16string resolved;
    } cases[] = {
        {u"", u""},
        {u"greeting.txt", document + u"greeting.txt"},
        {u"../data/v.txt", u"\\src\\data\\v.txt"},
        {u"%QUARR_PRJ_DIR%/v.txt", folders[kBuildFolderProject] + u"v.txt"},
        {u"*%QUARR_DBG_TYPE%\\v.txt", folders[kBuildFolderPluginData] + u"debug\\v.txt"},
        {u"?v.txt", folders[kBuildFolderLinker] + u"v.txt"},
        {u"%NOT_SET%v.txt", document + u"v.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8(compiler.ResolveValueFilePath(c.path, document.c_str())), Utf8(c.resolved)) << Utf8(c.path);
}

TEST(ServerPluginModulePath, FollowsTheModulePathRule) {
    // A part may not be empty, nor start or end with a dot. Device names before a dot are refused
    // in upper and lower case, but only exact ones: COM1.x fails and com10.x passes. A tilde with
    // digits is refused at the end, as in x.y~12, but not before the dot, as in x~1.y. Blanks and
    // characters outside ASCII are refused too.
    const struct {
        const char16_t* path;
        bool valid;
    } cases[] = {
        {u"example.com/a", true}, {u"a", true},       {u"", false},         {u"a//b", false},
        {u".a", false},           {u"a.", false},     {u"a/b.", false},     {u"con.x", false},
        {u"COM1.x", false},       {u"com10.x", true}, {u"con", true},       {u"x.y~12", false},
        {u"x~1.y", true},         {u"a b", false},    {u"a_b-c~d.e", true}, {u"模块", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidModulePath(c.path), c.valid) << Utf8(c.path);
}
