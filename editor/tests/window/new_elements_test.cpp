// New elements by insertion kind over carets of the small class program, and the index after the
// leading local declarations.
#include <gtest/gtest.h>

#include "editor/dialogs/insert_var_form.h"
#include "editor/editing/ne_edit_code.h"
#include "editor/editing/ne_new_elements.h"
#include "editor/tests/window/editing_fixture.h"

namespace {

// Checks where new elements land, undoing after each table row so that the next starts from the
// same text. One table sends insertion kinds through InsertNewElementOfKind, the other sends lists
// of undeclared names through DoEditAction; both compare the group and index reached.
// IndexAfterLeadingLocals is tested apart, on a group built just for it. The element pointers and
// indexes in the tables are taken once, before the loops, so they count on each undo bringing back
// the same structure.
class EditorNewElements : public EditorEditingFixture {};

std::int64_t IndexIn(const std::vector<int>& kinds, int kind) {
    CPrgElementGroup scratch(nullptr, nullptr);
    // Inserting at the current count appends, so the group keeps the order of kinds.
    for (int k : kinds) scratch.InsertNewElementWithId(k, scratch.GetCount(), 0);
    return IndexAfterLeadingLocals(scratch, kind);
}

}  // namespace

// The index follows the last leading local of the asked kind: {c, v, c, s} gives 3 for a constant,
// passing over the variable. With none of that kind the two differ: a constant goes behind {v, v}
// at 2, a variable before {c, c} at 0.
TEST(EditorLeadingLocals, IndexAfterLeadingLocals) {
    const int c = kPrgKindConstant, v = kPrgKindVariable, s = kPrgKindStatement;
    const struct {
        std::vector<int> kinds;
        int kind;
        std::int64_t index;
    } cases[] = {
        {{}, c, 0}, {{s, s}, c, 0}, {{c, v, s}, c, 1}, {{c, v, c, s}, c, 3},
        {{v, v, s}, c, 2}, {{c, v}, v, 2}, {{c, c}, v, 0},
    };
    for (const auto& k : cases) EXPECT_EQ(IndexIn(k.kinds, k.kind), k.index);
}

TEST_F(EditorNewElements, InsertionKindsOverCarets) {
    CPrgElement* klass = Find(u"样本", kPrgKindClass);
    CPrgElement* first = Find(u"甲", kPrgKindVariable);
    CPrgElement* parameter = method->GetChildGroup(0)->GetAt(0);
    CPrgElementGroup& members = *klass->GetChildGroup(1);
    CPrgElementGroup& top = data.GetTopGroup();
    // kind, caret element, the group the new element lands in, its index there, its element kind
    const struct {
        int kind;
        CPrgElement* at;
        // Not always the caret element's own group: from a parameter, a new line goes into the
        // method's body.
        CPrgElementGroup* group;
        // Position after the insertion. For the kinds at the end it equals the count before it:
        // body holds two statements, so an appended variable stands at 2.
        std::int64_t index;
        int elementKind;
    } cases[] = {
        {kInsertLineBefore, assignment, body, 0, kPrgKindStatement},
        {kInsertLineAfter, assignment, body, 1, kPrgKindStatement},
        {kInsertLineBefore, first, &members, 0, kPrgKindTextLine},
        {kInsertLineBefore, top.GetAt(0), &top, 1, kPrgKindTextLine},  // never before the package
        {kInsertLineBefore, parameter, body, 0, kPrgKindStatement},
        {kInsertClass, assignment, &top, top.IndexOf(klass) + 1, kPrgKindClass},
        {kInsertClassAtEnd, first, &top, top.GetCount(), kPrgKindClass},
        {kInsertConstant, klass, &members, 0, kPrgKindConstant},
        {kInsertConstantAtEnd, klass, &members, members.GetCount(), kPrgKindConstant},
        {kInsertVariable, first, &members, 0, kPrgKindVariable},
        {kInsertVariable, condition, body, 1, kPrgKindVariable},
        {kInsertVariableAtEnd, condition, body, 2, kPrgKindVariable},
        {kInsertLocalVariableOnTop, condition, body, 0, kPrgKindVariable},
        {kInsertLocalConstantOnTop, parameter, body, 0, kPrgKindConstant},
        {kInsertParameter, parameter, method->GetChildGroup(0), 0, kPrgKindVariable},
        {kInsertParameter, method, method->GetChildGroup(0), 0, kPrgKindVariable},
        {kInsertParameter, assignment, method->GetChildGroup(0), 1, kPrgKindVariable},
        {kInsertParameterAtEnd, parameter, method->GetChildGroup(0), 1, kPrgKindVariable},
        {kInsertMethod, klass, &members, 0, kPrgKindMethod},
        {kInsertMethod, first, &members, 1, kPrgKindMethod},
        {kInsertMethodAtEnd, assignment, &members, members.GetCount(), kPrgKindMethod},
    };
    // Numbers the rows from 1, so that a failure message names the table row.
    int n = 0;
    for (const auto& c : cases) {
        ++n;
        const std::u16string before = Text();
        ASSERT_TRUE(view->BeginEdit(0));
        CPrgElement* made = view->InsertNewElementOfKind(*c.at, false, c.kind);
        // Closes the edit before the result is checked, so a null result does not leave the group
        // open; it also makes the insertion a single undo step.
        view->EndEditGroup(false, 0);
        ASSERT_NE(made, nullptr) << n;
        EXPECT_EQ(made->GetGroup(), c.group) << n;
        EXPECT_EQ(c.group->IndexOf(made), c.index) << n;
        EXPECT_EQ(made->GetKind(), c.elementKind) << n;
        ASSERT_TRUE(Undo());
        // Stops the test on a difference, since the later rows' expected indexes hold only for the
        // original text.
        ASSERT_EQ(Text(), before) << n;
    }
    EXPECT_EQ(view->InsertNewElementOfKind(*assignment, false, 7), nullptr);
}

TEST_F(EditorNewElements, UndeclaredNamesAreDeclaredAtTheirChosenPlaces) {
    CPrgElement* klass = Find(u"样本", kPrgKindClass);
    CPrgElementGroup& members = *klass->GetChildGroup(1);
    // A leading local in the body tells "after the locals" from "at the start": positions 1 and 2
    // must give index 1, not 0.
    CPrgElement* local = body->InsertNewElement(kPrgKindVariable, 0);  // 局, then 和 = 1, then 如果
    local->SetName(u"局");
    data.RenumberLines();
    CPrgElement* inner = condition->GetChildGroup(1)->GetAt(0);
    // The list gets an operand and not the whole line, so the action has to find the enclosing
    // block, method and class from inside an expression.
    CPrgElement* operand = inner->GetChildGroup(0)->GetAt(1);  // 和 + n, an operand of the line
    // position, the group the names land in, the index of the first
    const struct {
        std::int64_t position;
        CPrgElementGroup* group;
        // For position 5 this is the method's index before the edit: the first new name takes that
        // place and the method moves down.
        std::int64_t index;
    } cases[] = {
        {0, condition->GetChildGroup(1), 0}, {1, body, 1}, {2, body, 1},
        {3, &members, 2}, {4, &members, 2}, {5, &members, members.IndexOf(method)},
    };
    for (const auto& c : cases) {
        const std::u16string before = Text();
        UndeclaredVarList list;
        list.statement = operand;
        // names, typeTexts and positions run in parallel, one entry per name; the second name has
        // no type text.
        list.names = {u"新", u"二"};
        list.typeTexts = {u"文本型", std::nullopt};
        list.positions = {c.position, c.position};
        // The list travels as an address in an integer, so it has to outlive the call.
        ASSERT_TRUE(view->DoEditAction(kEditActionDeclareVariables, reinterpret_cast<std::intptr_t>(&list)));
        ASSERT_EQ(std::u16string(c.group->GetAt(c.index)->GetName()), u"新") << c.position;
        EXPECT_EQ(std::u16string(c.group->GetAt(c.index)->GetDataTypeText()), u"文本型");
        EXPECT_EQ(std::u16string(c.group->GetAt(c.index + 1)->GetName()), u"二") << c.position;  // in order
        ASSERT_TRUE(Undo());  // one step
        EXPECT_EQ(Text(), before) << c.position;
    }
    UndeclaredVarList outside;  // a statement outside a method declares nothing
    // A class member has no method around it, so the action returns false.
    outside.statement = members.GetAt(0);
    outside.names = {u"新"};
    EXPECT_FALSE(view->DoEditAction(kEditActionDeclareVariables, reinterpret_cast<std::intptr_t>(&outside)));
}
