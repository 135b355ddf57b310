// Comment lines, embedded text lines and indentation: the texts the four line commands write, the moves
// of the two indentation commands, and one undo step per command.
#include <gtest/gtest.h>

#include <string>

#include "editor/document/ne_com_lib_plugin.h"
#include "editor/tests/window/editing_fixture.h"
#include "tests/support/fake_plugin_owner.h"

namespace {

constexpr WCHAR kLinesProgram[] =
    u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n"
    u"包 示例.行\n"
    u"\n"
    u"类 样本 {\n"
    u"    变量 甲 为 整数\n"
    u"    方法 计算 {\n"
    u"        参数 n 为 整数\n"
    u"        和 = 1\n"
    u"        如果 (n > 0) {\n"
    u"            和 = 和 + n\n"
    u"            如果 (n > 1) {\n"
    u"                和 = 2\n"
    u"            }\n"
    u"        }\n"
    u"        和 = 3  // 说明\n"
    u"    }\n"
    u"}\n";

class EditorCommentIndent : public EditorEditingFixture {
protected:
    void SetUp() override {
        EditorViewFixture::SetUp();
        SetNEPluginOwner(&plugin);
        OpenText(kLinesProgram);
        cls = Find(u"样本", kPrgKindClass);
        method = Find(u"计算", kPrgKindMethod);
        body = method->GetChildGroup(1);
    }
    void TearDown() override {
        SetNEPluginOwner(nullptr);
        EditorViewFixture::TearDown();
    }
    void Refresh() {
        data.RenumberLines();
        view->RefreshView(0, false);
    }
    // Runs the command on the element's line; the text before it stays for the undo check.
    void RunOn(CPrgElement& e, int command) {
        Refresh();
        PutCaret(e, 0, 0);
        before = Text();
        EXPECT_TRUE(view->RunEditorCommand(command, nullptr, 0));
    }
    // One undo brings back the text the command started from.
    void ExpectOneUndo() {
        ASSERT_TRUE(Undo());
        EXPECT_EQ(Text(), before);
    }
    CPrgElement* TextLineIn(CPrgElementGroup& group, std::int64_t index, const std::u16string& text) {
        CPrgElement* line = group.InsertNewElement(kPrgKindTextLine, index);
        line->SetLineText(text.c_str());
        return line;
    }

    CFakePluginOwner plugin;
    CPrgElement* cls = nullptr;
    std::u16string before;
};

}  // namespace

TEST_F(EditorCommentIndent, CommentingWritesTheSlashesAndUndoTakesThemBack) {
    // An empty statement gets exactly "// ".
    CPrgElement* empty = body->InsertNewElement(kPrgKindStatement, 0);
    RunOn(*empty, 11);
    EXPECT_EQ(CellText(*body->GetAt(0)), u"// ");
    ExpectOneUndo();
    // A statement with a remark becomes a draft of "// " and its full line.
    CPrgElement* remarked = body->GetAt(body->GetCount() - 1);
    RunOn(*remarked, 11);
    EXPECT_EQ(CellText(*body->GetAt(body->GetCount() - 1)), u"// 和 = 3  // 说明");
    ExpectOneUndo();
    // A declaration's name is commented.
    RunOn(*Find(u"甲", kPrgKindVariable), 11);
    EXPECT_NE(Find(u"// 甲", kPrgKindVariable), nullptr);
    ExpectOneUndo();
}

TEST_F(EditorCommentIndent, UncommentingDropsTheSlashesAndOneSpace) {
    struct Case {
        std::u16string line, expected;
    } cases[] = {
        {u"  //  x", u" x"},
        {u"//y", u"y"},
        {u"// z", u"z"},
    };
    for (const Case& c : cases) {
        CPrgElement* line = TextLineIn(*cls->GetChildGroup(1), 0, c.line);
        RunOn(*line, 12);
        EXPECT_EQ(CellText(*cls->GetChildGroup(1)->GetAt(0)), c.expected) << std::string(c.line.begin(), c.line.end());
        ExpectOneUndo();
    }
    // A line without slashes is left alone: no undo step.
    CPrgElement* plain = TextLineIn(*cls->GetChildGroup(1), 0, u"x");
    RunOn(*plain, 12);
    EXPECT_EQ(CellText(*plain), u"x");
    EXPECT_EQ(Steps(), 0);
}

TEST_F(EditorCommentIndent, TopLevelTextLinesAreCommentedOnlyAfterAnAtOrSlashes) {
    struct Case {
        std::u16string line, expected;
    } cases[] = {
        {u"说明", u"说明"},
        {u"@ 代码", u"// @ 代码"},
        {u"// 旧", u"// // 旧"},
    };
    for (const Case& c : cases) {
        CPrgElement* line = TextLineIn(data.GetTopGroup(), 1, c.line);
        RunOn(*line, 11);
        EXPECT_EQ(CellText(*data.GetTopGroup().GetAt(1)), c.expected);
    }
}

TEST_F(EditorCommentIndent, EmbeddedTextLinesSetAndCleared) {
    struct Case {
        std::u16string line;
        int command;
        std::u16string expected;
    } cases[] = {
        {u"@ 代码", 13, u"@ 代码"},  // already embedded
        {u"@ 代码", 14, u"代码"},
        {u"@x", 14, u"@x"},  // "@" and a letter is no embedded text line
        {u"@x", 13, u"@ @x"},
        {u"@", 14, u""},
        {u"说明", 13, u"@ 说明"},
    };
    for (const Case& c : cases) {
        CPrgElement* line = TextLineIn(*cls->GetChildGroup(1), 0, c.line);
        RunOn(*line, c.command);
        EXPECT_EQ(CellText(*cls->GetChildGroup(1)->GetAt(0)), c.expected);
    }
    // A statement's text takes the mark as a draft, and loses it again.
    CPrgElement* first = body->GetAt(0);
    RunOn(*first, 13);
    EXPECT_EQ(CellText(*body->GetAt(0)), u"@ 和 = 1");
    RunOn(*body->GetAt(0), 14);
    EXPECT_EQ(CellText(*body->GetAt(0)), u"和 = 1");
}

TEST_F(EditorCommentIndent, IndentingTheFirstStatementNestsItInANewEmptyStatement) {
    CPrgElement* first = body->GetAt(0);
    RunOn(*first, 2);
    ASSERT_EQ(body->GetAt(0)->GetKind(), kPrgKindStatement);
    EXPECT_EQ(CellText(*body->GetAt(0)), u"");
    ASSERT_EQ(body->GetAt(0)->GetChildGroupCount(1), 1);
    EXPECT_EQ(body->GetAt(0)->GetChildGroup(1)->GetAt(0), first);
    ExpectOneUndo();
    // A statement after a statement goes to the end of its block.
    CPrgElement* last = body->GetAt(body->GetCount() - 1);
    CPrgElement* condition = body->GetAt(body->GetCount() - 2);
    RunOn(*last, 2);
    EXPECT_EQ(condition->GetChildGroup(1)->GetAt(condition->GetChildGroupCount(1) - 1), last);
    ExpectOneUndo();
}

TEST_F(EditorCommentIndent, UnindentingABlockStatement) {
    CPrgElement* outer = body->GetAt(1);
    CPrgElement* inner = outer->GetChildGroup(1)->GetAt(1);
    // In a statement's block: it leaves with its block and follows its parent.
    RunOn(*inner, 3);
    EXPECT_EQ(body->GetAt(2), inner);
    EXPECT_EQ(inner->GetChildGroupCount(1), 1);
    EXPECT_EQ(outer->GetChildGroupCount(1), 1);
    ExpectOneUndo();
    // In the method's body: left alone.
    RunOn(*outer, 3);
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(Steps(), 0);
}

TEST_F(EditorCommentIndent, ATextLineBelowAMethodBecomesAStatementAndBack) {
    CPrgElement* line = TextLineIn(*cls->GetChildGroup(1), 2, u"和 = 4");
    RunOn(*line, 2);
    CPrgElement* statement = body->GetAt(body->GetCount() - 1);
    ASSERT_EQ(statement->GetKind(), kPrgKindStatement);
    EXPECT_EQ(CellText(*statement), u"和 = 4");
    EXPECT_EQ(cls->GetChildGroupCount(1), 2);
    ExpectOneUndo();
    RunOn(*cls->GetChildGroup(1)->GetAt(2), 2);
    const std::u16string indented = Text();
    RunOn(*body->GetAt(body->GetCount() - 1), 3);
    ASSERT_EQ(cls->GetChildGroupCount(1), 3);
    EXPECT_EQ(cls->GetChildGroup(1)->GetAt(2)->GetKind(), kPrgKindTextLine);
    EXPECT_EQ(CellText(*cls->GetChildGroup(1)->GetAt(2)), u"和 = 4");
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Text(), indented);
}

TEST_F(EditorCommentIndent, MembersAndTextLinesMoveIntoTheElementBefore) {
    // A member variable after a method goes to the end of its body, and back out after it.
    CPrgElement* variable = cls->GetChildGroup(1)->InsertNewElement(kPrgKindVariable, 2);
    variable->SetName(u"乙");
    RunOn(*variable, 2);
    EXPECT_EQ(body->GetAt(body->GetCount() - 1), variable);
    RunOn(*variable, 3);
    EXPECT_EQ(cls->GetChildGroup(1)->GetAt(2), variable);
    // A top-level text line after the class goes into its members, and out again.
    CPrgElement* line = TextLineIn(data.GetTopGroup(), data.GetTopGroup().GetCount(), u"尾");
    RunOn(*line, 2);
    EXPECT_EQ(cls->GetChildGroup(1)->GetAt(cls->GetChildGroupCount(1) - 1), line);
    RunOn(*line, 3);
    EXPECT_EQ(data.GetTopGroup().GetAt(data.GetTopGroup().GetCount() - 1), line);
}

TEST_F(EditorCommentIndent, ASelectionIsOneStepAndAReadOnlyDocumentRefuses) {
    Refresh();
    Select(*body->GetAt(0), 0, *body->GetAt(2), 0);
    before = Text();
    EXPECT_TRUE(view->RunEditorCommand(11, nullptr, 0));
    EXPECT_EQ(CellText(*body->GetAt(0)), u"// 和 = 1");
    // The lines of the block statement between are commented; the caret's line, entered from outside, is not.
    EXPECT_EQ(CellText(*body->GetAt(1)->GetChildGroup(1)->GetAt(0)), u"// 和 = 和 + n");
    EXPECT_EQ(CellText(*body->GetAt(2)), u"和 = 3  // 说明");
    ExpectOneUndo();
    data.SetReadOnly(true);
    CQDocCommandState state{};
    view->RunEditorCommand(11, &state, 0);
    EXPECT_TRUE(state.flags & kCommandStateDisabled);
    view->RunEditorCommand(2, &state, 0);
    EXPECT_TRUE(state.flags & kCommandStateDisabled);
}
