// The edit frame: typing into a cell is one undo group, refusals, a selection deleted first, Tab in a
// comment line, and the rows after every step of a scripted edit list.
#include <gtest/gtest.h>

#include "base/output_stream.h"
#include "editor/editing/ne_cell_text.h"
#include "editor/tests/window/editing_fixture.h"
#include "model/prg_element_group.h"

namespace {

class EditorEditFrame : public EditorEditingFixture {
protected:
    void SetUp() override {
        EditorEditingFixture::SetUp();
        // A comment line after the assignment.
        comment = body->InsertNewElement(kPrgKindTextLine, 1);
        comment->SetLineText(u"注释");
        data.RenumberLines();
        view->RefreshView(0, false);
    }
    std::string Saved() {
        CMMem bytes;
        CMemoryOutputStream stream(bytes);
        EXPECT_TRUE(data.SaveToStream(stream) && stream.Flush());
        return std::string(reinterpret_cast<const char*>(bytes.GetBlock()), bytes.GetSize());
    }
    std::int64_t Row(const CPrgElement& e) { return GetFirstDataRow(e); }
    // Every element's row and ordinal, as the data has them now.
    std::vector<std::pair<std::int64_t, std::int64_t>> Numbers() {
        std::vector<std::pair<std::int64_t, std::int64_t>> out;
        for (CPrgElement* e = data.GetTopGroup().GetAt(0); e; e = e->NextInTreeOrder())
            out.emplace_back(e->GetDisplayRow(), e->GetOrdinal());
        out.emplace_back(data.GetTotalRows(), 0);
        return out;
    }

    CPrgElement* comment = nullptr;
};

}  // namespace

TEST_F(EditorEditFrame, TypingIsOneGroupThatUndoReverts) {
    CPrgElement* first = Find(u"甲", kPrgKindVariable);
    const std::string before = Saved();
    PutCaret(*first, 0, 1);
    const std::int64_t mark = data.GetUndoLog().GetMark();
    EXPECT_TRUE(view->InsertTextAtCaret(u"ab字"));
    EXPECT_EQ(std::u16string(first->GetName()), u"甲ab字");
    EXPECT_EQ(Caret(), (RowPos{GetFirstDataRow(*first), 0, 4}));
    EXPECT_GT(data.GetUndoLog().GetMark(), mark);
    EXPECT_FALSE(data.GetUndoLog().IsGroupOpen());
    EXPECT_TRUE(host.RepaintedAll());
    ASSERT_TRUE(view->RunStandardCommand(2, nullptr));  // undo
    EXPECT_EQ(std::u16string(first->GetName()), u"甲");
    EXPECT_EQ(Saved(), before);
    EXPECT_EQ(data.GetUndoLog().GetMark(), mark);
    EXPECT_EQ(Caret(), (RowPos{GetFirstDataRow(*first), 0, 1}));  // the caret as before the edit
    ASSERT_TRUE(view->RunStandardCommand(3, nullptr));  // redo
    EXPECT_EQ(std::u16string(first->GetName()), u"甲ab字");
    EXPECT_TRUE(beeps.empty());
    // Nothing to insert: nothing changes.
    EXPECT_FALSE(view->InsertTextAtCaret(u""));
    EXPECT_FALSE(view->InsertTextAtCaret(u"\x01"));
}

TEST_F(EditorEditFrame, RefusalsBeepOrStaySilent) {
    CPrgElement* first = Find(u"甲", kPrgKindVariable);
    PutCaret(*first, 0, 1);
    data.SetReadOnly(true);
    EXPECT_FALSE(view->InsertTextAtCaret(u"x"));
    EXPECT_EQ(beeps, std::vector<int>{kBeepInformation});
    EXPECT_EQ(std::u16string(first->GetName()), u"甲");
    data.SetReadOnly(false);
    beeps.clear();
    // A group already open (a designer's bracket): refused without a sound.
    const char state[96] = {};
    data.GetUndoLog().OpenGroup(state, sizeof state);
    EXPECT_FALSE(view->InsertTextAtCaret(u"x"));
    EXPECT_TRUE(beeps.empty());
    EXPECT_EQ(std::u16string(first->GetName()), u"甲");
    data.GetUndoLog().CloseGroup(state, sizeof state);
    // A header row takes no text; a later sub-row of a name cell refuses with the warning beep.
    view->MoveCaretTo(GetFirstDataRow(*first) - 1, 0, 0, false, false, 0, false, -1);
    EXPECT_FALSE(view->InsertTextAtCaret(u"x"));
    first->AddAttribute(u"@甲", u"1");
    first->AddAttribute(u"@乙", u"2");
    data.RenumberLines();
    view->MoveCaretTo(GetFirstDataRow(*first) + 1, 0, 0, false, false, 0, false, -1);
    ASSERT_EQ(Sel().caretRow, GetFirstDataRow(*first) + 1);
    EXPECT_FALSE(view->InsertTextAtCaret(u"x"));
    EXPECT_EQ(beeps, std::vector<int>{kBeepWarning});
}

TEST_F(EditorEditFrame, ASelectionInOneCellIsDeletedFirst) {
    // "和 = 1": select the "1" and type over it.
    const std::int64_t row = GetFirstDataRow(*assignment);
    ViewSelection selection;
    selection.anchorRow = selection.caretRow = row;
    selection.anchorChar = 4;
    selection.caretChar = 5;
    view->SetSelection(selection, 0, false, -1);
    ASSERT_TRUE(view->HasSelection());
    EXPECT_TRUE(view->InsertTextAtCaret(u"2"));
    EXPECT_EQ(CellText(*assignment, kCellLine), u"和 = 2");
    EXPECT_FALSE(view->HasSelection());
    EXPECT_EQ(Caret(), (RowPos{row, 0, 5}));
    // One undo takes back both the deletion and the typing.
    ASSERT_TRUE(view->RunStandardCommand(2, nullptr));
    EXPECT_EQ(CellText(*assignment, kCellLine), u"和 = 1");
    EXPECT_TRUE(view->HasSelection());  // the selection comes back with the undo
}

TEST_F(EditorEditFrame, TabInACommentLineInsertsBlanksAsOneGroup) {
    setting.num_spaces_of_tab = 3;
    PutCaret(*comment, 0, 0);
    const std::int64_t mark = data.GetUndoLog().GetMark();
    EXPECT_TRUE(view->DispatchKey(0x09));
    EXPECT_EQ(std::u16string(comment->GetLineText()), u"   注释");
    EXPECT_EQ(Sel().caretChar, 3);
    ASSERT_TRUE(view->RunStandardCommand(2, nullptr));
    EXPECT_EQ(data.GetUndoLog().GetMark(), mark);
    EXPECT_EQ(std::u16string(comment->GetLineText()), u"注释");
}

TEST_F(EditorEditFrame, RowsAndOrdinalsEqualAFullRenumberAfterEveryStep) {
    CPrgElement* second = Find(u"乙", kPrgKindVariable);
    const struct {
        const char* what;
        CPrgElement* element;
        std::int64_t cell;  // a column kind; -1 for a line
        std::int64_t character;
        const WCHAR* text;
    } steps[] = {
        {"a name", second, kColumnName, 1, u"丙"},
        {"a data type", second, kColumnDataType, 2, u"型"},
        {"a statement", assignment, -1, 5, u"0"},
        {"a comment line", comment, -1, 2, u"!"},
        {"a remark that grows a line", second, kColumnRemark, 0, u"一\n二"},
        {"an initial value", second, kColumnInitialValue, 0, u"5"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        PutCaret(*step.element, step.cell < 0 ? 0 : CellOf(*step.element, int(step.cell)), step.character);
        ASSERT_TRUE(view->InsertTextAtCaret(step.text));
        const auto incremental = Numbers();
        data.RenumberLines();
        EXPECT_EQ(incremental, Numbers());
        EXPECT_EQ(owner.hi[kViewerBarVertical], data.GetTotalRows() - 1);
    }
    EXPECT_EQ(std::u16string(second->GetName()), u"乙丙");
    EXPECT_EQ(std::u16string(second->GetLineText()), u"一\n二");
    EXPECT_EQ(std::u16string(comment->GetLineText()), u"注释!");
}

TEST_F(EditorEditFrame, AKeystrokeRepaintsItsRowsOnly) {
    host.size.cy = 1000;
    view->RefreshView(0, false);
    PutCaret(*assignment, 0, 5);
    const std::int64_t row = Row(*assignment);
    // The first keystroke turns the parsed statement into typed text (its argument lines go).
    ASSERT_TRUE(view->InsertTextAtCaret(u"字"));
    host.Clear();
    ASSERT_TRUE(view->InsertTextAtCaret(u"字"));
    EXPECT_EQ(CellText(*assignment, kCellLine), u"和 = 1字字");
    EXPECT_FALSE(host.RepaintedAll());
    ASSERT_FALSE(host.invalidated.empty());
    // The statement's band is repainted; rows well below it are not.
    const std::int64_t top = view->GetRowTop(row), below = view->GetRowTop(row + 2);
    bool band = false, further = false;
    for (const auto& r : host.invalidated) {
        band = band || (r && r->top <= top && r->bottom > top);
        further = further || (r && r->bottom > below && r->top >= below);
    }
    EXPECT_TRUE(band);
    EXPECT_FALSE(further);
    // A remark that gains a line moves the rows below: everything is renumbered and repainted.
    CPrgElement* second = Find(u"乙", kPrgKindVariable);
    PutCaret(*second, CellOf(*second, kColumnRemark), 0);
    host.Clear();
    const std::int64_t rows = data.GetTotalRows();
    ASSERT_TRUE(view->InsertTextAtCaret(u"一\n二"));
    EXPECT_EQ(data.GetTotalRows(), rows + 1);
    EXPECT_TRUE(host.RepaintedAll());
}
