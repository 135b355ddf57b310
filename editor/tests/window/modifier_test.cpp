// The document modifier as a platform plug-in's layout designer uses it: asked of the view by its
// identifier, every change between BeginModify and EndModify is one undo group and one refresh.
#include <gtest/gtest.h>

#include "base/mem.h"
#include "editor/tests/window/view_fixture.h"
#include "model/doc_undo_log.h"
#include "model/prg_element_group.h"
#include "plugin_api/ne_doc_modifier.h"

namespace {

// Fixture over the small class program. The modifier is asked of the view by interface identifier,
// and one state block carries a bracket from BeginModify to EndModify.
class EditorModifier : public EditorViewFixture {
protected:
    void SetUp() override {
        EditorViewFixture::SetUp();
        OpenText(kSmallClassProgram);
        modifier = static_cast<IComNEDocModifier*>(view->QueryInterfaceById(kNEDocModifierId));
        ASSERT_NE(modifier, nullptr);
    }
    CDocUndoLog& Log() { return data.GetUndoLog(); }
    // Renames the element between the state calls, as a designer does.
    void Rename(CPrgElement* element, const WCHAR* name) {
        // One snapshot serves both calls, so the name has to change between them. Outside a
        // bracket SaveElementState leaves the snapshot empty.
        CMMem snapshot;
        modifier->SaveElementState(element, &snapshot);
        element->SetName(name);
        modifier->RestoreElementState(element, &snapshot);
    }

    IComNEDocModifier* modifier = nullptr;
    // Filled by BeginModify and handed back to EndModify, which closes the bracket only for a
    // matching block.
    CMMem state;
};

TEST_F(EditorModifier, AnEmptyBracketLeavesTheUndoHistoryAloneAndRefreshesNothing) {
    // Mark and log size are both kept, so an entry left behind by the empty bracket shows up even
    // if the mark is unchanged.
    const std::int64_t mark = Log().GetMark(), size = Log().GetLog().GetSize();
    ASSERT_TRUE(modifier->BeginModify(&state));
    EXPECT_EQ(state.GetSize(), 104);
    EXPECT_FALSE(modifier->BeginModify(&state));  // one bracket at a time
    // Drops the repaints recorded so far, so the check below sees only what EndModify causes.
    host.Clear();
    modifier->EndModify(&state, true);
    EXPECT_FALSE(Log().IsGroupOpen());
    EXPECT_EQ(Log().GetMark(), mark);
    EXPECT_EQ(Log().GetLog().GetSize(), size);
    EXPECT_TRUE(host.invalidated.empty());
    // The bracket is closed by now, so this refusal comes from the null state and not from an open
    // bracket.
    EXPECT_FALSE(modifier->BeginModify(nullptr));
}

TEST_F(EditorModifier, TwoChangesAndAMoveAreOneUndoGroupThatOneUndoReverts) {
    CPrgElement* a = Find(u"甲", kPrgKindVariable);
    CPrgElement* b = Find(u"乙", kPrgKindVariable);
    CPrgElement* cls = Find(u"样本", kPrgKindClass);
    const std::int64_t mark = Log().GetMark();
    ASSERT_TRUE(modifier->BeginModify(&state));
    Rename(a, u"甲一");
    Rename(b, u"乙一");
    ASSERT_TRUE(modifier->MoveElement(b, cls, 0));  // 乙 before 甲
    // Forgets repaints from the renames and the move; the full repaint must come from EndModify
    // itself.
    host.Clear();
    modifier->EndModify(&state, true);
    EXPECT_TRUE(host.RepaintedAll());
    EXPECT_NE(Log().GetMark(), mark);
    EXPECT_EQ(cls->GetChildGroup(1)->GetAt(0), b);
    // A single undo has to take back both renames and the move; the mark returning to its old
    // value shows that no further step remains.
    ASSERT_TRUE(view->RunStandardCommand(2, nullptr));  // undo
    EXPECT_EQ(Log().GetMark(), mark);
    EXPECT_EQ(std::u16string(a->GetName()), u"甲");
    EXPECT_EQ(std::u16string(b->GetName()), u"乙");
    EXPECT_EQ(cls->GetChildGroup(1)->GetAt(0), a);
}

TEST_F(EditorModifier, MovesIntoThemselvesAndNegativeIndexesFail) {
    CPrgElement* cls = Find(u"样本", kPrgKindClass);
    CPrgElement* method = Find(u"计算", kPrgKindMethod);
    // Opened first, so that the refusals below are due to the arguments and not to a missing
    // bracket.
    ASSERT_TRUE(modifier->BeginModify(&state));
    EXPECT_FALSE(modifier->MoveElement(cls, method, 0));  // a class into its own method
    EXPECT_FALSE(modifier->MoveElement(cls, cls, 0));
    EXPECT_FALSE(modifier->MoveElement(method, nullptr, -1));
    EXPECT_FALSE(modifier->MoveElement(nullptr, nullptr, 0));
    // Measured inside the open group: saving and restoring around an unchanged name must add
    // nothing to it.
    const std::int64_t pending = Log().GetPendingLength();
    Rename(method, u"计算");  // no change
    EXPECT_EQ(Log().GetPendingLength(), pending);
    modifier->EndModify(&state, false);
}

TEST_F(EditorModifier, SlotsActOnlyInsideTheBracketAndAWrongStateLeavesItOpen) {
    CPrgElement* a = Find(u"甲", kPrgKindVariable);
    CPrgElement* cls = Find(u"样本", kPrgKindClass);
    CMMem snapshot;
    modifier->SaveElementState(a, &snapshot);
    EXPECT_EQ(snapshot.GetSize(), 0);
    EXPECT_FALSE(modifier->MoveElement(a, cls, 1));
    EXPECT_EQ(modifier->InsertNewElement(a, 0), nullptr);
    EXPECT_EQ(modifier->FindElementById(a->GetId()), a);  // works outside too
    EXPECT_EQ(modifier->FindElementById(0), nullptr);
    ASSERT_TRUE(modifier->BeginModify(&state));
    // Refused although the bracket is now open, so the kind value is the cause here, unlike the
    // call before BeginModify.
    EXPECT_EQ(modifier->InsertNewElement(a, 7), nullptr);
    EXPECT_EQ(modifier->InsertNewElement(a, 15), nullptr);
    EXPECT_FALSE(modifier->AddElement(u"x", nullptr, nullptr, cls));
    CMMem wrong;
    // Copies 100 of the state's 104 bytes: EndModify rejects the short block and keeps the group
    // open, and the full state can still close it afterwards.
    wrong.Append(state.GetBlock(), 100);
    modifier->EndModify(&wrong, true);
    EXPECT_TRUE(Log().IsGroupOpen());
    modifier->EndModify(&state, true);
    EXPECT_FALSE(Log().IsGroupOpen());
}

TEST_F(EditorModifier, AReadOnlyDocumentRefusesWithTheInformationBeep) {
    data.SetReadOnly(true);
    EXPECT_FALSE(modifier->BeginModify(&state));
    EXPECT_FALSE(beeps.empty());
    // A refused BeginModify opens no group, so no EndModify has to follow it.
    EXPECT_FALSE(Log().IsGroupOpen());
}

}  // namespace
