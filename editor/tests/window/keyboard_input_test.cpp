// Typed characters: Tab as one blank, check cells toggled by typing, ignored codes and key flags,
// Backspace over a selection, Escape, and replacing the word before the caret.
#include <gtest/gtest.h>

#include "editor/tests/window/editing_fixture.h"

namespace {

class EditorKeyboard : public EditorEditingFixture {};

}  // namespace

TEST_F(EditorKeyboard, TabIsOneBlankWhateverTheTabWidth) {
    setting.num_spaces_of_tab = 4;
    PutCaret(*assignment, 0, 0);
    Type(u"\t");
    EXPECT_EQ(CellText(*assignment), u" 和 = 1");
    EXPECT_EQ(Sel().caretChar, 1);
}

TEST_F(EditorKeyboard, TypingOnACheckCellTogglesIt) {
    CPrgElement* first = Find(u"甲", kPrgKindVariable);
    const std::uint32_t before = first->GetModifiers();
    const std::u16string text = Text();
    PutCaret(*first, CellOf(*first, 12), 0);
    Type(u"x");
    EXPECT_EQ(first->GetModifiers(), before ^ PRG_MOD_PUBLIC);
    EXPECT_EQ(std::u16string(first->GetName()), u"甲");
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Text(), text);
    Type(u" ");
    EXPECT_EQ(first->GetModifiers(), before ^ PRG_MOD_PUBLIC);
    EXPECT_EQ(std::u16string(first->GetName()), u"甲");
}

TEST_F(EditorKeyboard, IgnoredCodesAndKeyFlags) {
    PutCaret(*assignment, 0, 5);
    view->OnChar(u'\f');
    view->OnChar(u'\x01');
    view->OnChar(u'x', 1, 0xC000);
    EXPECT_EQ(CellText(*assignment), u"和 = 1");
    EXPECT_EQ(data.GetUndoLog().GetMark(), 0);
    view->OnChar(u'x', 1, 0x4000);
    EXPECT_EQ(CellText(*assignment), u"和 = 1x");
}

TEST_F(EditorKeyboard, BackspaceOverASelectionDeletesOnlyIt) {
    Select(*assignment, 2, *assignment, 4);  // "= "
    Type(u"\b");
    EXPECT_EQ(CellText(*assignment), u"和 1");
    EXPECT_EQ(Caret(), (RowPos{GetFirstDataRow(*assignment), 0, 2}));
}

TEST_F(EditorKeyboard, EscapeRepaints) {
    host.Clear();
    view->OnChar(27);
    EXPECT_TRUE(host.RepaintedAll());
    EXPECT_EQ(data.GetUndoLog().GetMark(), 0);
}

TEST_F(EditorKeyboard, TheWordBeforeTheCaretIsReplaced) {
    const struct {
        const WCHAR* text;
        int column;
        std::int64_t caret;
        const WCHAR* result;
    } cases[] = {
        {u"a = ｂｃ", kColumnLineText, 6, u"a = 选中"},  // full-width letters are word characters
        {u"a = b_1", kColumnLineText, 7, u"a = 选中"},
        {u"a(xy", kColumnLineText, 3, u"a(选中y"},      // only what lies left of the caret
        {u"@ab", kColumnAttributeName, 3, u"@选中"},     // an attribute name keeps its "@"
    };
    CPrgElement* first = Find(u"甲", kPrgKindVariable);
    first->AddAttribute(u"", u"");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.text)));
        CPrgElement* target = c.column == kColumnLineText ? body->InsertNewElement(kPrgKindTextLine, 0) : first;
        if (c.column == kColumnLineText) target->SetLineText(c.text);
        else first->GetAttributeAt(0)->SetName(c.text);
        data.RenumberLines();
        view->RefreshView(0, false);
        PutCaret(*target, c.column == kColumnLineText ? 0 : CellOf(*first, c.column), c.caret);
        ASSERT_TRUE(view->RunEditFrame([&] { view->ReplaceWordBeforeCaret(u"选中"); }));
        EXPECT_EQ(CellText(*target, c.column == kColumnLineText ? kCellLine : kCellAttributeName), c.result);
    }
}

TEST_F(EditorKeyboard, SpaceOnTheKindCellLeavesTheKindToItsList) {
    const std::int64_t kindCell = CellOf(*method, 9);
    PutCaret(*method, kindCell, 0);
    const std::u16string before = Text();
    Type(u" ");
    EXPECT_EQ(Text(), before);  // the space opens the list; nothing is typed
    EXPECT_EQ(data.GetUndoLog().GetMark(), 0);
    // Choosing the current kind makes no step; another kind one.
    view->OnMethodKindChosen(*method, method->GetMethodType());
    EXPECT_EQ(data.GetUndoLog().GetMark(), 0);
    view->OnMethodKindChosen(*method, 5);
    EXPECT_EQ(method->GetMethodType(), 5);
    EXPECT_EQ(Steps(), 1);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Text(), before);
}

TEST_F(EditorKeyboard, ACharacterAboveFFFFIsOneEditAndOneBackspace) {
    PutCaret(*assignment, 0, 4);
    ASSERT_TRUE(view->InsertTextAtCaret(u"\U00020000"));  // what the window hands on for such a key
    EXPECT_EQ(CellText(*assignment), u"和 = \U000200001");
    EXPECT_EQ(Sel().caretChar, 6);
    EXPECT_EQ(Steps(), 1);
    Type(u"\b");
    EXPECT_EQ(CellText(*assignment), u"和 = 1");
}
