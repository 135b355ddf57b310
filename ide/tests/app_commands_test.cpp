// The application's command table over the open documents of the recording plug-in documents, with
// stand-in dialogs and desktop: the states of the rows, the plug-ins' ids and F2, the open filter,
// opening files, samples and recent solutions, the menu texts of the entries, help, and removing a
// folder from the tree with its open documents.
#include "ide/shell/app_commands.h"

#include <gtest/gtest.h>

#include "ide/build/project_builder.h"
#include "ide/shell/solution_session.h"
#include "ide/shell/tree_operations.h"
#include "ide/solution/q_doc_file.h"
#include "ide/solution/q_project.h"
#include "ide/tests/documents_fixture.h"
#include "ide/tests/fake_debugger.h"
#include "plugin_api/function_processor.h"
#include "plugin_api/service_interfaces.h"

namespace {

// Answers the commands from fields the test sets beforehand and records what they asked for, so no
// real dialog or desktop is involved.
class StandInWindows : public IAppCommandUi {
public:
    // An empty list of chosen files stands for a cancelled dialog.
    bool ChooseFiles(const WCHAR*, const WCHAR*, bool several, std::vector<std::u16string>& paths) override {
        askedSeveral = several;
        paths = chosen;
        return !chosen.empty();
    }
    // The choice counts as confirmed even when the type id is one that no project type has.
    bool ChooseSampleType(CWString& typeId) override {
        typeId.Assign(sampleType.c_str());
        return true;
    }
    void ShowAbout() override {}
    void ShowOptions() override {}
    // Files and addresses are recorded in the same field, so a test sees what was opened last but
    // not by which of the two calls.
    bool OpenFileWithDesktop(const WCHAR* path) override {
        opened = fake_solution_host::Utf8(path);
        return true;
    }
    bool OpenAddress(const WCHAR* address) override {
        opened = fake_solution_host::Utf8(address);
        return true;
    }
    bool IsTreeSelectedAndFocused() override { return treeFocused; }
    void ShowDebugOutput() override { ++debugOutputShown; }
    // Records which dialog was asked for and reports it as cancelled, so no project or document is
    // created. The uninstall dialog writes to the same field.
    bool ShowNewItemDialog(bool project) override {
        newItem = project ? "project" : "document";
        return false;
    }
    void ShowModuleUninstall() override { newItem = "uninstall"; }

    std::vector<std::u16string> chosen;
    std::u16string sampleType;
    bool askedSeveral = false;
    bool treeFocused = false;
    int debugOutputShown = 0;
    std::string opened;
    std::string newItem;
};

// A document manager of two types.
class TwoTypeManager : public FakeDocProvider {
public:
    // Hands out the member array itself, so a test that edits a row changes what the next call
    // sees.
    const CQDocTypeRow* GetDocTypes() override { return rows; }
    // The zeroed last row ends the list. The first category has two parts so that the filter test
    // can show that the part after the slash becomes the caption.
    CQDocTypeRow rows[3] = {{u"t.a", u"1", 0, 0, 0, u"程序/窗口程序", u"tsq", 1, 1, nullptr, nullptr, 0, 0},
                            {u"t.b", u"1", 0, 0, 0, u"对话框", u"dlg", 1, 1, nullptr, nullptr, 0, 0},
                            {}};
};

class AppCommands : public DocumentsTest {
protected:
    // A skip in the base SetUp returns from that function alone, so it has to be checked here
    // before the documents are used.
    void SetUp() override {
        DocumentsTest::SetUp();
        if (IsSkipped()) return;
        session.SetDocuments(&documents);
        commands.SetServices(&session, &documents, nullptr);
    }
    // Whether the command is enabled, with its menu text.
    bool Enabled(int id, std::string* text = nullptr) {
        // A state passed to Dispatch asks about the row without running it, while a null pointer
        // runs the command. The return value tells whether the table knows the id, not whether the
        // command succeeded.
        CCommandState state{};
        state.flags = kCommandStateChecked;  // cleared by the table
        EXPECT_TRUE(commands.Dispatch(id, &state)) << id;
        if (text) *text = fake_solution_host::Utf8(state.text);
        return !(state.flags & kCommandStateDisabled);
    }

    // The order matters: the session is built with the builder, and the command table with the
    // builder and the windows, so those must come first. Destruction then takes the users before
    // what they refer to.
    CProjectBuilder builder{quarrHost, messages, nullptr};
    CSolutionSession session{quarrHost, messages, builder};
    StandInWindows windows;
    CAppCommands commands{quarrHost, messages, builder, windows};
};

TEST_F(AppCommands, RowStatesFollowTheSolutionAndTheDebugSession) {
    struct Row {
        int id;
        bool withoutSolution;
    };
    // Without a solution: what can still be done.
    const Row rows[] = {{32829, true},  {32952, true},  {57601, true},  {32832, false}, {32830, false},
                        {57603, false}, {57604, false}, {32828, true},  {57600, true}, {32917, false},
                        {32922, false}, {32885, false}, {33053, false}, {32911, true},  {32963, true},
                        {57664, true},  {32774, true}};
    for (const Row& row : rows) EXPECT_EQ(Enabled(row.id), row.withoutSolution) << row.id;

    std::string text;
    // One row has two captions: it starts the program while the solution names no debugged
    // project, and restarts it once there is a name.
    Enabled(32900, &text);
    EXPECT_EQ(text, "运行(&S)\tF5");
    // The name alone makes the rows treat a debug session as running; no project or debugger is
    // needed for their state.
    solution.DebugProjectName().Assign(u"app");
    EXPECT_TRUE(Enabled(32922, &text));
    EXPECT_EQ(text, "终止\"app\"(&E)\tCtrl+F5");
    Enabled(32900, &text);
    EXPECT_EQ(text, "重新运行(&S)\tF5");
    solution.DebugProjectName().Assign(u"");
}

// The output lines of the application's messages, with their channels.
class OutputOwner : public CFakePluginOwner {
public:
    // Joins channel and text, so a single comparison checks both; "2:" in the test below is the
    // debug channel.
    void AddOutputMessage(CComObject*, const WCHAR*, int channel, int, const WCHAR* text, std::int64_t,
                          std::int64_t, std::int64_t, const WCHAR*) override {
        lines.push_back(std::to_string(channel) + ":" + fake_solution_host::Utf8(text));
    }
    std::vector<std::string> lines;
};

TEST_F(AppCommands, TerminateStopsTheDebuggerAndWritesToTheDebugChannel) {
    // The fixture's table reports through its own messages, so this test builds a second table
    // whose messages end in the recording owner.
    OutputOwner output;
    CAppMessages written{output, boxes};
    CAppCommands table{quarrHost, written, builder, windows};
    std::string log;
    CFakeDebugger<IComWinProjectDebugger> debugger(log);
    CProjectTypeEntry type;
    type.platformKind = kPlatformWindows;
    // The command has no debugger of its own: it finds the project named as debugged in the open
    // solution and uses the debugger of that project's type. The name set below must therefore
    // equal the project's name.
    type.debugger = &debugger;
    solutionHost.openSolution = &solution;
    solution.SetName(u"s");
    solution.SetPath(folder.File("p/s.qsln").c_str());
    CQProject* app = solution.Root().AddNewProject(&solution, &type, u"app", folder.File("p/app.qprj").c_str());
    ASSERT_NE(app, nullptr);
    solution.DebugProjectName().Assign(u"app");

    ASSERT_TRUE(table.Dispatch(32922, nullptr));
    EXPECT_EQ(log, "state stop ");
    EXPECT_TRUE(solution.DebugProjectName().IsEmpty());
    EXPECT_EQ(windows.debugOutputShown, 1);
    EXPECT_EQ(output.lines, std::vector<std::string>{"2:当前程序已被停止调试"});
    // Nothing is debugged any more: disabled, and running it does nothing.
    CCommandState state{};
    ASSERT_TRUE(table.Dispatch(32922, &state));
    EXPECT_TRUE(state.flags & kCommandStateDisabled);
    // The id is still taken, so Dispatch returns true, but no second line is written.
    ASSERT_TRUE(table.Dispatch(32922, nullptr));
    EXPECT_EQ(output.lines.size(), 1u);
    // The solution belongs to the fixture and outlives this function, while the project refers to
    // the local type. It is deleted here, before type and debugger go out of scope.
    solution.Root().DeleteChild(app);
}

TEST_F(AppCommands, NewItemAndUninstallRowsOpenTheirDialogs) {
    const struct {
        int id;
        const char* dialog;
    } rows[] = {{32828, "project"}, {57600, "document"}, {32963, "uninstall"}};
    for (const auto& row : rows) {
        // Cleared for each row so that the name left by the previous one cannot satisfy the check.
        windows.newItem.clear();
        EXPECT_TRUE(commands.Dispatch(row.id, nullptr));
        EXPECT_EQ(windows.newItem, row.dialog) << row.id;
    }
}

// The help site row opens the generator the application hands over, and stays disabled without one.
TEST_F(AppCommands, HelpSiteRowRunsTheGeneratorOnceThereIsOne) {
    EXPECT_FALSE(Enabled(33064));
    int opened = 0;
    // The function refers to the local counter, while the command table lives longer than this
    // test body; the empty function set at the end drops that reference.
    commands.SetHelpSiteMaker([&opened] { ++opened; });
    EXPECT_TRUE(Enabled(33064));
    // Asking for the state must not start the generator.
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(commands.Dispatch(33064, nullptr));
    EXPECT_EQ(opened, 1);
    commands.SetHelpSiteMaker({});
    EXPECT_FALSE(Enabled(33064));
}

TEST_F(AppCommands, PluginIdsAndTheTreesF2AreNotTaken) {
    // The two ends and one value inside the range 0x4000 to 0x7FFF, which is left to the plug-ins.
    // The next id, 12345 (0x3039), lies below it and is simply unknown.
    for (const int id : {0x4000, 0x5123, 0x7FFF}) EXPECT_FALSE(commands.Dispatch(id, nullptr)) << id;
    EXPECT_FALSE(commands.Dispatch(12345, nullptr));
    windows.treeFocused = true;
    // With the tree focused this id is declined so that F2 can reach the tree; the next line shows
    // that the focus does not block the other rows.
    EXPECT_FALSE(commands.Dispatch(33011, nullptr));
    EXPECT_TRUE(commands.Dispatch(32830, nullptr));
}

TEST_F(AppCommands, OpenFilterListsEveryTypeOfEveryManager) {
    TwoTypeManager first;
    // The second row still has its extension and other fields, so this shows that an empty
    // category is enough to end a manager's list.
    first.rows[1].category = u"";  // ends the first manager after one row
    const std::string filter = fake_solution_host::Utf8(BuildOpenFilter({&first}, false).c_str());
    // Caption and pattern alternate, separated by bars: first all supported patterns together,
    // then one pair per type, then all files. The category "程序/窗口程序" is shown as "窗口程序".
    EXPECT_EQ(filter, "所有支持的文件 (*.tsq)|*.tsq|窗口程序 (*.tsq)|*.tsq|所有文件 (*)|*|");
    first.rows[1].category = u"对话框";
    EXPECT_EQ(fake_solution_host::Utf8(BuildOpenFilter({&first}, true).c_str()),
              "所有支持的文件 (*.tsq;*.dlg;*.qgrp)|*.tsq;*.dlg;*.qgrp|窗口程序 (*.tsq)|*.tsq|对话框 (*.dlg)|*.dlg|"
              "模块定义文件 (*.qgrp)|*.qgrp|所有文件 (*)|*|");
    // Without a manager there is no supported pattern, so the combined entry is dropped and does
    // not appear with an empty pattern.
    EXPECT_EQ(fake_solution_host::Utf8(BuildOpenFilter({}, false).c_str()), "所有文件 (*)|*|");
}

TEST_F(AppCommands, SeveralFilesOpenEvenWhenOneIsRefused) {
    // The refused file stands in the middle, so the check on the third one proves that the loop
    // goes on after a failure.
    windows.chosen = {WriteDoc("p/one.q"), fake_solution_host::WriteFile(folder, "p/x.unknown", "?"), WriteDoc("p/two.q")};
    ASSERT_TRUE(commands.Dispatch(57601, nullptr));
    EXPECT_TRUE(windows.askedSeveral);
    EXPECT_NE(documents.FindOpenDocument(windows.chosen[0].c_str()), nullptr);
    EXPECT_NE(documents.FindOpenDocument(windows.chosen[2].c_str()), nullptr);
    // One message for three files, and it names the one that failed.
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("x.unknown"), std::string::npos);
    // The refused file must not enter the recent list.
    EXPECT_EQ(documents.Recent().Files().size(), 2u);
}

TEST_F(AppCommands, SamplesAndRecentSolutionsThatCannotOpen) {
    windows.sampleType = u"no.such.type";
    // The command is handled although nothing opens; the failure shows in the message box, which
    // names the type id.
    ASSERT_TRUE(commands.Dispatch(32952, nullptr));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "项目类型\"no.such.type\"没有样例解决方案。");

    const std::u16string gone = folder.File("gone/s.qsln");
    documents.Recent().AddSolution(gone.c_str());
    // These two ids are the first and second recent solutions. The list has one entry, so the
    // second row is disabled.
    EXPECT_TRUE(Enabled(32839));
    EXPECT_FALSE(Enabled(32840));
    ASSERT_TRUE(commands.Dispatch(32839, nullptr));
    // The file does not exist, so choosing the entry removes it from the list.
    EXPECT_TRUE(documents.Recent().Solutions().empty());
}

TEST_F(AppCommands, RecentEntriesKeepTheFileName) {
    struct Case {
        const char16_t* path;
        const char* shown;
    };
    // The limit is 30 characters. The first path has 9 and is left alone. The second has 42;
    // folders are dropped from the front until "…\projects\server\samples.qsln" measures exactly
    // 30. In the third the file name exceeds the limit by itself and is kept whole, giving 44.
    const Case cases[] = {
        {u"\\a\\b.qsln", "\\a\\b.qsln"},
        {u"\\home\\someone\\projects\\server\\samples.qsln", "…\\projects\\server\\samples.qsln"},
        {u"\\x\\a_very_long_solution_file_name_indeed.qsln", "…\\a_very_long_solution_file_name_indeed.qsln"},
    };
    for (const Case& c : cases) {
        const std::u16string shown = ShortenPathForMenu(c.path, 30);
        EXPECT_EQ(fake_solution_host::Utf8(shown.c_str()), c.shown);
    }
}

TEST_F(AppCommands, HelpOpensTheInstalledManualElseTheOnlineOne) {
    // The folder is stored with its closing separator and is still empty of a manual at this
    // point, so the first call falls back to the online address.
    quarrHost.Folders().docFolder.Assign((folder.File("doc") + u"\\").c_str());
    ASSERT_TRUE(commands.Dispatch(32911, nullptr));
    EXPECT_EQ(windows.opened, "https://example.com/quarrdev/doc/");
    // The same command now picks the local page, so the manual is looked for on each call and not
    // remembered from the first.
    fake_solution_host::WriteFile(folder, "doc/content/index.htm", "<html></html>");
    ASSERT_TRUE(commands.Dispatch(32911, nullptr));
    EXPECT_EQ(windows.opened, fake_solution_host::Utf8(folder.File("doc/content/index.htm").c_str()));
}

}  // namespace

namespace {

using TreeOperations = AppCommands;

TEST_F(TreeOperations, RemovingAFolderAsksAboutItsModifiedDocument) {
    CTreeOperations tree(quarrHost, messages);
    tree.SetDocuments(&documents);
    solution.SetName(u"s");
    solution.SetPath(folder.File("p/s.qsln").c_str());
    CQFilter* group = solution.Root().AddChildFilter(u"group");
    const std::u16string path = WriteDoc("p/a.q");
    group->AddDocFile(path.c_str());
    CQuarrDevDoc* document = Open(path);
    ASSERT_NE(document, nullptr);
    // Marks the open document as changed, which is what makes the removal ask.
    Object(document).modified = 1;

    // Cancel must leave everything in place: the folder stays in the tree and the same document
    // stays open.
    boxes.answers = {wxID_CANCEL};
    EXPECT_FALSE(tree.RemoveTreeItem(*group));
    EXPECT_EQ(solution.Root().GetChildCount(), 1);
    EXPECT_EQ(documents.FindOpenDocument(path.c_str()), document);

    boxes.answers = {wxID_NO};
    // The boxes take their answers by position, and the first removal has used one up, so the
    // position goes back to the start for the new list.
    boxes.next = 0;
    // Answering no gives up the changes; the document is then closed and the folder removed.
    EXPECT_TRUE(tree.RemoveTreeItem(*group));
    EXPECT_EQ(solution.Root().GetChildCount(), 0);
    EXPECT_EQ(documents.FindOpenDocument(path.c_str()), nullptr);
}

// Re-reading a module folder: an unchanged definition leaves the folder's objects alone; a changed one
// brings the name, the documents and the modules it requires; a folder that holds a project is refused.
TEST_F(TreeOperations, ReReadingAModuleTakesWhatChangedInItsDefinition) {
    CTreeOperations tree(quarrHost, messages);
    tree.SetDocuments(&documents);
    solutionHost.openSolution = &solution;
    solution.SetName(u"s");
    solution.SetPath(folder.File("p/s.qsln").c_str());
    CQProject* project = solution.Root().AddNewProject(&solution, solutionHost.Type(fake_solution_host::kAlphaType),
                                                       u"p", folder.File("p/p.qprj").c_str());
    ASSERT_NE(project, nullptr);
    // Writing under a name already used replaces the definition, which is how the test changes a
    // module between two readings. The returned path is the one AddModule takes.
    const auto writeModule = [&](const std::string& name, const std::string& moduleName, const std::string& rest) {
        return fake_solution_host::WriteFile(folder, "inst/plugins/alpha/classlib/" + name,
                                             "doc_format_version = 1\nproject_identifier = \"test.qproject.alpha.1\"\n"
                                             "name = " + moduleName + "\n" + rest);
    };
    // The filter line puts one of the two documents into a child folder, so the node has both a
    // direct document and a folder whose addresses can be compared after the re-read.
    const std::u16string file = writeModule("a.qgrp", "modA", "file.name = a1.q\nfile.filter = \"/界面\"\nfile.name = a2.q\n");
    CWString error;
    CQFilter* node = CQFilter::AddModule(project, file.c_str(), nullptr, nullptr, &error);
    ASSERT_NE(node, nullptr) << fake_solution_host::Utf8(error.GetText());
    const CQDocFile* kept = node->GetDocFileAt(0);
    const CQFilter* keptFolder = node->GetChildAt(0);
    // False with an empty error means that nothing changed. The refusal at the end also returns
    // false but fills the error, so a caller has to look at both.
    EXPECT_FALSE(tree.ReloadModuleNode(*node, error));
    EXPECT_TRUE(error.IsEmpty()) << fake_solution_host::Utf8(error.GetText());
    // The addresses are compared, not the contents: rebuilding equal objects would break pointers
    // held elsewhere to them.
    EXPECT_EQ(node->GetDocFileAt(0), kept);
    EXPECT_EQ(node->GetChildAt(0), keptFolder);

    // Written first, because the new definition of the other module names this file as a
    // dependence and the re-read loads it.
    writeModule("b.qgrp", "modB", "file.name = b1.q\n");
    // The new definition has no filter line, so the child folder of the first reading must
    // disappear along with a2.q.
    writeModule("a.qgrp", "modA2", "file.name = a1.q\nfile.name = a3.q\ndependence = b.qgrp\n");
    EXPECT_TRUE(tree.ReloadModuleNode(*node, error));
    EXPECT_TRUE(error.IsEmpty()) << fake_solution_host::Utf8(error.GetText());
    EXPECT_EQ(fake_solution_host::Utf8(node->GetName()), "modA2");
    EXPECT_EQ(node->GetChildCount(), 0);
    ASSERT_EQ(node->GetDocFileCount(), 2);
    // The relative name in the definition is resolved against the class library folder that holds
    // the module file.
    EXPECT_EQ(fake_solution_host::Utf8(node->GetDocFileAt(1)->GetPath()),
              fake_solution_host::Utf8(solutionHost.ClassLib(0).c_str()) + "a3.q");
    // The required module becomes a second child of the project, beside the re-read node and not
    // below it, while the node records the dependence.
    ASSERT_EQ(project->GetChildCount(), 2);
    EXPECT_EQ(fake_solution_host::Utf8(project->GetChildAt(1)->GetName()), "modB");
    EXPECT_EQ(node->Dependences().GetCount(), 1);

    // Puts a project inside the module's folder, something a re-read could not rebuild from the
    // definition.
    CQProject* inner = CQProject::CreateWithType(&solution, nullptr, u"inner", folder.File("p/inner.qprj").c_str(), node);
    node->AppendChild(inner);
    // The definition is the same as at the last reading, yet the result is a refusal with an error
    // and not the silent "unchanged" answer.
    EXPECT_FALSE(tree.ReloadModuleNode(*node, error));
    EXPECT_EQ(fake_solution_host::Utf8(error.GetText()), "模块\"modA2\"中含有项目, 不能重新引用。\r\n");
}

}  // namespace
