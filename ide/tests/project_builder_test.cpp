// The build state and its commands with the test build plug-in loaded into the host: series in build
// order, stop, the debug run after a build, the busy refusal, confirmations of custom command lines
// and the forced rebuild's deletion.
#include "ide/build/project_builder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ide/packages/md5_text.h"
#include "ide/shell/ide_startup.h"
#include "ide/shell/output_lines.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/shell/solution_host_link.h"
#include "ide/shell/solution_session.h"
#include "ide/solution/global_setting.h"
#include "ide/tests/box_recorder.h"
#include "ide/tests/build_solution_fixture.h"
#include "port/os_path.h"
#include "port/text_codec.h"

namespace fs = std::filesystem;

namespace {

std::u16string Wide(const std::string& text) { return Utf8ToUtf16(text.data(), text.size()); }

// Answers the custom command line warning as told and counts how often it was shown.
class CFakePrompter : public IBuildPrompter {
public:
    // The default answers accept the commands and ask not to be shown again, which is what lets
    // the builder remember a digest. The text is kept as UTF-8 so that tests can search it with
    // plain string literals.
    bool ConfirmCustomCommands(const WCHAR* text, bool& dontAskAgain) override {
        ++asked;
        lastText = Utf8(text);
        dontAskAgain = dontAsk;
        return answer;
    }
    // Answers from its own flag and leaves asked alone, so asked counts command line confirmations
    // only.
    bool AskYesNoDefaultNo(const WCHAR*) override { return yes; }

    int asked = 0;
    bool answer = true;
    bool dontAsk = true;
    bool yes = true;
    std::string lastText;
};

// No event loop runs in these tests: a started build moves on when RunUntilIdle or RunUntilOutput
// calls DrainCompileQueue. A test can therefore check the state right after starting a build,
// before anything has been drained.
class ProjectBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadBuildPluginInto(folder, host, sink);
        SetSolutionHost(&link);
        builder.SetCommandLineResult(&commandLineResult);
    }
    // The order matters: a build still running is stopped and drained before its solution is
    // reset, and the plug-ins are unloaded last. The global host pointer is cleared because link
    // ends with the fixture, and the global rebuild flag is put back so that it does not reach the
    // next test.
    void TearDown() override {
        builder.StopBuild();
        RunUntilIdle();
        builder.ResetBuildState();
        host.Solution().Reset();
        SetSolutionHost(nullptr);
        host.UnloadPlugins();
        GetGlobalSetting().compileForceRebuild = 0;
    }

    // Can be called several times in one test, since each call writes the solution anew and resets
    // the one in the host. A failed ASSERT in here leaves only this helper; the calling test goes
    // on.
    void Open(const std::vector<BuildProjectFixture>& projects) {
        WriteBuildSolution(folder, "work/", projects);
        host.Solution().Reset();
        ASSERT_TRUE(session.OpenSolution(folder.File("work/s.qsln").c_str()));
    }
    // The name must be that of a project in the opened solution. EXPECT is used because ASSERT
    // cannot leave a function that returns a value.
    CQProject& Project(const char16_t* name) {
        CQFilter* found = host.Solution().Root().FindChildByName(name, CQFilter::kKindProject, nullptr);
        EXPECT_NE(found, nullptr);
        return *static_cast<CQProject*>(found);
    }
    // Drains until the build state is idle (at most ten seconds).
    void RunUntilIdle() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (builder.IsBuilding() && std::chrono::steady_clock::now() < end) {
            builder.DrainCompileQueue();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_FALSE(builder.IsBuilding());
    }
    // Drains only until the text has appeared, so the caller gets control while the build is still
    // under way. It gives up after ten seconds and then fails with the text it missed.
    void RunUntilOutput(const std::string& part) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!sink.Has(part) && std::chrono::steady_clock::now() < end) {
            builder.DrainCompileQueue();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(sink.Has(part)) << part;
    }
    // A path for a "create:" command line to make: whether it exists afterwards tells whether the
    // command ran.
    std::string Marker(const std::string& name) const { return folder.OsFile(name).string(); }
    std::string Intermediate(const std::string& rest) const {
        return folder.OsFile("work/_int/" + rest).string();
    }

    // The declaration order is the construction order: host and boxes must exist before messages,
    // and these before link, builder and session. Destruction runs the other way, so session and
    // builder go before what they were given.
    ScratchFolder folder;
    CLineSink sink;
    CQuarrDevHost host;
    CBoxRecorder boxes;
    CAppMessages messages{host, boxes};
    CSolutionHostLink link{host, messages};
    CFakePrompter prompter;
    CProjectBuilder builder{host, messages, &prompter};
    CSolutionSession session{host, messages, builder};
    int commandLineResult = kCmdBuildNone;
};

}  // namespace

// A failing project does not end the series. With B failing, C is still built after it, which
// gives 2 succeeded and 1 failed out of 3, and the build order is the same in both cases.
TEST_F(ProjectBuilderTest, SolutionBuildCountsFailuresAndRecordsTheCommandLineResult) {
    const struct {
        const char* failing;
        int result;
        const char* summary;
    } cases[] = {
        {"", kCmdBuildSucceeded, "共 3 个项目, 3 个成功, 0 个失败"},
        {"B", kCmdBuildFailed, "共 3 个项目, 2 个成功, 1 个失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing);
        sink.lines.clear();
        std::vector<BuildProjectFixture> projects = {{"A", "", {}}, {"B", "A", {}}, {"C", "B", {}}};
        for (BuildProjectFixture& project : projects)
            if (project.name == c.failing) project.settings["build_result"] = "fail";
        Open(projects);
        // Set again for each case, so that the result checked below cannot be one left over from
        // the case before.
        commandLineResult = kCmdBuildRunning;
        ASSERT_TRUE(builder.BuildSolution(false));
        EXPECT_EQ(builder.GetState(), kBuildWholeSolution);
        RunUntilIdle();
        EXPECT_EQ(commandLineResult, c.result);
        EXPECT_TRUE(sink.Has(c.summary));
        std::vector<std::string> order;
        // Takes the one character after the first ": " of the line, so the project names here must
        // be a single letter.
        for (const std::string& line : sink.lines)
            if (line.find("测试编译: ") != std::string::npos)
                order.push_back(line.substr(line.find(": ") + 2, 1));
        EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C"}));
    }
}

// The first refusal does not end the series: B is asked about as well, hence two questions. As
// nothing was started, the call returns false and the summary is there without any draining.
TEST_F(ProjectBuilderTest, ProjectsThatCannotStartAreCountedAsFailed) {
    // Both projects stop at their refused custom command lines.
    Open({{"A", "", {{"custom_cmd0", "create:x"}}}, {"B", "", {{"custom_cmd0", "create:y"}}}});
    prompter.answer = false;
    EXPECT_FALSE(builder.BuildSolution(false));
    EXPECT_FALSE(builder.IsBuilding());
    EXPECT_TRUE(sink.Has("共 2 个项目, 0 个成功, 2 个失败"));
    EXPECT_EQ(prompter.asked, 2);
}

// The result "wait" keeps B running until it is stopped, so the stop falls in the middle of the
// series: A is done, B is running and C must not start.
TEST_F(ProjectBuilderTest, StopEndsTheSeriesWithoutASummary) {
    Open({{"A", "", {}}, {"B", "A", {{"build_result", "wait"}}}, {"C", "B", {}}});
    ASSERT_TRUE(builder.BuildSolution(false));
    RunUntilOutput("测试编译: B");
    builder.StopBuild();
    RunUntilIdle();
    EXPECT_TRUE(sink.Has("的生成已被中止"));
    EXPECT_FALSE(sink.Has("测试编译: C"));
    // This text is part of every summary line, so its absence shows that none was written.
    EXPECT_FALSE(sink.Has("个成功"));
}

TEST_F(ProjectBuilderTest, ASecondCommandWhileBuildingIsRefused) {
    Open({{"A", "", {{"build_result", "wait"}}}});
    ASSERT_TRUE(builder.BuildProject(Project(u"A"), 1, false, false, true));
    EXPECT_TRUE(builder.RefuseWhileBuilding());
    // Emptied so that the message found below must come from the refused BuildSolution. The
    // refused command must also leave the state of the running build as it was.
    sink.lines.clear();
    EXPECT_FALSE(builder.BuildSolution(false));
    EXPECT_TRUE(sink.Has("正在编译, 请等编译结束或中止编译后再试"));
    EXPECT_EQ(builder.GetState(), kBuildOneProject);
    builder.StopBuild();
    RunUntilIdle();
    EXPECT_FALSE(builder.RefuseWhileBuilding());
}

// The build itself goes through in all three cases; they differ in what follows it. Without a
// result file no debugging starts even though debug_start is "ok", and the solution names a debug
// project only when the start succeeded.
TEST_F(ProjectBuilderTest, RunStartsTheDebuggerOnlyWithAResultFile) {
    const struct {
        const char* resultFile;
        const char* debugStart;
        const char* message;
        bool debugging;
    } cases[] = {
        {"", "ok", "2|错误: 项目\"A\"编译后未得到相关结果信息,无法启动调试.", false},
        {"/out/a", "ok", "2|--- 开始调试当前项目\"A\"编译后的结果文件\"/out/a\"", true},
        {"/out/a", "fail", "2|错误: 项目\"A\"启动调试失败或者被用户中止", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        sink.lines.clear();
        Open({{"A", "", {{"result_file", c.resultFile}, {"debug_start", c.debugStart}}}});
        ASSERT_TRUE(builder.BuildAndDebug(Project(u"A")));
        EXPECT_EQ(builder.GetState(), kBuildThenDebug);
        RunUntilIdle();
        EXPECT_TRUE(sink.Has(c.message)) << testing::PrintToString(sink.lines);
        EXPECT_EQ(Utf8(host.Solution().DebugProjectName().GetText()), c.debugging ? "A" : "");
    }
}

// Configuration 1 is release and uses custom_cmd0, configuration 0 is debug and uses custom_cmd3.
// The builds 1, 1, 0, 1 bring the question count to 1, 1, 2, 2, and a changed release line then
// brings it to 3.
TEST_F(ProjectBuilderTest, CustomCommandLinesAreConfirmedOncePerDigest) {
    const std::string marker = Marker("ran");
    Open({{"A", "", {{"custom_cmd0", "create:" + marker}, {"custom_cmd3", "create:" + marker + ".debug"}}}});
    CQProject& a = Project(u"A");
    const auto build = [&](int configuration) {
        ASSERT_TRUE(builder.BuildProject(a, configuration, false, false, true));
        RunUntilIdle();
    };
    build(1);
    EXPECT_EQ(prompter.asked, 1);
    EXPECT_NE(prompter.lastText.find("create:" + marker), std::string::npos) << prompter.lastText;
    // No after-link command is set here, so the caption depends on the full build, the last
    // argument, and not on there being a line to show.
    EXPECT_NE(prompter.lastText.find("链接后执行:"), std::string::npos) << "a full build shows the caption";
    EXPECT_TRUE(fs::exists(marker));
    build(1);
    EXPECT_EQ(prompter.asked, 1);
    EXPECT_TRUE(sink.Has("不再询问而直接执行"));
    // The debug line is asked on its first debug build; the release digest stays remembered.
    build(0);
    EXPECT_EQ(prompter.asked, 2);
    build(1);
    EXPECT_EQ(prompter.asked, 2);

    // The remembered file: UTF-16LE with its mark, "path|d0###d3##" and CR LF.
    CWString d0, d3;
    HashCommandLineText(Wide("create:" + marker).c_str(), d0);
    HashCommandLineText(Wide("create:" + marker + ".debug").c_str(), d3);
    // Split at "#", the digests form six fields: d0 at index 0 and d3 at index 3, matching
    // custom_cmd0 and custom_cmd3, with the other four empty.
    const std::u16string expected = u"\xFEFF" + std::u16string(a.GetProjectFilePath()) + u"|" + d0.GetText() +
                                    u"###" + d3.GetText() + u"##\r\n";
    const std::string file = folder.OsFile("cmd.cfg_w").string();
    ASSERT_TRUE(host.ProjectCmdInfo().Save(FromOsPath(file).c_str()));
    // Compares the raw bytes of the UTF-16 units, two for each, which are in the file's order on a
    // little-endian machine.
    EXPECT_EQ(ReadOsFile(file),
              std::string(reinterpret_cast<const char*>(expected.data()), expected.size() * 2));

    // One character more asks again.
    a.Settings().GetStore()->Set(u"custom_cmd0", Wide("create:" + marker + "x").c_str());
    build(1);
    EXPECT_EQ(prompter.asked, 3);
}

// The fake sets "don't ask again" together with its refusal. The windowless builder on the same
// host still finds the line unconfirmed, so a refusal is not remembered as consent.
TEST_F(ProjectBuilderTest, RefusedOrUnaskableCommandLinesNeverRun) {
    const std::string marker = Marker("ran");
    Open({{"A", "", {{"custom_cmd1", "create:" + marker}}}});
    prompter.answer = false;
    EXPECT_FALSE(builder.BuildProject(Project(u"A"), 1, false, false, true));
    EXPECT_TRUE(sink.Has("的编译已放弃"));
    CProjectBuilder windowless(host, messages, nullptr);
    EXPECT_FALSE(windowless.BuildProject(Project(u"A"), 1, false, false, true));
    EXPECT_TRUE(sink.Has("自定义命令行尚未确认"));
    EXPECT_FALSE(fs::exists(marker));
    // Without full build the after-link line is not asked about.
    Open({{"B", "", {{"custom_cmd2", "create:" + marker}}}});
    EXPECT_TRUE(windowless.BuildProject(Project(u"B"), 1, false, false, false));
    // TearDown stops and drains only the fixture's builder, so this one has to be brought to idle
    // here before it goes out of scope.
    windowless.StopBuild();
    while (windowless.IsBuilding()) windowless.DrainCompileQueue();
}

// The first build makes the release folder and puts a marker file in it. The forced rebuild
// empties a folder that carries the marker and makes the marker again, while the debug folder next
// to it stays untouched.
TEST_F(ProjectBuilderTest, ForcedRebuildEmptiesOnlyTheConfigurationFolderTheIdeMade) {
    Open({{"A", "", {}}});
    ASSERT_TRUE(builder.BuildProject(Project(u"A"), 1, false, false, true));
    RunUntilIdle();
    const std::string release = Intermediate("A/release/x64");
    ASSERT_TRUE(fs::exists(release + "/.quarrdev_build"));
    WriteOsFile(release + "/old.o", "x");
    fs::create_directories(Intermediate("A/debug/x64"));
    WriteOsFile(Intermediate("A/debug/x64/keep.o"), "x");
    // Lies in an "_int" folder too, but under the user root and not under the solution, so the
    // deletion must not reach it.
    const std::string libraryData = ToOsPath(host.Folders().userRoot.GetText()) + "_int/keep";
    WriteOsFile(libraryData, "x");

    GetGlobalSetting().compileForceRebuild = 1;
    ASSERT_TRUE(builder.BuildProject(Project(u"A"), 1, false, false, true));
    RunUntilIdle();
    EXPECT_FALSE(fs::exists(release + "/old.o"));
    EXPECT_TRUE(fs::exists(release + "/.quarrdev_build"));
    EXPECT_TRUE(fs::exists(Intermediate("A/debug/x64/keep.o")));
    EXPECT_TRUE(fs::exists(libraryData));

    // A folder the IDE did not make is refused and left whole.
    fs::remove(release + "/.quarrdev_build");
    WriteOsFile(release + "/mine.txt", "x");
    // The forced rebuild is still switched on. With the marker gone the folder may not be emptied,
    // and the build is refused rather than run over what is there.
    EXPECT_FALSE(builder.BuildProject(Project(u"A"), 1, false, false, true));
    EXPECT_TRUE(fs::exists(release + "/mine.txt"));
    EXPECT_TRUE(sink.Has("它不是本系统创建的编译中间数据目录"));
}

// The set is built in the order of the list, C before A, where a whole solution would give A, B,
// C. B is not pulled in although it was not chosen, so the summary counts two projects.
TEST_F(ProjectBuilderTest, AChosenSetBuildsInItsOwnOrder) {
    Open({{"A", "", {}}, {"B", "A", {}}, {"C", "B", {}}});
    ASSERT_TRUE(builder.BuildProjects({&Project(u"C"), &Project(u"A")}, 0));
    EXPECT_EQ(builder.GetState(), kBuildChosenSet);
    RunUntilIdle();
    std::vector<std::string> order;
    for (const std::string& line : sink.lines)
        if (line.find("测试编译: ") != std::string::npos)
            order.push_back(line.substr(line.find(": ") + 2, 1));
    EXPECT_EQ(order, (std::vector<std::string>{"C", "A"}));
    // Configuration 0 was passed, so the output must name the debug folder.
    EXPECT_TRUE(sink.Has("debug\\x64\\compiler\\"));
    EXPECT_TRUE(sink.Has("共 2 个项目, 2 个成功, 0 个失败"));
}
