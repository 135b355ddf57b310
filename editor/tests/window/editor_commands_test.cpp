// The editor's numbered commands: the text conversions, states and captions, refusals, deleting a
// selection, local constants by the global setting, and the argument lines without undo steps.
#include <gtest/gtest.h>

#include "editor/document/ne_com_lib_plugin.h"
#include "editor/editing/ne_text_conversion.h"
#include "editor/ne_global_setting.h"
#include "editor/ne_setting_groups.h"
#include "editor/tests/window/editing_fixture.h"
#include "tests/support/fake_plugin_owner.h"
#include "plugin_api/function_processor.h"

namespace {

// Runs the view's editor commands by number and checks their captions, flags, effects on the text
// and traces in the undo log. RunEditorCommand has two uses: given a state it reports on the
// command, as State() asks, and given null it carries the command out, as Run() does. Its numbers
// are not those of RunStandardCommand, where 2 and 3 are undo and redo. A fake plugin owner,
// registered globally for each test, collects the messages that commands report. The conversions
// are also tested on plain strings, without a window.
class EditorCommands : public EditorEditingFixture {
protected:
    void SetUp() override {
        EditorEditingFixture::SetUp();
        SetNEPluginOwner(&plugin);
    }
    // The global pointer must not outlive plugin, a member that dies with the test object, so it
    // is cleared here.
    void TearDown() override {
        SetNEPluginOwner(nullptr);
        EditorEditingFixture::TearDown();
    }
    CQDocCommandState State(int command) {
        CQDocCommandState state;
        EXPECT_TRUE(view->RunEditorCommand(command, &state, 0));
        return state;
    }
    // True does not mean that something was edited: commands refused in a read-only document also
    // return true. Numbers 0 and 50 return false.
    void Run(int command) { EXPECT_TRUE(view->RunEditorCommand(command, nullptr, 0)); }
    void SelectInRow(const CPrgElement& e, std::int64_t from, std::int64_t to) { Select(e, from, e, to); }

    CFakePluginOwner plugin;
};

}  // namespace

TEST(EditorTextConversion, NumbersCasesAndWidths) {
    // 46 and 47 work on signed 64-bit values: -1 becomes sixteen F digits and comes back as -1,
    // while 9223372036854775808 and a seventeen-digit hex number fail. The 0x prefix is optional
    // on input, in either case. 48 widens everything, quoted text included; 49 narrows but leaves
    // quoted text and whatever follows // as it is.
    const struct {
        int command;
        std::u16string in;
        bool ok;
        std::u16string out;
    } cases[] = {
        {46, u"-1", true, u"0xFFFFFFFFFFFFFFFF"},
        {46, u"0", true, u"0x0"},
        {46, u"+31", true, u"0x1F"},
        {46, u"-9223372036854775808", true, u"0x8000000000000000"},
        {46, u"+", false, u""},
        {46, u"9223372036854775808", false, u""},
        {46, u"-9223372036854775809", false, u""},
        {46, u"12a", false, u""},
        {47, u"0x1F", true, u"31"},
        {47, u"1f", true, u"31"},
        {47, u"0XFFFFFFFFFFFFFFFF", true, u"-1"},
        {47, u"0x10000000000000000", false, u""},
        {47, u"0x", false, u""},
        {47, u"0x1g", false, u""},
        {43, u"a\tb\x01\"", true, u"\"a\\tb\\x01\\\"\""},
        {44, u"aZ和b", true, u"AZ和B"},
        {45, u"aZ和B", true, u"az和b"},
        {48, u"x = \"a.\"", true, u"ｘ\u3000＝\u3000＂ａ\u3002＂"},
        {49, u"ｘ\u3000＝\u3000\"ａ\"\u3002ｂ//ｃ", true, u"x = \"ａ\".b//ｃ"},
    };
    for (const auto& c : cases) {
        // The preset text shows that a failed conversion leaves the output untouched.
        std::u16string out = u"unchanged";
        EXPECT_EQ(ConvertSelectedText(c.command, c.in, out), c.ok) << c.command;
        EXPECT_EQ(out, c.ok ? c.out : u"unchanged") << c.command;
    }
}

TEST_F(EditorCommands, AConversionReplacesThePieceOrReportsAnInvalidNumber) {
    SelectInRow(*assignment, 4, 5);  // 和 = 1
    EXPECT_FALSE(State(46).flags & kCommandStateDisabled);
    Run(46);
    EXPECT_EQ(CellText(*assignment), u"和 = 0x1");
    // 和 is no number, so the text stays and a message is reported. Exactly one message below also
    // proves that the successful conversion before it reported none.
    SelectInRow(*assignment, 0, 1);
    Run(46);
    EXPECT_EQ(CellText(*assignment), u"和 = 0x1");
    ASSERT_EQ(plugin.stateTexts.size(), 1u);
    EXPECT_EQ(plugin.stateTexts[0], u"\a所选中文本\"和\"不为有效的十进制数值文本");
    PutCaret(*assignment, 0, 1);
    EXPECT_TRUE(State(44).flags & kCommandStateDisabled);  // nothing selected
}

TEST_F(EditorCommands, DeleteLineWithASelectionDeletesExactlyIt) {
    SelectInRow(*assignment, 4, 5);
    Run(33);
    EXPECT_EQ(CellText(*assignment), u"和 = ");
    // Only the selected 1 went: the statement stays in the body even with nothing after its equals
    // sign.
    ASSERT_EQ(body->GetCount(), 2);
    PutCaret(*assignment, 0, 0);
    Run(33);  // F10 without a selection: the statement goes, the next one is shown
    ASSERT_EQ(body->GetCount(), 1);
    EXPECT_EQ(Caret().row, GetFirstDataRow(*condition));
}

TEST_F(EditorCommands, ALocalConstantGoesOnTopOrBesideTheCaretByTheSetting) {
    CNEGlobalSetting& global = GetNEGlobalSetting();
    // The setting is global and not part of the fixture, so its value is kept here and put back
    // after the loop.
    const std::int32_t saved = global.local_const_var_on_top;
    for (int onTop : {1, 0}) {
        OpenText(kSmallClassProgram);
        // Each round loads the program anew, so the elements are looked up again; the fixture's
        // pointers were set from the first load.
        CPrgElement* m = Find(u"计算", kPrgKindMethod);
        CPrgElementGroup* b = m->GetChildGroup(1);
        CPrgElement* c = b->GetAt(1);
        global.local_const_var_on_top = onTop;
        PutCaret(*c, 0, 0);
        Run(26);
        ASSERT_EQ(b->GetCount(), 3) << onTop;
        // The caret is on the second statement, index 1. With the setting on, the constant goes to
        // index 0; with it off, it takes index 1, directly before that statement.
        EXPECT_EQ(b->GetAt(onTop ? 0 : 1)->GetKind(), kPrgKindConstant) << onTop;
    }
    global.local_const_var_on_top = saved;
}

TEST_F(EditorCommands, StatesCaptionsAndRefusals) {
    CPrgElement* first = Find(u"甲", kPrgKindVariable);
    PutCaret(*first, CellOf(*first, kColumnName), 0);
    // The caption of command 7 depends on the caret and the edit: in a name cell it concerns the
    // name, on a statement line it becomes a line break with indent.
    EXPECT_EQ(std::u16string(State(7).text.GetText()), u"同步修改\"甲\"的名称(&N)");
    // Typing in the name cell offers to carry the change over; a name that is not valid does not.
    Type(u"乙");
    EXPECT_EQ(std::u16string(State(7).text.GetText()), u"更新名称\"甲\"到\"乙甲\"(&N)");
    // A 1 in front gives 1乙甲, which cannot be a name, so the caption drops the offer and shows the
    // current text.
    PutCaret(*first, CellOf(*first, kColumnName), 0);
    Type(u"1");
    EXPECT_EQ(std::u16string(State(7).text.GetText()), u"同步修改\"1乙甲\"的名称(&N)");
    PutCaret(*assignment, 0, 0);
    EXPECT_EQ(std::u16string(State(7).text.GetText()), u"换行内缩(&N)");
    const CQDocCommandState definition = State(34);
    EXPECT_TRUE(definition.flags & kCommandStateDisabled);
    EXPECT_EQ(std::u16string(definition.text.GetText()), u"跳到定义位置(&G)");
    // On a statement line the line, compile and insertion commands are offered; the designer needs a
    // class that names one.
    for (int command : {2, 3, 11, 12, 13, 14, 15, 16, 31, 32}) EXPECT_FALSE(State(command).flags & kCommandStateDisabled) << command;
    EXPECT_TRUE(State(37).flags & kCommandStateDisabled);
    EXPECT_FALSE(view->RunEditorCommand(50, nullptr, 0));
    EXPECT_FALSE(view->RunEditorCommand(0, nullptr, 0));
    // A read-only document: editing commands are disabled and beep, and change nothing.
    data.SetReadOnly(true);
    PutCaret(*first, CellOf(*first, kColumnName), 0);
    // When read-only, the caption leaves out the name although the caret is in a name cell.
    EXPECT_EQ(std::u16string(State(7).text.GetText()), u"同步修改名称(&N)");
    const std::u16string before = Text();
    for (int command : {2, 3, 11, 15, 16, 21, 23, 24, 25, 26, 31, 32, 33}) {
        EXPECT_TRUE(State(command).flags & kCommandStateDisabled) << command;
        // Cleared for each command, so a beep from the one before cannot count for this one.
        beeps.clear();
        Run(command);
        EXPECT_FALSE(beeps.empty()) << command;
    }
    EXPECT_EQ(Text(), before);
}

TEST_F(EditorCommands, ArgumentLinesShowAndHideWithoutAnUndoStep) {
    ASSERT_TRUE(condition->HasChildrenInGroup(0));
    PutCaret(*condition, 0, 0);
    const std::int64_t mark = data.GetUndoLog().GetMark();
    // The log's size is compared as well as its mark, so a record added without moving the mark
    // would show too.
    const std::int64_t length = data.GetUndoLog().GetLog().GetSize();
    const std::uint32_t flags = condition->GetEditFlags();
    EXPECT_FALSE(State(38).flags & kCommandStateDisabled);
    Run(38);
    // Only the fold bit is compared; 38 has to flip it, whichever way it stood.
    EXPECT_NE(condition->GetEditFlags() & PRG_EDIT_FOLDED, flags & PRG_EDIT_FOLDED);
    Run(39);
    EXPECT_EQ(data.GetUndoLog().GetMark(), mark);
    EXPECT_EQ(data.GetUndoLog().GetLog().GetSize(), length);
}
