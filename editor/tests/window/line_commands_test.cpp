// Line and cell commands: F10 on an attribute row and on a statement, hiding a value without an undo
// step, the value editor, and the insert-property dialog's member index.
#include <gtest/gtest.h>

#include "editor/document/ne_com_lib_plugin.h"
#include "editor/document/ne_document.h"
#include "editor/dialogs/editor_dialog_script.h"
#include "editor/dialogs/insert_property_form.h"
#include "editor/dialogs/value_editor_form.h"
#include "editor/tests/window/editing_fixture.h"
#include "model/prg_attribute.h"
#include "tests/support/fake_plugin_owner.h"
#include "plugin_api/function_processor.h"

namespace {

// Runs editor commands by number through the view and checks what they leave in the model, the
// caret and the undo log. The base fixture opens the program and supplies the caret, typing and
// undo helpers. A plugin owner and a dialog script are installed through global setters, so the
// teardown has to withdraw both. The script is handed the form a command opens, and its return
// value ends the dialog.
class EditorLineCommands : public EditorEditingFixture {
protected:
    void SetUp() override {
        EditorEditingFixture::SetUp();
        SetNEPluginOwner(&plugin);
        first = Find(u"甲", kPrgKindVariable);
    }
    void TearDown() override {
        // The scripts capture locals of the test body by reference, so none may stay installed
        // once that body has returned.
        SetEditorDialogScript(nullptr);
        SetNEPluginOwner(nullptr);
        EditorEditingFixture::TearDown();
    }
    void Run(int command) { EXPECT_TRUE(view->RunEditorCommand(command, nullptr, 0)); }
    // The tests change elements directly, past the view. Rows are renumbered and the view reloaded
    // before a test looks up a row or cell.
    void Refresh() {
        data.RenumberLines();
        view->RefreshView(0, false);
    }

    CFakePluginOwner plugin;
    CPrgElement* first = nullptr;
};

}  // namespace

TEST_F(EditorLineCommands, F10OnAnOnlyAttributeRowDeletesTheRecord) {
    first->AddAttribute(u"@说明", u"一");
    Refresh();
    view->MoveCaretTo(GetFirstDataRow(*first), CellOf(*first, kColumnAttributeValue), 0, false, false, 0, false, -1);
    Run(33);
    EXPECT_EQ(first->GetAttributeCount(), 0);
    EXPECT_EQ(Caret().row, GetFirstDataRow(*first));
    ASSERT_TRUE(Undo());
    EXPECT_EQ(first->GetAttributeCount(), 1);
}

// Typing comes first so that the log holds exactly one thing to undo. Had command 20 recorded a
// step, the undo would bring the value back and leave the typed x in place.
TEST_F(EditorLineCommands, HidingAValueLeavesNoStep) {
    first->AddAttribute(u"@说明", u"一");
    Refresh();
    PutCaret(*assignment, 0, 0);
    Type(u"x");
    const std::u16string typed = CellText(*assignment);
    view->MoveCaretTo(GetFirstDataRow(*first), CellOf(*first, kColumnAttributeValue), 0, false, false, 0, false, -1);
    Run(20);
    EXPECT_TRUE(first->GetAttributeAt(0)->IsValueHidden());
    ASSERT_TRUE(Undo());  // the typing, not the hiding
    EXPECT_NE(CellText(*assignment), typed);
    EXPECT_TRUE(first->GetAttributeAt(0)->IsValueHidden());
}

TEST_F(EditorLineCommands, TheValueEditorWritesOnlyAChange) {
    first->SetValueText(u"1");
    Refresh();
    std::u16string answer = u"1";
    int opened = 0;
    // The answer is captured by reference, so changing it later changes what the next opening
    // returns.
    SetEditorDialogScript([&](CEditorDialogForm& form) {
        ++opened;
        auto& editor = dynamic_cast<CValueEditorForm&>(form);
        EXPECT_FALSE(editor.IsAttributeMode());
        EXPECT_EQ(editor.EditText(), u"1");
        editor.SetResult(answer);
        return 1;
    });
    view->MoveCaretTo(GetFirstDataRow(*first), CellOf(*first, kColumnInitialValue), 0, false, false, 0, false, -1);
    CQDocCommandState state;
    // Passing a state object only asks whether the command is enabled; the count of 1 after the
    // real run shows that the query opened no form.
    view->RunEditorCommand(17, &state, 0);
    EXPECT_FALSE(state.flags & kCommandStateDisabled);
    Run(17);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(data.GetUndoLog().GetMark(), 0);  // no change, no step
    answer = u"2";
    Run(17);
    EXPECT_EQ(std::u16string(first->GetValueText()), u"2");
    EXPECT_EQ(Caret().cell, CellOf(*first, kColumnInitialValue));
    ASSERT_TRUE(Undo());
    EXPECT_EQ(std::u16string(first->GetValueText()), u"1");
}

// With the caret on the class itself the index is 0; inside a method it is the place right after
// that method, so a method at index 3 gives 4.
TEST_F(EditorLineCommands, ThePropertyDialogGetsTheMemberIndex) {
    std::vector<std::int64_t> indexes;
    SetEditorDialogScript([&](CEditorDialogForm& form) {
        indexes.push_back(dynamic_cast<CInsertPropertyForm&>(form).InsertIndex());
        return 2;
    });
    CPrgElement* klass = Find(u"样本", kPrgKindClass);
    PutCaret(*klass, 0, 0);
    Run(30);
    PutCaret(*assignment, 0, 0);  // inside the method, the class's fourth member
    Run(30);
    EXPECT_EQ(indexes, (std::vector<std::int64_t>{0, klass->GetChildGroup(1)->IndexOf(method) + 1}));
}

TEST_F(EditorLineCommands, AReadOnlyViewsContentIsReplacedAsOneStep) {
    CNEComLibPlugin library;
    CComQDocument* made = nullptr;
    ASSERT_EQ(library.GetDocManager().CreateDocument(u"q", &made), 0);
    auto* other = static_cast<CComNEDocument*>(made);
    CWString report;
    other->GetData().Clear();
    ASSERT_TRUE(other->GetData().LoadFromSourceText(ProgramWithStatements(3).c_str(), &report));
    // The expected text is written out by the source document itself, so both sides of the
    // comparison come from the same writer.
    CWString expected;
    other->GetData().WriteSourceText(expected);
    const std::u16string before = Text();
    data.SetReadOnly(true);
    EXPECT_TRUE(view->ReplaceContentFromDocument(other));
    EXPECT_EQ(Text(), std::u16string(expected.GetText()));
    data.SetReadOnly(false);
    // A single undo must restore the whole former text, which fails if removal and insertion are
    // logged as separate steps.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Text(), before);
    EXPECT_FALSE(view->ReplaceContentFromDocument(nullptr));
    other->Release();
}
