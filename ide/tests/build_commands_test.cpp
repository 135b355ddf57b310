// The build commands as the main frame routes them, with the test build plug-in loaded: each command
// reaches the build state with its own flags, the enable states with and without a solution and during
// a build, the busy refusal, stop, clean and the project dependencies dialog.
#include "ide/shell/build_commands.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/choice.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ide/build/project_builder.h"
#include "ide/build/project_dependence_dialog.h"
#include "ide/shell/app_messages.h"
#include "ide/shell/ide_frame_host.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/shell/solution_host_link.h"
#include "ide/shell/solution_session.h"
#include "ide/solution/q_solution.h"
#include "ide/tests/box_recorder.h"
#include "ide/tests/build_solution_fixture.h"
#include "plugin_api/function_processor.h"
#include "ui/tests/gui_test.h"

namespace fs = std::filesystem;

namespace {

// Builds on without asking; counts the clean question.
class CYesPrompter : public IBuildPrompter {
public:
    // Clears the flag so that the consent holds for this one time.
    bool ConfirmCustomCommands(const WCHAR*, bool& dontAskAgain) override {
        dontAskAgain = false;
        return true;
    }
    bool AskYesNoDefaultNo(const WCHAR*) override {
        ++asked;
        return true;
    }
    // Counts AskYesNoDefaultNo alone; confirmed custom commands do not add to it.
    int asked = 0;
};

// EnabledCommands reports in this order and the tests compare whole vectors, so the expected lists
// must follow it. That is why stop stands before the dependencies.
constexpr int kAllCommands[] = {kCmdBuildActiveProject,   kCmdBuildActiveProjectCode,
                                kCmdRebuildActiveProject, kCmdBuildAllProjects,
                                kCmdRebuildAllProjects,   kCmdRunProject,
                                kCmdCleanSolution,        kCmdStopBuild,
                                kCmdProjectDependencies};

// Every command but stop, as a saved solution with a project enables them outside a build.
const std::vector<int> kEnabledWhenIdle = {kCmdBuildActiveProject,   kCmdBuildActiveProjectCode,
                                           kCmdRebuildActiveProject, kCmdBuildAllProjects,
                                           kCmdRebuildAllProjects,   kCmdRunProject,
                                           kCmdCleanSolution,        kCmdProjectDependencies};

class BuildCommandsTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // A skip in the base class returns from its SetUp only, so it has to be tested here before
        // plug-ins are loaded. TearDown runs after a skip too and makes the same test.
        if (IsSkipped()) return;
        LoadBuildPluginInto(folder, host, sink);
        SetSolutionHost(&link);
    }
    void TearDown() override {
        if (!IsSkipped()) {
            // The order matters: the build is stopped and drained first, then its state and the
            // solution are cleared, and the plug-ins go last, when no build can still be using
            // their code.
            builder.StopBuild();
            RunUntilIdle();
            builder.ResetBuildState();
            host.Solution().Reset();
            SetSolutionHost(nullptr);
            host.UnloadPlugins();
        }
        GuiTest::TearDown();
    }

    // Each call writes the solution to the same path, so the one opened before is reset first.
    void Open(const std::vector<BuildProjectFixture>& projects) {
        WriteBuildSolution(folder, "work/", projects);
        host.Solution().Reset();
        ASSERT_TRUE(session.OpenSolution(folder.File("work/s.qsln").c_str()));
    }
    // The build moves on only as this thread drains the queue, so waiting without draining would
    // not end it. The ten-second limit turns a hanging build into a failure. The steady clock
    // keeps that limit free of changes to the system time.
    void RunUntilIdle() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (builder.IsBuilding() && std::chrono::steady_clock::now() < end) {
            builder.DrainCompileQueue();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_FALSE(builder.IsBuilding());
    }
    // The enabled commands among all of them, through the frame's dispatch.
    std::vector<int> EnabledCommands() {
        std::vector<int> enabled;
        for (int id : kAllCommands) {
            // A fresh state for each command, so a disabled flag cannot carry over to the next.
            // Because a state is passed, the command is queried and not run.
            CCommandState state{};
            EXPECT_TRUE(frameHost.DispatchCommand(id, &state)) << id;
            if (!(state.flags & kCommandStateDisabled)) enabled.push_back(id);
        }
        return enabled;
    }

    // Later members take references to earlier ones, so the declaration order is also the order of
    // construction. Destruction runs backwards: the frame host and the session go before the
    // builder, and the host and the folder outlive them all.
    ScratchFolder folder;
    CLineSink sink;
    CQuarrDevHost host;
    CBoxRecorder boxes;
    CAppMessages messages{host, boxes};
    CSolutionHostLink link{host, messages};
    CYesPrompter prompter;
    CProjectBuilder builder{host, messages, &prompter};
    CSolutionSession session{host, messages, builder};
    CIdeFrameHost frameHost{host, messages, builder};
};

TEST_F(BuildCommandsTest, EachCommandStartsTheBuildItNames) {
    // Each row gives the build state and four request fields. Building the code alone differs from
    // a plain build only in fullBuild being 0, a rebuild only in rebuild being 1, and running is
    // the one row with configuration 0 and debugRun 1.
    const struct {
        int id;
        int state;
        std::int64_t configuration, rebuild, debugRun, fullBuild;
    } cases[] = {
        {kCmdBuildActiveProject, kBuildOneProject, 1, 0, 0, 1},
        {kCmdBuildActiveProjectCode, kBuildOneProject, 1, 0, 0, 0},
        {kCmdRebuildActiveProject, kBuildOneProject, 1, 1, 0, 1},
        {kCmdBuildAllProjects, kBuildWholeSolution, 1, 0, 0, 1},
        {kCmdRebuildAllProjects, kBuildWholeSolution, 1, 1, 0, 1},
        {kCmdRunProject, kBuildThenDebug, 0, 0, 1, 1},
    };
    // The "wait" result keeps the build running until it is stopped, which leaves time to inspect
    // the request.
    Open({{"A", "", {{"build_result", "wait"}}}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_TRUE(frameHost.DispatchCommand(c.id, nullptr));
        ASSERT_EQ(builder.GetState(), c.state);
        const CIdeCompileInfoObject* request = host.CompileQueue().GetRequest();
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(Utf8(request->GetProjectName()), "A");
        // The request has general-purpose fields: firstCount carries the configuration, words[0]
        // the rebuild flag, words[3] the debug run and finalCount the full build.
        EXPECT_EQ(request->request.firstCount, c.configuration);
        EXPECT_EQ(request->request.words[0], c.rebuild);
        EXPECT_EQ(request->request.words[3], c.debugRun);
        EXPECT_EQ(request->request.finalCount, c.fullBuild);
        EXPECT_TRUE(frameHost.IsBuilding());

        // While it runs only stop and the dependencies stay enabled, and a second command is refused.
        EXPECT_EQ(EnabledCommands(), (std::vector<int>{kCmdStopBuild, kCmdProjectDependencies}));
        // A refused command still counts as handled, so the refusal shows only in the unchanged
        // state and in the request being the same object.
        EXPECT_TRUE(frameHost.DispatchCommand(kCmdBuildAllProjects, nullptr));
        EXPECT_EQ(builder.GetState(), c.state);
        EXPECT_EQ(host.CompileQueue().GetRequest(), request);

        EXPECT_TRUE(frameHost.DispatchCommand(kCmdStopBuild, nullptr));
        // The next row's command would be refused as busy if this build had not ended.
        RunUntilIdle();
        EXPECT_FALSE(frameHost.IsBuilding());
    }
}

TEST_F(BuildCommandsTest, EnableStatesFollowTheSolution) {
    const std::vector<int> none;
    // With no solution open even the dependencies command is disabled.
    EXPECT_EQ(EnabledCommands(), none);

    Open({{"A", "", {}}});
    EXPECT_EQ(EnabledCommands(), kEnabledWhenIdle);

    // Without a name the solution commands and the dependencies go; the active project still builds.
    host.Solution().SetName(u"");
    EXPECT_EQ(EnabledCommands(), (std::vector<int>{kCmdBuildActiveProject, kCmdBuildActiveProjectCode,
                                                   kCmdRebuildActiveProject, kCmdRunProject}));

    // A solution without projects has nothing to build, run or clean, but its dependencies can
    // still be opened.
    Open({});
    EXPECT_EQ(EnabledCommands(), (std::vector<int>{kCmdProjectDependencies}));
}

TEST_F(BuildCommandsTest, AFinishedBuildEnablesTheCommandsAgain) {
    Open({{"A", "", {}}, {"B", "A", {{"build_result", "fail"}}}});
    ASSERT_TRUE(frameHost.DispatchCommand(kCmdBuildAllProjects, nullptr));
    RunUntilIdle();
    // One failed project neither hides the other's success in the totals nor keeps the commands
    // disabled afterwards.
    EXPECT_TRUE(sink.Has("共 2 个项目, 1 个成功, 1 个失败"));
    EXPECT_EQ(EnabledCommands(), kEnabledWhenIdle);
}

TEST_F(BuildCommandsTest, CleanAsksAndDeletesTheIntermediateFolder) {
    Open({{"A", "", {}}});
    ASSERT_TRUE(frameHost.DispatchCommand(kCmdCleanSolution, nullptr));
    // With nothing to delete the user gets a line in the output and no question.
    EXPECT_TRUE(sink.Has("没有需要清理的编译中间数据"));
    EXPECT_EQ(prompter.asked, 0);

    ASSERT_TRUE(frameHost.DispatchCommand(kCmdBuildActiveProject, nullptr));
    RunUntilIdle();
    // Makes sure that the folder is there, as its absence at the end would otherwise prove
    // nothing.
    ASSERT_TRUE(fs::exists(folder.OsFile("work/_int")));
    ASSERT_TRUE(frameHost.DispatchCommand(kCmdCleanSolution, nullptr));
    EXPECT_EQ(prompter.asked, 1);
    EXPECT_FALSE(fs::exists(folder.OsFile("work/_int")));
}

TEST_F(BuildCommandsTest, DependenciesCommandOpensTheDialogOverTheSolution) {
    Open({{"A", "", {}}, {"B", "A", {}}});
    std::vector<std::string> shown;
    // Queued before the command because the dialog is modal: dispatching does not return until it
    // closes. The callback runs inside the dialog's own event loop, reads the project list and
    // closes it.
    wxTheApp->CallAfter([&shown] {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<CProjectDependenceDialog*>(window);
            // EndModal may be called only on a dialog that is being shown modally.
            if (!dialog || !dialog->IsModal()) continue;
            for (unsigned i = 0; i < dialog->ProjectBox()->GetCount(); ++i)
                shown.push_back(dialog->ProjectBox()->GetString(i).utf8_string());
            // Without this the dispatch below would wait for a user.
            dialog->EndModal(wxID_CANCEL);
        }
    });
    ASSERT_TRUE(frameHost.DispatchCommand(kCmdProjectDependencies, nullptr));
    EXPECT_EQ(shown.size(), 2u);
    // Opening the dialog and cancelling it must not mark the solution as changed.
    EXPECT_FALSE(host.Solution().IsModified());
}

}  // namespace
