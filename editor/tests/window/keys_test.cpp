// The editor window's keys: moves inside a row and across cells, Tab, Up and Down with the kept x, pages,
// the document's ends, Ctrl+Enter, the matching bracket, sibling jumps, going to a line, and which keys
// hide the tip label.
#include <gtest/gtest.h>

#include "editor/document/ne_com_lib_plugin.h"
#include "editor/tests/window/recording_tip_windows.h"
#include "editor/tests/window/view_fixture.h"
#include "model/prg_element_group.h"
#include "plugin_api/com_q_doc_viewer.h"
#include "plugin_api/function_processor.h"

namespace {

constexpr std::uint32_t kShift = 0x8000, kCtrl = 0x2000;
enum : std::uint32_t { kTab = 0x09, kPageDown = 0x22, kEnd = 0x23, kHome = 0x24, kRight = 0x27, kDown = 0x28, kUp = 0x26 };

class EditorKeys : public EditorViewFixture {
protected:
    void SetUp() override {
        EditorViewFixture::SetUp();
        host.size.cy = 1000;  // the whole program is visible
        SetNEPluginOwner(&tips);
        OpenText(kSmallClassProgram);
        first = Find(u"甲", kPrgKindVariable);
        second = Find(u"乙", kPrgKindVariable);
        CPrgElementGroup& body = *Find(u"计算", kPrgKindMethod)->GetChildGroup(1);
        assignment = body.GetAt(0);
        condition = body.GetAt(1);
        comment = body.InsertNewElement(kPrgKindTextLine, 1);
        comment->SetLineText(u"  注释");
        data.RenumberLines();
        view->RefreshView(0, false);
    }
    void TearDown() override {
        EditorViewFixture::TearDown();
        SetNEPluginOwner(nullptr);
    }
    void Put(const CPrgElement& e, std::int64_t cell, std::int64_t character, std::int64_t subRow = 0) {
        view->MoveCaretTo(GetFirstDataRow(e) + subRow, cell, character, false, false, 0, false, -1);
        ASSERT_EQ(Caret(), (RowPos{GetFirstDataRow(e) + subRow, cell, character}));
    }
    void Key(std::uint32_t code) { EXPECT_TRUE(view->DispatchKey(code)) << std::hex << code; }
    std::int64_t Row(const CPrgElement& e) { return GetFirstDataRow(e); }
    std::int64_t CellOf(const CPrgElement& e, int columnKind, std::int64_t subRow = 0) {
        ElementRowPos pos;
        EXPECT_TRUE(data.FindRow(Row(e) + subRow, pos));
        int count = 0;
        const int* columns = GetRowColumns(pos.rowKind, &count);
        for (int i = 0; i < count; ++i)
            if (columns[i] == columnKind) return i;
        return -1;
    }
    std::int64_t CellCount(std::int64_t row) {
        ElementRowPos pos;
        EXPECT_TRUE(data.FindRow(row, pos));
        int count = 0;
        GetRowColumns(pos.rowKind, &count);
        return count;
    }

    CPrgElement* first = nullptr;
    CPrgElement* second = nullptr;
    CPrgElement* assignment = nullptr;
    CPrgElement* condition = nullptr;
    CPrgElement* comment = nullptr;
    CTipLendingOwner tips;
};

}  // namespace

TEST_F(EditorKeys, HomeThreeTimesAndEndTwice) {
    Put(*comment, 0, 0);
    Key(kHome);
    EXPECT_EQ(Sel().caretChar, 2);  // the first non-blank character
    Key(kHome);
    EXPECT_EQ(Sel().caretChar, 0);
    Key(kHome);
    EXPECT_EQ(Sel().caretChar, 2);
    // End twice in a name cell: the end of the name, then the row's last cell.
    Put(*first, 0, 0);
    Key(kEnd);
    EXPECT_EQ(Caret(), (RowPos{Row(*first), 0, 1}));
    Key(kEnd);
    EXPECT_EQ(Caret(), (RowPos{Row(*first), CellCount(Row(*first)) - 1, 0}));
    // Home at character 0 of a later cell: the end of the first cell.
    Key(kHome);
    EXPECT_EQ(Caret(), (RowPos{Row(*first), 0, 1}));
}

TEST_F(EditorKeys, TabAndShiftTabInTables) {
    const std::int64_t last = CellCount(Row(*first)) - 1;
    Put(*first, 0, 1);
    Key(kTab);
    EXPECT_EQ(Caret(), (RowPos{Row(*first), 1, 0}));
    Put(*first, last, 0);
    Key(kTab);
    EXPECT_EQ(Caret(), (RowPos{Row(*second), 0, 0}));
    Key(kShift | kTab);
    EXPECT_EQ(Caret(), (RowPos{Row(*first), last, 0}));
    EXPECT_FALSE(view->HasSelection());  // Shift+Tab does not extend
}

TEST_F(EditorKeys, ShiftRightAcrossCells) {
    first->AddAttribute(u"@名", u"值");
    data.RenumberLines();
    view->RefreshView(0, false);
    const std::int64_t nameCell = CellOf(*first, kColumnAttributeName);
    ASSERT_GE(nameCell, 0);
    ASSERT_EQ(CellOf(*first, kColumnAttributeValue), nameCell + 1);
    // Attribute name to attribute value: the selection extends.
    Put(*first, nameCell, 1);
    Key(kShift | kRight);
    Key(kShift | kRight);
    EXPECT_EQ(Caret(), (RowPos{Row(*first), nameCell + 1, 0}));
    EXPECT_TRUE(view->HasSelection());
    EXPECT_EQ(Sel().anchorCell, nameCell);
    // Name to data type: the selection is dropped and the caret simply moves.
    Put(*first, 0, 0);
    Key(kShift | kRight);
    EXPECT_TRUE(view->HasSelection());
    Key(kShift | kRight);
    EXPECT_EQ(Caret(), (RowPos{Row(*first), 1, 0}));
    EXPECT_FALSE(view->HasSelection());
    // Right without Shift while a selection exists goes to its end only.
    Put(*comment, 0, 2);
    Key(kShift | kRight);
    Key(kShift | kRight);
    Put(*comment, 0, 2);
    ViewSelection s = Sel();
    s.anchorChar = 4;
    view->SetSelection(s, 0, false, -1);
    Key(kRight);
    EXPECT_EQ(Caret(), (RowPos{Row(*comment), 0, 4}));
    EXPECT_FALSE(view->HasSelection());
}

TEST_F(EditorKeys, RepeatedDownKeepsTheFirstX) {
    Put(*assignment, 0, 3);
    const std::int32_t x = view->GetCaret().x;
    Key(kDown);  // the comment line
    const std::int64_t kept = view->GetRememberedX();
    EXPECT_GE(kept, 0);
    EXPECT_EQ(Sel().caretRow, Row(*comment));
    Key(kDown);  // the condition, a longer line
    EXPECT_EQ(Sel().caretRow, Row(*condition));
    EXPECT_EQ(view->GetRememberedX(), kept);
    EXPECT_EQ(Sel().caretChar, 2);  // the same x on a line of the same indent: "如果" is as wide as "和 ="
    EXPECT_EQ(view->GetCaret().x, x);
    Key(kUp);
    Key(kUp);
    EXPECT_EQ(Caret(), (RowPos{Row(*assignment), 0, 3}));
    // Up from a row of a table lands in the row above it.
    Put(*second, 0, 0);
    Key(kUp);
    EXPECT_EQ(Sel().caretRow, Row(*first));
}

TEST_F(EditorKeys, PagesAndTheDocumentsEnds) {
    const std::int64_t lastRow = data.GetTotalRows() - 1;
    Put(*first, 0, 0);
    Key(kPageDown);  // the whole program is visible: to the last row
    EXPECT_EQ(Caret(), (RowPos{lastRow, 0, 0}));
    Key(kCtrl | 0x24);  // Ctrl+Home
    EXPECT_EQ(Caret(), (RowPos{0, 0, 0}));
    Key(kCtrl | kShift | kEnd);  // Ctrl+Shift+End: whole rows to the end of the last row
    EXPECT_EQ(Sel().caretRow, lastRow);
    EXPECT_TRUE(Sel().rowMode);
    EXPECT_EQ(Sel().anchorRow, 0);
    // Shift+Down on the last row turns the selection into whole rows without moving.
    Put(*assignment, 0, 0);
    view->MoveCaretTo(lastRow, 0, 0, false, false, 0, false, -1);
    Key(kShift | kDown);
    EXPECT_TRUE(Sel().rowMode);
    EXPECT_EQ(Sel().caretRow, lastRow);
}

TEST_F(EditorKeys, CtrlUpAndDownScrollWithoutMovingTheCaret) {
    host.size.cy = 290;
    Open(200);
    view->MoveCaretTo(firstStatement + 2, 0, 0, false, false, 0, false, -1);
    SetTop(std::int32_t(firstStatement));
    Key(kCtrl | kDown);
    EXPECT_EQ(Top(), firstStatement + 1);
    EXPECT_EQ(Sel().caretRow, firstStatement + 2);
    Key(kCtrl | kDown);
    Key(kCtrl | kDown);  // the caret row left the view: it goes to the first visible row
    EXPECT_EQ(Top(), firstStatement + 3);
    EXPECT_EQ(Sel().caretRow, firstStatement + 3);
    Key(kCtrl | kUp);
    EXPECT_EQ(Top(), firstStatement + 2);
    EXPECT_EQ(Sel().caretRow, firstStatement + 3);
    // Page Down from the top scrolls a page and keeps the caret's place on the screen.
    SetTop(std::int32_t(firstStatement));
    view->MoveCaretTo(firstStatement + 1, 0, 2, false, false, 0, false, -1);
    const std::int32_t y = view->GetCaret().y;
    Key(kPageDown);
    EXPECT_GT(Top(), firstStatement);
    EXPECT_EQ(Sel().caretRow, Top() + 1);
    EXPECT_EQ(view->GetCaret().y, y);
}

TEST_F(EditorKeys, CtrlEnterOnValueCellsOnly) {
    Put(*first, CellOf(*first, kColumnInitialValue), 0);
    EXPECT_TRUE(view->DispatchKey(kCtrl | 0x0D));
    Put(*first, 0, 0);
    EXPECT_FALSE(view->DispatchKey(kCtrl | 0x0D));  // left to the host's command
    EXPECT_FALSE(view->DispatchKey(0));
    EXPECT_FALSE(view->DispatchKey('A'));
}

TEST_F(EditorKeys, MatchingBracket) {
    // "如果 (n > 0)": the brackets at 3 and 9.
    Put(*condition, 0, 3);
    view->GotoMatchingBracket(false);
    EXPECT_EQ(Sel().caretChar, 9);
    EXPECT_FALSE(view->HasSelection());
    view->GotoMatchingBracket(true);  // back, extending
    EXPECT_EQ(Sel().caretChar, 3);
    EXPECT_TRUE(view->HasSelection());
    Put(*condition, 0, 1);  // no bracket: nothing
    view->GotoMatchingBracket(false);
    EXPECT_EQ(Sel().caretChar, 1);
    // Commands 18 and 19 run it.
    Put(*condition, 0, 3);
    EXPECT_TRUE(view->RunEditorCommand(18, nullptr, 0));
    EXPECT_EQ(Sel().caretChar, 9);
}

TEST_F(EditorKeys, SiblingJumpsAndTheirEnds) {
    Put(*first, 0, 0);
    view->GotoSiblingElement(first, 5);
    EXPECT_EQ(Caret(), (RowPos{Row(*second), 0, 0}));
    view->GotoSiblingElement(second, 5);  // no later variable
    EXPECT_EQ(beeps, std::vector<int>{kBeepInformation});
    EXPECT_EQ(Sel().caretRow, Row(*second));
    view->GotoSiblingElement(second, 4);
    EXPECT_EQ(Sel().caretRow, Row(*first));
    view->GotoSiblingElement(first, 6);
    EXPECT_EQ(Sel().caretRow, Row(*first->GetParent()));
    // The commands 4, 5 and 6 jump from the caret's element.
    Put(*first, 0, 0);
    CQDocCommandState state;
    EXPECT_TRUE(view->RunEditorCommand(5, &state, 0));
    EXPECT_FALSE(state.flags & kCommandStateDisabled);
    EXPECT_EQ(Sel().caretRow, Row(*first));  // a state query does nothing
    EXPECT_TRUE(view->RunEditorCommand(5, nullptr, 0));
    EXPECT_EQ(Sel().caretRow, Row(*second));
    EXPECT_FALSE(view->RunEditorCommand(99, nullptr, 0));
}

TEST_F(EditorKeys, GotoLine) {
    EXPECT_FALSE(view->GotoLine(0));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], u"跳转到所指定的行号 0 失败");
    EXPECT_FALSE(view->GotoLine(100000));
    EXPECT_EQ(boxes.size(), 2u);
    ASSERT_GT(assignment->GetOrdinal(), 0);
    EXPECT_TRUE(view->GotoLine(assignment->GetOrdinal()));
    EXPECT_EQ(Caret(), (RowPos{Row(*assignment), 0, 0}));
    EXPECT_EQ(boxes.size(), 2u);
}

// A key hides the tip label unless it types a printable character, is a modifier, a lock, Delete or the
// input method's key; Shift does not change the answer, Ctrl and Alt do. A hidden label is left alone.
TEST_F(EditorKeys, KeysThatHideTheTipLabel) {
    constexpr std::uint32_t kAlt = 0x4000;
    const struct {
        std::uint32_t code;
        bool kept;
    } cases[] = {
        {'A', true},          {'A' | kShift, true},  {'0', true},          {0x20, true},        {186, true},
        {191 | kShift, true}, {222, true},           {106, true},          {111, true},         {16, true},
        {17, true},           {18, true},            {17 | kShift, true},  {20, true},          {46, true},
        {46 | kShift, true},  {144, true},           {145, true},          {229, true},         {13, false},
        {8, false},           {kTab, false},         {kTab | kShift, false}, {27, false},       {kRight, false},
        {kHome, false},       {kPageDown, false},    {'A' | kCtrl, false}, {'A' | kAlt, false}, {46 | kCtrl, false},
        {16 | kCtrl, false},  {112, false},          {45, false},          {93, false},         {108, false},
    };
    ASSERT_TRUE(tips.label);
    for (const auto& c : cases) {
        tips.label->visible = true;
        view->HideTipOnKey(c.code);
        EXPECT_EQ(tips.label->visible, c.kept) << std::hex << c.code;
    }
    tips.label->visible = false;
    const int hides = tips.label->hides;
    view->HideTipOnKey(kRight);
    EXPECT_EQ(tips.label->hides, hides);
}
