// The advanced tree on a real display with pointer and key input given to its handlers: clicks, Shift
// and Ctrl clicks, press and release on a multiple selection, drags (refused targets, copy, edge
// scrolling), Shift+Down at the end, right clicks, two roots, a lost capture, and the utilities.
#include "ui/advanced_tree_ctrl.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <string>
#include <vector>

#include "ui/tests/gui_test.h"

namespace {

// Drags may begin; items named "refused" take no drop; drops are recorded.
class TestTree : public CMAdvancedTreeCtrl {
public:
    TestTree(wxWindow* parent, long style) : CMAdvancedTreeCtrl(parent, wxID_ANY, style) {}
    // One entry per drop, in order: the target's text and whether it was a copy.
    std::vector<std::pair<std::string, bool>> drops;
    bool customLook = false;

protected:
    bool CanBeginDrag() override { return true; }
    bool CanDropOn(const wxTreeItemId& item, bool) override { return GetItemText(item) != "refused"; }
    void DropOn(const wxTreeItemId& item, bool copy) override {
        drops.emplace_back(GetItemText(item).ToStdString(), copy);
    }
    // Returning false leaves the look to the tree, which is how the bold colour can be tested with
    // the same class.
    bool OnCustomDrawItem(const wxTreeItemId&, CTreeItemDrawLook& look) override {
        if (customLook) look.text = *wxRED;
        return customLook;
    }
};

// Holds a frame with one tree, which each test fills through Make. The tests call the tree's
// handlers directly with positions from At, so no real pointer is needed, and read the outcome
// from Selected, clicks and the tree's drops.
class AdvancedTree : public GuiTest {
protected:
    void Make(long style, const std::vector<std::string>& names) {
        frame = new wxFrame(nullptr, wxID_ANY, "tree", wxPoint(0, 0), wxSize(300, 400));
        tree = new TestTree(frame, style | wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT);
        root = tree->AddRoot("root");
        for (const std::string& name : names) items.push_back(tree->AppendItem(root, name));
        // A hidden root cannot be expanded, and the toolkit complains when asked to; its children
        // show without it.
        if (!(style & wxTR_HIDE_ROOT)) tree->Expand(root);
        tree->Bind(EVT_ADVANCED_TREE_CLICK, [this](wxTreeEvent& event) {
            clicks.push_back(tree->GetItemText(event.GetItem()).ToStdString());
        });
        frame->Show();
        // The tree must be shown and laid out before At can ask for item rectangles.
        PumpEvents();
    }
    void TearDown() override {
        if (frame) frame->Destroy();
        // The toolkit puts off deleting a top-level window, so events are pumped to let it go
        // before the next test.
        PumpEvents();
    }
    // A point 3 pixels inside the item's text and halfway down its row. The item must be visible,
    // or the expectation fails.
    wxPoint At(const wxTreeItemId& item) {
        wxRect rect;
        EXPECT_TRUE(tree->GetBoundingRect(item, rect, true));
        return rect.GetPosition() + wxPoint(3, rect.height / 2);
    }
    std::vector<std::string> Selected(bool stop = false) {
        std::vector<wxTreeItemId> list;
        tree->GetSelectedItems(list, stop);
        std::vector<std::string> names;
        for (auto& item : list) names.push_back(tree->GetItemText(item).ToStdString());
        return names;
    }
    // Another window takes the capture away.
    void LoseCapture() {
        // Releasing a capture that is not held is an error in the toolkit, hence the check. The
        // handler is then called by hand, as no other window really takes the capture.
        if (tree->HasCapture()) tree->ReleaseMouse();
        tree->HandleCaptureLost();
    }
    void Click(const wxTreeItemId& item, bool shift = false, bool ctrl = false) {
        tree->HandleLeftDown(At(item), shift, ctrl);
        tree->HandleButtonUp(At(item), false);
    }

    wxFrame* frame = nullptr;
    TestTree* tree = nullptr;
    wxTreeItemId root;
    std::vector<wxTreeItemId> items;
    std::vector<std::string> clicks;
};

using Names = std::vector<std::string>;

TEST_F(AdvancedTree, Clicks) {
    Make(0, {"a", "b", "c", "d"});
    Click(items[1]);
    EXPECT_EQ(Selected(), Names{"b"});
    EXPECT_EQ(tree->GetFocusedItem(), items[1]);
    EXPECT_EQ(clicks, Names{"b"});
    // Shift with no anchor: from the caret to the clicked item, whichever comes first.
    Click(items[3], true);
    // The caret is still on b from the first click, so the range runs from b to d.
    EXPECT_EQ(Selected(), (Names{"b", "c", "d"}));
    EXPECT_EQ(tree->GetFocusedItem(), items[1]) << "a Shift click leaves the caret";
    Click(items[0], true);
    // The range now runs upwards from the caret on b to a, and replaces b to d instead of adding
    // to it.
    EXPECT_EQ(Selected(), (Names{"a", "b"}));
    // Ctrl on a selected item keeps it on the press and clears it on release.
    tree->HandleLeftDown(At(items[1]), false, true);
    EXPECT_EQ(Selected(), (Names{"a", "b"}));
    tree->HandleButtonUp(At(items[1]), false);
    EXPECT_EQ(Selected(), Names{"a"});
    Click(items[2], false, true);
    // Ctrl on an unselected item adds it at once and leaves the others, so b stays out of the
    // selection although it lies between a and c.
    EXPECT_EQ(Selected(), (Names{"a", "c"}));
    // Press and release on one of several selected items leaves only it.
    tree->HandleLeftDown(At(items[2]), false, false);
    EXPECT_EQ(Selected(), (Names{"a", "c"}));
    tree->HandleButtonUp(At(items[2]), false);
    EXPECT_EQ(Selected(), Names{"c"});
    // Below the last item: all cleared, no notification.
    clicks.clear();
    tree->HandleLeftDown(wxPoint(20, 390), false, false);
    tree->HandleButtonUp(wxPoint(20, 390), false);
    EXPECT_TRUE(Selected().empty());
    EXPECT_TRUE(clicks.empty());
}

TEST_F(AdvancedTree, DragsSelectedItemsOntoAcceptedTargetsOnly) {
    Make(0, {"a", "b", "refused", "d"});
    Click(items[0]);
    Click(items[1], false, true);
    // The two clicks above sent notifications; from here on the list shows only what follows.
    clicks.clear();
    tree->HandleLeftDown(At(items[1]), false, false);
    // Two pixels are too few to start a drag, so this press could still end as a click.
    tree->HandleMotion(At(items[1]) + wxPoint(0, 2), false);
    EXPECT_FALSE(tree->IsDragging());
    tree->HandleMotion(At(items[3]), false);
    ASSERT_TRUE(tree->IsDragging());
    // The drag takes the whole selection, not just the pressed item, in tree order.
    EXPECT_EQ(tree->GetDraggedItems(), (std::vector<wxTreeItemId>{items[0], items[1]}));
    EXPECT_EQ(tree->GetHoverItem(), items[3]);
    // The drop target is highlighted by selecting it, so selection and highlight share one state
    // during a drag.
    EXPECT_TRUE(tree->IsSelected(items[3]));
    // Over a dragged item or a refused one there is no target, and the highlight goes.
    for (int i : {0, 2}) {
        // Item 0 is one of the dragged items and item 2 is the one CanDropOn refuses.
        tree->HandleMotion(At(items[i]), false);
        EXPECT_FALSE(tree->GetHoverItem().IsOk()) << i;
        EXPECT_FALSE(tree->IsSelected(items[3]));
    }
    // A release without a target drops nothing but still ends the drag and empties its list.
    tree->HandleButtonUp(At(items[2]), false);
    EXPECT_TRUE(tree->drops.empty());
    EXPECT_TRUE(tree->GetDraggedItems().empty());
    // Shift at the drop makes it a copy; the target ends as the only selected item.
    Click(items[0]);
    tree->HandleLeftDown(At(items[0]), false, false);
    // One long move both starts the drag and finds the target.
    tree->HandleMotion(At(items[3]), true);
    tree->HandleButtonUp(At(items[3]), true);
    EXPECT_EQ(tree->drops, (std::vector<std::pair<std::string, bool>>{{"d", true}}));
    EXPECT_EQ(Selected(), Names{"d"});
    // The single entry comes from the Click on a before the second drag.
    EXPECT_TRUE(clicks.size() == 1 && clicks[0] == "a") << "a drag sends no click";
}

TEST_F(AdvancedTree, DragNearAnEdgeScrollsOneLinePerMove) {
    std::vector<std::string> names;
    // A hundred rows are far more than the 400 pixel frame can show, so there is room to scroll.
    for (int i = 0; i < 100; ++i) names.push_back("item" + std::to_string(i));
    Make(0, names);
    Click(items[0]);
    tree->HandleLeftDown(At(items[0]), false, false);
    tree->HandleMotion(At(items[3]), false);
    ASSERT_TRUE(tree->IsDragging());
    const int height = tree->GetClientSize().y;
    int x = 0, y0 = 0, y1 = 0, y2 = 0;
    tree->GetViewStart(&x, &y0);
    tree->HandleMotion(wxPoint(20, height - 5), false);
    tree->GetViewStart(&x, &y1);
    // The same point is given again: scrolling goes by calls, not by the distance moved.
    tree->HandleMotion(wxPoint(20, height - 5), false);
    tree->GetViewStart(&x, &y2);
    EXPECT_GT(y1, y0);
    // With a step of s the views start at y0, y0 + s and y0 + 2s; the move near the top edge then
    // returns to y0 + s, and the one in the middle stays there.
    EXPECT_EQ(y2 - y1, y1 - y0);
    tree->HandleMotion(wxPoint(20, 5), false);
    int y3 = 0;
    tree->GetViewStart(&x, &y3);
    EXPECT_EQ(y3, y1);
    tree->HandleMotion(wxPoint(20, height / 2), false);
    int y4 = 0;
    tree->GetViewStart(&x, &y4);
    EXPECT_EQ(y4, y3);
    // The drag is still going on, so it is ended before TearDown destroys the tree.
    LoseCapture();
}

TEST_F(AdvancedTree, LostCaptureEndsTrackingWithoutNotification) {
    Make(0, {"a", "b"});
    tree->HandleLeftDown(At(items[0]), false, false);
    LoseCapture();
    // The release comes after tracking has ended, so it must not complete the click.
    tree->HandleButtonUp(At(items[0]), false);
    EXPECT_TRUE(clicks.empty());
    // A drag whose capture is lost drops nothing and removes its highlight.
    tree->HandleLeftDown(At(items[0]), false, false);
    tree->HandleMotion(At(items[1]), false);
    EXPECT_TRUE(tree->IsSelected(items[1]));
    LoseCapture();
    tree->HandleButtonUp(At(items[1]), false);
    // The target was selected only as a highlight, so it must not stay selected after the drag is
    // lost.
    EXPECT_FALSE(tree->IsSelected(items[1]));
    EXPECT_TRUE(tree->drops.empty());
}

TEST_F(AdvancedTree, UpAndDownKeys) {
    Make(0, {"a", "b", "c"});
    Click(items[1]);
    // The first argument is the direction, 1 for down and -1 for up; without Shift the new item
    // replaces the selection.
    tree->HandleUpDown(1, false);
    EXPECT_EQ(Selected(), Names{"c"});
    // Shift+Down from the last visible item: nothing changes.
    tree->HandleUpDown(1, true);
    EXPECT_EQ(Selected(), Names{"c"});
    EXPECT_EQ(tree->GetFocusedItem(), items[2]);
    tree->HandleUpDown(-1, true);
    tree->HandleUpDown(-1, true);
    // Two steps up from c add b and then a, while c stays selected.
    EXPECT_EQ(Selected(), (Names{"a", "b", "c"}));
    tree->HandleUpDown(-1, true);
    // The root is visible here, so it is an item like the others and the third step reaches it.
    EXPECT_EQ(Selected(), (Names{"root", "a", "b", "c"}));
    tree->HandleUpDown(1, false);
    // The caret went up to the root with the last Shift step, so a plain Down lands on a and drops
    // the rest.
    EXPECT_EQ(Selected(), Names{"a"});
}

TEST_F(AdvancedTree, RightClickSelectsOnlyAnUnselectedItem) {
    Make(0, {"a", "b", "c"});
    Click(items[0]);
    Click(items[1], false, true);
    tree->HandleRightDown(At(items[1]));
    // A right press on a selected item keeps the whole selection; on c below, which is unselected,
    // it selects c alone.
    EXPECT_EQ(Selected(), (Names{"a", "b"}));
    tree->HandleRightDown(At(items[2]));
    EXPECT_EQ(Selected(), Names{"c"});
    tree->HandleRightDown(wxPoint(20, 390));
    EXPECT_TRUE(Selected().empty());
}

TEST_F(AdvancedTree, SeveralRootsAreAllWalked) {
    Make(wxTR_HIDE_ROOT, {"r1", "r2"});
    const wxTreeItemId child = tree->AppendItem(items[1], "x");
    tree->Expand(items[1]);
    // The child must be visible and laid out before At can find its position.
    PumpEvents();
    Click(items[0]);
    Click(child, false, true);
    EXPECT_EQ(Selected(), (Names{"r1", "x"}));
    // The first root is the first top-level item, not the hidden root above it.
    EXPECT_EQ(tree->GetFirstRoot(), items[0]);
    tree->SelectOnly(child);
    EXPECT_EQ(Selected(), Names{"x"});
    tree->SelectRange(items[0], child);
    // The range follows the visible rows across roots: r1, r2, then x inside r2.
    EXPECT_EQ(Selected(), (Names{"r1", "r2", "x"}));
    // With stop set, x is left out because its parent r2 is already selected.
    EXPECT_EQ(Selected(true), (Names{"r1", "r2"}));
    // An invalid item selects nothing, so this clears the selection.
    tree->SelectOnly(wxTreeItemId());
    EXPECT_TRUE(Selected().empty());
}

TEST_F(AdvancedTree, UtilitiesAndLooks) {
    Make(0, {"a", "b"});
    // Only the addresses matter: they are the keys by which items are found.
    int words[3] = {};
    // The tree owns the data objects and deletes them; the words they point to stay with the test.
    tree->SetItemData(items[1], new CTreeDataWord(&words[1]));
    const wxTreeItemId deep = tree->AppendItem(items[1], "x", -1, -1, new CTreeDataWord(&words[2]));
    // The search goes into collapsed items too, as b has not been expanded yet.
    EXPECT_EQ(FindTreeItemByData(*tree, root, &words[2]), deep);
    // Only the branch of the given item is searched, and a has no children.
    EXPECT_EQ(FindTreeItemByData(*tree, items[0], &words[2]), wxTreeItemId());
    EXPECT_EQ(tree->GetItemWord(items[1]), &words[1]);
    // Rows count from 0: root is 0, a is 1 and b is 2.
    EXPECT_EQ(GetVisibleItemIndex(*tree, items[1]), 2);
    EXPECT_EQ(GetVisibleItemIndex(*tree, deep), 0) << "hidden inside a collapsed item";
    ExpandTreeAll(*tree, root);
    EXPECT_TRUE(tree->IsExpanded(items[1]));
    // With b expanded its child takes the next row, 3.
    EXPECT_EQ(GetVisibleItemIndex(*tree, deep), 3);
    EXPECT_EQ(GetVisibleItemAt(*tree, 1), items[0]);
    // An index past the last of the four rows gives the last visible item.
    EXPECT_EQ(GetVisibleItemAt(*tree, 99), deep);
    // Bold items take the bold colour unless the derived tree gives the look.
    tree->boldTextColour = *wxBLUE;
    tree->SetItemBoldState(items[0], true);
    EXPECT_EQ(tree->GetItemTextColour(items[0]), *wxBLUE);
    tree->SetItemBoldState(items[0], false);
    EXPECT_FALSE(tree->GetItemTextColour(items[0]) == *wxBLUE);
    tree->customLook = true;
    tree->SetItemBoldState(items[0], true);
    // The derived look wins although the item is bold and boldTextColour is still blue.
    EXPECT_EQ(tree->GetItemTextColour(items[0]), *wxRED);
}

}  // namespace
