// The editor window and the mouse on a recording window: the selection drag with its auto-scroll,
// clicks and double clicks on flag cells and words, the right button, the size change and the idle
// follow-ups of a caret move.
#include <gtest/gtest.h>

#include "editor/document/ne_com_lib_plugin.h"
#include "editor/document/ne_function_table.h"
#include "editor/tests/window/view_fixture.h"
#include "editor/view/ne_hit_test.h"
#include "model/prg_element_group.h"
#include "plugin_api/function_processor.h"

namespace {

// Calls the view's mouse handlers directly, one call per event, against a host whose size, origin,
// pointer, clock and monitor rectangle are set by hand. PointOf turns a document position into
// client coordinates and Click pairs a press with its release, so the steps read in rows, cells
// and characters. A press opens a drag that lasts until OnDragButtonUp, CancelSelectionDrag or
// OnDragCaptureLost; in between, OnDragTimer and OnDragMouseMove extend the selection. Results are
// read from the selection, the top row, the elements' modifiers and what the host and owner
// recorded.
class EditorMouse : public EditorViewFixture {
protected:
    void SetUp() override {
        EditorViewFixture::SetUp();
        // Set after the base setup so that nothing there overwrites it; the drag cases derive the
        // window's bottom edge from this height.
        host.size.cy = 1000;
    }
    void OpenSmall() { OpenText(kSmallClassProgram); }
    std::int64_t Row(const CPrgElement& e) { return GetFirstDataRow(e); }
    // Looks up the row's kind and searches its column list, so the result is an index among that
    // row's cells. Gives -1 when the row has no such column, which callers have to check before
    // using it as a cell.
    std::int64_t CellOf(const CPrgElement& e, int columnKind) {
        ElementRowPos pos;
        EXPECT_TRUE(data.FindRow(Row(e), pos));
        int count = 0;
        const int* columns = GetRowColumns(pos.rowKind, &count);
        for (int i = 0; i < count; ++i)
            if (columns[i] == columnKind) return i;
        return -1;
    }
    // Gives client coordinates, so a pointer on the screen needs host.origin added. A failed
    // placement is only reported: ASSERT_TRUE cannot be used in a function that returns a value.
    UiPoint PointOf(std::int64_t row, std::int64_t cell, std::int64_t character) {
        NECaretPlacement p;
        EXPECT_TRUE(view->ComputeCaretPosition(row, cell, character, 0, 0, p));
        return UiPoint{p.x, p.y};
    }
    void Put(std::int64_t row, std::int64_t cell, std::int64_t character) {
        view->MoveCaretTo(row, cell, character, false, false, 0, false, -1);
    }
    // A failed ASSERT here leaves only Click, and the calling test goes on.
    void Click(UiPoint p, UiPoint release) {
        view->OnLButtonDown(p.x, p.y, false, false);
        // Every press starts a drag, on a flag cell too; whether it was a click is known only at
        // the release.
        ASSERT_TRUE(view->IsDraggingSelection());
        view->OnDragButtonUp(release);
        EXPECT_FALSE(view->IsDraggingSelection());
    }
};

TEST_F(EditorMouse, TheDragStepsFasterTheFartherBeyondTheEdge) {
    struct Case {
        // Both count pixels down from the window's bottom: beyond to the pointer, monitorRoom to
        // the monitor's edge. With 40 beyond, 210 - 200 * 40 / 80 = 110 ms; with 20 and 20 the
        // pointer has no room left and gets the shortest interval.
        std::int32_t beyond, monitorRoom;
        std::uint64_t interval;
    };
    // 210 ms at the edge, 10 ms from 80 pixels beyond it or at the monitor's edge, halfway in between.
    const Case cases[] = {{0, 1000, 210}, {80, 1000, 10}, {40, 1000, 110}, {20, 20, 10}, {200, 1000, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.beyond);
        Open(400);
        SetTop(0);
        // Fixed before the press, so that the press and the timer calls read the tick set here and
        // not real time.
        host.fixedClock = true;
        host.tick = 0;
        const UiPoint press = PointOf(firstStatement + 2, 0, 0);
        view->OnLButtonDown(press.x, press.y, false, false);
        ASSERT_TRUE(host.dragTimer);
        const std::int32_t bottom = host.origin.y + host.size.cy;
        host.monitor.bottom = bottom + c.monitorRoom;
        // The host's pointer is in screen coordinates, while the release below passes the same
        // point in client coordinates.
        host.pointer = UiPoint{host.origin.x + 300, bottom + c.beyond};
        std::vector<std::uint64_t> steps;
        // Calls come every 10 ms, the shortest interval expected, so each step is seen at its
        // exact tick.
        for (std::uint64_t t = 10; t <= 1500; t += 10) {
            host.tick = t;
            const std::int32_t top = Top();
            view->OnDragTimer();
            // A step is recognised by the top row changing across a single timer call.
            if (Top() != top) steps.push_back(t);
        }
        // Stops here with fewer than three steps: steps[0] needs one, and the loop below would
        // otherwise compare nothing.
        ASSERT_GE(steps.size(), 3u);
        EXPECT_EQ(steps[0], 10u);  // the first tick steps at once
        // Starts at the third step, so the gap after the immediate first one is left unchecked.
        for (std::size_t i = 2; i < steps.size(); ++i) EXPECT_EQ(steps[i] - steps[i - 1], c.interval);
        // The selection follows the pointer down to the last row shown.
        EXPECT_TRUE(view->HasSelection());
        EXPECT_GT(Sel().caretRow, firstStatement + 2);
        view->OnDragButtonUp(UiPoint{300, host.size.cy + c.beyond});
        EXPECT_FALSE(host.dragTimer);
    }
}

TEST_F(EditorMouse, APointerInsideTheViewDoesNotScroll) {
    Open(400);
    host.fixedClock = true;
    const UiPoint press = PointOf(firstStatement + 2, 0, 0);
    view->OnLButtonDown(press.x, press.y, false, false);
    host.pointer = UiPoint{host.origin.x + 300, host.origin.y + 100};
    // The host's clock is itself the loop counter. It stands at 510 afterwards, and the second
    // loop carries on from there, so time never runs backwards.
    for (host.tick = 10; host.tick <= 500; host.tick += 10) view->OnDragTimer();
    EXPECT_EQ(Top(), 0);
    // Above the window on row 0 nothing moves either.
    view->CancelSelectionDrag();
    Put(0, 0, 0);
    view->OnLButtonDown(press.x, PointOf(0, 0, 0).y, false, false);
    // Five pixels above the window would scroll up, but the top row is already 0.
    host.pointer = UiPoint{host.origin.x + 300, host.origin.y - 5};
    for (; host.tick <= 1000; host.tick += 10) view->OnDragTimer();
    EXPECT_EQ(Top(), 0);
}

TEST_F(EditorMouse, EscapeAndALostCaptureEndTheDrag) {
    Open(40);
    const UiPoint press = PointOf(firstStatement + 1, 0, 0);
    // Character 1 of a lower row, so that the drag covers text and leaves a selection.
    const UiPoint far = PointOf(firstStatement + 5, 0, 1);
    view->OnLButtonDown(press.x, press.y, false, false);
    view->OnDragMouseMove(far);
    ASSERT_TRUE(view->HasSelection());
    // Cancelling drops the selection made so far as well as the drag and its timer.
    view->CancelSelectionDrag();
    EXPECT_FALSE(view->HasSelection());
    EXPECT_FALSE(view->IsDraggingSelection());
    EXPECT_FALSE(host.dragTimer);
    // A lost capture ends it as a release does: the selection stays.
    view->OnLButtonDown(press.x, press.y, false, false);
    view->OnDragMouseMove(far);
    view->OnDragCaptureLost();
    EXPECT_FALSE(view->IsDraggingSelection());
    EXPECT_TRUE(view->HasSelection());
    EXPECT_EQ(Sel().caretRow, firstStatement + 5);
}

TEST_F(EditorMouse, AClickTogglesAFlagCellOnceAndTheDoubleClickDoesNotToggleBack) {
    OpenSmall();
    // Starts behind the first top-level element and walks the tree to the first variable.
    CPrgElement* first = data.GetTopGroup().GetAt(0)->NextInTreeOrder();
    while (first && first->GetKind() != kPrgKindVariable) first = first->NextInTreeOrder();
    ASSERT_TRUE(first);
    const std::int64_t cell = CellOf(*first, kColumnPublic);
    ASSERT_GE(cell, 0);
    // Kept so that the checks hold whether the flag starts set or clear.
    const std::uint32_t before = first->GetModifiers();
    const UiPoint p = PointOf(Row(*first), cell, 0);
    // The first click only brings the caret to the cell.
    Click(p, p);
    EXPECT_EQ(first->GetModifiers(), before);
    // A click that moves within 3 pixels toggles once; the double click that follows does nothing.
    Click(p, UiPoint{p.x + 3, p.y - 3});
    // The exclusive or flips just this bit, so the comparison also shows that the other modifiers
    // are unchanged.
    EXPECT_EQ(first->GetModifiers(), before ^ PRG_MOD_PUBLIC);
    view->OnLButtonDblClk(p.x, p.y, false, false);
    EXPECT_EQ(first->GetModifiers(), before ^ PRG_MOD_PUBLIC);
    // Moving 4 pixels makes it a drag: nothing toggles.
    Click(p, UiPoint{p.x + 4, p.y});
    // The limit holds for each axis apart: 3 across and 3 up is about 4.24 pixels away and
    // toggled, while 4 straight across does not.
    EXPECT_EQ(first->GetModifiers(), before ^ PRG_MOD_PUBLIC);
    // The toggle is one undoable edit.
    EXPECT_TRUE(view->RunStandardCommand(2, nullptr));
    // Had the double click or the drag recorded an edit of its own, this one undo would have taken
    // that back and left the flag changed.
    EXPECT_EQ(first->GetModifiers(), before);
    // A read-only document refuses it with a beep.
    data.SetReadOnly(true);
    Click(p, p);
    EXPECT_EQ(first->GetModifiers(), before);
    // An unchanged flag could also mean that the click merely moved the caret; the beep shows that
    // the toggle was tried and refused.
    EXPECT_FALSE(beeps.empty());
}

TEST_F(EditorMouse, TheLineNumberColumnSelectsTheRowOnAClickAndRowsOnADrag) {
    Open(20);
    const std::int64_t r = firstStatement + 4;
    const std::int32_t y = PointOf(r, 0, 0).y;
    view->OnLButtonDown(25, y, false, false);
    view->OnDragButtonUp(UiPoint{25, y});
    EXPECT_TRUE(Sel().rowMode);
    EXPECT_EQ(Sel().anchorRow, r);
    EXPECT_EQ(Sel().caretRow, r);
    view->OnLButtonDown(25, y, false, false);
    // The press decides the mode: the pointer moves sideways from 25 to 200 and the selection
    // still consists of whole rows.
    view->OnDragMouseMove(UiPoint{200, PointOf(r + 3, 0, 0).y});
    view->OnDragButtonUp(UiPoint{200, PointOf(r + 3, 0, 0).y});
    EXPECT_TRUE(Sel().rowMode);
    EXPECT_EQ(Sel().anchorRow, r);
    EXPECT_EQ(Sel().caretRow, r + 3);
}

TEST_F(EditorMouse, RightClickKeepsASelectionItHitsAndMovesTheCaretOtherwise) {
    Open(20);
    const std::int64_t r = firstStatement + 3;
    ViewSelection s;
    s.anchorRow = s.caretRow = r;
    s.anchorChar = 0;
    s.caretChar = 3;
    view->SetSelection(s, 0, false, -1);
    const UiPoint inside = PointOf(r, 0, 1);
    view->OnRButtonDown(inside.x, inside.y, false);
    EXPECT_TRUE(view->HasSelection());
    // Still 3, not the 1 that was clicked: the caret stays where the selection put it.
    EXPECT_EQ(Sel().caretChar, 3);
    const UiPoint outside = PointOf(r + 2, 0, 1);
    view->OnRButtonDown(outside.x, outside.y, false);
    EXPECT_FALSE(view->HasSelection());
    EXPECT_EQ(Caret(), (RowPos{r + 2, 0, 1}));
    // The button's release shows the editor's function table 2 pixels off the pointer.
    view->OnRButtonUp(outside.x, outside.y);
    // Must stop on failure, since menus[0] is read next.
    ASSERT_EQ(owner.menus.size(), 1u);
    EXPECT_EQ(owner.menus[0].x, host.origin.x + outside.x + 2);
    EXPECT_EQ(owner.menus[0].y, host.origin.y + outside.y + 2);
    EXPECT_EQ(owner.menus[0].entries[0].command, NEPlugin().GetFunctionTable().GetEntries()[0].commandId);
}

TEST_F(EditorMouse, ADoubleClickSelectsExactlyTheWordAndHighlightsIt) {
    OpenSmall();
    setting.highlight_dblclk_word = 1;
    CPrgElement* method = nullptr;
    // No break, so the last method in tree order is taken.
    for (CPrgElement* e = data.GetTopGroup().GetAt(0); e; e = e->NextInTreeOrder())
        if (e->GetKind() == kPrgKindMethod) method = e;
    ASSERT_TRUE(method);
    CPrgElement* sum = method->GetChildGroup(1)->GetAt(1)->GetChildGroup(1)->GetAt(0);  // 和 = 和 + n
    const std::int64_t row = Row(*sum);
    // Forgets earlier repaints, so that RepaintedAll below speaks of the double click alone.
    host.Clear();
    // Counted from 0 with the blanks, n is character 8 of the line; the selection then runs from 8
    // to 9, its end exclusive.
    const UiPoint onN = PointOf(row, 0, 8);
    view->OnLButtonDblClk(onN.x + 2, onN.y, false, false);
    EXPECT_EQ(Sel().anchorChar, 8);
    EXPECT_EQ(Sel().caretChar, 9);
    EXPECT_EQ(std::u16string(view->GetHighlightedWord()), u"n");
    EXPECT_TRUE(host.RepaintedAll());
    // Two name characters in a row make one word; the blank after them is not part of it.
    const UiPoint onName = PointOf(Row(*method), CellOf(*method, kColumnName), 1);
    view->OnLButtonDblClk(onName.x, onName.y, false, false);
    EXPECT_EQ(Sel().anchorChar, 0);
    EXPECT_EQ(Sel().caretChar, 2);
    EXPECT_EQ(std::u16string(view->GetHighlightedWord()), u"计算");
    // Shift or Ctrl held: nothing.
    view->OnLButtonDblClk(onN.x + 2, onN.y, true, false);
    // The point lies on n, so the older word still being there shows that the double click was
    // ignored.
    EXPECT_EQ(std::u16string(view->GetHighlightedWord()), u"计算");
}

TEST_F(EditorMouse, OnSizeKeepsTheCaret) {
    Open(60);
    Put(firstStatement + 2, 0, 2);
    const RowPos before = Caret();
    // Changing the host's size alone tells the view nothing; OnSize makes it take the new one.
    host.size = UiSize{400, 600};
    view->OnSize();
    EXPECT_EQ(Caret(), before);
    EXPECT_TRUE(view->GetCaret().valid);
}

TEST_F(EditorMouse, FollowUpsRunAfter200MsAndTheBarShowsClassAndMember) {
    OpenSmall();
    host.focus = true;
    host.fixedClock = true;
    host.tick = 1000;
    CPrgElement* method = nullptr;
    for (CPrgElement* e = data.GetTopGroup().GetAt(0); e; e = e->NextInTreeOrder())
        if (e->GetKind() == kPrgKindMethod) method = e;
    ASSERT_TRUE(method);
    const std::int64_t row = Row(*method->GetChildGroup(1)->GetAt(0));
    view->MoveCaretTo(row, 0, 0, false, false, 0, true, -1);
    // The move stores the clock's value, from which the idle ticks measure their delay.
    ASSERT_EQ(view->GetCaretMoveTick(), 1000u);
    // 1200 - 1000 is exactly 200, which is not enough; the follow-ups need more than 200 ms and
    // run at 1201.
    view->OnIdleTick(1200);
    EXPECT_TRUE(owner.statusTips.empty());
    EXPECT_EQ(view->GetNavSelection().classIndex, -1);
    view->OnIdleTick(1201);
    EXPECT_EQ(owner.statusTips.size(), 1u);
    EXPECT_EQ(std::u16string(view->GetNavSelection().className.GetText()), u"样本");
    EXPECT_EQ(view->GetNavSelection().classIndex, 0);
    EXPECT_EQ(std::u16string(view->GetNavSelection().memberName.GetText()), u"计算");
    EXPECT_EQ(view->GetNavSelection().memberIndex, method->GetIndexInGroup());
    // Zero means that no move is waiting, which is why the much later tick below adds nothing.
    EXPECT_EQ(view->GetCaretMoveTick(), 0u);
    // Nothing more until the caret moves again.
    view->OnIdleTick(5000);
    EXPECT_EQ(owner.statusTips.size(), 1u);
}

}  // namespace
