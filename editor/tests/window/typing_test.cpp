// Typing into cells and lines: automatic closing, Backspace and Delete joining lines, Enter splitting
// lines and opening or leaving blocks, several lines into a line row, the completion space, refusals,
// and how Enter after a statement's text is classified.
#include <gtest/gtest.h>

#include <functional>

#include "editor/document/ne_undo_records.h"
#include "editor/editing/ne_statement_line_class.h"
#include "editor/ne_global_setting.h"
#include "editor/ne_setting_groups.h"
#include "editor/tests/window/editing_fixture.h"
#include "model/prg_attribute.h"

namespace {

// The tests count on the fixture's starting program: body holds 和 = 1 (assignment) at index 0 and
// 如果 (n > 0) (condition) at index 1, whose block has the single line 和 = 和 + n. The indices and
// counts expected below follow from that.
class EditorTyping : public EditorEditingFixture {
protected:
    // The setting is global and would otherwise carry automatic closing into the tests that
    // follow.
    void TearDown() override {
        GetNEGlobalSetting().input_auto_close = 0;
        EditorEditingFixture::TearDown();
    }
    // A typed (draft) statement or a text line at the index of a group.
    CPrgElement* Line(CPrgElementGroup* group, std::int64_t index, const WCHAR* text, int kind = kPrgKindStatement) {
        // Writes into the tree directly and not as an edit of the view, so Renumber has to follow
        // before a caret is placed. The text stays as typed and is not parsed into a statement
        // here.
        CPrgElement* e = group->InsertNewElement(kind, index);
        WriteCellText(*e, kCellLine, 0, text);
        return e;
    }
    void Renumber() {
        data.RenumberLines();
        view->RefreshView(0, false);
    }
    // One code or text typed at an element's row as its own edit.
    void Put(const CPrgElement& e, std::int64_t cell, std::int64_t character, const WCHAR* text) {
        // Control codes go the same way as text: \b is Backspace, \x01 Delete, \r Enter and \x04
        // leaves the block. A failing ASSERT here ends Put but not the calling test.
        PutCaret(e, cell, character);
        ASSERT_TRUE(view->RunEditFrame([&] { view->InsertTextAt(Caret(), text); }));
    }
    // Looked up at each call, because joining lines and undoing can put another element in this
    // place.
    CPrgElement* Inner() { return condition->GetChildGroup(1)->GetAt(0); }
};

}  // namespace

TEST_F(EditorTyping, AutomaticClosing) {
    GetNEGlobalSetting().input_auto_close = 1;
    // The expected caret is the offset plus the length of the typed text in each row, so an added
    // closer stands behind the caret. For example ( at 0 in abc gives ()abc with the caret at 1,
    // between the pair.
    const struct {
        const WCHAR* text;
        std::int64_t offset;
        const WCHAR* typed;
        const WCHAR* result;
        std::int64_t caret;
    } cases[] = {
        {u"abc", 0, u"(", u"()abc", 1},    // a pair before text that scans clean
        {u"'x", 2, u"(", u"'x(", 3},       // inside an open literal: no closer
        {u"", 0, u"\"", u"\"\"", 1},       // a quote pair
        {u"a", 1, u"[", u"a[]", 2},        // nothing after: the pair
        {u"x 'y", 0, u"{", u"{}x 'y", 1},  // the open literal lies after the pair
        {u"a\\ b", 2, u"'", u"a\\' b", 3},  // an escaped quote: the closer would open a literal
        {u"ab", 1, u"xy", u"axyb", 3},     // longer text never closes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.text)) + " + " + testing::PrintToString(std::u16string(c.typed)));
        // Lines of earlier cases stay in the body and are pushed down by the new one, so the row
        // is asked from the element after each Renumber.
        CPrgElement* line = Line(body, 0, c.text, kPrgKindTextLine);
        Renumber();
        Put(*line, 0, c.offset, c.typed);
        EXPECT_EQ(CellText(*line), c.result);
        EXPECT_EQ(Caret(), (RowPos{GetFirstDataRow(*line), 0, c.caret}));
    }
}

TEST_F(EditorTyping, BackspaceAndDeleteJoinOrRemoveLines) {
    // A statement joins the one above it.
    CPrgElement* second = Line(body, 1, u"x = 2");
    Renumber();
    const std::u16string start = Text();
    Put(*second, 0, 0, u"\b");
    EXPECT_EQ(CellText(*assignment), u"和 = 1x = 2");
    EXPECT_EQ(body->GetAt(1), condition);
    // The caret stands at the seam: 和 = 1 has 5 characters, so x = 2 starts at offset 5.
    EXPECT_EQ(Caret(), (RowPos{GetFirstDataRow(*assignment), 0, 5}));
    // The first line of a block joins the block's own line.
    Put(*Inner(), 0, 0, u"\b");
    EXPECT_EQ(CellText(*condition), u"如果 (n > 0)和 = 和 + n");
    // Its one line has moved up into the opener's text, so the block is left empty.
    EXPECT_FALSE(condition->HasChildrenInGroup(1));
    // Delete at a line's end joins the line below.
    Put(*assignment, 0, 11, u"\x01");
    EXPECT_EQ(CellText(*assignment), u"和 = 1x = 2如果 (n > 0)和 = 和 + n");
    // Three statements have become one line by now, the inner statement included.
    EXPECT_EQ(body->GetCount(), 1);
    // One undo for each of the three joins.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Undo());
    EXPECT_EQ(Text(), start);
    // The undos read the joined lines back from their stored form: the statement is a new element.
    second = body->GetAt(1);
    // An empty line below a line of another kind goes.
    CPrgElement* empty = Line(body, 1, u"", kPrgKindTextLine);
    Renumber();
    const std::u16string withEmpty = Text();
    Put(*empty, 0, 0, u"\b");
    EXPECT_EQ(body->GetCount(), 3);
    // Removing the empty line leaves its neighbours alone: the statement below is still the same
    // element, now back at index 1.
    EXPECT_EQ(body->GetAt(1), second);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Text(), withEmpty);
}

// A folded block shows no rows: Backspace below it joins its statement's line, Delete at the end of its
// statement's line joins the line after the block, and the caret never lands in the hidden block.
TEST_F(EditorTyping, JoiningAroundAFoldedBlockSkipsItsHiddenLines) {
    CPrgElement* after = Line(body, 2, u"x = 2");
    condition->SetEditFlags(condition->GetEditFlags() | PRG_EDIT_BLOCK_COLLAPSED);
    Renumber();
    // A negative display row means hidden. This confirms that the fold took effect; otherwise the
    // joins below would prove nothing about folded blocks.
    ASSERT_LT(Inner()->GetDisplayRow(), 0);
    const std::u16string start = Text();
    Put(*after, 0, 0, u"\b");
    // The row above the caret on screen is the opener, although the hidden inner line is nearer in
    // the tree. The join goes to the opener.
    EXPECT_EQ(CellText(*condition), u"如果 (n > 0)x = 2");
    EXPECT_EQ(CellText(*Inner()), u"和 = 和 + n");
    EXPECT_EQ(body->GetCount(), 2);
    // 如果 (n > 0) has 10 characters, so offset 10 is the seam, and the row belongs to the visible
    // opener.
    EXPECT_EQ(Caret(), (RowPos{GetFirstDataRow(*condition), 0, 10}));
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Text(), start);
    // The same join from the other side: Delete at the opener's end must give the result Backspace
    // gave.
    Put(*condition, 0, 10, u"\x01");
    EXPECT_EQ(CellText(*condition), u"如果 (n > 0)x = 2");
    EXPECT_EQ(CellText(*Inner()), u"和 = 和 + n");
    EXPECT_EQ(body->GetCount(), 2);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Text(), start);
}

TEST_F(EditorTyping, BackspaceTakesACarriageReturnAndLineFeedWhole) {
    CPrgElement* first = Find(u"甲", kPrgKindVariable);
    first->SetLineText(u"a\r\nb");
    Renumber();
    // Row + 1 is the second line of the remark, and character 0 is just before b, directly after
    // the line break.
    view->MoveCaretTo(GetFirstDataRow(*first) + 1, CellOf(*first, kColumnRemark), 0, false, false, 0, false, -1);
    ASSERT_TRUE(view->RunEditFrame([&] { view->InsertTextAt(Caret(), u"\b"); }));
    // Taking just the line feed would leave a\rb, a stray carriage return in the remark.
    EXPECT_EQ(std::u16string(first->GetLineText()), u"ab");
}

TEST_F(EditorTyping, EnterSplitsOrOpensALine) {
    CPrgElement* line = Line(body, 0, u"abc", kPrgKindTextLine);
    Renumber();
    Put(*line, 0, 1, u"\r");
    // The lower half keeps the kind of the split line: a text line does not turn into a statement.
    ASSERT_EQ(body->GetAt(1)->GetKind(), kPrgKindTextLine);
    EXPECT_EQ(CellText(*line), u"a");
    EXPECT_EQ(CellText(*body->GetAt(1)), u"bc");
    EXPECT_EQ(Caret(), (RowPos{GetFirstDataRow(*body->GetAt(1)), 0, 0}));
    Put(*line, 0, 0, u"\r");
    // Enter at the start puts an empty line above instead of moving the text to a new element. The
    // element keeps its identity, goes to index 1 and takes the caret with it.
    EXPECT_EQ(body->GetAt(1), line);
    EXPECT_EQ(CellText(*body->GetAt(0)), u"");
    EXPECT_EQ(Caret(), (RowPos{GetFirstDataRow(*line), 0, 0}));
}

TEST_F(EditorTyping, EnterAfterABlockStatementOpensItsBlock) {
    CPrgElement* opener = Line(body, 1, u"如果 (n > 1)");
    Renumber();
    Put(*opener, 0, 10, u"\r");
    // Must hold before the next line, which reads the block's first element.
    ASSERT_TRUE(opener->HasChildrenInGroup(1));
    EXPECT_EQ(Caret(), (RowPos{GetFirstDataRow(*opener->GetChildGroup(1)->GetAt(0)), 0, 0}));
    // Inside a block that has lines, Enter puts the new line first in it.
    Put(*condition, 0, 10, u"\r");
    EXPECT_EQ(condition->GetChildGroupCount(1), 2);
    // The earlier inner statement has been pushed to index 1 by the new empty line at index 0.
    EXPECT_EQ(CellText(*condition->GetChildGroup(1)->GetAt(1)), u"和 = 和 + n");
}

// The Enter here acts on the result 1 that ClassifyStatementLine gives for 否则 inside an 如果 block:
// the line belongs behind the owning statement and not in its block.
TEST_F(EditorTyping, EnterAfterElseMovesItOutOfTheIfBlock) {
    CPrgElementGroup* block = condition->GetChildGroup(1);
    CPrgElement* otherwise = Line(block, 1, u"否则");
    CPrgElement* after = Line(block, 2, u"和 = 0");
    Renumber();
    Put(*otherwise, 0, 2, u"\r");
    EXPECT_EQ(block->GetCount(), 1);
    // Directly after condition, which is at index 1. The same element is moved, not copied.
    ASSERT_EQ(body->GetAt(2), otherwise);
    ASSERT_EQ(otherwise->GetChildGroupCount(1), 2);
    EXPECT_EQ(CellText(*otherwise->GetChildGroup(1)->GetAt(0)), u"");
    // Lines that stood below 否则 go with it into its own block, behind the new empty line.
    EXPECT_EQ(otherwise->GetChildGroup(1)->GetAt(1), after);
    const std::u16string moved = Text();
    ASSERT_TRUE(Undo());
    // Moving 否则, moving the line after it and opening the block are undone as one step.
    EXPECT_EQ(block->GetCount(), 3);
    ASSERT_TRUE(Redo());
    EXPECT_EQ(Text(), moved);
}

TEST_F(EditorTyping, CodeFourLeavesTheBlock) {
    CPrgElementGroup* block = condition->GetChildGroup(1);
    CPrgElement* after = Line(block, 1, u"和 = 0");
    Renumber();
    // Offset 9 is the end of 和 = 和 + n. The new line goes behind the whole block, and the lines
    // below the caret leave the block too.
    Put(*Inner(), 0, 9, u"\x04");
    EXPECT_EQ(block->GetCount(), 1);
    // In order: assignment, condition, the new empty line, and the line moved out of the block.
    ASSERT_EQ(body->GetCount(), 4);
    EXPECT_EQ(CellText(*body->GetAt(2)), u"");
    EXPECT_EQ(body->GetAt(3), after);
}

TEST_F(EditorTyping, EnterParsesTheDraftItLeavesWithOneChangeRecord) {
    PutCaret(*assignment, 0, 5);
    Type(u"2");
    // Typing has turned the parsed statement into raw text. Without this state the later check
    // that Enter parses it would say nothing.
    ASSERT_EQ(assignment->GetMethodType(), kPrgStatementRawText);
    PutCaret(*assignment, 0, 6);
    Type(u"\r");
    EXPECT_NE(assignment->GetMethodType(), kPrgStatementRawText);
    EXPECT_EQ(CellText(*assignment), u"和 = 12");
    int changes = 0;
    const CDocUndoLog& log = data.GetUndoLog();
    // Walks the records of the last undo group. Each is a header followed by length bytes of data,
    // so the step is the header's size plus that length; a wrong step would read data as a header.
    for (std::int64_t pos = log.GetLastGroupStart(); pos < log.GetMark();) {
        const auto* header = reinterpret_cast<const UndoRecordHeader*>(log.GetLog().GetBlock() + pos);
        changes += header->kind == kUndoContentChanged;
        pos += std::int64_t(sizeof *header) + header->length;
    }
    // Enter must not store the draft's content more than once in its group.
    EXPECT_EQ(changes, 1);
}

TEST_F(EditorTyping, SeveralLinesIntoALineRow) {
    Put(*assignment, 0, 2, u"x\ny\n");
    // Two lines joined the two already there. Text with line breaks goes in as whole lines above
    // the row, so the typed offset 2 does not split 和 = 1.
    ASSERT_EQ(body->GetCount(), 4);
    EXPECT_EQ(CellText(*body->GetAt(0)), u"x");
    EXPECT_EQ(CellText(*body->GetAt(1)), u"y");
    EXPECT_EQ(body->GetAt(2), assignment);
    EXPECT_EQ(CellText(*assignment), u"和 = 1");
    EXPECT_EQ(Caret(), (RowPos{GetFirstDataRow(*assignment), 0, 0}));
}

TEST_F(EditorTyping, ASpaceInAnEmptyNameCellIsLeftToTheCompletionList) {
    // A new element has no name yet, which gives the empty name cell this test needs.
    CPrgElement* unnamed = method->GetChildGroup(0)->InsertNewElement(kPrgKindVariable, 1);
    Renumber();
    PutCaret(*unnamed, 0, 0);
    bool consumed = false;
    // False with consumed set means that nothing was typed but the key is used up, left to the
    // list.
    EXPECT_FALSE(view->DoEditAction(12, u' ', &consumed));
    EXPECT_TRUE(consumed);
    setting.enable_auto_tip_list = 0;
    EXPECT_TRUE(view->DoEditAction(12, u' ', &consumed));
    EXPECT_FALSE(consumed);
    // With the automatic list off, the space is ordinary text and lands in the name.
    EXPECT_EQ(std::u16string(unnamed->GetName()), u" ");
}

TEST_F(EditorTyping, RefusalsBeepAWarning) {
    CPrgElement* first = Find(u"甲", kPrgKindVariable);
    first->AddAttribute(u"@甲", u"1");
    first->AddAttribute(u"@乙", u"2");
    // The two attributes give the variable a sub-row 1, which the second and fourth cases need. In
    // the last case that sub-row exists, but the name cell has no text line there.
    const struct {
        const char* what;
        std::function<void()> arrange;
        std::int64_t subRow;
        int column;
    } cases[] = {
        {"a folded attribute table", [&] { first->SetEditFlags(first->GetEditFlags() | PRG_EDIT_ONE_ROW); }, 0,
         kColumnAttributeName},
        {"a hidden attribute value", [&] { first->GetAttributeAt(1)->SetFlags(1); }, 1, kColumnAttributeValue},
        {"a folded remark", [&] { first->SetLineText(u"一\n二"); first->SetEditFlags(first->GetEditFlags() | PRG_EDIT_ONE_ROW); }, 0, kColumnRemark},
        {"a name cell's later sub-row", [] {}, 1, kColumnName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one variable, so folding, hiding and the remark are undone first;
        // otherwise a refusal could come from the case before.
        first->SetEditFlags(first->GetEditFlags() & ~PRG_EDIT_ONE_ROW);
        first->GetAttributeAt(1)->SetFlags(0);
        first->SetLineText(u"");
        c.arrange();
        Renumber();
        const std::u16string before = Text();
        beeps.clear();
        view->MoveCaretTo(GetFirstDataRow(*first) + c.subRow, CellOf(*first, c.column), 0, false, false, 0, false, -1);
        view->InsertTextAtCaret(u"x");
        // Exactly one warning, not merely at least one.
        EXPECT_EQ(beeps, std::vector<int>{kBeepWarning});
        EXPECT_EQ(Text(), before);
    }
}

TEST_F(EditorTyping, ARemarkLinePastItsEnd) {
    CPrgElement* first = Find(u"甲", kPrgKindVariable);
    first->AddAttribute(u"@甲", u"1");
    first->AddAttribute(u"@乙", u"2");
    first->AddAttribute(u"@丙", u"3");
    first->SetLineText(u"a");
    Renumber();
    view->MoveCaretTo(GetFirstDataRow(*first) + 2, CellOf(*first, kColumnRemark), 0, false, false, 0, false, -1);
    ASSERT_TRUE(view->InsertTextAtCaret(u"x"));
    // The three attributes make sub-row 2 reachable although the remark has one line. Typing there
    // first fills the gap with line breaks: a, an empty line, then x.
    EXPECT_EQ(std::u16string(first->GetLineText()), u"a\n\nx");
    EXPECT_EQ(Caret(), (RowPos{GetFirstDataRow(*first) + 2, CellOf(*first, kColumnRemark), 1}));
}

TEST_F(EditorTyping, ClassifyingBuiltInStatements) {
    CPrgElementGroup* block = condition->GetChildGroup(1);
    CPrgElement* otherwise = Line(block, 1, u"否则");
    // The results are 0 for a plain line, 1 for a line that belongs behind the statement owning
    // the block, and 2 for one that opens a block where it is. The element supplies the position,
    // while the text under test is passed separately and need not be the element's own.
    const struct {
        const WCHAR* text;
        const CPrgElement* element;
        int expected;
    } cases[] = {
        {u"如果 (n > 1)", assignment, 2},
        {u"和 = 1", assignment, 0},
        {u"否则", otherwise, 1},   // in an 如果 block after a plain statement
        {u"否则", assignment, 2},  // no 如果 block around it
        {u"  a.b(1).c", assignment, 0},
        {u"", assignment, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.text)));
        EXPECT_EQ(view->ClassifyStatementLine(c.text, *c.element, c.element->GetGroup()->IndexOf(c.element)),
                  c.expected);
    }
    // After an 如果 the 否则 stays in the block as a block opener.
    CPrgElement* nested = Line(block, 1, u"如果 (n > 2)");
    // The nested 如果 at index 1 has pushed 否则 to index 2. Its predecessor is now an 如果 it can
    // follow at the same level, so it stays.
    EXPECT_EQ(view->ClassifyStatementLine(u"否则", *otherwise, 2), 2);
    block->RemoveElements(block->IndexOf(nested), 1);
}

TEST_F(EditorTyping, ClassifyingByAMethodsStatementFormat) {
    // The format is a quoted text literal in an attribute of the method; nullptr leaves the
    // attribute out.
    const auto methodWith = [&](const WCHAR* format) {
        CPrgElement* m = data.GetTopGroup().InsertNewElement(kPrgKindMethod, 0);
        if (format) m->AddAttribute(u"@嵌入式方法", format);
        return m;
    };
    CPrgElement* opener = methodWith(u"\"name = loop_a, has_loop_body\"");
    // The prev entry names the statement this one may follow, here the opener's loop_a.
    CPrgElement* follower = methodWith(u"\"name = next_b, has_body, prev = loop_a\"");
    CPrgElement* leaf = methodWith(u"\"name = leaf_c, prev = loop_a\"");
    CPrgElement* plain = methodWith(nullptr);
    CPrgElement* broken = methodWith(u"\"name = 1x\"");
    // A match with the previous statement is looked at before the owner. The leaf shows it: with
    // loop_a as both it gives 0, since it has no body and stays, and with loop_a as owner alone it
    // gives 1. The follower has a body, so a matching predecessor gives 2.
    const struct {
        const char* what;
        const CPrgElement* method;
        const CPrgElement* previous;
        const CPrgElement* owner;
        int expected;
    } cases[] = {
        {"a loop body", opener, nullptr, nullptr, 2},
        {"prev names the previous statement", follower, opener, nullptr, 2},
        {"prev names the owning statement", follower, nullptr, opener, 1},
        {"prev of the previous without a body", leaf, opener, opener, 0},
        {"prev of the owner without a body", leaf, nullptr, opener, 1},
        {"no format", plain, opener, opener, 0},
        {"an unreadable format", broken, nullptr, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Either neighbour may be null, for a first line or one without an owning statement.
        EXPECT_EQ(ClassifyByStatementFormat(*c.method, c.previous, c.owner), c.expected);
    }
}
