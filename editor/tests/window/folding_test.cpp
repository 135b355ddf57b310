// Folding in the editor window: the one chain of shown parameter tables, Shift unfolding a whole chain,
// folding a selection, expanding and collapsing everything, the fold commands, and the caret and the top
// row kept at their elements.
#include <gtest/gtest.h>

#include "editor/document/ne_fold_bits.h"
#include "editor/tests/window/view_fixture.h"
#include "model/prg_element_group.h"

namespace {

class EditorFolding : public EditorViewFixture {
protected:
    void SetUp() override {
        EditorViewFixture::SetUp();
        host.size.cy = 400;
        OpenText(kSmallClassProgram);
        for (CPrgElement* e = data.GetTopGroup().GetAt(0); e; e = e->NextInTreeOrder()) {
            if (e->GetKind() == kPrgKindClass) klass = e;
            if (e->GetKind() == kPrgKindMethod) method = e;
            if (e->GetKind() == kPrgKindVariable && !variable) variable = e;
        }
        ASSERT_TRUE(klass && method && variable);
        body = method->GetChildGroup(1);
        // a (a1 (a11)) and c (c1): two statements with chains of parameter tables, all folded.
        a = body->InsertNewElement(kPrgKindStatement, body->GetCount());
        a1 = Operand(*a);
        a11 = Operand(*a1);
        c = body->InsertNewElement(kPrgKindStatement, body->GetCount());
        c1 = Operand(*c);
        for (CPrgElement* s : {a, a1, a11, c, c1}) s->SetEditFlags(PRG_EDIT_FOLDED);
        data.RenumberLines();
        view->RefreshView(0, false);
    }
    static CPrgElement* Operand(CPrgElement& statement) {
        CPrgElement* e = statement.GetChildGroup(0)->InsertNewElement(kPrgKindStatement, 0);
        e->SetName(u"参");
        return e;
    }
    static bool Folded(const CPrgElement* e) { return (e->GetEditFlags() & PRG_EDIT_FOLDED) != 0; }

    CPrgElement *klass = nullptr, *method = nullptr, *variable = nullptr;
    CPrgElementGroup* body = nullptr;
    CPrgElement *a = nullptr, *a1 = nullptr, *a11 = nullptr, *c = nullptr, *c1 = nullptr;
};

TEST_F(EditorFolding, UnfoldingOneParameterTableFoldsTheOthersButNotItsOwnChain) {
    a1->SetEditFlags(0);
    c->SetEditFlags(0);
    view->FoldStatementParams(a, 2, false);
    EXPECT_FALSE(Folded(a));
    EXPECT_FALSE(Folded(a1));  // in the chain: left as it was
    EXPECT_TRUE(Folded(a11));
    EXPECT_TRUE(Folded(c));    // elsewhere: folded
    // The caret lands on the first parameter line.
    EXPECT_EQ(Sel().caretRow, GetFirstDataRow(*a1));
    EXPECT_GE(a1->GetDisplayRow(), 0);
}

TEST_F(EditorFolding, TheChainIsItsOwnerAndTheStatementsOfItsTablesTableInTable) {
    // a1's block holds b (b1); a11 and c1 get tables of their own; everything starts unfolded but a1.
    CPrgElement* b = a1->GetChildGroup(1)->InsertNewElement(kPrgKindStatement, 0);
    CPrgElement* b1 = Operand(*b);
    CPrgElement* a111 = Operand(*a11);
    CPrgElement* c11 = Operand(*c1);
    for (CPrgElement* s : {a, a11, a111, b, b1, c, c1, c11}) s->SetEditFlags(0);
    data.RenumberLines();
    view->FoldStatementParams(a1, 2, false);
    const struct {
        const char* name;
        const CPrgElement* statement;
        bool folded;
    } cases[] = {
        {"the owner", a, false},
        {"the unfolded statement", a1, false},
        {"a table in its table", a11, false},
        {"a statement without a table", a111, false},
        {"a statement in a block of the chain", b, true},
        {"outside the chain without a table", b1, false},
        {"another statement", c, true},
        {"a table in a folded table", c1, true},
        {"a statement without a table there", c11, false},
    };
    for (const auto& row : cases) EXPECT_EQ(Folded(row.statement), row.folded) << row.name;
}

TEST_F(EditorFolding, ShiftUnfoldsTheWholeChainAndRightClickReachesIt) {
    view->FoldStatementParams(a, 0, true);
    EXPECT_FALSE(Folded(a));
    EXPECT_FALSE(Folded(a1));
    EXPECT_FALSE(Folded(a11));
    EXPECT_TRUE(Folded(c));
    // Folding it again folds only the statement itself.
    view->FoldStatementParams(a, 0, false);
    EXPECT_TRUE(Folded(a));
    EXPECT_FALSE(Folded(a1));
    // A statement without a parameter table has nothing to fold.
    a11->SetEditFlags(PRG_EDIT_FOLDED);
    view->FoldStatementParams(a11, 2, false);
    EXPECT_TRUE(Folded(a11));
}

TEST_F(EditorFolding, ASelectionFoldsParameterTablesButDoesNotUnfoldSeveral) {
    for (CPrgElement* s : {a, c}) s->SetEditFlags(0);
    CPrgElement* both[] = {a, c};
    view->FoldElements(both, 2, 1);
    EXPECT_TRUE(Folded(a));
    EXPECT_TRUE(Folded(c));
    view->FoldElements(both, 2, 2);
    EXPECT_TRUE(Folded(a));
    EXPECT_TRUE(Folded(c));
    view->FoldElements(both, 1, 2);
    EXPECT_FALSE(Folded(a));
    // A selected class and method fold their members.
    CPrgElement* declarations[] = {method};
    view->FoldElements(declarations, 1, 1);
    EXPECT_TRUE(Folded(method));
    EXPECT_LT(a->GetDisplayRow(), 0);
}

TEST_F(EditorFolding, CollapseAllLeavesBlocksAndExpandAllLeavesParameterTables) {
    CPrgElement* condition = body->GetAt(1);
    ASSERT_TRUE(condition->HasChildrenInGroup(1));
    condition->SetEditFlags(condition->GetEditFlags() & ~PRG_EDIT_BLOCK_COLLAPSED);
    view->ExpandOrCollapseAll(false);
    EXPECT_TRUE(Folded(klass));
    EXPECT_TRUE(Folded(method));
    EXPECT_FALSE(condition->GetEditFlags() & PRG_EDIT_BLOCK_COLLAPSED);
    EXPECT_EQ(data.GetTotalRows(), GetFirstDataRow(*klass) + 1);  // everything below the class is folded
    condition->SetEditFlags(condition->GetEditFlags() | PRG_EDIT_BLOCK_COLLAPSED);
    variable->SetEditFlags(PRG_EDIT_RUN_COLLAPSED);
    view->ExpandOrCollapseAll(true);
    for (const CPrgElement* e : {klass, method, variable}) EXPECT_EQ(e->GetEditFlags(), 0u);
    EXPECT_FALSE(condition->GetEditFlags() & PRG_EDIT_BLOCK_COLLAPSED);
    EXPECT_TRUE(Folded(a));  // statements keep their parameter tables' bit
    EXPECT_TRUE(Folded(c1));
    // The commands: 40 collapses and 9 expands everything; 10 folds and 8 unfolds at the caret.
    ASSERT_TRUE(view->RunEditorCommand(40, nullptr, 0));
    EXPECT_TRUE(Folded(klass));
    ASSERT_TRUE(view->RunEditorCommand(9, nullptr, 0));
    EXPECT_FALSE(Folded(klass));
    view->MoveCaretTo(GetFirstDataRow(*method) - 1, 0, 0, false, false, 0, false, -1);  // its header row
    ASSERT_TRUE(view->RunEditorCommand(10, nullptr, 0));
    EXPECT_TRUE(Folded(method));
    ASSERT_TRUE(view->RunEditorCommand(8, nullptr, 0));
    EXPECT_FALSE(Folded(method));
}

TEST_F(EditorFolding, TheCaretAndTheTopElementSurviveAFoldAbove) {
    for (int i = 0; i < 60; ++i) body->InsertNewElement(kPrgKindStatement, 0)->SetName(u"行");
    data.RenumberLines();
    view->RefreshView(0, false);
    const std::int64_t topRow = GetFirstDataRow(*body->GetAt(20));
    view->Scroll(kVerticalScroll + kScrollThumbPosition, std::int32_t(topRow), true, -1);
    ASSERT_EQ(Top(), topRow);
    const CPrgElement* caretElement = body->GetAt(24);
    view->MoveCaretTo(GetFirstDataRow(*caretElement), 0, 1, false, false, 0, false, -1);
    // Fold the run of the two variables above: one row less above the top.
    ElementRowPos header;
    ASSERT_TRUE(data.FindRow(GetFirstDataRow(*variable) - 1, header));
    ASSERT_EQ(GetRowFoldBit(header), PRG_EDIT_RUN_COLLAPSED);
    view->ToggleRowFold(header.element, header.rowKind, 0, false);
    EXPECT_TRUE(variable->GetEditFlags() & PRG_EDIT_RUN_COLLAPSED);
    EXPECT_EQ(Top(), GetFirstDataRow(*body->GetAt(20)));
    EXPECT_EQ(Top(), topRow - 1);
    EXPECT_EQ(Caret(), (RowPos{GetFirstDataRow(*caretElement), 0, 1}));
    // Type 1 on a folded row changes nothing; type 2 unfolds.
    view->ToggleRowFold(header.element, header.rowKind, 1, false);
    EXPECT_EQ(Top(), topRow - 1);
    view->ToggleRowFold(header.element, header.rowKind, 2, false);
    EXPECT_EQ(Top(), topRow);
    EXPECT_EQ(Caret(), (RowPos{GetFirstDataRow(*caretElement), 0, 1}));
}

TEST_F(EditorFolding, ARunOfOneConstantHasNoGlyph) {
    OpenText(u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n包 示例.折叠\n\n类 常量们 <@常量类>\n{\n    常量 一 为 整数 = 1\n}\n"
             u"\n类 两个 <@常量类>\n{\n    常量 甲 为 整数 = 1\n    常量 乙 为 整数 = 2\n}\n");
    std::vector<std::uint32_t> headerBits;
    for (std::int64_t row = 0; row < data.GetTotalRows(); ++row) {
        ElementRowPos pos;
        ASSERT_TRUE(data.FindRow(row, pos));
        if (pos.rowKind == 2) headerBits.push_back(GetRowFoldBit(pos));
    }
    EXPECT_EQ(headerBits, (std::vector<std::uint32_t>{0, PRG_EDIT_RUN_COLLAPSED}));
}

}  // namespace
