// Typed characters: Tab as one blank, check cells toggled by typing, ignored codes and key flags,
// Backspace over a selection, Escape, replacing the word before the caret, and the order of the code
// assistance after each character.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/document/ne_com_lib_plugin.h"
#include "editor/tests/window/editing_fixture.h"
#include "editor/tests/window/recording_tip_windows.h"

namespace {

// The window gets a recording completion list and parameter tip, whose calls land in one journal.
class EditorKeyboard : public EditorEditingFixture {
protected:
    void SetUp() override {
        SetNEPluginOwner(&tips);
        EditorEditingFixture::SetUp();
    }
    void TearDown() override {
        EditorEditingFixture::TearDown();
        SetNEPluginOwner(nullptr);
    }
    CTipLendingOwner tips;
};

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

// After the edit: the value list (when a list was wanted), then the completion list for a printable
// character or Backspace, then the parameter tip unless a list was wanted; a refused edit and a
// character that changed nothing call none of them, and Enter only closes both as its caret leaves the
// row. The test owner lends no comparator, so an update of the completion list closes it.
TEST_F(EditorKeyboard, TheAssistanceRunsInItsOrder) {
    CPrgElement* first = Find(u"甲", kPrgKindVariable);
    first->SetDataTypeText(u"");
    data.RenumberLines();
    view->RefreshView(0, false);
    ASSERT_TRUE(tips.list && tips.label);
    // The first edit places the window's caret, which closes the tips as every row change does.
    PutCaret(*assignment, 0, 5);
    Type(u"x");
    ASSERT_TRUE(Undo());
    const struct {
        const char* what;
        const CPrgElement* element;
        int column;  // -1: the line
        std::int64_t character;
        bool tipShown;
        bool paramTips;
        bool readOnly;
        std::u16string typed;
        std::vector<std::string> calls;
    } cases[] = {
        {"a letter, no tip", assignment, -1, 5, false, true, false, u"x", {"list closed"}},
        {"an opener opens the tip", assignment, -1, 5, false, true, false, u"(", {"list closed", "tip hidden"}},
        {"a letter updates a shown tip", assignment, -1, 5, true, true, false, u"x", {"list closed", "tip hidden"}},
        {"Backspace updates a shown tip", assignment, -1, 5, true, true, false, u"\b", {"list closed", "tip hidden"}},
        {"parameter tips off", assignment, -1, 5, false, false, false, u"(", {"list closed"}},
        {"Enter", assignment, -1, 5, true, true, false, u"\r", {"list closed", "tip hidden"}},
        {"a wanted list keeps the tip", first, kColumnDataType, 0, true, true, false, u" ", {"list closed"}},
        {"a refused edit", assignment, -1, 5, true, true, true, u"(", {}},
        {"a form feed", assignment, -1, 5, true, true, false, u"\f", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PutCaret(*c.element, c.column < 0 ? 0 : CellOf(*c.element, c.column), c.character);
        setting.enable_param_tip = c.paramTips;
        data.SetReadOnly(c.readOnly);
        tips.label->visible = c.tipShown;
        tips.journal.clear();
        Type(c.typed);
        EXPECT_EQ(tips.journal, c.calls);
        data.SetReadOnly(false);
        while (data.GetUndoLog().GetMark() > 0 && Undo()) {
        }
    }
}
