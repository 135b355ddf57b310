// The solution pane on a real display over a copy of the server plug-in's sample solution, the plug-in
// loaded in this process: the states of the pane's context menu on the sample's program document, its
// rename by F2, typing and Enter, and a picture of the edit.
#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ide/shell/solution_host_link.h"
#include "ide/solution/q_doc_file.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "ide/solution_view/pane_commands.h"
#include "ide/tests/plugin_install.h"
#include "ide/tests/recording_pane_host.h"
#include "ide/tests/solution_pane_fixture.h"

namespace fs = std::filesystem;

namespace {

class PaneOverServerSample : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const std::string report = install.Install(QUARR_SERVER_PLUGIN, true);
        ASSERT_EQ(install.host.GetProjectTypes().size(), 1u) << report;
        SetSolutionHost(&link);
        // The build tree keeps the samples beside its plugins folder.
        const fs::path built = fs::path(QUARR_SERVER_PLUGIN).parent_path().parent_path();
        fs::copy(built / "samples/qprj_server", Samples(), fs::copy_options::recursive);
        CWString error;
        ASSERT_TRUE(solution.LoadFromFile(Stored(Samples() / "samples.qsln").GetText(), nullptr, &error))
            << Utf8(error.GetText());
        ASSERT_EQ(solution.Root().GetChildCount(), 1);
        ASSERT_EQ(solution.Root().GetChildAt(0)->GetKind(), CQFilter::kKindProject);
        hello = static_cast<CQProject*>(solution.Root().GetChildAt(0));
        ASSERT_EQ(hello->GetDocFileCount(), 1);
        program = hello->GetDocFileAt(0);
        ASSERT_EQ(ToOsPath(program->GetPath()), Samples() / "hello/main.tsq");
        view = solution_pane_fixture::ShowPaneInFrame(solution, clock, frame);
        view->SetPaneHost(&pane);
        view->RebuildFromScratch();
    }
    void TearDown() override {
        if (frame) frame->Destroy();
        PumpEvents();
        SetSolutionHost(nullptr);
    }
    fs::path Samples() { return install.folder.OsFile("samples"); }
    CSolutionTreeCtrl& Tree() { return view->GetTree(); }

    CPluginInstall install;
    RecordingPaneHost pane;
    CSolutionHostLink link{install.host, pane.messages};
    CQSolution solution;
    CQProject* hello = nullptr;
    CQDocFile* program = nullptr;
    CFakeIdleClock clock;
    wxFrame* frame = nullptr;
    solution_pane_fixture::TestView* view = nullptr;
};

using PaneCommands = PaneOverServerSample;

TEST_F(PaneCommands, MenuStatesAndRenameOverTheServerSample) {
    const wxTreeItemId item = Tree().FindItemByData(program);
    ASSERT_TRUE(item.IsOk());
    Tree().SelectOnly(item);
    view->ForgetSelection();

    // The project's only document: opened, shown in its folder, renamed, moved to the clipboard, deleted,
    // its settings and its project's; nothing to move it past, nothing to paste, no folder to add to.
    const std::vector<int> enabled = solution_pane_fixture::EnabledContextMenuItems(Tree());
    for (const int id : {kCmdPaneOpen, kCmdPaneOpenFolder, kCmdPaneRename, kCmdPaneCut, kCmdPaneCopy,
                         kCmdPaneDelete, kCmdPaneProperties, kCmdPaneSetActive, kCmdPaneDebugRun})
        EXPECT_TRUE(std::count(enabled.begin(), enabled.end(), id)) << id;
    for (const int id : {kCmdPaneMoveUp, kCmdPaneMoveDown, kCmdPanePaste, kCmdPaneNewFolder, kCmdPaneSort,
                         kCmdPaneReloadModule})
        EXPECT_FALSE(std::count(enabled.begin(), enabled.end(), id)) << id;
    EXPECT_EQ(view->menusShown, 0);

    ASSERT_TRUE(view->OnKeyCommand(0x71));  // F2
    wxTextCtrl* edit = Tree().GetEditControl();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetValue().utf8_string(), "main.tsq");
    edit->SetValue("start.tsq");
    PumpEvents();
    const fs::path picture = fs::path(QUARR_SCREENSHOT_DIR) / "solution_pane_server_sample_rename.png";
    fs::create_directories(picture.parent_path());
    EXPECT_TRUE(CaptureClientArea(frame).SaveFile(wxString::FromUTF8(picture.string()), wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(view->OnKeyCommand(0x0D));  // Enter

    EXPECT_EQ(Tree().GetEditControl(), nullptr);
    EXPECT_EQ(ToOsPath(program->GetPath()), Samples() / "hello/start.tsq");
    EXPECT_FALSE(fs::exists(Samples() / "hello/main.tsq"));
    EXPECT_TRUE(fs::exists(Samples() / "hello/start.tsq"));
    const wxTreeItemId renamed = Tree().FindItemByData(program);
    ASSERT_TRUE(renamed.IsOk());
    EXPECT_EQ(Tree().GetItemText(renamed).utf8_string(), "start.tsq");
    EXPECT_TRUE(solution.IsModified());
    EXPECT_TRUE(pane.boxes.texts.empty());
}

}  // namespace
