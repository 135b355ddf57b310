// Path variables and custom command lines of Windows builds: "$(name)" references, the QUARR_*
// variables a command sees, its working folder, its failures and a stop while it runs.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platforms/windows/tests/win_build_fixture.h"
#include "tests/support/env_var.h"
#include "tests/support/os_files.h"

namespace fs = std::filesystem;

// Runs "$(name)" expansion and custom command lines through the driver and real child processes,
// then looks at the files the commands leave behind. Run stores one command line, configures the
// driver and clears the recorder before the command starts, so the messages seen afterwards belong
// to that command alone. Relative output files land in the project folder, which is the child's
// working folder.
class WinCommandLines : public WinBuildFixture {
protected:
    // Runs the debug before-compile command line with a fresh variable table.
    bool Run(const WCHAR* commandLine) {
        SetOption(u"project.dbg_cmd_line_before_compile", commandLine);
        Configure();
        caller.Reset();
        EnvTable variables;
        return compiler.RunCustomCommandLine(kCmdBeforeCompile + 3, variables);
    }
};

TEST_F(WinCommandLines, PathVariables) {
    ScopedEnvVar home("QUARR_I67_TEST_VALUE", "v");
    Configure();
    const std::string project = Utf8(folders[kBuildFolderProject]);
    // Names ignore letter case and blanks, also between '$' and '('. The project folder ends with
    // '\', so a separator right after $(pp) is swallowed. An empty name, an open bracket or a bare
    // '$' stays as written, and a name known nowhere, not even in the environment, gives nothing.
    // Version 16.5 becomes 16_5, while 16 stays 16.
    const struct {
        const WCHAR* text;
        std::string expected;
        double vs;
    } cases[] = {
        {u"$(d)\\$(p)", "debug\\x64", 0},
        {u"$(D)-$(P)-$(R)-$(LM)-$(crt)", "debug-x64-exe-default-mt", 0},
        {u"$( pp )\\x.h", project + "x.h", 0},
        {u"$(pp)/x.h", project + "x.h", 0},
        {u"$(pf).exe", "demo.exe", 0},
        {u"a$(QUARR_I67_NO_SUCH_VARIABLE)b", "ab", 0},
        {u"$(QUARR_I67_TEST_VALUE)", "v", 0},
        {u"$ (r)", "exe", 0},
        {u"$()x", "$()x", 0},
        {u"$(d", "$(d", 0},
        {u"$x", "$x", 0},
        {u"$(vs)", "0", 0},
        {u"vs$(vs)", "vs16", 16},
        {u"$(vs)", "16_5", 16.5},
        {u"$(tdp)", Utf8(folders[kBuildFolderClassLibraryData]) + "temp\\", 0},
    };
    CWString scratch;
    for (const auto& c : cases) {
        compiler.SetVsVersion(c.vs);
        EXPECT_EQ(Utf8(compiler.ExpandPathVariables(c.text, scratch)), c.expected) << Utf8(c.text);
    }
    EXPECT_TRUE(fs::is_directory(Folder(kBuildFolderClassLibraryData) / "temp"));
    const WCHAR* plain = u"no references";
    // Compares pointers: text without references comes back as the same pointer, not as a copy in
    // scratch.
    EXPECT_EQ(compiler.ExpandPathVariables(plain, scratch), plain);
}

TEST_F(WinCommandLines, CommandsSeeTheBuildsVariables) {
    EXPECT_TRUE(Run(u"@printf '%s|%s|%s' %QUARR_OUT_NAME% %QUARR_DBG_TYPE% %QUARR_LINK% > vars.txt")) << Messages();
    EXPECT_EQ(ReadOsFile(Folder(kBuildFolderProject) / "vars.txt"), "demo|debug|1");
    ASSERT_FALSE(caller.messages.empty());
    EXPECT_EQ(caller.messages[0].kind, 0);
    EXPECT_TRUE(caller.messages[0].text.starts_with(WinMessage(kPwMsgRunningCommandLine, u"/bin/sh -c printf")))
        << Messages();

    // "%9" is no reference and stays as written; an unknown reference gives nothing.
    EXPECT_TRUE(Run(u"@echo %9 %QUARR_I67_NO_SUCH% > percent.txt"));
    EXPECT_EQ(ReadOsFile(Folder(kBuildFolderProject) / "percent.txt"), "%9\n");

    // Other lines never reach a shell: the argument stays one, whatever it holds.
    EXPECT_TRUE(Run(u"/bin/sh -c \"echo \\\"$1\\\" > arg.txt\" sh \"a b;c\""));
    // The word sh fills $0, and the quoted text arrives whole as $1, blank and semicolon included.
    EXPECT_EQ(ReadOsFile(Folder(kBuildFolderProject) / "arg.txt"), "a b;c\n");
}

TEST_F(WinCommandLines, FailuresAreReported) {
    EXPECT_FALSE(Run(u"@exit 1"));
    EXPECT_TRUE(caller.Has("3|" + WinMessage(kPwMsgCommandLineFailed))) << Messages();
    EXPECT_FALSE(Run(u"@echo it broke; exit 2"));
    EXPECT_TRUE(caller.Has("3|" + WinMessage(kPwMsgCommandLineFailedWith, u"it broke"))) << Messages();
    // Only the first 12 bytes of the message are compared, which leaves the wording after them
    // open.
    EXPECT_FALSE(Run(u"/nonexistent/quarr_i67_tool"));
    EXPECT_TRUE(caller.Has("3|" + WinMessage(kPwMsgCommandLineFailed).substr(0, 12))) << Messages();
    // Nothing to run succeeds without a message.
    EXPECT_TRUE(Run(u""));
    EXPECT_TRUE(caller.messages.empty());
}

TEST_F(WinCommandLines, ProjectFolderIsTheChildsWorkingFolder) {
    // A shell would split this name at the blank and run $(x) as a command if it were put in
    // unquoted; printf %s would then print it without the blank.
    fs::create_directories(folder.OsFile("sln/p r$(x)"));
    folders[kBuildFolderProject] = folder.File("sln/p r$(x)") + u"\\";
    // Reassigning the folder string can move its buffer, so the request's pointer is taken anew.
    folderTexts[kBuildFolderProject] = folders[kBuildFolderProject].c_str();
    const fs::path before = fs::current_path();
    EXPECT_TRUE(Run(u"@pwd > here.txt; printf %s %QUARR_PRJ_DIR% > dir.txt")) << Messages();
    const fs::path project = folder.OsFile("sln/p r$(x)");
    EXPECT_EQ(ReadOsFile(project / "here.txt"), project.string() + "\n");
    EXPECT_EQ(ReadOsFile(project / "dir.txt"), project.string());
    EXPECT_EQ(fs::current_path(), before);
}

TEST_F(WinCommandLines, StopEndsALongCommandSoon) {
    const std::u16string program = WinProgram();
    AddDocument("main.tsq", &program);
    SetOption(u"project.dbg_cmd_line_before_compile", u"@sleep 30");
    // Asserted before the thread exists: leaving the test with a joinable thread would end the
    // process.
    ASSERT_EQ(Prepare(), 1);
    const auto start = std::chrono::steady_clock::now();
    std::thread stopper([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stop = 1;
    });
    EXPECT_FALSE(compiler.RunBuild(&stop));
    stopper.join();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // Far below the 30 seconds of the sleep, so it passes only if the command was ended early.
    EXPECT_LT(elapsed, std::chrono::seconds(5));
    // A stop is an outcome of its own: one state and no error message.
    EXPECT_EQ(caller.states, std::vector<int>{kCompileStopped});
    EXPECT_FALSE(caller.Has("3|")) << Messages();
}
