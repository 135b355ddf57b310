// The solution pane's commands on a real display over the small solution of the pane's fixture, with a
// recording application: the selection handed to the commands, the keys, the guard, building,
// properties; adding, renaming and deleting; the pane's clipboard, dragging and the order of items.
#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <map>

#include "ide/shell/app_messages.h"
#include "ide/solution_view/pane_commands.h"
#include "ide/tests/recording_pane_host.h"
#include "ide/tests/solution_pane_fixture.h"
#include "plugin_api/function_processor.h"
#include "ui/hot_key.h"

using namespace solution_pane_fixture;

namespace {

class PaneTest : public SolutionPane {
protected:
    void SetUp() override {
        SolutionPane::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        plain = app->AddChildFilter(u"plain");
        inPlain = plain->AddDocFile(WriteDoc("s/p.q").c_str());
        view->SetPaneHost(&pane);
        view->SetDocumentOpener([this](const WCHAR* path, CQProject*, std::int64_t) {
            opened.push_back(fake_solution_host::Utf8(path));
        });
        RebuildFromScratch();
    }

    void Select(std::initializer_list<const void*> objects) {
        Tree().SelectOnly(wxTreeItemId());
        for (const void* object : objects) Tree().MarkSelected(Item(object));
        view->ForgetSelection();
    }
    // The state of a command over the selection: enabled or not.
    bool Enabled(int id) {
        CCommandState state{};
        EXPECT_TRUE(view->RunCommand(id, &state));
        return !(state.flags & kCommandStateDisabled);
    }
    std::string StateText(int id) {
        CCommandState state{};
        view->RunCommand(id, &state);
        return fake_solution_host::Utf8(state.text);
    }
    void Run(int id) { ASSERT_TRUE(view->RunCommand(id, nullptr)); }
    bool Exists(const std::string& name) { return std::filesystem::exists(folder.OsFile(name)); }
    // Renames through the label edit: F2, the text, then Enter or Escape.
    void RenameByKeys(const void* object, const std::string& text, int endKey = 0x0D) {
        Select({object});
        ASSERT_TRUE(view->OnKeyCommand(0x71));
        ASSERT_NE(Tree().GetEditControl(), nullptr);
        Tree().GetEditControl()->SetValue(wxString::FromUTF8(text));
        ASSERT_TRUE(view->OnKeyCommand(endKey));
    }
    // The label edit started directly (a project's F2 opens the rename dialog instead).
    void EditLabelTo(const void* object, const std::string& text) {
        Tree().EditLabel(Item(object));
        ASSERT_NE(Tree().GetEditControl(), nullptr);
        Tree().GetEditControl()->SetValue(wxString::FromUTF8(text));
        ASSERT_TRUE(view->OnKeyCommand(0x0D));
    }
    std::vector<std::string>& Boxes() { return pane.boxes.texts; }

    RecordingPaneHost pane;
    CQFilter* plain = nullptr;
    CQDocFile* inPlain = nullptr;
    std::vector<std::string> opened;
};

using PaneCommands = PaneTest;
using PaneEditing = PaneTest;
using PaneClipboard = PaneTest;

// ---- routing, selection, keys ----

TEST_F(PaneCommands, TheRootAloneOrTheFolderAloneIsHandedOver) {
    Select({&solution.Root(), app});
    EXPECT_TRUE(Enabled(kCmdPaneOpenFolder));  // one item of kind 0
    Run(kCmdPaneOpenFolder);
    EXPECT_EQ(pane.shown, fake_solution_host::Utf8(solution.GetPath()));

    // The folder hides its selected document: the delete question names the folder.
    Select({plain, inPlain});
    pane.boxes.answers = {wxID_NO};
    Run(kCmdPaneDelete);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find("\"plain\""), std::string::npos) << Boxes()[0];
    EXPECT_EQ(plain->GetDocFileCount(), 1);

    EXPECT_FALSE(view->RunCommand(12345, nullptr));
    Select({});
    EXPECT_FALSE(Enabled(kCmdPaneOpen));
}

TEST_F(PaneCommands, EnterOpensDocumentsAndDoubleClickTogglesFolders) {
    Select({plain});
    EXPECT_FALSE(Enabled(kCmdPaneOpen));
    EXPECT_TRUE(view->OnKeyCommand(0x0D));
    EXPECT_TRUE(opened.empty());
    Select({a});
    EXPECT_TRUE(view->OnKeyCommand(0x0D));
    EXPECT_EQ(opened, std::vector<std::string>{fake_solution_host::Utf8(a->GetPath())});

    const wxTreeItemId item = Item(plain);
    Select({plain});
    const bool wasExpanded = Tree().IsExpanded(item);
    wxTreeEvent activated(wxEVT_TREE_ITEM_ACTIVATED, &Tree(), item);
    Tree().GetEventHandler()->ProcessEvent(activated);
    EXPECT_NE(Tree().IsExpanded(item), wasExpanded);
    EXPECT_EQ(plain->IsCollapsed(), wasExpanded);
    EXPECT_EQ(opened.size(), 1u);
}

// The kept selection is checked against the solution once per update: an entry taken out of the
// solution before the tree is rebuilt is skipped by the commands.
TEST_F(PaneCommands, AnEntryTakenOutOfTheSolutionIsSkipped) {
    Select({none});
    EXPECT_TRUE(Enabled(kCmdPaneOpen));
    CQFilter outside(u"outside", nullptr);
    app->MoveDocFileTo(&outside, none);
    view->ForgetSelection();
    EXPECT_FALSE(Enabled(kCmdPaneOpen));
    EXPECT_FALSE(Enabled(kCmdPaneCopy));
    Run(kCmdPaneOpen);
    EXPECT_TRUE(opened.empty());
    outside.MoveDocFileTo(app, none);
}

TEST_F(PaneCommands, EscapeDiscardsTheLabelEditAndEnterCommitsIt) {
    RenameByKeys(a, "b.q", 0x1B);
    EXPECT_TRUE(Exists("s/a.q"));
    EXPECT_FALSE(Exists("s/b.q"));
    EXPECT_EQ(Tree().GetEditControl(), nullptr);
    EXPECT_FALSE(solution.IsModified());
    // Other keys go to the edit box while it is open.
    Select({a});
    ASSERT_TRUE(view->OnKeyCommand(0x71));
    EXPECT_FALSE(view->OnKeyCommand(0x2E));
    Tree().GetEditControl()->SetValue("b.q");
    ASSERT_TRUE(view->OnKeyCommand(0x0D));
    EXPECT_FALSE(Exists("s/a.q"));
    EXPECT_TRUE(Exists("s/b.q"));
    EXPECT_EQ(fake_solution_host::Utf8(a->GetPath()), fake_solution_host::Utf8(folder.File("s/b.q").c_str()));
    EXPECT_TRUE(solution.IsModified());
}

TEST_F(PaneCommands, TheEditingGuardDisablesAndSaysWhy) {
    pane.messages.SetBusySources(nullptr, &solution);
    solution.DebugProjectName().Assign(u"app");
    Select({plain});
    EXPECT_FALSE(Enabled(kCmdPaneRename));
    EXPECT_FALSE(Enabled(kCmdPaneNewFolder));
    EXPECT_TRUE(Enabled(kCmdPaneCopy));  // not guarded
    Run(kCmdPaneNewFolder);
    EXPECT_EQ(plain->GetChildCount(), 0);
    EXPECT_EQ(pane.owner.stateText, "正在编译、运行或调试, 请等它结束后再试。");
    solution.DebugProjectName().Assign(u"");
}

TEST_F(PaneCommands, BuildingTheSelection) {
    // A folder hands over its direct projects first, then those inside its sub-folders.
    CQFilter* group = solution.Root().AddChildFilter(u"group");
    CQFilter* inner = group->AddChildFilter(u"inner");
    CQProject* deep = inner->AddNewProject(&solution, host.Type(kAlphaType), u"deep", folder.File("s/deep.qprj").c_str());
    CQProject* direct = group->AddNewProject(&solution, host.Type(kAlphaType), u"direct", folder.File("s/direct.qprj").c_str());
    ASSERT_TRUE(deep && direct);
    RebuildFromScratch();
    Select({group, lib});
    Run(kCmdPaneBuildRelease);
    EXPECT_EQ(pane.built, (std::vector<CQProject*>{lib, direct, deep}));  // in tree order
    EXPECT_TRUE(pane.builtRelease);

    // One project built for debugging goes on to the debugger only when its build started.
    for (const bool starts : {false, true}) {
        pane.buildState = 0;
        pane.buildStarts = starts;
        Select({app});
        Run(kCmdPaneBuildDebug);
        EXPECT_EQ(pane.built, std::vector<CQProject*>{app});
        EXPECT_FALSE(pane.builtRelease);
        EXPECT_EQ(pane.buildState, starts ? 5 : 0);
    }
    EXPECT_FALSE(Enabled(kCmdPaneBuildRelease));  // a build runs
    EXPECT_FALSE(Enabled(kCmdPaneDebugRun));
    pane.buildState = 0;
    Select({a});
    Run(kCmdPaneDebugRun);
    EXPECT_EQ(pane.run, app);
}

TEST_F(PaneCommands, PropertiesOpenTheSettingsOfTheirItem) {
    for (const void* object : {static_cast<const void*>(&solution.Root()), static_cast<const void*>(app),
                               static_cast<const void*>(a)}) {
        Select({object});
        EXPECT_TRUE(Enabled(kCmdPaneProperties));
        Run(kCmdPaneProperties);
    }
    EXPECT_EQ(pane.settings,
              (std::vector<std::string>{"solution", "app", fake_solution_host::Utf8(a->GetPath())}));
    Select({plain});
    EXPECT_FALSE(Enabled(kCmdPaneProperties));
}

TEST_F(PaneCommands, ModuleReReferenceCaptionAndErrors) {
    Select({module});
    EXPECT_FALSE(Enabled(kCmdPaneReloadModule));  // no module reader
    pane.services = true;
    EXPECT_EQ(StateText(kCmdPaneReloadModule), "重新引用模块\"mod\"(&E)");
    Run(kCmdPaneReloadModule);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"模块定义无法读入"});
    Select({plain});
    EXPECT_FALSE(Enabled(kCmdPaneReloadModule));
}

TEST_F(PaneCommands, DocumentToolsTakeProgramDocumentsOnce) {
    pane.services = true;
    Select({app, a});  // a lies in app: app alone is handed over
    Run(kCmdPaneStatistics);
    std::vector<std::string> paths;
    for (CQDocFile* entry : pane.statistics) paths.push_back(fake_solution_host::Utf8(entry->GetPath()));
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> expected;
    for (CQDocFile* entry : {a, none, inPlain}) expected.push_back(fake_solution_host::Utf8(entry->GetPath()));
    // The module's own document lies in the module folder of the project: it counts too.
    expected.push_back(fake_solution_host::Utf8(sub->GetDocFileAt(0)->GetPath()));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(paths, expected);
    Select({readme});
    EXPECT_FALSE(Enabled(kCmdPaneStatistics));
}

TEST_F(PaneCommands, ContextMenuItemsShowTheirStates) {
    EXPECT_EQ(ContextMenuIds().size(), 26u);
    Select({a});  // the first document of its project
    std::vector<int> expected = {kCmdPaneOpen,     kCmdPaneOpenFolder, kCmdPaneRename,   kCmdPaneCut,
                                 kCmdPaneCopy,     kCmdPaneProperties, kCmdPaneDelete,   kCmdPaneSetActive,
                                 kCmdPaneDebugRun, kCmdPaneMoveDown,   kCmdPaneStatistics};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(EnabledContextMenuItems(Tree()), expected);
    Select({plain});
    const std::vector<int> onFolder = EnabledContextMenuItems(Tree());
    EXPECT_TRUE(std::count(onFolder.begin(), onFolder.end(), kCmdPaneNewFolder));
    EXPECT_FALSE(std::count(onFolder.begin(), onFolder.end(), kCmdPaneOpen));

    // The picture: a document's name being edited in place.
    Select({a});
    ASSERT_TRUE(view->OnKeyCommand(0x71));
    Tree().GetEditControl()->SetValue("renamed.q");
    PumpEvents();
    const std::filesystem::path file = std::filesystem::path(QUARR_SCREENSHOT_DIR) / "solution_pane_rename.png";
    std::filesystem::create_directories(file.parent_path());
    EXPECT_TRUE(CaptureClientArea(frame).SaveFile(wxString::FromUTF8(file.string()), wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(view->OnKeyCommand(0x0D));
    EXPECT_TRUE(Exists("s/renamed.q"));
}

TEST_F(PaneCommands, TheKeyTableJoinsTheAcceleratorsWithoutRebinding) {
    CMMem list;
    ASSERT_TRUE(AddAccelEntry(list, 33011, 0x71, nullptr));                 // F2 taken by a command
    ASSERT_TRUE(AddAccelEntry(list, kCmdPaneProperties, 0x4070, nullptr));  // 135 on another key
    CSolutionView::AddAcceleratorsTo(list);
    std::map<int, int> commandOfKey;
    const auto* entries = reinterpret_cast<const CAccelEntry*>(list.GetData());
    const std::size_t count = list.GetSize() / sizeof(CAccelEntry);
    for (std::size_t i = 0; i < count; ++i) {
        EXPECT_EQ(commandOfKey.count(entries[i].accel.key | (entries[i].accel.fVirt << 16)), 0u);
        commandOfKey[entries[i].accel.key | (entries[i].accel.fVirt << 16)] = entries[i].accel.cmd;
    }
    EXPECT_EQ(count, 2u + CSolutionView::KeyTable().size() - 2);
    EXPECT_EQ(commandOfKey[0x71 | ((kAccelVirtKey | kAccelNoInvert) << 16)], 33011);
    EXPECT_EQ(commandOfKey[0x0D | ((kAccelVirtKey | kAccelNoInvert) << 16)], kCmdPaneOpen);
    EXPECT_EQ(commandOfKey['X' | ((kAccelVirtKey | kAccelNoInvert | kAccelControl) << 16)], kCmdPaneCut);
}

// ---- adding, renaming, deleting ----

TEST_F(PaneEditing, DocumentRenamesAreCheckedBeforeTheFileMoves) {
    struct Case {
        const char* text;
        bool renamed;
    };
    const Case cases[] = {{"b.tsq", false},  {"../x.q", false}, {"a/b.q", false}, {"c:d.q", false},
                          {"NONE.Q", false}, {"..", false},     {"A.Q", true}};
    for (const Case& c : cases) {
        Boxes().clear();
        const std::string before = fake_solution_host::Utf8(a->GetPath());
        RenameByKeys(a, c.text);
        EXPECT_EQ(fake_solution_host::Utf8(a->GetPath()) != before, c.renamed) << c.text;
        EXPECT_EQ(Boxes().size(), c.renamed ? 0u : 1u) << c.text;
    }
    EXPECT_TRUE(Exists("s/A.Q"));
    EXPECT_FALSE(Exists("s/a.q"));
    EXPECT_FALSE(Exists("x.q"));
    EXPECT_TRUE(Exists("s/none.q"));
    // A document its user keeps open is not renamed, silently.
    pane.keepOpen = true;
    Boxes().clear();
    RenameByKeys(none, "other.q");
    EXPECT_TRUE(Exists("s/none.q"));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(PaneEditing, FolderAndProjectNamesStayUnique) {
    CQFilter* other = app->AddChildFilter(u"other");
    CQFilter* group = solution.Root().AddChildFilter(u"group");
    CQProject* deep = group->AddNewProject(&solution, host.Type(kAlphaType), u"deep", folder.File("s/deep.qprj").c_str());
    RebuildFromScratch();
    RenameByKeys(other, "plain");
    EXPECT_EQ(fake_solution_host::Utf8(other->GetName()), "other");
    EditLabelTo(lib, "deep");  // a project of another folder
    EXPECT_EQ(fake_solution_host::Utf8(lib->GetName()), "lib");
    EditLabelTo(deep, "深");
    EXPECT_EQ(fake_solution_host::Utf8(deep->GetName()), "深");
    RenameByKeys(&solution.Root(), "新名");
    EXPECT_EQ(fake_solution_host::Utf8(solution.GetName()), "新名");
    EXPECT_EQ(pane.titleUpdates, 2);
    Select({module});
    EXPECT_FALSE(Enabled(kCmdPaneRename));
}

TEST_F(PaneEditing, NewFoldersAreNumbered) {
    struct Case {
        std::vector<std::u16string> existing;
        const char* expected;
    };
    const Case cases[] = {{{u"新建筛选器", u"新建筛选器1", u"新建筛选器7"}, "新建筛选器8"},
                          {{u"新建筛选器甲"}, "新建筛选器"}};
    for (const Case& c : cases) {
        CQFilter* parent = solution.Root().AddChildFilter(u"parent");
        for (const std::u16string& name : c.existing) parent->AddChildFilter(name.c_str());
        RebuildFromScratch();
        Select({parent});
        Run(kCmdPaneNewFolder);
        ASSERT_EQ(parent->GetChildCount(), static_cast<std::int64_t>(c.existing.size() + 1));
        EXPECT_EQ(fake_solution_host::Utf8(parent->GetChildAt(parent->GetChildCount() - 1)->GetName()), c.expected);
        EXPECT_NE(Tree().GetEditControl(), nullptr);
        Tree().EndEditLabel(Tree().GetFocusedItem(), true);
        solution.Root().DeleteChild(parent);
    }
}

TEST_F(PaneEditing, DeletingAsksAsNeeded) {
    // A single document: no question; one the user keeps open stays.
    pane.keepOpen = true;
    Select({none});
    Run(kCmdPaneDelete);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(app->GetDocFileCount(), 3);
    pane.keepOpen = false;
    Select({none});
    Run(kCmdPaneDelete);
    EXPECT_EQ(app->GetDocFileCount(), 2);
    EXPECT_TRUE(Exists("s/none.q"));  // files on disk stay
    EXPECT_TRUE(solution.IsModified());

    // A module folder another module of the project needs: both are named.
    CQFilter* needs = app->AddChildFilter(u"needs");
    needs->SetGroupFile(u"needs.qgrp");
    needs->Dependences().Add(u"mod.qgrp");
    RebuildFromScratch();
    Select({module});
    pane.boxes.answers = {wxID_YES};
    Run(kCmdPaneDelete);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find("模块\"mod\"被同一项目中的模块\"needs\"所需要"), std::string::npos) << Boxes()[0];
    EXPECT_EQ(app->FindChildByName(u"mod", CQFilter::kAnyKind, nullptr), nullptr);
}

TEST_F(PaneEditing, ProjectsAreAddedOnlyOutsideProjects) {
    Select({plain});
    EXPECT_FALSE(Enabled(kCmdPaneExistingProject));
    EXPECT_FALSE(Enabled(kCmdPaneNewProject));  // no new-project dialog here
    // An existing project joins under the solution with a unique name.
    std::filesystem::create_directories(folder.OsFile("s/other"));
    CQSolution other;
    CQProject* copy = other.Root().AddNewProject(&other, host.Type(kAlphaType), u"app",
                                                  folder.File("s/other/app.qprj").c_str());
    ASSERT_TRUE(copy);
    pane.chosenProject = folder.File("s/other/app.qprj");
    Select({&solution.Root()});
    Run(kCmdPaneExistingProject);
    ASSERT_EQ(solution.Root().GetChildCount(), 3);
    EXPECT_EQ(fake_solution_host::Utf8(solution.Root().GetChildAt(2)->GetName()), "app1");
    // The same file again, or a file that is not a project, is refused.
    Select({&solution.Root()});
    Run(kCmdPaneExistingProject);
    pane.chosenProject = folder.File("s/readme.txt");
    Select({&solution.Root()});
    Run(kCmdPaneExistingProject);
    EXPECT_EQ(solution.Root().GetChildCount(), 3);
    EXPECT_EQ(Boxes().size(), 2u);
}

TEST_F(PaneEditing, ExistingDocumentsAndModulesJoinTheFolder) {
    const auto writeModule = [this](const std::string& name, const std::string& extra) {
        std::ofstream(folder.OsFile("lib/" + name + ".qgrp"))
            << "doc_format_version = 1\nproject_identifier = \"test.qproject.alpha.1\"\nname = " << name
            << "\nfile.name = " << name << ".q\n" << extra;
        return folder.File("lib/" + name + ".qgrp");
    };
    std::filesystem::create_directories(folder.OsFile("lib"));
    const std::u16string net = writeModule("net", "");
    const std::u16string old = writeModule("old", "discard = true\n");
    const std::u16string page = WriteDoc("s/page.q");
    pane.services = true;

    // A file the folder already holds is selected, and nothing counts as changed.
    pane.chosenFiles = {inPlain->GetPath()};
    Select({plain});
    Run(kCmdPaneExistingDocuments);
    EXPECT_FALSE(solution.IsModified());
    EXPECT_TRUE(Tree().IsSelected(Item(inPlain)));

    // An abandoned module asks: No skips it and the rest goes on; an empty path is reported.
    pane.chosenFiles = {u"", old, page, net};
    pane.boxes.answers = {wxID_NO};
    Select({plain});
    Run(kCmdPaneExistingDocuments);
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_NE(Boxes()[0].find("模块\"old\""), std::string::npos) << Boxes()[0];
    EXPECT_NE(Boxes()[1].find("无法加入文档文件\"\""), std::string::npos) << Boxes()[1];  // the empty path
    EXPECT_EQ(plain->GetDocFileCount(), 2);
    CQFilter* netFolder = plain->FindChildByName(u"net", CQFilter::kAnyKind, nullptr);
    ASSERT_NE(netFolder, nullptr);
    EXPECT_TRUE(netFolder->IsModuleFolder());
    EXPECT_EQ(plain->FindChildByName(u"old", CQFilter::kAnyKind, nullptr), nullptr);
    EXPECT_TRUE(solution.IsModified());
    EXPECT_TRUE(Tree().IsSelected(Item(netFolder)));  // the last one added

    // Cancel on the question ends the list; the next dialog opens where the last file was.
    pane.chosenFiles = {old, WriteDoc("s/later.q")};
    pane.boxes.answers = {wxID_CANCEL};
    pane.boxes.next = 0;
    Select({plain});
    Run(kCmdPaneExistingDocuments);
    EXPECT_EQ(plain->GetDocFileCount(), 2);
    EXPECT_EQ(pane.existingFilesFolder, net.substr(0, net.rfind(u'\\') + 1));
}

// ---- clipboard, dragging, order ----

TEST_F(PaneClipboard, FoldersCannotGoIntoThemselvesOrBackToTheirParent) {
    CQFilter* inner = plain->AddChildFilter(u"inner");
    RebuildFromScratch();
    Select({plain});
    Run(kCmdPaneCut);
    for (const void* target : {static_cast<const void*>(plain), static_cast<const void*>(inner),
                               static_cast<const void*>(app)}) {
        Boxes().clear();
        view->PasteAt(Item(target));
        ASSERT_EQ(Boxes().size(), 1u);
    }
    EXPECT_NE(Boxes()[0].find("移动到其原父对象内"), std::string::npos);
    view->PasteAt(Item(inner));
    EXPECT_NE(Boxes().back().find("加入/移动到其子对象内"), std::string::npos);
    EXPECT_EQ(plain->GetParent(), app);

    // Copies: onto itself a nested copy, into its parent a numbered one.
    Select({plain});
    Run(kCmdPaneCopy);
    Boxes().clear();
    view->PasteAt(Item(plain));
    view->PasteAt(Item(app));
    EXPECT_TRUE(Boxes().empty());
    EXPECT_NE(plain->FindChildByName(u"plain", CQFilter::kAnyKind, nullptr), nullptr);
    EXPECT_NE(app->FindChildByName(u"plain1", CQFilter::kAnyKind, nullptr), nullptr);
    EXPECT_EQ(view->GetClipboardMode(), CSolutionView::kClipCopy);

    // A cut folder moves to another place and empties the clipboard.
    Select({inner});
    Run(kCmdPaneCut);
    view->PasteAt(Item(lib));
    EXPECT_EQ(inner->GetParent(), lib);
    EXPECT_EQ(view->GetClipboardMode(), CSolutionView::kClipEmpty);
}

TEST_F(PaneClipboard, DocumentCopiedIntoItsOwnFolderGetsANumberedFile) {
    Select({a});
    Run(kCmdPaneCut);
    view->PasteAt(Item(app));
    ASSERT_EQ(Boxes().size(), 1u);  // moving into its own folder
    Select({a});
    Run(kCmdPaneCopy);
    pane.boxes.answers = {wxID_YES};
    view->PasteAt(Item(app));
    EXPECT_TRUE(Exists("s/a1.q"));
    EXPECT_EQ(app->GetDocFileCount(), 4);
    // To another folder the entry is added (the file stays where it is).
    view->PasteAt(Item(plain));
    EXPECT_EQ(plain->GetDocFileCount(), 2);
    EXPECT_EQ(fake_solution_host::Utf8(plain->GetDocFileAt(1)->GetPath()), fake_solution_host::Utf8(a->GetPath()));
}

TEST_F(PaneClipboard, DraggingMovesOrWithShiftCopies) {
    Tree().SetSize(300, 400);
    const auto centre = [this](const void* object) {
        wxRect rect;
        Tree().GetBoundingRect(Item(object), rect, true);
        return rect.GetPosition() + wxPoint(4, rect.height / 2);
    };
    const auto drag = [&](const void* from, const void* to, bool shift, bool drop) {
        Select({});
        Tree().HandleLeftDown(centre(from), false, false);
        Tree().HandleMotion(centre(from) + wxPoint(0, 20), shift);
        Tree().HandleMotion(centre(to), shift);
        if (drop)
            Tree().HandleButtonUp(centre(to), shift);
        else {  // another window takes the capture away
            if (Tree().HasCapture()) Tree().ReleaseMouse();
            Tree().HandleCaptureLost();
        }
    };
    drag(readme, plain, true, true);
    EXPECT_EQ(plain->GetDocFileCount(), 2);
    EXPECT_EQ(app->GetDocFileCount(), 3);  // copied
    drag(none, plain, false, true);
    EXPECT_EQ(plain->GetDocFileCount(), 3);
    EXPECT_EQ(app->GetDocFileCount(), 2);  // moved
    // A drag that ends without a drop leaves its objects on the clipboard to copy.
    drag(a, lib, false, false);
    EXPECT_EQ(view->GetClipboardMode(), CSolutionView::kClipCopy);
    EXPECT_EQ(view->GetClipboardObjects(), std::vector<void*>{a});
    EXPECT_EQ(a->GetOwner(), app);
}

TEST_F(PaneClipboard, MovingAndSorting) {
    Select({&solution.Root()});
    EXPECT_FALSE(Enabled(kCmdPaneMoveUp));
    Select({app});
    EXPECT_FALSE(Enabled(kCmdPaneMoveUp));
    EXPECT_TRUE(Enabled(kCmdPaneMoveDown));
    Select({readme});
    EXPECT_FALSE(Enabled(kCmdPaneMoveDown));
    Run(kCmdPaneMoveUp);
    EXPECT_EQ(app->GetDocFileAt(1), readme);
    EXPECT_TRUE(Tree().IsSelected(Item(readme)));

    // Sorting leaves a module folder's documents in their order.
    sub->AddDocFile(folder.File("s/b0.q").c_str());
    sub->AddDocFile(folder.File("s/a0.q").c_str());
    CQFilter* zeta = app->AddChildFilter(u"Zeta");
    RebuildFromScratch();
    Select({app});
    Run(kCmdPaneSort);
    EXPECT_EQ(app->GetDocFileAt(0), a);
    EXPECT_EQ(app->GetDocFileAt(2), readme);
    EXPECT_EQ(app->GetChildAt(0), zeta);  // code units: upper case first
    EXPECT_EQ(fake_solution_host::Utf8(sub->GetDocFileAt(1)->GetPath()), fake_solution_host::Utf8(folder.File("s/b0.q").c_str()));
}

}  // namespace
