// Edit actions and undo groups: typing merged into one step, what breaks the merge, the tidy-up that
// undoes with the edit before it, refusals, the caret put back by element, and the undo and redo states.
#include <gtest/gtest.h>

#include <functional>

#include "editor/editing/ne_edit_caret_state.h"
#include "editor/tests/window/editing_fixture.h"

namespace {

// Checks how edits made through a live view are grouped in the undo log. Edits arrive as typed
// characters or, for a group bound to an element, through BeginEdit, a snapshot and a logged
// change. Steps() counts by undoing down to mark 0 and redoing as often, so a count also replays
// the history, and typing right after it starts from the caret the redo left. Changes made
// straight on the model add no undo step, and the tests renumber the lines before they read rows
// again.
class EditorEditActions : public EditorEditingFixture {};

}  // namespace

TEST_F(EditorEditActions, TypingMergesUntilTheCaretMoves) {
    CPrgElement* first = Find(u"甲", kPrgKindVariable);
    const std::u16string before = Text();
    PutCaret(*first, 0, 1);
    Type(u"abc");
    EXPECT_EQ(std::u16string(first->GetName()), u"甲abc");
    EXPECT_EQ(Steps(), 1);
    // A caret move between two characters ends the step.
    view->MoveCaretTo(GetFirstDataRow(*first), 0, 2, false, false, 0, false, -1);
    // Position 2 lies between a and b, so x gives 甲axbc. The first undo takes back x alone, the
    // second abc as a whole.
    Type(u"x");
    EXPECT_EQ(std::u16string(first->GetName()), u"甲axbc");
    EXPECT_EQ(Steps(), 2);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(std::u16string(first->GetName()), u"甲abc");
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Text(), before);
    // The caret returns to position 1, where it stood before the a, and not to 2, where x was
    // typed.
    EXPECT_EQ(Caret(), (RowPos{GetFirstDataRow(*first), 0, 1}));
}

TEST_F(EditorEditActions, ReplacingASelectionBackspaceAndEnterNeverMerge) {
    // Four steps arise: 2 gives 和 = 12, Backspace takes the 2 off, 3 gives 和 = 13, and 4 replaces
    // the selected 13. A merge of neighbours would lower one of the counts.
    PutCaret(*assignment, 0, 5);
    Type(u"2");
    EXPECT_EQ(Steps(), 1);
    Type(u"\b");  // Backspace
    EXPECT_EQ(CellText(*assignment), u"和 = 1");
    EXPECT_EQ(Steps(), 2);
    Type(u"3");
    Select(*assignment, 4, *assignment, 6);  // "13"
    Type(u"4");
    EXPECT_EQ(CellText(*assignment), u"和 = 4");
    EXPECT_EQ(Steps(), 4);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(CellText(*assignment), u"和 = 13");
    EXPECT_TRUE(view->HasSelection());  // the selection comes back with its step
}

TEST_F(EditorEditActions, TheTidyUpUndoesWithTheTypingBeforeIt) {
    CPrgElement* first = Find(u"甲", kPrgKindVariable);
    const std::u16string before = Text();
    const std::int64_t typeCell = CellOf(*first, kColumnDataType);
    PutCaret(*first, typeCell, 2);
    Type(u" [ 3 ][4 ]");
    EXPECT_EQ(CellText(*first, kCellDataType), u"整数 [ 3 ][4 ]");
    // Leaving the cell tidies it inside the typing's step.
    PutCaret(*Find(u"乙", kPrgKindVariable), 0, 0);
    EXPECT_EQ(CellText(*first, kCellDataType), u"整数 [3][4]");
    // Still one step: the tidied brackets need no undo of their own, and the single undo below
    // goes straight back to the text before the typing.
    EXPECT_EQ(Steps(), 1);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Text(), before);
}

TEST_F(EditorEditActions, TheTidyUpNeedsItsElementsContentRecord) {
    CPrgElement* first = Find(u"甲", kPrgKindVariable);
    first->SetDataTypeText(u"整数 [ 3 ]");  // not typed: no record in the last step
    data.RenumberLines();
    PutCaret(*first, CellOf(*first, kColumnDataType), 1);
    // In the test before, this move set off the tidy-up. Here it has no typing to join, so the
    // blanks stay and the mark remains 0.
    PutCaret(*Find(u"乙", kPrgKindVariable), 0, 0);
    EXPECT_EQ(CellText(*first, kCellDataType), u"整数 [ 3 ]");
    EXPECT_EQ(data.GetUndoLog().GetMark(), 0);
}

TEST_F(EditorEditActions, ReadOnlyBeepsOnceWhileAnInternalEditSucceeds) {
    CPrgElement* first = Find(u"甲", kPrgKindVariable);
    PutCaret(*first, 0, 1);
    data.SetReadOnly(true);
    Type(u"x");
    EXPECT_EQ(beeps, std::vector<int>{kBeepInformation});
    EXPECT_EQ(std::u16string(first->GetName()), u"甲");
    beeps.clear();
    // Undo counts as an edit: a read-only document reports it disabled, and running it anyway
    // beeps.
    EXPECT_FALSE(Enabled(2));
    Undo();
    EXPECT_EQ(beeps, std::vector<int>{kBeepInformation});
    beeps.clear();
    // The internal flag lets the character through although the document is still read-only. It is
    // cleared right after that one edit.
    data.SetInternalEdit(true);
    Type(u"x");
    data.SetInternalEdit(false);
    EXPECT_EQ(std::u16string(first->GetName()), u"甲x");
    EXPECT_TRUE(beeps.empty());
    // An open group refuses without a sound.
    data.SetReadOnly(false);
    const char state[96] = {};
    // Read-only is off again, so the open group is the only reason left for the refusal.
    data.GetUndoLog().OpenGroup(state, sizeof state);
    EXPECT_FALSE(view->DoEditAction(12, u'y'));
    EXPECT_TRUE(beeps.empty());
    data.GetUndoLog().CloseGroup(state, sizeof state);
}

TEST_F(EditorEditActions, UndoPutsTheCaretBackAfterRowsAboveItMoved) {
    PutCaret(*assignment, 0, 2);
    Type(u"x");
    // Rows above the statement appear without an undo step.
    body->InsertNewElement(kPrgKindTextLine, 0);
    method->GetChildGroup(0)->InsertNewElement(kPrgKindVariable, 0);
    data.RenumberLines();
    view->RefreshView(0, false);
    // The assignment has moved from index 0 to 1 in the body, and rows were added above it. A row
    // number kept from before the edit would now be wrong, so the caret has to be found through
    // its element.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Caret(), (RowPos{GetFirstDataRow(*assignment), 0, 2}));
}

TEST_F(EditorEditActions, AnElementGroupScrollsToItsShownAncestor) {
    CPrgElement* inner = condition->GetChildGroup(1)->GetAt(0);
    // Collapsing the block hides inner, whose first data row is then negative. The undo has no row
    // of its own to show and must fall back on the condition.
    condition->SetEditFlags(condition->GetEditFlags() | PRG_EDIT_BLOCK_COLLAPSED);
    // A low window holds few rows, which keeps the visible range checked at the end narrow.
    host.size.cy = 40;
    data.RenumberLines();
    view->RefreshView(0, false);
    ASSERT_LT(GetFirstDataRow(*inner), 0);
    ASSERT_TRUE(view->BeginEdit(inner->GetId()));
    CMMem snapshot;
    // The snapshot must be taken before the element changes and logged after it, both between
    // BeginEdit and EndEditGroup, so that the change becomes part of this group.
    data.SnapshotElement(*inner, snapshot);
    inner->ConvertToRawTextStatement();
    inner->SetValueText(u"和 = 2");
    ASSERT_TRUE(data.LogElementChange(*inner, snapshot, true));
    view->EndEditGroup(false, inner->GetId());
    SetTop(0);
    ASSERT_TRUE(Undo());
    std::int64_t first = 0, last = 0;
    view->GetVisibleRowRange(first, last);
    EXPECT_GE(GetFirstDataRow(*condition), first);
    EXPECT_LE(GetFirstDataRow(*condition), last);
}

TEST_F(EditorEditActions, UndoAndRedoStatesAtBothEnds) {
    EXPECT_FALSE(Enabled(2));
    EXPECT_FALSE(Enabled(3));
    // 和 = 1 has five characters, so the 0 goes to its end and gives 和 = 10.
    PutCaret(*assignment, 0, 5);
    Type(u"0");
    EXPECT_TRUE(Enabled(2));
    EXPECT_FALSE(Enabled(3));
    ASSERT_TRUE(Undo());
    EXPECT_FALSE(Enabled(2));
    EXPECT_TRUE(Enabled(3));
    ASSERT_TRUE(Redo());
    EXPECT_EQ(CellText(*assignment), u"和 = 10");
    EXPECT_FALSE(Enabled(3));
    // Nothing to redo: a beep and nothing else.
    beeps.clear();
    Redo();
    EXPECT_EQ(beeps, std::vector<int>{kBeepInformation});
}

TEST_F(EditorEditActions, FoldsStayNormalisedAfterEveryStep) {
    // The variables' run starts folded; deleting, undoing, redoing and inserting rows change the run.
    CPrgElement* first = Find(u"甲", kPrgKindVariable);
    CPrgElement* second = Find(u"乙", kPrgKindVariable);
    first->SetEditFlags(first->GetEditFlags() | PRG_EDIT_RUN_COLLAPSED);
    data.RenumberLines();
    view->RefreshView(0, false);
    // Row mode with anchor and caret on one row selects that whole row, so the Backspace typed
    // next deletes the element, not a character.
    const auto selectRows = [&](const CPrgElement& e) {
        ViewSelection rows;
        rows.anchorRow = rows.caretRow = GetFirstDataRow(e);
        rows.rowMode = true;
        view->SetSelection(rows, 0, false, -1);
    };
    // The steps build on each other, so their order matters. The undo restores the second variable
    // and the redo deletes it again, which is why no later step uses it. The split at 2 falls
    // behind the x typed one step earlier, between 和x and the rest.
    const struct {
        const char* what;
        std::function<void()> step;
    } steps[] = {
        {"the second variable deleted", [&] { selectRows(*second); Type(u"\b"); }},
        {"an undo", [&] { Undo(); }},
        {"a redo", [&] { Redo(); }},
        {"a row after the variable", [&] { PutCaret(*first, 0, 0); Type(u"\r"); }},
        {"a line typed", [&] { PutCaret(*assignment, 0, 1); Type(u"x"); }},
        {"a statement split", [&] { PutCaret(*assignment, 0, 2); Type(u"\r"); }},
    };
    const auto flags = [&] {
        std::vector<std::uint32_t> out;
        for (CPrgElement* e = data.GetTopGroup().GetAt(0); e; e = e->NextInTreeOrder()) out.push_back(e->GetEditFlags());
        return out;
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.step();
        // The deep fix works on the document itself, so a flag it changes shows that the step left
        // the folds unnormalised. As it also repairs them, the next step is judged on its own.
        const std::vector<std::uint32_t> edited = flags();
        data.GetTopGroup().FixDeclarationRunFlagsDeep();
        EXPECT_EQ(edited, flags());
    }
}
