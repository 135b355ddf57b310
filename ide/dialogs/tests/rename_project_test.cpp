// Renaming a project over a small solution on disk, with the rename dialog driven from inside its loop:
// the name rule, unchanged names, case-only renames, names and files other projects use, files that
// exist, and projects inside module folders.
#include "ide/dialogs/rename_project.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <string>

#include "ide/dialogs/modify_project_name_dialog.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "ide/tests/fake_solution_host.h"
#include "ui/tests/gui_test.h"
#include "ui/tests/modal_script.h"
#include "ui/wx_convert.h"

using namespace fake_solution_host;
namespace fs = std::filesystem;

namespace {

// Types the name, sets the check box and presses OK; a dialog still open after that is cancelled.
class CScriptedRename : public IProjectRenameHost {
public:
    wxWindow* GetDialogOwner() override { return nullptr; }
    // Runs both steps inside the dialog's modal loop. The second step matters only when OK was
    // refused: without its Cancel the loop would go on and the test would hang.
    int RunNameDialog(CModifyProjectNameDialog& dialog) override {
        ++dialogs;
        return RunModalScript(dialog, {
            [&] {
                // Read before the edit box is overwritten, so it holds the name the dialog opened
                // with.
                shownName = FromWxString(dialog.NameEdit()->GetValue());
                // ChangeValue sets the text without sending a text event, unlike SetValue.
                dialog.NameEdit()->ChangeValue(ToWxString(name.c_str()));
                dialog.RenameFileBox()->SetValue(renameFile);
                ClickButton(dialog.FindWindow(wxID_OK));
            },
            [&] {
                stayedOpen = true;
                ClickButton(dialog.FindWindow(wxID_CANCEL));
            },
        });
    }
    void OnProjectRenamed() override { ++renamed; }

    // The name and renameFile are inputs that Rename sets before each run; the other fields record
    // what happened.
    std::u16string name;
    bool renameFile = false;
    std::u16string shownName;
    bool stayedOpen = false;
    // This count and renamed add up over all Rename calls of one test, while stayedOpen stays true
    // once it is set.
    int dialogs = 0;
    int renamed = 0;
};

// The solution under test: app, Lib and the folder group at the top level, tools inside group, and
// inner inside the folder module below app. So app and Lib are siblings, tools is elsewhere in the
// solution, and inner is the project that may not be renamed.
class RenameProject : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be asked for here
        // before anything is built.
        if (IsSkipped()) return;
        CQFilter& root = solution.Root();
        app = NewProject(root, u"app", "work/p/app.qprj");
        lib = NewProject(root, u"Lib", "work/p/lib.qprj");
        CQFilter* folderNode = root.AddChildFilter(u"group");
        deep = NewProject(*folderNode, u"tools", "work/q/tools.qprj");
        CQFilter* module = app->AddChildFilter(u"module");
        inModule = NewProject(*module, u"inner", "work/p/inner.qprj");
        // This group file sets module apart from the plain folder group; inner is the project
        // below it.
        module->SetGroupFile(u"m.qgrp");
        ASSERT_TRUE(app && lib && deep && inModule);
        // Clears whatever building the solution marked, so that a later IsModified speaks for the
        // rename alone.
        solution.SetModified(false);
    }
    CQProject* NewProject(CQFilter& parent, const WCHAR* name, const std::string& file) {
        // The file's folder is made first, because the project file is to lie on disk there; the
        // tests move and copy it.
        fs::create_directories(folder.OsFile(file).parent_path());
        return parent.AddNewProject(&solution, host.Type(kAlphaType), name, folder.File(file).c_str());
    }
    // Loads the script's inputs and runs the real function, whose result it returns: 1 for a
    // rename, 0 for a refusal.
    int Rename(CQFilter* node, const char16_t* name, bool renameFile) {
        ui.name = name;
        ui.renameFile = renameFile;
        return RenameProjectAndFile(node, ui);
    }

    // Declared before host, which is built from it; members are destroyed in reverse order, so the
    // folder also outlives the host.
    ScratchFolder folder;
    CFakeSolutionHost host{folder};
    CQSolution solution;
    CQProject* app = nullptr;
    CQProject* lib = nullptr;
    CQProject* deep = nullptr;
    CQProject* inModule = nullptr;
    CScriptedRename ui;
    CMessageBoxCatcher boxes;
};

}  // namespace

TEST(RenameProjectName, TheNameRule) {
    // Sixty-four characters is the longest valid name, so the same text with one more x must fail.
    // The other cases cover the empty name, a leading digit or space, and a space, hyphen or dot
    // inside; an underscore and Chinese characters are allowed.
    const std::u16string longest(64, u'名');
    const struct {
        std::u16string name;
        bool valid;
    } cases[] = {{longest, true},    {longest + u"x", false}, {u"", false},     {u"1app", false},
                 {u"app 2", false},  {u"app-2", false},       {u"app.2", false}, {u"_应用2", true},
                 {u"app2", true},    {u" app", false}};
    for (const auto& c : cases) EXPECT_EQ(IsValidProjectName(c.name.c_str()), c.valid) << ToWxString(c.name.c_str());
}

TEST_F(RenameProject, RefusedNameKeepsTheDialogOpen) {
    // The name starts with a digit, so OK shows a message and leaves the dialog open. The script's
    // second step then cancels it, which makes the result 0.
    EXPECT_EQ(Rename(app, u"1app", false), 0);
    EXPECT_EQ(ui.shownName, u"app");
    EXPECT_TRUE(ui.stayedOpen);
    ASSERT_EQ(boxes.texts.size(), 1u);
    // The message has to quote the refused name.
    EXPECT_NE(boxes.texts[0].find(u"1app"), std::u16string::npos);
    EXPECT_EQ(std::u16string(app->GetName()), u"app");
}

TEST_F(RenameProject, UnchangedNameCancelsButTheFlagTakesTheBox) {
    // The flag is static and outlives each dialog. Starting from false means that the true
    // expected below can only come from the check box.
    CModifyProjectNameDialog::SetRenameFileFlag(false);
    EXPECT_EQ(Rename(app, u"app", true), 0);
    EXPECT_FALSE(ui.stayedOpen);
    EXPECT_TRUE(CModifyProjectNameDialog::GetRenameFileFlag());
    EXPECT_EQ(ui.renamed, 0);
    EXPECT_FALSE(solution.IsModified());
    // Puts the shared flag back, so that later tests do not inherit a ticked box.
    CModifyProjectNameDialog::SetRenameFileFlag(false);
}

TEST_F(RenameProject, RenamesTheProjectAndMovesItsFile) {
    // Copied before the rename, since the project reports its new path afterwards.
    const std::u16string oldPath = app->GetProjectFilePath();
    EXPECT_EQ(Rename(app, u"应用", true), 1);
    EXPECT_EQ(std::u16string(app->GetName()), u"应用");
    EXPECT_EQ(std::u16string(app->GetProjectFilePath()), folder.File("work/p/应用.qprj"));
    EXPECT_TRUE(fs::exists(folder.OsFile("work/p/应用.qprj")));
    // With the new file present and the old one gone, the file was moved, not copied.
    EXPECT_FALSE(fs::exists(ToOsPath(oldPath.c_str())));
    EXPECT_TRUE(solution.IsModified());
    EXPECT_EQ(ui.renamed, 1);
    EXPECT_TRUE(boxes.texts.empty());

    // A case-only rename keeps the file where it is.
    EXPECT_EQ(Rename(lib, u"lib", true), 1);
    EXPECT_EQ(std::u16string(lib->GetName()), u"lib");
    // The path was already lib.qprj while the name was Lib, so old and new paths are equal and no
    // move is tried.
    EXPECT_EQ(std::u16string(lib->GetProjectFilePath()), folder.File("work/p/lib.qprj"));
    EXPECT_TRUE(fs::exists(folder.OsFile("work/p/lib.qprj")));
    CModifyProjectNameDialog::SetRenameFileFlag(false);
}

TEST_F(RenameProject, NamesOtherProjectsUse) {
    // The two name checks differ. Among siblings case is ignored and folders count too, so lib and
    // GROUP are refused for app. Across the solution only another project's exact name blocks, so
    // tools is refused for app, but LIB is free for the project inside group, which has no such
    // sibling.
    const struct {
        CQProject** node;
        const char16_t* name;
        int result;
    } cases[] = {
        {&app, u"tools", 0},  // another project's exact name, elsewhere in the solution
        {&app, u"lib", 0},    // a sibling's name without case
        {&app, u"GROUP", 0},  // a sibling folder's name without case
        {&deep, u"LIB", 1},   // another project elsewhere differing in case does not block
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToWxString(c.name));
        const std::u16string before = (*c.node)->GetName();
        // Emptied for each case, so the count below is that case's own: one message for a refusal,
        // none for a rename.
        boxes.texts.clear();
        EXPECT_EQ(Rename(*c.node, c.name, false), c.result);
        EXPECT_EQ(std::u16string((*c.node)->GetName()), c.result ? c.name : before);
        EXPECT_EQ(boxes.texts.size(), c.result ? 0u : 1u);
    }
}

TEST_F(RenameProject, FilesInTheWayChangeNothing) {
    // With the file renamed too, app may take neither the file of another project (taken.qprj, the
    // tools project's) nor a file that exists (present.qprj).
    deep->SetProjectFilePath(folder.File("work/p/taken.qprj").c_str());
    // The copy makes taken.qprj exist on disk as well, but the lookup among the solution's
    // projects comes before the move and refuses it first.
    fs::copy_file(folder.OsFile("work/q/tools.qprj"), folder.OsFile("work/p/taken.qprj"));
    WriteFile(folder, "work/p/present.qprj", "keep me");
    for (const char16_t* name : {u"taken", u"present"}) {
        SCOPED_TRACE(ToWxString(name));
        boxes.texts.clear();
        // Neither word is a project's name, so both pass the name checks and the refusal comes
        // from the file step.
        EXPECT_EQ(Rename(app, name, true), 0);
        EXPECT_EQ(std::u16string(app->GetName()), u"app");
        EXPECT_EQ(std::u16string(app->GetProjectFilePath()), folder.File("work/p/app.qprj"));
        EXPECT_TRUE(fs::exists(folder.OsFile("work/p/app.qprj")));
        EXPECT_EQ(boxes.texts.size(), 1u);
    }
    // The content shows that the refused move did not write over the file.
    EXPECT_EQ(ReadFile(folder.File("work/p/present.qprj")), "keep me");
    EXPECT_FALSE(solution.IsModified());
    CModifyProjectNameDialog::SetRenameFileFlag(false);
}

TEST_F(RenameProject, ProjectInsideAModuleFolderAndNoProject) {
    EXPECT_EQ(Rename(inModule, u"other", false), 0);
    EXPECT_EQ(Rename(nullptr, u"other", false), 0);
    // Children count from 0 in the order SetUp added them: app, Lib, group.
    EXPECT_EQ(Rename(solution.Root().GetChildAt(2), u"other", false), 0);  // a plain folder
    // All three refusals come before the dialog would run, so neither a dialog nor a message
    // appears.
    EXPECT_EQ(ui.dialogs, 0);
    EXPECT_TRUE(boxes.texts.empty());
}
