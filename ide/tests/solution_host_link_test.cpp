// The running IDE as host of the solution code: project types of the loaded plug-ins, their folders,
// the open solution and its debug session's end, and project files saved with backups and without boxes.
#include "ide/shell/solution_host_link.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ide/shell/app_messages.h"
#include "ide/solution/q_project.h"
#include "ide/tests/box_recorder.h"
#include "ide/tests/host_tree.h"

using namespace host_tree;

namespace {

class SolutionFileHostLink : public HostTreeTest {
protected:
    void SetUp() override {
        HostTreeTest::SetUp();
        SetSolutionHost(&link);
    }
    void TearDown() override {
        SetSolutionHost(nullptr);
        HostTreeTest::TearDown();
    }
    CBoxRecorder boxes;
    CAppMessages messages{host, boxes};
    CSolutionHostLink link{host, messages};
};

}  // namespace

TEST_F(SolutionFileHostLink, ProjectsOfALoadedTypeAreSavedWithBackups) {
    Load(false);
    const CProjectTypeEntry* type = link.FindProjectType(u"test.qproject.server.1");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(link.FindProjectType(u"test.qproject.server.2"), nullptr);
    CWString pluginFolder;
    ASSERT_TRUE(link.GetTypePluginFolder(*type, pluginFolder));
    EXPECT_EQ(Utf8(pluginFolder.GetText()),
              Utf8(Stored(folder.OsFile("root/plugins/server_beta/")).GetText()));
    EXPECT_EQ(Utf8(link.GetInstallRoot()), Utf8(Stored(folder.OsFile("root/")).GetText()));
    EXPECT_EQ(link.GetOpenSolution(), &host.Solution());
    EXPECT_EQ(link.GetDocList(), &host.DocCache());

    CQSolution& solution = host.Solution();
    const CWString file = Stored(folder.OsFile("work/p.qprj"));
    fs::create_directories(folder.OsFile("work"));
    CQProject* project = solution.Root().AddNewProject(&solution, type, u"p", file.GetText());
    ASSERT_NE(project, nullptr);
    project->SetName(u"renamed");
    ASSERT_TRUE(project->SaveToFile(file.GetText(), nullptr, nullptr));
    EXPECT_TRUE(fs::exists(folder.OsFile("work/p_1.~qbak.qprj")));

    CQProject reread(&solution, nullptr);
    ASSERT_TRUE(reread.LoadFromFile(file.GetText(), nullptr, nullptr));
    EXPECT_EQ(reread.GetTypeEntry(), type);
    EXPECT_EQ(Utf8(reread.GetName()), "renamed");
    EXPECT_TRUE(boxes.texts.empty());
}

// Closing the open solution ends its debug session: the marks of the session go and the mark margins are
// asked to redraw; without a main frame there are no plug-in tool bars to update.
TEST_F(SolutionFileHostLink, ClosingTheOpenSolutionEndsItsSessionThroughTheHost) {
    EXPECT_EQ(Utf8(link.GetUserRootPath()), Utf8(host.Folders().userRoot.GetText()));
    CQSolution& solution = host.Solution();
    solution.DebugProjectName().Assign(u"App");
    solution.SessionObjects().Append(
        new CPrgElementMark(CPrgElementMark::kFlagSessionObject, u"stop", 1, nullptr, nullptr));
    ASSERT_FALSE(host.IsBookmarksModified());

    solution.Reset();
    EXPECT_TRUE(solution.DebugProjectName().IsEmpty());
    EXPECT_EQ(solution.SessionObjects().GetCount(), 0);
    EXPECT_TRUE(host.IsBookmarksModified());
}
