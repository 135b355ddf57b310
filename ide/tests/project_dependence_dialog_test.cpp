// The project dependencies dialog on a real display: ticks stored per project when another is chosen
// and on OK, Cancel keeping what was stored, a project never depending on itself, names of gone
// projects kept until the project is edited, and the build-order page; a screenshot is written.
#include "ide/build/project_dependence_dialog.h"

#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/notebook.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "ide/tests/fake_solution_host.h"
#include "ui/caption_icons.h"
#include "ui/tests/gui_test.h"
#include "ui/tests/toolkit_queries.h"

using namespace fake_solution_host;

namespace {

class ProjectDependenceDialogTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        std::filesystem::create_directories(folder.OsFile("work"));
        ASSERT_TRUE(solution.Create(u"s", folder.File("work/s.qsln").c_str(), &error))
            << Utf8(error.GetText());
        for (const char16_t* name : {u"A", u"B", u"C"}) {
            const std::u16string file = folder.File("work/" + Utf8(name) + ".qprj");
            projects.push_back(
                solution.Root().AddNewProject(&solution, host.Type(kAlphaType), name, file.c_str()));
        }
        projects[1]->DependsOn().Add(u"A");
        projects[1]->DependsOn().Add(u"Gone");
        solution.SetModified(false);
    }

    static std::vector<std::string> Names(const CMTextArray& names) {
        std::vector<std::string> out;
        for (std::int64_t i = 0; i < names.GetCount(); ++i) out.push_back(Utf8(names.GetAt(i)));
        return out;
    }
    // Each item of the check list: "x" checked, "-" disabled (and never checked), "." neither.
    static std::string Marks(const CProjectDependenceDialog& dialog) {
        const wxCheckListBox& list = *dialog.CheckList();
        std::string out;
        for (unsigned i = 0; i < list.GetCount(); ++i) {
            if (!dialog.IsItemEnabled(i) && list.IsChecked(i)) return "checked while disabled";
            out += !dialog.IsItemEnabled(i) ? '-' : list.IsChecked(i) ? 'x' : '.';
        }
        return out;
    }

    ScratchFolder folder;
    CFakeSolutionHost host{folder};
    CQSolution solution;
    CWString error;
    std::vector<CQProject*> projects;
};

}  // namespace

TEST_F(ProjectDependenceDialogTest, TicksAreStoredPerProjectAndCancelKeepsWhatWasStored) {
    auto* dialog = new CProjectDependenceDialog(nullptr, solution);
    dialog->Show();
    PumpEvents();
    wxCheckListBox& list = *dialog->CheckList();
    EXPECT_EQ(Marks(*dialog), "-..");
    // A tick of the project's own item is taken back.
    list.Check(0, true);
    wxCommandEvent toggle(wxEVT_CHECKLISTBOX, list.GetId());
    toggle.SetInt(0);
    toggle.SetEventObject(&list);
    list.ProcessWindowEvent(toggle);
    EXPECT_EQ(Marks(*dialog), "-..");
    dialog->ChooseProject(1);
    EXPECT_EQ(Marks(*dialog), "x-.");
    list.Check(2, true);
    dialog->ChooseProject(0);
    // B's list is replaced by its ticks: the gone project's name leaves with the edit.
    EXPECT_EQ(Names(projects[1]->DependsOn()), (std::vector<std::string>{"A", "C"}));
    EXPECT_TRUE(solution.IsModified());
    dialog->ChooseProject(1);
    EXPECT_EQ(Marks(*dialog), "x-x");

    const wxImage shot = CaptureScreenArea(dialog);
    ASSERT_TRUE(shot.IsOk());
    const std::filesystem::path file =
        std::filesystem::path(QUARR_SCREENSHOT_DIR) / "project_dependence_dialog.png";
    std::filesystem::create_directories(file.parent_path());
    EXPECT_TRUE(shot.SaveFile(wxString::FromUTF8(file.string()), wxBITMAP_TYPE_PNG));

    // The check list's rows are taller than a plain list's by the dialog's extra height.
    auto* plain = new wxCheckListBox(dialog, wxID_ANY, wxDefaultPosition, wxSize(100, 100));
    plain->Append("A");
    PumpEvents();
    EXPECT_EQ(ListRowHeight(&list), ListRowHeight(plain) + CProjectDependenceDialog::kExtraRowHeight);

    // A tick for A that is never stored: the dialog goes without OK.
    dialog->ChooseProject(0);
    list.Check(2, true);
    dialog->Destroy();
    PumpEvents();
    EXPECT_TRUE(projects[0]->DependsOn().GetCount() == 0);
}

TEST_F(ProjectDependenceDialogTest, TheCaptionShowsTheSettingsIcon) {
    SetUiResourceFolder(QUARR_SOURCE_DIR "/ide/");
    CProjectDependenceDialog dialog(nullptr, solution);
    EXPECT_FALSE(dialog.GetIcons().IsEmpty());
    SetUiResourceFolder("");
}

TEST_F(ProjectDependenceDialogTest, OkWithoutChangesLeavesTheSolutionUnmodified) {
    {
        CProjectDependenceDialog dialog(nullptr, solution);
        dialog.ChooseProject(1);
        dialog.Accept();
        EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    }
    EXPECT_FALSE(solution.IsModified());
    EXPECT_EQ(Names(projects[1]->DependsOn()), (std::vector<std::string>{"A", "Gone"}));

    CProjectDependenceDialog dialog(nullptr, solution);
    dialog.ChooseProject(2);
    dialog.CheckList()->Check(1, true);
    dialog.Accept();
    EXPECT_EQ(Names(projects[2]->DependsOn()), (std::vector<std::string>{"B"}));
    EXPECT_TRUE(solution.IsModified());
}

TEST_F(ProjectDependenceDialogTest, BuildOrderPageListsProjectsByTheirIndex) {
    projects[0]->SetBuildOrder(2);
    projects[1]->SetBuildOrder(0);
    projects[2]->SetBuildOrder(1);
    CProjectDependenceDialog dialog(nullptr, solution);
    wxListBox& order = *dialog.BuildOrderList();
    ASSERT_EQ(order.GetCount(), 3u);
    EXPECT_EQ(order.GetString(0).ToStdString(wxConvUTF8), "B");
    EXPECT_EQ(order.GetString(1).ToStdString(wxConvUTF8), "C");
    EXPECT_EQ(order.GetString(2).ToStdString(wxConvUTF8), "A");
    EXPECT_EQ(static_cast<CQProject*>(order.GetClientData(0)), projects[1]);
    EXPECT_EQ(dialog.Tabs()->GetPageCount(), 2u);
}
