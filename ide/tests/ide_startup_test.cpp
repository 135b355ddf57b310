// The start-up and shutdown sequence with stand-in windows: the IDE's options read or skipped, the
// start-up report, the command line acted on, a start that fails, the end of a command-line build with
// its result semaphore and close decision, and the desktop registration after the window shows.
#include "ide/shell/ide_startup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/global_setting.h"
#include "port/named_semaphore.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "tests/support/env_var.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/semaphore_prefix.h"

namespace fs = std::filesystem;

namespace {

std::string Utf8(const WCHAR* text) {
    const std::u16string wide(text);
    return Utf16ToUtf8(wide.data(), wide.size());
}

// Plays both the windows and the output sink, handing itself out in GetOutputSink, so a test finds
// the questions, errors and output of one start in a single object. The answers are set before the
// start, and the counters and lists are read after it.
class CStandInWindows : public IStartupWindows, public IOutputSink {
public:
    bool AreCtrlAndShiftHeld() override { return keysHeld; }
    void ShowErrorText(const WCHAR* text) override { errors.push_back(Utf8(text)); }
    bool WaitForStartupLock(CFileLock& lock) override { return lock.Lock(1000); }
    bool CreateMainWindow() override { return true; }
    void ShowMainWindow() override {
        ++shown;
        // Runs inside the call that shows the window, which lets a test look at the state of the
        // disk at exactly that moment of the start.
        if (onShow) onShow();
    }
    IOutputSink* GetOutputSink() override { return this; }
    bool AskYesNo(const WCHAR*) override {
        ++asked;
        return answer;
    }
    void CloseMainWindow() override { closed = true; }
    bool OpenDocumentFile(const WCHAR* path) override {
        opened.push_back(Utf8(path));
        return true;
    }
    void ReleasePluginObjects() override { ++released; }
    void AddOutputLine(int, int, const COutputLine& line) override {
        // Lines are joined with a line feed after each, so an empty output line appears as two in
        // a row.
        output += Utf8(line.text.GetText()) + "\n";
    }

    bool keysHeld = false;
    bool answer = false;
    int asked = 0;
    int shown = 0;
    std::function<void()> onShow;
    bool closed = false;
    std::vector<std::string> errors;
    std::vector<std::string> opened;
    std::string output;
    int released = 0;
};

// Redirects the data and runtime folders into the scratch folder, so a start touches neither the
// real user's options nor a running instance. Tests that need several starts make their own host
// and windows in the same environment.
class IdeStartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder.OsFile("run"));
        // The runtime folder is meant to be accessible to its owner only, so the permissions are
        // replaced and not added to those the umask left.
        fs::permissions(folder.OsFile("run"), fs::perms::owner_all, fs::perm_options::replace);
    }
    void TearDown() override {
        // The global settings belong to the process and outlive the fixture. A start that read an
        // option file would otherwise change the tests after it.
        GetGlobalSetting().maxNumStatLines = 5000;
        GetGlobalSetting().autoCompileCmdLineSln = 1;
    }

    // The place the IDE derives from XDG_DATA_HOME. A test that wants an option file must create
    // this folder before the start.
    fs::path UserRoot() const { return folder.OsFile("data/QuarrDev/视窗+安卓+服务器/简体中文/测试版"); }
    std::string Encoded(const WCHAR* path) {
        CWString text;
        EncodeCommandLinePath(path, text);
        return "@compile_sln:" + Utf8(text.GetText());
    }

    // The order matters: the environment variables take their paths from the folder, they must be
    // set before the host exists, and the startup keeps working with the host and windows declared
    // above it.
    ScratchFolder folder;
    ScopedSemaphorePrefix semaphores{kCompileSucceededSemaphore, kCompileFailedSemaphore};
    ScopedEnvVar data{"XDG_DATA_HOME", folder.OsFile("data").string()};
    ScopedEnvVar runtime{"XDG_RUNTIME_DIR", folder.OsFile("run").string()};
    CQuarrDevHost host;
    CStandInWindows windows;
    CIdeStartup startup{host, windows};
};

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

// The solution named does not exist, so the build cannot succeed and the failure semaphore is the
// one to watch. Both answers of the user are tried, each with its own host, windows and startup.
TEST_F(IdeStartupTest, CommandLineBuildEndsWithItsSemaphoreAndClosesWhenTheUserAgrees) {
    for (bool answer : {false, true}) {
        CQuarrDevHost buildHost;
        CStandInWindows buildWindows;
        buildWindows.answer = answer;
        CIdeStartup build(buildHost, buildWindows);
        CNamedSemaphore failed;
        ASSERT_TRUE(failed.Open(kCompileFailedSemaphore, 0));
        // Takes any counts left from before, so that the wait after the build can only be
        // satisfied by this build.
        while (failed.Wait(0)) {
        }
        ASSERT_TRUE(build.InitInstance({Encoded(u"s\\a.qsln")}, u"\\"));
        // The state stays running although the error is already written: the result is reported
        // only by FinishCommandLineBuild.
        EXPECT_EQ(build.GetCommandLineBuildState(), kCmdBuildRunning);
        // The path is shown as the system writes it.
        const std::u16string stored =
            std::u16string(buildHost.Folders().userPluginsFolder.GetText()) + u"s\\a.qsln";
        EXPECT_TRUE(Contains(buildWindows.output,
                             "错误: 不能编译解决方案\"" + Utf8(ToOsPathText(stored.c_str()).c_str()) + "\""))
            << buildWindows.output;
        EXPECT_EQ(buildWindows.shown, 1);

        build.FinishCommandLineBuild();
        // The wait takes the single count. That makes the later wait meaningful, because it fails
        // only if the second call posted nothing.
        EXPECT_TRUE(failed.Wait(0));
        EXPECT_EQ(buildWindows.asked, 1);
        EXPECT_EQ(buildWindows.closed, answer);
        EXPECT_EQ(build.IsUnattendedClose(), answer);
        // The exit code tells of the failed build only when the program closes because of it; if
        // the user keeps working, it stays 0.
        EXPECT_EQ(build.GetExitCode(), answer ? -1 : 0);
        build.FinishCommandLineBuild();  // the state is consumed: nothing more happens
        EXPECT_EQ(buildWindows.asked, 1);
        EXPECT_FALSE(failed.Wait(0));
        build.ExitInstance();
    }

    // With the option off, "@compile_sln:" opens without building: no command-line build to end.
    fs::create_directories(UserRoot());
    // The option is read during InitInstance, so the file has to be complete before it. The
    // fixture's TearDown sets the option back to 1.
    std::ofstream(UserRoot() / "quarrdev.cfg_w") << "global.auto_compile_cmd_line_sln = 0\n";
    ASSERT_TRUE(startup.InitInstance({Encoded(u"s\\a.qsln")}, u"\\"));
    EXPECT_EQ(startup.GetCommandLineBuildState(), kCmdBuildNone);
    startup.FinishCommandLineBuild();
    EXPECT_EQ(windows.asked, 0);
}

TEST(StartupReport, EndsWithALineBreakInEveryCaseAndTheClosingLineWhenThereIsOne) {
    // In the first case the blanks after the last line break are cut, but the blanks behind b and
    // the empty line stay. In the second there is no break at the end, so one is added before the
    // closing line. A report that already ends with a break gets no second one, unless nothing in
    // it is visible.
    struct Case {
        const WCHAR* report;
        const WCHAR* closing;
        const WCHAR* expected;
    } cases[] = {
        {u"a\r\nb  \r\n\r\n \t", u"启动完毕。", u"a\r\nb  \r\n\r\n启动完毕。"},
        {u"a\r\nb", u"启动完毕。", u"a\r\nb\r\n启动完毕。"},
        {u"a\r\n\r\n", u"", u"a\r\n\r\n"},
        {u"a", u"", u"a\r\n"},
        {u"", u"启动完毕。", u"\r\n启动完毕。"},
        {u"", u"", u"\r\n"},
        {u" \r\n", u"", u" \r\n\r\n"},  // nothing visible: nothing is cut
    };
    for (const Case& c : cases) {
        CWString report(c.report);
        // The report is changed in place, so each case starts from its own copy.
        ComposeStartupReport(report, c.closing);
        EXPECT_EQ(Utf8(report.GetText()), Utf8(c.expected)) << Utf8(c.report) << "|" << Utf8(c.closing);
    }
}

// The same option file is present in both runs, so the only difference is the keys. Holding them
// is the way to start when the options themselves cause trouble.
TEST_F(IdeStartupTest, ReadsTheIdesOptionsUnlessCtrlAndShiftAreHeld) {
    fs::create_directories(UserRoot());
    std::ofstream(UserRoot() / "quarrdev.cfg_w") << "global.max_num_stat_lines = 123\n";
    for (bool held : {true, false}) {
        CQuarrDevHost runHost;
        CStandInWindows runWindows;
        runWindows.keysHeld = held;
        CIdeStartup run(runHost, runWindows);
        // Puts back the default, so that 5000 after a start means the file was skipped and 123
        // that it was read.
        GetGlobalSetting().maxNumStatLines = 5000;
        ASSERT_TRUE(run.InitInstance({}, u"\\"));
        EXPECT_EQ(runHost.IsUserConfigSkipped(), held);
        EXPECT_EQ(GetGlobalSetting().maxNumStatLines, held ? 5000 : 123);
        // The second run gets number 1 as well, so the first one must have given its number back
        // in ExitInstance.
        EXPECT_EQ(runHost.GetInstanceNumber(), 1);
        EXPECT_TRUE(Contains(runWindows.output, "从启动到插件绑定完毕用时")) << runWindows.output;
        // The closing line is the last output and is set off by an empty line.
        EXPECT_TRUE(runWindows.output.ends_with("\n\n启动完毕。\n")) << runWindows.output;
        EXPECT_EQ(runWindows.shown, 1);
        run.ExitInstance();
    }
    // Nothing was edited: the option file stays as it was, and the remembered confirmations are written.
    std::ifstream in(UserRoot() / "quarrdev.cfg_w");
    // The file is compared whole: a rewrite would add the other options even if this value were
    // kept.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "global.max_num_stat_lines = 123\n");
    EXPECT_TRUE(fs::exists(UserRoot() / "project_cmd_inf.cfg_w"));
    EXPECT_FALSE(fs::exists(UserRoot() / "quarrdev.cfg_w.cache"));
}

// A start that works comes first; then the data folder is made unusable, and the start has to fail
// before any window shows.
TEST_F(IdeStartupTest, OpensTheArgumentAndFailsWithoutAUserRoot) {
    ASSERT_TRUE(startup.InitInstance({"doc.q"}, u"\\work\\"));
    EXPECT_EQ(windows.opened, std::vector<std::string>{"\\work\\doc.q"});
    EXPECT_EQ(windows.released, 0);
    startup.ExitInstance();
    EXPECT_EQ(windows.released, 1);  // what the plug-ins made goes before they are unloaded

    // A regular file takes the place of the data folder. No folder can be created below it,
    // whatever rights the test runs with.
    std::ofstream(folder.OsFile("file")) << "x";
    // Overrides the fixture's value until the end of the test, so it must be set before the
    // failing start and not before the first one.
    ScopedEnvVar blocked("XDG_DATA_HOME", folder.OsFile("file").string());
    CQuarrDevHost failingHost;
    CStandInWindows failingWindows;
    CIdeStartup failing(failingHost, failingWindows);
    EXPECT_FALSE(failing.InitInstance({}, u"\\"));
    EXPECT_EQ(failing.GetExitCode(), 1);
    // The error goes through ShowErrorText, since there is no main window with an output pane yet.
    ASSERT_EQ(failingWindows.errors.size(), 1u);
    EXPECT_TRUE(Contains(failingWindows.errors[0], "无法创建用户数据目录")) << failingWindows.errors[0];
    EXPECT_EQ(failingWindows.shown, 0);
}

namespace {

// Stand-ins for the desktop's tools first in PATH: each waits for the gate file (at most 5 s), then
// writes its name to the log.
class DesktopRegistrationDeferred : public IdeStartupTest {
protected:
    // The base class makes the runtime folder that each start needs, so its SetUp has to run as
    // well.
    void SetUp() override {
        IdeStartupTest::SetUp();
        fs::create_directories(folder.OsFile("bin"));
        for (const char* tool : {"update-mime-database", "update-desktop-database"}) {
            const fs::path standIn = folder.OsFile("bin") / tool;
            // The script checks for the gate up to 500 times with a pause of 0.01 s, which gives
            // the 5 s. It then writes its name either way, so a start that waited for the tools
            // would not hang but would leave names in the log too early.
            std::ofstream(standIn) << "#!/bin/sh\ni=0\nwhile [ ! -e '" << Gate().string()
                                   << "' ] && [ $i -lt 500 ]; do sleep 0.01; i=$((i+1)); done\necho " << tool
                                   << " >> '" << Log().string() << "'\n";
            fs::permissions(standIn, fs::perms::owner_all);
        }
    }
    fs::path Gate() const { return folder.OsFile("gate"); }
    fs::path Log() const { return folder.OsFile("tools.log"); }
    // While no tool has written, the log does not exist; the stream then fails to open and the
    // result is an empty text.
    std::string ReadLog() const {
        std::ifstream in(Log());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The registered files with their times.
    std::map<fs::path, fs::file_time_type> Registered() const {
        std::map<fs::path, fs::file_time_type> files;
        for (const char* part : {"data/mime", "data/applications"})
            for (const auto& entry : fs::recursive_directory_iterator(folder.OsFile(part)))
                if (entry.is_regular_file()) files[entry.path()] = entry.last_write_time();
        return files;
    }

    ScopedEnvVar path{"PATH", folder.OsFile("bin").string() + ":/usr/bin:/bin"};
};

}  // namespace

// The gate makes the order visible without relying on timing: as long as it is closed the tools
// cannot log, so an empty log after InitInstance means the start did not wait for them.
TEST_F(DesktopRegistrationDeferred, RunsOffTheUiThreadAfterTheWindowShowsAndNotAgainWhenCurrent) {
    // Starts as true, so the test also fails if the hook is never called.
    bool registeredAtShow = true;
    windows.onShow = [&] { registeredAtShow = fs::exists(folder.OsFile("data/mime")); };
    ASSERT_TRUE(startup.InitInstance({}, u"\\"));
    EXPECT_EQ(windows.shown, 1);
    EXPECT_FALSE(registeredAtShow);
    // The start has returned while the tools still wait for the gate.
    EXPECT_EQ(ReadLog(), "");
    std::ofstream(Gate()).put('x');
    // ExitInstance waits for the registration to end; the log could not be read reliably right
    // after it otherwise.
    startup.ExitInstance();
    // One batch: each tool ran once for the four types.
    EXPECT_EQ(ReadLog(), "update-mime-database\nupdate-desktop-database\n");
    EXPECT_TRUE(fs::exists(folder.OsFile("data/mime/packages/qcipparamfile.xml")));

    // The second start finds everything current: no file written, no tool run.
    auto before = Registered();
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    // Sets the files back by an hour and stores the same time in the map. A file rewritten by the
    // second start would get the current time and differ, even if its contents were the same.
    for (auto& [file, time] : before) fs::last_write_time(file, time = old);
    CQuarrDevHost againHost;
    CStandInWindows againWindows;
    CIdeStartup again(againHost, againWindows);
    ASSERT_TRUE(again.InitInstance({}, u"\\"));
    // The gate is still open, so a tool started by mistake would finish and show up in the log
    // below.
    again.ExitInstance();
    EXPECT_EQ(ReadLog(), "update-mime-database\nupdate-desktop-database\n");
    EXPECT_EQ(Registered(), before);
}
