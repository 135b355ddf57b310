// Deleting selections: whole elements from a drag over lines, a method body's only statement, the last
// elements of a document, a package row, and a block statement's lines.
#include <gtest/gtest.h>

#include <string>

#include "editor/document/ne_undo_records.h"
#include "editor/tests/window/editing_fixture.h"
#include "model/prg_attribute.h"

namespace {

// Checks what a deletion takes, what it leaves in its place and what undo brings back. Most tests
// build a ViewSelection, hand it to the view, type a backspace and compare the element tree, the
// text and the caret; others call DeleteElementWithUndo directly between BeginEdit and
// EndEditGroup to see the replacement element. Undo puts back new elements, so pointers to deleted
// ones must be fetched again from their group. Changes made straight on the model are followed by
// RenumberLines and RefreshView before any row is used.
class EditorSelection : public EditorEditingFixture {
protected:
    void SelectRows(std::int64_t from, std::int64_t to) {
        ViewSelection rows;
        rows.anchorRow = from;
        rows.caretRow = to;
        rows.rowMode = true;
        view->SetSelection(rows, 0, false, -1);
    }
    // Records of the kind in the last applied undo group.
    int RecordsInLastGroup(std::int32_t kind) {
        const CDocUndoLog& log = data.GetUndoLog();
        int count = 0;
        // A negative group start skips the loop and gives 0. The walk ends at the mark, so records
        // lying beyond it are not counted.
        for (std::int64_t pos = log.GetLastGroupStart(); pos >= 0 && pos < log.GetMark();) {
            const auto* header = reinterpret_cast<const UndoRecordHeader*>(log.GetLog().GetBlock() + pos);
            count += header->kind == kind;
            // The length in the header covers only what follows the header, so the step to the
            // next record adds both sizes.
            pos += std::int64_t(sizeof *header) + header->length;
        }
        return count;
    }
};

}  // namespace

TEST_F(EditorSelection, ADragIntoAnotherLineDeletesTheFirstWhole) {
    const std::u16string before = Text();
    // The drag starts at character 2 of the assignment and ends at character 3 of the next
    // statement. Only the row holding the anchor goes; the row the caret ended in keeps its full
    // text.
    Select(*assignment, 2, *condition, 3);
    Type(u"\b");
    ASSERT_EQ(body->GetAt(0), condition);
    EXPECT_EQ(CellText(*condition), u"如果 (n > 0)");
    EXPECT_EQ(GetFirstDataRow(*condition), Caret().row);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Text(), before);
    // Asks the body for its first element again, because the assignment pointer names the element
    // that was deleted.
    EXPECT_EQ(Sel().anchorRow, GetFirstDataRow(*body->GetAt(0)));
}

TEST_F(EditorSelection, ABlockStatementsLinesStayWhenItGoes) {
    ViewSelection rows;
    // Anchor and caret on one row in row mode select just the statement's own row, while its block
    // is shown and stays outside the selection.
    rows.anchorRow = rows.caretRow = GetFirstDataRow(*condition);
    rows.rowMode = true;
    view->SetSelection(rows, 0, false, -1);
    // Fetched before the deletion, as the condition can't be asked for its block afterwards.
    // Comparing this pointer later shows that the line was moved, not made again.
    CPrgElement* inner = condition->GetChildGroup(1)->GetAt(0);
    Type(u"\b");
    // The count is still 2: the condition left and its one inner line moved up into its place,
    // after the assignment.
    ASSERT_EQ(body->GetCount(), 2);
    EXPECT_EQ(body->GetAt(1), inner);
}

TEST_F(EditorSelection, ABodysOnlyStatementLeavesAnEmptyOne) {
    // Drops the condition at index 1, so that the assignment is the only statement left in the
    // body.
    body->RemoveElements(1, 1);
    data.RenumberLines();
    view->RefreshView(0, false);
    CPrgElement* replacement = nullptr;
    ASSERT_TRUE(view->BeginEdit(0));
    EXPECT_TRUE(view->DeleteElementWithUndo(body->GetAt(0), -1, nullptr, &replacement));
    ASSERT_EQ(body->GetCount(), 1);
    EXPECT_EQ(replacement, body->GetAt(0));
    EXPECT_EQ(CellText(*replacement), u"");
    // The empty statement stays as it is.
    const std::int64_t pending = data.GetUndoLog().GetPendingLength();
    // Deleting the empty statement reports success although it writes no undo record, which the
    // unchanged pending length shows.
    EXPECT_TRUE(view->DeleteElementWithUndo(replacement, 0, nullptr, nullptr));
    EXPECT_EQ(data.GetUndoLog().GetPendingLength(), pending);
    view->EndEditGroup(false, 0);
}

TEST_F(EditorSelection, DeletingEverythingLeavesOneEmptyLine) {
    CPrgElementGroup& top = data.GetTopGroup();
    // Removes every element but the last directly from the group, with no undo edit open.
    top.RemoveElements(0, top.GetCount() - 1);  // the class alone
    data.RenumberLines();
    view->RefreshView(0, false);
    ASSERT_EQ(top.GetAt(0)->GetKind(), kPrgKindClass);
    ASSERT_TRUE(view->BeginEdit(0));
    CPrgElement* replacement = nullptr;
    ASSERT_TRUE(view->DeleteElementWithUndo(top.GetAt(0), 0, nullptr, &replacement));
    view->EndEditGroup(false, 0);
    ASSERT_EQ(top.GetCount(), 1);
    // The line put in for the class is a plain text line, not another empty class.
    EXPECT_EQ(top.GetAt(0)->GetKind(), kPrgKindTextLine);
    EXPECT_EQ(replacement, top.GetAt(0));
}

TEST_F(EditorSelection, APackageRowIsCleared) {
    CPrgElement* package = data.GetTopGroup().GetAt(0);
    ASSERT_EQ(package->GetKind(), kPrgKindPackage);
    const std::u16string before = Text();
    ASSERT_TRUE(view->BeginEdit(0));
    CPrgElement* replacement = nullptr;
    EXPECT_TRUE(view->DeleteElementWithUndo(package, 0, nullptr, &replacement));
    view->EndEditGroup(false, 0);
    // The package element itself is the replacement: its name is emptied in place and it keeps
    // index 0, so the pointer taken before the deletion still holds.
    EXPECT_EQ(replacement, package);
    EXPECT_EQ(std::u16string(package->GetName()), u"");
    EXPECT_EQ(data.GetTopGroup().GetAt(0), package);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Text(), before);
}

TEST_F(EditorSelection, ABlockStatementTakesItsLinesWhenFoldedOrSelectedWithThem) {
    const std::u16string before = Text();
    const auto selectRows = [&](std::int64_t from, std::int64_t to) {
        ViewSelection rows;
        rows.anchorRow = from;
        rows.caretRow = to;
        rows.rowMode = true;
        view->SetSelection(rows, 0, false, -1);
    };
    // Shown: the statement's row and its line's row.
    CPrgElement* inner = condition->GetChildGroup(1)->GetAt(0);
    // Both rows are selected here, so the inner line goes along with its statement and only the
    // assignment is left. With the first row alone selected, the inner line would stay in the
    // body.
    selectRows(GetFirstDataRow(*condition), GetFirstDataRow(*inner));
    Type(u"\b");
    EXPECT_EQ(body->GetCount(), 1);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Text(), before);
    condition = body->GetAt(1);  // undo put back a new element with the old id
    // Folded: the statement's row alone.
    condition->SetEditFlags(condition->GetEditFlags() | PRG_EDIT_BLOCK_COLLAPSED);
    data.RenumberLines();
    view->RefreshView(0, false);
    // A negative first data row means that the element has no row of its own, which proves the
    // fold took effect before the selection is made.
    ASSERT_LT(GetFirstDataRow(*condition->GetChildGroup(1)->GetAt(0)), 0);
    // The same single row as for an unfolded statement, but now it stands for the hidden block
    // too, so the count again drops from 2 to 1.
    selectRows(GetFirstDataRow(*condition), GetFirstDataRow(*condition));
    Type(u"\b");
    EXPECT_EQ(body->GetCount(), 1);
    ASSERT_TRUE(Undo());
    condition = body->GetAt(1);
    ASSERT_TRUE(condition->HasChildrenInGroup(1));
    // The hidden line must come back inside the statement's block, not beside it in the body.
    EXPECT_EQ(CellText(*condition->GetChildGroup(1)->GetAt(0)), u"和 = 和 + n");
}

TEST_F(EditorSelection, AFoldedRunsHeadTakesItsHiddenRun) {
    CPrgElement* first = Find(u"甲", kPrgKindVariable);
    CPrgElement* second = Find(u"乙", kPrgKindVariable);
    // The group is kept because the count is read after the variable it was reached through has
    // been deleted.
    CPrgElementGroup* members = first->GetGroup();
    const std::int64_t count = members->GetCount();
    first->SetEditFlags(first->GetEditFlags() | PRG_EDIT_RUN_COLLAPSED);
    data.RenumberLines();
    view->RefreshView(0, false);
    ASSERT_LT(GetFirstDataRow(*second), 0);
    ViewSelection rows;
    rows.anchorRow = rows.caretRow = GetFirstDataRow(*first);
    rows.rowMode = true;
    view->SetSelection(rows, 0, false, -1);
    const std::u16string before = Text();
    Type(u"\b");
    // One selected row removes two variables: the head of the run and the hidden one folded under
    // it.
    EXPECT_EQ(members->GetCount(), count - 2);
    // The undo gives the run back folded, as the deletion took it.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Text(), before);
    first = Find(u"甲", kPrgKindVariable);
    EXPECT_TRUE(first->GetEditFlags() & PRG_EDIT_RUN_COLLAPSED);
    EXPECT_LT(GetFirstDataRow(*Find(u"乙", kPrgKindVariable)), 0);
}

// Side by side statements go as one run and come back as one: one removal record each, and the text,
// the caret and the element ids as a deletion one by one would leave them. A run over a whole body
// still leaves the body its empty statement, whether the last one was a draft with text or not.
TEST_F(EditorSelection, ARunOfStatementsGoesAndComesBackWhole) {
    const struct {
        const char* what;
        std::int64_t from, to;  // the statements selected, of ten
        bool emptyLast;  // the tenth an empty statement, else a draft with text
        // What is left includes the empty statement put in for an emptied body: ten records leave
        // 1, not 0. When the tenth statement is already empty it stays as it is, so nine records
        // also leave 1.
        std::int64_t left, removed;
    } cases[] = {
        {"the middle", 3, 7, false, 5, 5},
        {"from the first", 0, 4, false, 5, 5},
        {"to the last", 5, 9, false, 5, 5},
        {"the whole body, a draft last", 0, 9, false, 1, 10},
        {"the whole body, an empty statement last", 0, 9, true, 1, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        body->RemoveElements(0, body->GetCount());
        // Nine numbered statements take indexes 0 to 8, and the tenth goes in at index 9. The
        // differing numbers let the text comparisons notice a wrong order.
        for (int i = 0; i < 9; ++i) body->AddStatementFormat(u"和 = %d", i);
        CPrgElement* last = body->InsertNewElement(kPrgKindStatement, 9);
        if (!c.emptyLast) WriteCellText(*last, kCellLine, 0, u"写 (");
        data.RenumberLines();
        view->RefreshView(0, false);
        const std::u16string before = Text();
        // The id is kept rather than the pointer, since the element that undo puts back is a new
        // one that must carry the old id.
        const std::uint64_t firstId = body->GetAt(c.from)->GetId();
        // The statement just below the run is not deleted, so its pointer stays good for the caret
        // check. It is null when the run reaches the tenth: with c.to at 9, index 10 does not
        // exist.
        CPrgElement* next = c.to + 1 < 10 ? body->GetAt(c.to + 1) : nullptr;
        SelectRows(GetFirstDataRow(*body->GetAt(c.from)), GetFirstDataRow(*body->GetAt(c.to)));
        Type(u"\b");
        // For the middle case, statements 3 to 7 are five of ten, so five are left and five
        // removal records are written.
        ASSERT_EQ(body->GetCount(), c.left);
        const std::u16string after = Text();
        EXPECT_EQ(RecordsInLastGroup(kUndoElementRemoved), c.removed);
        if (next) EXPECT_EQ(Caret().row, GetFirstDataRow(*next));
        if (c.left == 1) EXPECT_EQ(CellText(*body->GetAt(0)), u"");
        ASSERT_TRUE(Undo());
        body = method->GetChildGroup(1);  // a body emptied on the way is released and made again
        EXPECT_EQ(Text(), before);
        ASSERT_EQ(body->GetCount(), 10);
        EXPECT_EQ(body->GetAt(c.from)->GetId(), firstId);
        EXPECT_EQ(data.FindElementById(firstId), body->GetAt(c.from));
        // Undo returns the caret to the row where the selection ended, the last statement of the
        // run, not to its first.
        EXPECT_EQ(Caret().row, GetFirstDataRow(*body->GetAt(c.to)));
        ASSERT_TRUE(Redo());
        body = method->GetChildGroup(1);
        EXPECT_EQ(Text(), after);
        // Redo must also take the id out of the lookup, or it would lead to an element that is no
        // longer in the document.
        EXPECT_EQ(data.FindElementById(firstId), nullptr);
        ASSERT_TRUE(Undo());
        body = method->GetChildGroup(1);
    }
}

TEST_F(EditorSelection, AttributeRowsWithBothEndsGo) {
    CPrgElement* first = Find(u"甲", kPrgKindVariable);
    // The four attributes take one row each from the variable's first data row on: @一 on row, @二
    // on row + 1, @三 on row + 2 and @四 on row + 3.
    for (const WCHAR* name : {u"@一", u"@二", u"@三", u"@四"}) first->AddAttribute(name, u"1");
    data.RenumberLines();
    view->RefreshView(0, false);
    const std::int64_t row = GetFirstDataRow(*first);
    const std::int64_t cell = CellOf(*first, kColumnAttributeName);
    ViewSelection selection;
    selection.anchorRow = row + 1;
    selection.anchorCell = selection.caretCell = cell;
    // Both ends lie inside a name, after its first character, so neither name is selected in full;
    // still, both attributes are removed whole.
    selection.anchorChar = 1;
    selection.caretRow = row + 2;
    selection.caretChar = 1;
    view->SetSelection(selection, 0, false, -1);
    const std::u16string before = Text();
    Type(u"\b");
    ASSERT_EQ(first->GetAttributeCount(), 2);
    EXPECT_EQ(std::u16string(first->GetAttributeAt(0)->GetName()), u"@一");
    EXPECT_EQ(std::u16string(first->GetAttributeAt(1)->GetName()), u"@四");
    // The caret lands at the start of the row where the selection began, which now shows @四.
    EXPECT_EQ(Caret(), (RowPos{row + 1, cell, 0}));
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Text(), before);
}

// The line commands' element list: whole elements then the partly selected one; with nothing taken, the
// element of the caret's row when that row is a declaration or a line.
TEST_F(EditorSelection, TheLineCommandsListTheSelectedElementsOrTheCaretsRow) {
    CPrgElement* first = Find(u"甲", kPrgKindVariable);
    CPrgElement* second = Find(u"乙", kPrgKindVariable);
    CPrgElement* inner = condition->GetChildGroup(1)->GetAt(0);
    const auto rows = [](const CPrgElement& from, const CPrgElement& to) {
        ViewSelection s;
        s.anchorRow = GetFirstDataRow(from);
        s.caretRow = GetFirstDataRow(to);
        s.rowMode = true;
        return s;
    };
    const auto characters = [](const CPrgElement& from, std::int64_t fromChar, const CPrgElement& to,
                               std::int64_t toChar) {
        ViewSelection s;
        s.anchorRow = GetFirstDataRow(from);
        s.anchorChar = fromChar;
        s.caretRow = GetFirstDataRow(to);
        s.caretChar = toChar;
        return s;
    };
    ViewSelection twoCells;  // a name cell to the type cell of one declaration row: takes nothing
    twoCells.anchorRow = twoCells.caretRow = GetFirstDataRow(*first);
    twoCells.caretCell = 1;
    ViewSelection header;  // the caret alone on the method's table header
    // The table header is taken to be the row right above the method's first data row.
    header.anchorRow = header.caretRow = GetFirstDataRow(*method) - 1;
    const struct {
        const char* what;
        ViewSelection selection;
        // The two flags change the result for one selection. From 乙 down to the assignment, the
        // list is 乙 and the method, and the assignment is not named separately because it belongs
        // to the method. With statementsOnly, the variable and the method drop out and the
        // assignment is listed itself.
        bool blocksListed, statementsOnly;
        std::vector<CPrgElement*> expected;
    } cases[] = {
        {"whole rows", rows(*first, *second), false, false, {first, second}},
        {"whole rows upwards", rows(*second, *first), false, false, {first, second}},
        {"part of one row", characters(*assignment, 1, *assignment, 3), false, false, {assignment}},
        {"the caret's row is not taken when the anchor lies outside it", characters(*assignment, 2, *condition, 3),
         false, false, {assignment}},
        {"the same upwards", characters(*condition, 3, *assignment, 2), false, false, {condition}},
        {"nothing selected on a declaration row", characters(*first, 1, *first, 1), false, false, {first}},
        {"nothing selected on a statement row", characters(*assignment, 0, *assignment, 0), true, true, {assignment}},
        {"a selection that takes nothing gives the caret's row", twoCells, false, false, {first}},
        {"nothing on a header row", header, false, false, {}},
        {"statements only", rows(*second, *assignment), false, true, {assignment}},
        {"a method's lines come with it", rows(*second, *assignment), false, false, {second, method}},
        {"a shown block without blocks listed", rows(*condition, *inner), false, false, {condition}},
        {"a shown block with blocks listed", rows(*condition, *inner), true, false, {condition, inner}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<CPrgElement*> list{assignment};  // replaced, never appended to
        // The return value must equal the number of elements listed, also when that is 0 as on the
        // header row.
        EXPECT_EQ(view->CollectSelectedElements(c.selection, list, c.blocksListed, c.statementsOnly),
                  std::int64_t(c.expected.size()));
        EXPECT_EQ(list, c.expected);
    }
    // A folded block comes with its statement only when blocks are listed.
    condition->SetEditFlags(condition->GetEditFlags() | PRG_EDIT_BLOCK_COLLAPSED);
    data.RenumberLines();
    view->RefreshView(0, false);
    std::vector<CPrgElement*> list;
    // The one selected row gives two elements, since the folded line is listed after its statement
    // even though it has no row.
    view->CollectSelectedElements(rows(*condition, *condition), list, true, false);
    EXPECT_EQ(list, (std::vector<CPrgElement*>{condition, inner}));
    view->CollectSelectedElements(rows(*condition, *condition), list, false, false);
    EXPECT_EQ(list, (std::vector<CPrgElement*>{condition}));
}
