// The IDE's open solution and its debug session: the idle pass ends a session whose debugger stopped
// (one line on the debug channel, the session's marks gone, the mark margins to be redrawn), and the
// debugged project is matched to the library of its project type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ide/shell/app_messages.h"
#include "ide/shell/console_run.h"
#include "ide/shell/ide_messages.h"
#include "ide/shell/ide_startup.h"
#include "ide/shell/idle_pass.h"
#include "ide/shell/solution_host_link.h"
#include "ide/solution/q_project.h"
#include "ide/tests/box_recorder.h"
#include "ide/tests/fake_debugger.h"
#include "ide/tests/host_tree.h"

using namespace host_tree;

namespace {

// An idle pass is run by hand here and its effect on the debug session is read from three places:
// the output sink, the session's marks and a count of redraw requests. CSolutionHostLink is
// installed as the solution host, so what the solution asks for when a session ends reaches the
// counting host. The fixed clock keeps time out of the results. A second fixture works on a loaded
// host tree to match the debugged project with a library.
class CFixedClock : public IIdleClock {
public:
    std::uint64_t GetTickCount64() override { return 0; }
};

// A host that counts the requests to redraw the mark margins, which the same pass clears again.
class CRedrawCountingHost : public CQuarrDevHost {
public:
    void MarkBookmarksModified() override {
        ++redrawRequests;
        // The request is passed on after counting, so the host's real flag is set and the idle
        // pass behaves as usual.
        CQuarrDevHost::MarkBookmarksModified();
    }
    int redrawRequests = 0;
};

class SolutionOperationsIdleTest : public testing::Test {
protected:
    void SetUp() override {
        host.SetOutputSink(&sink);
        SetSolutionHost(&link);
    }
    // The installed pointer refers to a member of this fixture, so it is withdrawn before the
    // members are destroyed.
    void TearDown() override { SetSolutionHost(nullptr); }

    // The lines written on the debug channel since the last call.
    std::vector<std::string> TakeDebugLines() {
        std::vector<std::string> texts;
        for (const CWrittenLine& line : sink.lines)
            if (line.channel == kChannelDebug) texts.push_back(line.text);
        // Lines of other channels are dropped too, so the next call sees just what was written
        // after this one.
        sink.lines.clear();
        return texts;
    }

    // Declaration order is construction order: the link needs host and messages, and the idle pass
    // needs host, startup and clock, so these have to stand above their users.
    CRecordingSink sink;
    CRedrawCountingHost host;
    CBoxRecorder boxes;
    CAppMessages messages{host, boxes};
    CSolutionHostLink link{host, messages};
    CFixedClock clock;
    CConsoleWindows windows;
    CIdeStartup startup{host, windows};
    CIdlePass idle{host, startup, clock};
};

class SolutionOperationsLibraryTest : public HostTreeTest {};

}  // namespace

TEST_F(SolutionOperationsIdleTest, TheIdlePassEndsASessionWhoseDebuggerStopped) {
    std::string log;
    CFakeDebugger<IComAndroidProjectDebugger> debugger(log);
    CProjectTypeEntry entry;
    entry.platformKind = kPlatformAndroid;
    entry.debugger = &debugger;
    CQSolution& solution = host.Solution();
    auto* app = CQProject::CreateWithType(&solution, &entry, u"App", u"\\w\\App.qprj", &solution.Root());
    solution.Root().AppendChild(app);
    solution.DebugProjectName().Assign(u"App");
    // The mark flagged 1 must outlive the session, while 2 and 3 both contain the bit 2 and belong
    // to it.
    for (const std::int32_t flags : {2, 1, 3})
        solution.SessionObjects().Append(new CPrgElementMark(flags, u"line", 0x7FFF0001, nullptr, nullptr));

    // The fake debugger still has its initial state, which counts as running, so this pass must
    // leave the session alone.
    idle.OnIdle(0);
    EXPECT_TRUE(TakeDebugLines().empty());
    EXPECT_EQ(solution.SessionObjects().GetCount(), 3);
    EXPECT_EQ(host.redrawRequests, 0);

    debugger.state = kDebugIdle;
    idle.OnIdle(0);
    EXPECT_EQ(TakeDebugLines(), std::vector<std::string>{Utf8(GetIdeMessageText(kMsgDebugSessionEnded))});
    ASSERT_EQ(solution.SessionObjects().GetCount(), 1);
    EXPECT_EQ(solution.SessionObjects().GetMarkAt(0)->GetKindFlags(), 1);
    // The count is checked and not the host's flag, because the pass has already cleared the flag
    // by now.
    EXPECT_EQ(host.redrawRequests, 1);
    EXPECT_TRUE(solution.DebugProjectName().IsEmpty());
    // The debugger had become idle by itself, so it may not be told to stop.
    EXPECT_EQ(log.find("stop"), std::string::npos);

    idle.OnIdle(0);
    EXPECT_TRUE(TakeDebugLines().empty());
    EXPECT_EQ(host.redrawRequests, 1);
    // The project points to the local type entry and is therefore removed while that entry still
    // exists.
    solution.Root().Clear();
}

TEST_F(SolutionOperationsLibraryTest, TheDebuggedProjectBelongsToTheLibraryOfItsType) {
    Load(false);
    // The list must not be empty, because front() is called on it below.
    ASSERT_FALSE(host.GetProjectTypes().empty());
    CQSolution& solution = host.Solution();
    auto* app = CQProject::CreateWithType(&solution, host.GetProjectTypes().front().get(), u"App",
                                          u"\\w\\App.qprj", &solution.Root());
    solution.Root().AppendChild(app);
    std::vector<std::string> owners;
    auto collect = [&] {
        // Starts afresh, so every call of collect reports the owners for the current project name
        // alone.
        owners.clear();
        host.ForEachLibraryInfo([&](IComLibInfo& info) {
            if (solution.IsDebugProjectOfLibrary(&info)) owners.push_back(Utf8(info.GetLibInfo()->libraryId));
        });
    };
    collect();
    EXPECT_TRUE(owners.empty());  // no session
    solution.DebugProjectName().Assign(u"App");
    collect();
    // Comparing the whole list shows that the type's library is matched once and no other library
    // claims the project.
    EXPECT_EQ(owners,
              std::vector<std::string>{Utf8(host.GetProjectTypes().front()->libraryRecord->libraryId)});
    // No project has this name, so there is no type from which a library could be found.
    solution.DebugProjectName().Assign(u"Other");
    collect();
    EXPECT_TRUE(owners.empty());
    EXPECT_FALSE(solution.IsDebugProjectOfLibrary(nullptr));
}
