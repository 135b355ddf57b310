// The solution pane on a real display over a small solution: the root without a solution, module
// folders built on expansion, document class lists, the idle refresh (serials, the reloaded mark, the
// text kind), pending rebuilds, item validity, the active project, the context menu and the stored
// expansion state.
#include "ide/solution_view/solution_view.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <filesystem>
#include <fstream>
#include <unordered_set>

#include "ide/solution/q_doc_file.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "ide/solution_view/selection_check.h"
#include "ide/tests/class_list_doc_provider.h"
#include "ide/tests/solution_pane_fixture.h"
#include "ide/tests/fake_idle_clock.h"
#include "ide/tests/fake_solution_host.h"
#include "ui/tests/gui_test.h"
#include "ui/wx_convert.h"

using namespace fake_solution_host;
using namespace solution_pane_fixture;

namespace {

using Texts = std::vector<std::string>;

TEST_F(SolutionPane, WithoutASolutionOnlyTheRootShows) {
    solution.SetName(u"");
    view->OnIdleRefresh();
    const wxTreeItemId root = Tree().GetRootItem();
    EXPECT_EQ(Text(root), "(未打开解决方案)");
    EXPECT_EQ(Tree().GetItemImage(root), kImageSolution);
    EXPECT_FALSE(Tree().ItemHasChildren(root));
    EXPECT_FALSE(view->IsItemValid(Tree().GetData(root)));
}

TEST_F(SolutionPane, TreeShowsTheSolutionWithModuleFoldersAndClassLists) {
    RebuildFromScratch();
    const wxTreeItemId root = Tree().GetRootItem();
    EXPECT_EQ(Text(root), "解决方案\"示例\" (2 个项目)");
    EXPECT_TRUE(Tree().IsExpanded(root));
    EXPECT_EQ(Children(root), (Texts{"app:1", "lib:1"}));
    const wxTreeItemId appItem = Item(app);
    EXPECT_TRUE(Tree().IsBold(appItem));
    EXPECT_EQ(Tree().GetItemImage(appItem), kImageActiveProject);
    EXPECT_EQ(Tree().GetItemImage(Item(lib)), kImageProject);
    EXPECT_EQ(Children(appItem), (Texts{"[mod]:3", "a.q:4", "none.q:4", "readme.txt:4"}));
    EXPECT_EQ(Tree().GetItemImage(Item(a)), kImageCompiledDocument);
    EXPECT_EQ(Tree().GetItemImage(Item(readme)), kImageOtherFile);
    EXPECT_EQ(Tree().GetItemImage(Item(module)), kImageModuleFolder);
    // A collapsed module folder holds one placeholder; a document with classes one too, and one
    // without named classes none.
    EXPECT_EQ(Children(Item(module)), Texts{":28"});
    EXPECT_EQ(Children(Item(a)), Texts{":28"});
    EXPECT_TRUE(Children(Item(none)).empty());
    EXPECT_EQ(Tree().GetData(Item(a))->extra, -1);

    view->ExpandItem(Item(module), CSolutionView::kExpand);
    EXPECT_EQ(Children(Item(module)), Texts{"[sub]:2"});
    EXPECT_EQ(Tree().GetItemImage(Item(sub)), kImageModuleFolder);
    EXPECT_EQ(Children(Item(sub)), Texts{"m.q:4"});

    // Classes (icons 0, 1, 11, 12) hold the members after them; icon 23 is not shown.
    view->ExpandItem(Item(a), CSolutionView::kExpand);
    const wxTreeItemId aItem = Item(a);
    EXPECT_EQ(Children(aItem), (Texts{"A:5", "B:16"}));
    EXPECT_EQ(Children(ChildItems(aItem)[0]), (Texts{"k:7", "run:15"}));
    EXPECT_EQ(Children(ChildItems(aItem)[1]), Texts{"get:8"});
    EXPECT_EQ(Tree().GetItemImage(ChildItems(aItem)[1]), 11 + kImageFirstClass);
    EXPECT_EQ(Tree().GetData(aItem)->extra, 1);

    // The picture: with the IDE's image strip, the document's icon is drawn on its row.
    wxImage strip;
    ASSERT_TRUE(strip.LoadFile(QUARR_SOURCE_DIR "/ide/res/320.png", wxBITMAP_TYPE_PNG));
    view->SetImageStrip(wxBitmap(strip));
    const wxImage shot = CaptureClientArea(frame);
    const std::filesystem::path file = std::filesystem::path(QUARR_SCREENSHOT_DIR) / "solution_view.png";
    std::filesystem::create_directories(file.parent_path());
    EXPECT_TRUE(shot.SaveFile(wxString::FromUTF8(file.string()), wxBITMAP_TYPE_PNG));
    wxRect row;
    ASSERT_TRUE(Tree().GetBoundingRect(aItem, row, true));
    const wxColour back = Tree().GetBackgroundColour();
    int inked = 0;
    for (int x = row.x - 18; x < row.x - 2; ++x)
        for (int y = row.y; y < row.y + row.height; ++y)
            inked += shot.GetRed(x, y) != back.Red() || shot.GetGreen(x, y) != back.Green() ||
                     shot.GetBlue(x, y) != back.Blue();
    EXPECT_GT(inked, 20);
}

TEST_F(SolutionPane, CollapsedModuleFolderGetsItsPlaceholderBackOnRefresh) {
    RebuildFromScratch();
    const wxTreeItemId moduleItem = Item(module);
    view->ExpandItem(moduleItem, CSolutionView::kExpand);
    ASSERT_EQ(Children(moduleItem), Texts{"[sub]:2"});
    Tree().Collapse(moduleItem);
    Idle();
    EXPECT_EQ(Children(moduleItem), Texts{":28"});
    EXPECT_TRUE(module->IsCollapsed());
    // Expanded by the toolkit (the expand button), the folder is filled before it opens.
    Tree().Expand(moduleItem);
    EXPECT_EQ(Children(moduleItem), Texts{"[sub]:2"});
    EXPECT_FALSE(module->IsCollapsed());
}

TEST_F(SolutionPane, IdleRefreshRebuildsOnlyChangedDocuments) {
    RebuildFromScratch();
    view->ExpandItem(Item(a), CSolutionView::kExpand);
    ClassListSpec& spec = ClassListSpecs()[u"a.q"];
    const int calls = spec.classListCalls;
    const wxTreeItemId classA = ChildItems(Item(a))[0];
    const wxTreeItemId noneItem = Item(none);
    // Nothing changed, or the second is not over yet: no class list is asked for.
    Idle();
    view->OnIdleRefresh();
    EXPECT_EQ(spec.classListCalls, calls);
    // A new serial rebuilds that document in place.
    spec.serial = 2;
    spec.records.push_back({12, u"C"});
    Idle();
    EXPECT_EQ(spec.classListCalls, calls + 1);
    EXPECT_EQ(Children(Item(a)), (Texts{"A:5", "B:16", "C:17"}));
    EXPECT_EQ(ChildItems(Item(a))[0], classA);
    EXPECT_EQ(Item(none), noneItem);
    EXPECT_EQ(Tree().GetData(Item(a))->extra, 2);
    // The reloaded mark of the cached document rebuilds it with the same serial.
    std::ofstream(folder.OsFile("s/a.q"), std::ios::binary | std::ios::app) << 'x';
    bool changed = false;
    ASSERT_TRUE(a->GetBoundDoc()->Refresh(&changed, nullptr));
    ASSERT_TRUE(changed);
    Idle();
    EXPECT_EQ(spec.classListCalls, calls + 2);
    EXPECT_FALSE(a->GetBoundDoc()->IsReloaded());
    EXPECT_EQ(ChildItems(Item(a))[0], classA);
    // A document of the text kind is rebuilt with every item made anew.
    spec.textKind = true;
    spec.serial = 3;
    Idle();
    EXPECT_EQ(Children(Item(a)), (Texts{"A:5", "B:16", "C:17"}));
    EXPECT_NE(ChildItems(Item(a))[0], classA);
    // A collapsed document keeps its children until it is built collapsed.
    Tree().Collapse(Item(a));
    Idle();
    EXPECT_EQ(Children(Item(a)).size(), 3u);
}

TEST_F(SolutionPane, PendingRebuildRunsOnceAndItemsCheckTheirObjects) {
    view->RequestRebuild(CSolutionView::kRebuild);
    view->RequestRebuild(CSolutionView::kRebuildFromScratch);
    view->RequestRebuild(CSolutionView::kRebuild);
    EXPECT_EQ(view->GetPendingRebuild(), CSolutionView::kRebuildFromScratch);
    view->OnIdleRefresh();
    EXPECT_EQ(view->GetPendingRebuild(), CSolutionView::kRebuildNone);
    EXPECT_TRUE(Tree().IsExpanded(Tree().GetRootItem()));
    // Every item holds one data block, also after the refresh fills the expanded module folder.
    EXPECT_EQ(Tree().GetDataBlockCount(), Tree().GetCount());
    Idle();
    EXPECT_EQ(Children(Item(module)), Texts{"[sub]:2"});
    EXPECT_EQ(Tree().GetDataBlockCount(), Tree().GetCount());

    const auto word = CSolutionTreeItemData::Word;
    const CQDocFile gone(u"\\gone.q", nullptr);
    const struct {
        CSolutionTreeItemData data;
        bool valid;
    } kCases[] = {
        {{kItemSolution, word(&solution.Root()), 0}, true},
        {{kItemSolution, word(app), 0}, false},
        {{kItemProject, word(lib), 0}, true},
        {{kItemProject, word(module), 0}, false},
        {{kItemProject, word(&solution.Root()), 0}, false},
        {{kItemModuleFolder, word(module), 0}, true},
        {{kItemFolder, word(sub), 0}, true},
        {{kItemFolder, word(a), 0}, false},
        {{kItemDocument, word(readme), 0}, true},
        {{kItemDocument, word(&gone), 0}, false},
        {{kItemDocument, word(sub), 0}, false},
        {{kItemFirstClass, 12345, 0}, true},
        {{kItemPlaceholder, 0, 0}, true},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(view->IsItemValid(&c.data), c.valid) << c.data.kind << " " << c.data.object;
    EXPECT_FALSE(view->IsItemValid(nullptr));
    // An entry taken out of the solution is invalid until the next rebuild removes its item.
    const CSolutionTreeItemData noneData = *Tree().GetData(Item(none));
    CQFilter outside(u"outside", nullptr);
    app->MoveDocFileTo(&outside, none);
    EXPECT_FALSE(view->IsItemValid(&noneData));
    EXPECT_TRUE(Item(none).IsOk());
    view->RequestRebuild(CSolutionView::kRebuild);
    view->OnIdleRefresh();
    EXPECT_FALSE(Item(none).IsOk());
}

// The selection's check walks up from each item: an item counts while every item above it shows a
// holder of its object, so items of entries and folders taken out of the solution no longer count,
// and neither do the items below them.
TEST_F(SolutionPane, SelectedItemsCountWhileTheirParentsHoldThem) {
    RebuildFromScratch();
    view->ExpandItem(Item(module), CSolutionView::kExpand);
    CQDocFile* inSub = sub->GetDocFileAt(0);
    const wxTreeItemId items[] = {Tree().GetRootItem(), Item(app), Item(lib), Item(module), Item(sub), Item(inSub),
                                  Item(none)};
    const auto counted = [&](const CQFilter& root) {
        const std::unordered_set<void*> valid =
            CheckItemsInSolution(Tree(), root, std::vector<wxTreeItemId>(std::begin(items), std::end(items)));
        std::vector<bool> out;
        for (const wxTreeItemId& item : items) out.push_back(valid.count(item.GetID()) > 0);
        return out;
    };
    for (const wxTreeItemId& item : items) ASSERT_TRUE(item.IsOk());
    EXPECT_EQ(counted(solution.Root()), std::vector<bool>(std::size(items), true));
    CQSolution other;
    EXPECT_EQ(counted(other.Root()), std::vector<bool>(std::size(items), false));

    CQFilter outside(u"outside", nullptr);
    app->MoveDocFileTo(&outside, none);
    module->MoveChildFilterTo(&outside, sub);
    // A project shown as a folder does not count either.
    Tree().GetData(Item(lib))->kind = kItemFolder;
    EXPECT_EQ(counted(solution.Root()), (std::vector<bool>{true, true, false, true, false, false, false}));
    Tree().GetData(Item(lib))->kind = kItemProject;
    outside.MoveDocFileTo(app, none);
    outside.MoveChildFilterTo(module, sub);
}

TEST_F(SolutionPane, AnotherActiveProjectIsBoldAfterOneRebuild) {
    RebuildFromScratch();
    EXPECT_TRUE(view->SelectFilter(lib, true));
    EXPECT_TRUE(Tree().IsSelected(Item(lib)));
    EXPECT_TRUE(solution.IsModified());
    EXPECT_EQ(view->GetPendingRebuild(), CSolutionView::kRebuild);
    view->OnIdleRefresh();
    EXPECT_EQ(view->GetPendingRebuild(), CSolutionView::kRebuildNone);
    EXPECT_TRUE(Tree().IsBold(Item(lib)));
    EXPECT_EQ(Tree().GetItemImage(Item(lib)), kImageActiveProject);
    EXPECT_FALSE(Tree().IsBold(Item(app)));
    EXPECT_EQ(Tree().GetItemImage(Item(app)), kImageProject);
    // Already active: no change, nothing pending.
    solution.SetModified(false);
    EXPECT_TRUE(view->SelectFilter(lib, true));
    EXPECT_FALSE(solution.IsModified());
    EXPECT_EQ(view->GetPendingRebuild(), CSolutionView::kRebuildNone);
    EXPECT_FALSE(view->SelectFilter(nullptr, false));
}

TEST_F(SolutionPane, ContextMenuAndExpansionState) {
    RebuildFromScratch();
    Tree().SelectOnly(Item(app));
    wxContextMenuEvent keyboard(wxEVT_CONTEXT_MENU, Tree().GetId(), wxDefaultPosition);
    keyboard.SetEventObject(&Tree());
    Tree().GetEventHandler()->ProcessEvent(keyboard);
    EXPECT_EQ(view->menusShown, 0);
    EXPECT_TRUE(Tree().IsSelected(Item(app)));
    wxRect row;
    ASSERT_TRUE(Tree().GetBoundingRect(Item(lib), row, true));
    wxContextMenuEvent click(wxEVT_CONTEXT_MENU, Tree().GetId(),
                             Tree().ClientToScreen(row.GetPosition() + wxPoint(2, 2)));
    click.SetEventObject(&Tree());
    Tree().GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(view->menusShown, 1);
    EXPECT_TRUE(Tree().IsSelected(Item(lib)));
    EXPECT_FALSE(Tree().IsSelected(Item(app)));

    // Collapsed flags follow the expansion; a rebuild from scratch restores them.
    Tree().Collapse(Item(app));
    EXPECT_TRUE(app->IsCollapsed());
    view->ExpandItem(Item(module), CSolutionView::kCollapse);
    EXPECT_TRUE(module->IsCollapsed());
    view->RebuildTree(CSolutionView::kRebuildFromScratch);
    EXPECT_TRUE(Tree().IsExpanded(Tree().GetRootItem()));
    EXPECT_FALSE(Tree().IsExpanded(Item(app)));
    EXPECT_FALSE(Tree().IsExpanded(Item(module)));
    module->SetCollapsed(false);
    view->RebuildTree(CSolutionView::kRebuildFromScratch);
    EXPECT_TRUE(Tree().IsExpanded(Item(module)));
    // Double-click toggles a folder.
    Tree().SelectOnly(Item(app));
    wxTreeEvent activated(wxEVT_TREE_ITEM_ACTIVATED, &Tree(), Item(app));
    Tree().GetEventHandler()->ProcessEvent(activated);
    EXPECT_TRUE(Tree().IsExpanded(Item(app)));
    EXPECT_FALSE(app->IsCollapsed());
}

}  // namespace
