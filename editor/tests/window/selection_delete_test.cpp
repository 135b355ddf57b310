// Deleting selections: whole elements from a drag over lines, a method body's only statement, the last
// elements of a document, a package row, and a block statement's lines.
#include <gtest/gtest.h>

#include "editor/tests/window/editing_fixture.h"

namespace {

class EditorSelection : public EditorEditingFixture {};

}  // namespace

TEST_F(EditorSelection, ADragIntoAnotherLineDeletesTheFirstWhole) {
    const std::u16string before = Text();
    Select(*assignment, 2, *condition, 3);
    Type(u"\b");
    ASSERT_EQ(body->GetAt(0), condition);
    EXPECT_EQ(CellText(*condition), u"如果 (n > 0)");
    EXPECT_EQ(GetFirstDataRow(*condition), Caret().row);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(Sel().anchorRow, GetFirstDataRow(*body->GetAt(0)));
}

TEST_F(EditorSelection, ABlockStatementsLinesStayWhenItGoes) {
    ViewSelection rows;
    rows.anchorRow = rows.caretRow = GetFirstDataRow(*condition);
    rows.rowMode = true;
    view->SetSelection(rows, 0, false, -1);
    CPrgElement* inner = condition->GetChildGroup(1)->GetAt(0);
    Type(u"\b");
    ASSERT_EQ(body->GetCount(), 2);
    EXPECT_EQ(body->GetAt(1), inner);
}

TEST_F(EditorSelection, ABodysOnlyStatementLeavesAnEmptyOne) {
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
    EXPECT_TRUE(view->DeleteElementWithUndo(replacement, 0, nullptr, nullptr));
    EXPECT_EQ(data.GetUndoLog().GetPendingLength(), pending);
    view->EndEditGroup(false, 0);
}

TEST_F(EditorSelection, DeletingEverythingLeavesOneEmptyLine) {
    CPrgElementGroup& top = data.GetTopGroup();
    top.RemoveElements(0, top.GetCount() - 1);  // the class alone
    data.RenumberLines();
    view->RefreshView(0, false);
    ASSERT_EQ(top.GetAt(0)->GetKind(), kPrgKindClass);
    ASSERT_TRUE(view->BeginEdit(0));
    CPrgElement* replacement = nullptr;
    ASSERT_TRUE(view->DeleteElementWithUndo(top.GetAt(0), 0, nullptr, &replacement));
    view->EndEditGroup(false, 0);
    ASSERT_EQ(top.GetCount(), 1);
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
    EXPECT_EQ(replacement, package);
    EXPECT_EQ(std::u16string(package->GetName()), u"");
    EXPECT_EQ(data.GetTopGroup().GetAt(0), package);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Text(), before);
}
