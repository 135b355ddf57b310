// The step runner of the SDK tool pipeline with small shell tools written for each case: the step log
// in both modes, the error start, filtered error lines, the stop flag, the progress text, the JVM
// options, arguments that stay whole and passwords that reach only the tool's environment.
#include "platforms/android/android_tool_runner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "port/os_path.h"
#include "port/text_codec.h"
#include "system/child_process.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

std::string Utf8(const std::u16string& text) { return Utf16ToUtf8(text.data(), text.size()); }

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The constructor ties the context to this object's own log, error start and stop flag, and Run
// starts one tool with them. A second Run in the same test finds the log started afresh: the tests
// compare the whole log after each run and expect only that run's text.
class AndroidToolRunner : public ::testing::Test {
protected:
    AndroidToolRunner() {
        context.log = &log;
        context.errorStart = &errorStart;
        context.stopFlag = &stop;
    }
    // A tool: a shell script with the body.
    std::u16string Tool(const std::string& name, const std::string& body) {
        const fs::path file = folder.OsFile(name);
        // The temporary stream closes at the end of the statement, so the script is complete and
        // no longer open for writing when the runner starts it. Linux refuses to execute a file
        // that is still open for writing.
        std::ofstream(file) << "#!/bin/sh\n" << body;
        // A new file has no execute bit, and without one the script could not be started by its
        // path.
        fs::permissions(file, fs::perms::owner_all, fs::perm_options::add);
        return folder.File(name);
    }
    // Only the step, the tool, the arguments and the encoding are set anew. The filters and
    // secrets a test put into run before the call stay in force.
    bool Run(const std::u16string& tool, const WCHAR* step = u"编译Java源文件", std::vector<std::u16string> args = {}) {
        run.stepName = step;
        // run.tool keeps only a pointer, so the text is copied into a member that outlives the
        // call.
        toolPath = tool;
        run.tool = toolPath.c_str();
        run.args = std::move(args);
        run.encoding = kOutputUtf8;
        return RunSdkStep(context, run);
    }
    std::string Log() const { return Utf8(log.GetText()); }
    // errorStart counts UTF-16 units, so the offset is applied before the conversion. In the
    // "complains" case the failure line has 17 units and its line break 2, which gives 19; the
    // same text in UTF-8 takes 41 bytes.
    std::string ErrorPart() const { return errorStart < 0 ? std::string() : Utf8(log.GetText() + errorStart); }

    ScratchFolder folder;
    CWString log;
    // A value no run here leaves behind, so a later -1 proves that the runner itself wrote "no
    // error output".
    std::int64_t errorStart = 99;
    std::atomic<std::intptr_t> stop{0};
    SdkStepContext context;
    SdkStepRun run;
    std::u16string toolPath;
};

TEST_F(AndroidToolRunner, QuietLogsOnlyFailures) {
    EXPECT_TRUE(Run(Tool("ok", "echo fine; exit 0\n")));
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(errorStart, -1);

    EXPECT_FALSE(Run(Tool("fails", "exit 3\n")));
    EXPECT_EQ(Log(), "步骤\"编译Java源文件\"执行失败");
    EXPECT_EQ(errorStart, -1);

    // The same script as before, so the added hint about the installation path comes from the step
    // name alone.
    EXPECT_FALSE(Run(Tool("fails", "exit 3\n"), u"生成资源ID"));
    EXPECT_EQ(Log(), "步骤\"生成资源ID\"执行失败. 注意: 如果Quarr平台被安装在中文目录路径下,有可能导致出现此问题.");

    // With error output the failure line is followed by a line break and the tool's text, and the
    // error start points behind that break.
    EXPECT_FALSE(Run(Tool("complains", "echo 'A.java:3: error: x' >&2; exit 1\n")));
    EXPECT_EQ(Log(), "步骤\"编译Java源文件\"执行失败\r\nA.java:3: error: x\n");
    EXPECT_EQ(ErrorPart(), "A.java:3: error: x\n");
}

TEST_F(AndroidToolRunner, VerboseLogsTheCommandAndBothOutputs) {
    context.verbose = true;
    EXPECT_TRUE(Run(Tool("talks", "echo out-text; echo err-text >&2\n"), u"生成DEX文件", {u"--dex", u"a b"}));
    // The logged command quotes only the argument with a blank: --dex stays bare, a b is shown in
    // quotes.
    const std::string shown = folder.OsFile("talks").string() + " --dex \"a b\"";
    // Each output keeps its own line end and gets a further "\r\n". The error start lies behind
    // the heading of the error output, and it is set even though the tool succeeded.
    EXPECT_EQ(Log(), "\r\n--> 当前处理阶段: 生成DEX文件\r\n[命令行]: " + shown +
                         "\r\n[信息输出]:\r\nout-text\n\r\n[错误输出]:\r\nerr-text\n\r\n");
    EXPECT_EQ(ErrorPart(), "err-text\n\r\n");
}

TEST_F(AndroidToolRunner, FilteredErrorLinesAreDropped) {
    // A filter matches anywhere in a line. The first one hits the usage line, the second both
    // "-help" lines, so of the four lines only "bad flag" is left, and no blank lines remain where
    // the others stood.
    run.errorFilters = {u" javac <options>", u"-help "};
    EXPECT_FALSE(Run(Tool("javac", "printf 'Usage: javac <options> <source files>\\nuse -help for a list\\n"
                                   "bad flag\\nuse -help for more\\n' >&2; exit 2\n")));
    EXPECT_EQ(ErrorPart(), "bad flag\n");
}

TEST_F(AndroidToolRunner, AToolThatDoesNotStartIsNamed) {
    // No script is written for this name. The message gives the path of the tool and not the step,
    // unlike the failure of a tool that ran.
    EXPECT_FALSE(Run(folder.File("missing-tool")));
    EXPECT_EQ(Log(), "执行工具软件\"" + folder.OsFile("missing-tool").string() + "\"失败");
}

TEST_F(AndroidToolRunner, TheStopFlagEndsARunningToolWithoutAFailureLine) {
    const auto start = std::chrono::steady_clock::now();
    // Run blocks this thread until the tool ends, so the flag has to come from another one. The
    // delay gives the tool time to start first.
    std::thread stopper([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stop = 1;
    });
    // The check is not a fatal one, so a failure still reaches the join below; destroying a thread
    // that was not joined would end the whole test program.
    EXPECT_FALSE(Run(Tool("slow", "sleep 30\n")));
    stopper.join();
    // The script sleeps for 30 seconds, so a time below 10 shows that the tool was ended and not
    // waited for.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(Log(), "");
}

TEST_F(AndroidToolRunner, ProgressShowsTheStepWhileTheToolRuns) {
    struct Seen {
        int calls = 0;
        std::u16string text;
    } seen;
    ToolProgressRecord progress;
    progress.owner = &seen;
    progress.interval = 200;  // raised to a second
    // The lambda captures nothing; the counter and the text reach it through the owner pointer.
    progress.callback = [](void* owner, const WCHAR* text, std::uint32_t) {
        auto* s = static_cast<Seen*>(owner);
        ++s->calls;
        s->text = text;
    };
    context.progress = &progress;
    EXPECT_TRUE(Run(Tool("slow", "sleep 2.5\n"), u"生成APK文件"));
    // With one call a second, 2.5 seconds give about two calls, and the bounds leave room for a
    // slow machine. At the requested 200 milliseconds there would be about twelve.
    EXPECT_GE(seen.calls, 1);
    EXPECT_LE(seen.calls, 3);
    EXPECT_EQ(Utf8(seen.text), "正在进行\"生成APK文件\"工作,请稍候...");
}

TEST_F(AndroidToolRunner, ArgumentsWithBlanksAndQuotesStayWhole) {
    // The script writes each argument in brackets on its own line. A split argument would show as
    // two lines, and a lost empty one as a missing "[]".
    const std::u16string tool = Tool("args", "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" +
                                                 folder.OsFile("args.txt").string() + "'\n");
    // The third argument would be expanded and cut at the semicolon if a shell read the command
    // line; it has to arrive letter for letter.
    EXPECT_TRUE(Run(tool, u"签名APK文件", {u"my alias", u"it's \"quoted\"", u"$HOME;rm -rf x", u""}));
    EXPECT_EQ(ReadAll(folder.OsFile("args.txt")), "[my alias]\n[it's \"quoted\"]\n[$HOME;rm -rf x]\n[]\n");
}

TEST_F(AndroidToolRunner, SecretsReachOnlyTheToolsEnvironment) {
    context.verbose = true;
    // The argument names only the variable, and the value travels in the environment. The script
    // writes down both, so the file shows which way each one came.
    run.secrets = {{u"QUARR_TEST_STORE_PASS", u"pa ss\"word"}};
    const std::u16string tool =
        Tool("signer", "printf '%s|%s' \"$1\" \"$QUARR_TEST_STORE_PASS\" > '" + folder.OsFile("seen.txt").string() + "'\n");
    EXPECT_TRUE(Run(tool, u"签名APK文件", {u"env:QUARR_TEST_STORE_PASS"}));
    EXPECT_EQ(ReadAll(folder.OsFile("seen.txt")), "env:QUARR_TEST_STORE_PASS|pa ss\"word");
    EXPECT_NE(Log().find("QUARR_TEST_STORE_PASS=******"), std::string::npos) << Log();
    // The part before the quote is searched for, because escaping would not change it; a search
    // for the whole password could miss an escaped copy.
    EXPECT_EQ(Log().find("pa ss"), std::string::npos) << Log();
    // The variable must not be left in the test's own process, where later children would inherit
    // it.
    EXPECT_EQ(std::getenv("QUARR_TEST_STORE_PASS"), nullptr);
}

TEST_F(AndroidToolRunner, ToolCommandsOfASlot) {
    CAndroidToolSet set;
    // The last command of the script sets its exit status, so the argument "ok" succeeds and every
    // other one fails.
    set.tools[kToolSlotKeytool].Assign(
        Tool("keytool", "echo \"$1:$PASS\"; echo warn >&2; [ \"$1\" = ok ]\n").c_str());
    CWString output;
    EXPECT_TRUE(RunToolCommand(set, kToolSlotKeytool, {u"ok"}, nullptr, kOutputSystemCodePage, &output,
                               {{u"PASS", u"secret"}}));
    // The standard output comes first, then a line break, then the error output, although the
    // command succeeded.
    EXPECT_EQ(Utf8(output.GetText()), "ok:secret\n\r\nwarn\n");
    EXPECT_FALSE(RunToolCommand(set, kToolSlotKeytool, {u"no"}, nullptr, kOutputSystemCodePage, nullptr));
}

TEST(AndroidJavaVmOptions, DefaultsUserOptionsAndTheJarsFolder) {
    struct Case {
        const WCHAR* user;
        const WCHAR* jar;
        std::vector<std::u16string> args;
    };
    // A user option replaces the default of the same kind: -Xmx1g drops -Xmx4096m but leaves
    // -Xss4m. Quotes only group, so -Dx="a b" becomes one argument without them. The class path is
    // the jar's folder with forward slashes: "/" for a jar in the root, empty for a bare file
    // name.
    const Case cases[] = {
        {u"", u"\\sdk\\build-tools\\29.0.3\\dx.jar", {u"-Xmx4096m", u"-Xss4m", u"-classpath", u"/sdk/build-tools/29.0.3"}},
        {u"-Xmx1g", u"\\sdk\\d8.jar", {u"-Xss4m", u"-Xmx1g", u"-classpath", u"/sdk"}},
        {u"-Xss8m -Dx=\"a b\"", u"\\dx.jar", {u"-Xmx4096m", u"-Xss8m", u"-Dx=a b", u"-classpath", u"/"}},
        {u"", u"dx.jar", {u"-Xmx4096m", u"-Xss4m", u"-classpath", u""}},
    };
    for (const Case& c : cases) {
        std::vector<std::u16string> args;
        AppendJavaVmOptions(args, c.user, c.jar);
        EXPECT_EQ(args, c.args) << Utf8(c.jar);
    }
}

}  // namespace
