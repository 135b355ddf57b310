// The compile-time command lines of Android builds: expansion of the build's variables, the shell form
// and the split form, failures with and without output, the stop of a running command, a project folder
// that a shell would read, and this process's own working folder left alone.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platforms/android/tests/android_build_fixture.h"
#include "system/compile_command_line.h"
#include "system/env_table.h"

namespace fs = std::filesystem;

// Each test hands Run a command text and judges the result by the files the child wrote, the
// messages the caller received and the compiler's error count.
class AndroidCommandLines : public AndroidBuildFixture {
protected:
    // Runs the debug before-compile command line after the output name is known.
    bool Run(const WCHAR* commandLine) {
        // The option must be stored before Prepare and the name resolved before the command runs,
        // or %QUARR_OUT_FILE% would have no value to expand to.
        SetOption(u"project.dbg_cmd_line_before_compile", commandLine);
        Prepare();
        compiler.ResolveOutputFileName();
        EnvTable variables;
        return compiler.RunCustomCommandLine(3, variables);
    }
    std::string Output(const char* name = "out.txt") const {
        // The commands redirect to bare names such as out.txt, so finding the file here also shows
        // that the child ran in the project folder.
        return ReadFile(Folder(kBuildFolderProject) / name);
    }
};

TEST_F(AndroidCommandLines, ReferencesExpandToTheBuildsValues) {
    SetTexts(u"Demo", u"demo");
    ASSERT_TRUE(Run(u"@printf '%s|%s|%s' %QUARR_OUT_FILE% %QUARR_LINK% %QUARR_OUT_DIR% > out.txt"))
        << Messages();
    const std::string linker = ToOsPath(folders[kBuildFolderLinker].c_str());
    // The folder text already ends in its separator, so the file is the folder followed directly
    // by Demo.apk; the 1 says that linking is on.
    EXPECT_EQ(Output(), linker + "Demo.apk|1|" + linker);
    EXPECT_TRUE(caller.Has("0|" + AndroidMessage(kPaMsgRunningCommandLine, u"").substr(0, 10))) << Messages();

    request.finalCount = 0;
    // Two references touch with nothing between them: the link value 0 and the type debug must
    // join to 0debug.
    ASSERT_TRUE(Run(u"@printf %QUARR_LINK%%QUARR_DBG_TYPE% > out.txt")) << Messages();
    EXPECT_EQ(Output(), "0debug");

    EnvTable variables;
    variables.SetVariable(u"SET", u"v", false);
    // An unknown name expands to nothing, a single percent sign stays, a doubled one stays
    // doubled, and names are case-sensitive: SET is defined, so %set% gives an empty text.
    const struct {
        const WCHAR* text;
        const char16_t* expanded;
    } cases[] = {
        {u"%NOTSET%x", u"x"}, {u"50%", u"50%"}, {u"%SET%%SET%", u"vv"}, {u"%set%", u""}, {u"a%%b", u"a%%b"}};
    for (const auto& c : cases) EXPECT_EQ(ExpandCommandReferences(c.text, variables, false), c.expanded);
}

TEST_F(AndroidCommandLines, EmptySettingSucceedsAndFailuresAreReported) {
    SetTexts(u"Demo", u"demo");
    EXPECT_TRUE(Run(u""));
    EXPECT_TRUE(caller.messages.empty());
    EXPECT_FALSE(Run(u"@exit 1"));
    EXPECT_TRUE(caller.Has("3|" + AndroidMessage(kPaMsgCommandLineFailed))) << Messages();
    // What the child printed decides the message: the silent exit above gets the plain one, while
    // this output is carried into the other.
    EXPECT_FALSE(Run(u"@echo error: broken; exit 1"));
    EXPECT_TRUE(caller.Has("3|" + AndroidMessage(kPaMsgCommandLineFailedWithText, u"error: broken")))
        << Messages();
    EXPECT_FALSE(Run(u"/no/such/program"));
    // Three runs have failed by now and the count is 1, because every Run begins with a fresh
    // count.
    EXPECT_EQ(compiler.GetErrorCount(), 1);
}

TEST_F(AndroidCommandLines, ProjectFolderReachesTheChildLiterally) {
    // The name holds a space and a command substitution. If it were pasted into the shell's text,
    // the shell would run touch and leave a file called pwned.
    const fs::path odd = folder.OsFile("my prj $(touch pwned)");
    fs::create_directories(odd);
    // folderTexts keeps a pointer into this string, so it has to be set again after the
    // assignment, which may move the buffer.
    folders[kBuildFolderProject] = FromOsPath((odd / "").string());
    folderTexts[kBuildFolderProject] = folders[kBuildFolderProject].c_str();
    const std::string before = fs::current_path().string();
    ASSERT_TRUE(Run(u"@pwd > here.txt; printf %s %QUARR_PRJ_DIR% > dir.txt")) << Messages();
    EXPECT_EQ(ReadFile(odd / "here.txt"), odd.string() + "\n");
    EXPECT_EQ(ReadFile(odd / "dir.txt"), (odd / "").string());
    EXPECT_FALSE(fs::exists(odd / "pwned"));
    EXPECT_FALSE(fs::exists(fs::path(before) / "pwned"));
    EXPECT_EQ(fs::current_path().string(), before) << "the plug-in's own folder never changes";
    // The split form: one argument per word, no shell.
    ASSERT_TRUE(Run(u"/bin/sh -c \"printf \\\"$0\\\" > split.txt\" %QUARR_PRJ_NAME%")) << Messages();
    // With sh -c, the word after the script becomes $0, so the project name must arrive as one
    // untouched argument.
    EXPECT_EQ(ReadFile(odd / "split.txt"), "演示");
}

TEST_F(AndroidCommandLines, StopEndsTheChild) {
    // The sleep is far longer than the five seconds allowed below, so the test passes only if the
    // child is ended early.
    SetOption(u"project.dbg_cmd_line_before_compile", u"@sleep 30");
    Prepare();
    std::thread stopper([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stop.store(1);
    });
    const auto start = std::chrono::steady_clock::now();
    EnvTable variables;
    EXPECT_FALSE(compiler.RunCustomCommandLine(3, variables));
    // The thread uses the fixture's stop flag and must be joined before the test body returns.
    stopper.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_FALSE(caller.Has(AndroidMessage(kPaMsgCommandLineFailed))) << "a stopped command is not a failure";
}
