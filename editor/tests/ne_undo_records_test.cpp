// Undo records of program documents: scripted edits undone to the original bytes and redone to the
// edited ones, merging of adjacent records, the modified state, and class-structure changes.
#include "editor/document/ne_undo_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/tests/program_fixture.h"

namespace {

// Runs edits on a small program, logs each as an undo step, and compares the saved text after undo
// and redo. The fixture's helpers each pair a change to the element tree with its log record, and
// a test brackets them with Begin and End so that they form one step. Tests also walk the raw log
// to see which records were kept or merged. The indices used follow from this program: the class
// 计数器 has seven members, 总数 at 0 through the method 累加 at 6, and the member variable 甲 differs in
// kind of place from the local 和 in the method body.
constexpr WCHAR kProgram[] =
    u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n"
    u"包 示例.计数\n"
    u"\n"
    u"类 计数器 <公开> {\n"
    u"    变量 总数 为 整数 <公开>\n"
    u"    变量 甲 为 整数\n"
    u"    变量 乙 为 整数\n"
    u"    变量 丙 为 整数\n"
    u"    变量 丁 为 整数\n"
    u"    变量 戊 为 整数\n"
    u"\n"
    u"    方法 累加 <公开 类型 = 整数> {\n"
    u"        参数 n 为 整数\n"
    u"        变量 和 为 整数 = 0\n"
    u"        和 = 和 + n\n"
    u"        返回 (和);\n"
    u"    }\n"
    u"}\n"
    u"\n"
    u"类 空类 {\n"
    u"}\n";

// The helpers keep the order the log needs: old state is captured before a change, the change is
// made, then it is logged; a removal is logged while the element is still in its group. The log
// functions do not make the edit themselves, except MoveElementWithUndo, which both moves and
// records.
class EditorDocumentsUndoTest : public ProgramDataTest {
protected:
    void SetUp() override { Load(kProgram); }

    void Begin() { data.GetUndoLog().OpenGroup(nullptr, 0); }
    // Rows are renumbered after the step closes, as after Undo and Redo, because the edits in
    // between change the tree without updating its row numbers here.
    void End() {
        data.GetUndoLog().CloseGroup(nullptr, 0);
        data.RenumberLines();
    }
    bool Undo() {
        const bool done = data.GetUndoLog().Undo(nullptr, nullptr);
        data.RenumberLines();
        return done;
    }
    bool Redo() {
        const bool done = data.GetUndoLog().Redo(nullptr, nullptr);
        data.RenumberLines();
        return done;
    }
    // The kinds of the change records in the log, in order.
    std::vector<int> ChangeKinds() {
        // Records lie back to back, a header followed by header.length bytes of payload, so the
        // length does not count the header. The header is copied out with memcpy because a payload
        // of odd size can leave the next one unaligned. Records whose kind is not positive are
        // stepped over and do not appear in the result.
        std::vector<int> kinds;
        const CMMem& log = data.GetUndoLog().GetLog();
        for (std::int64_t pos = 0; pos < log.GetSize();) {
            UndoRecordHeader header;
            std::memcpy(&header, log.GetBlock() + pos, sizeof(header));
            if (header.kind > 0) kinds.push_back(header.kind);
            pos += sizeof(header) + header.length;
        }
        return kinds;
    }
    // The snapshot must be taken before SetName, since LogElementChange finds the change by
    // comparing the element with it. A failing ASSERT leaves only this helper, not the calling
    // test.
    void Rename(CPrgElement& element, const WCHAR* name) {
        CMMem snapshot;
        ASSERT_TRUE(data.SnapshotElement(element, snapshot));
        element.SetName(name);
        EXPECT_TRUE(data.LogElementChange(element, snapshot, false));
    }
    void SetModifiers(CPrgElement& element, std::uint32_t word) {
        const std::uint32_t old = element.GetModifiers();
        element.SetModifiers(word);
        data.LogFlagsChange(element, old);
    }
    // The index and the parent can only be read while the element is in its group, so logging
    // comes before RemoveFromGroup.
    void Remove(CPrgElement& element) {
        const std::int64_t index = element.GetIndexInGroup();
        ASSERT_TRUE(data.LogElementRemoved(element, index));
        element.RemoveFromGroup();
    }
    // Looks the class up by name on each call, so it can only be used while 计数器 is in the tree and
    // has its child group 1, the one holding the members.
    CPrgElementGroup& Members() { return *Find(u"计数器", kPrgKindClass)->GetChildGroup(1); }
};

TEST_F(EditorDocumentsUndoTest, ScriptedEditsUndoToTheOriginalAndRedoToTheEdited) {
    const std::string original = Saved();
    CPrgElement* counter = Find(u"计数器", kPrgKindClass);
    CPrgElement* empty = Find(u"空类", kPrgKindClass);

    Begin();  // insertion and content change in one step
    CPrgElement* added = Members().InsertNewElement(kPrgKindVariable, 1);
    added->SetName(u"新增");
    added->SetDataTypeText(u"文本型");
    ASSERT_TRUE(data.LogElementInserted(*added, 1));
    Rename(*Find(u"总数", kPrgKindVariable), u"合计");
    End();
    Begin();  // modifier change and removal of a local
    SetModifiers(*counter, 0);
    Remove(*Find(u"和", kPrgKindVariable));
    End();
    Begin();  // a member moved down, and every member moved into the other class
    // The target index counts places before the move: 合计 goes in front of index 5 and lands at 4,
    // after 丙.
    ASSERT_TRUE(data.MoveElementWithUndo(counter, 0, counter, 5));
    // The group move is logged first, while the members are still in counter. The emptied child
    // group is then released, so undo has to bring the members back to a class without that group.
    ASSERT_TRUE(data.LogGroupMove(*counter, *empty, 0));
    Members().MoveElements(0, Members().GetCount(), empty->GetChildGroup(1), 0);
    counter->ReleaseEmptyChildGroup(1);
    End();
    Begin();  // a whole class removed
    Remove(*counter);
    End();
    const std::string edited = Saved();
    ASSERT_NE(edited, original);

    for (int i = 0; i < 4; ++i) ASSERT_TRUE(Undo()) << i;
    // Four steps were made, so a fifth undo finds nothing and must return false; the same holds
    // for redo below.
    EXPECT_FALSE(Undo());
    EXPECT_EQ(Saved(), original);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(Redo()) << i;
    EXPECT_FALSE(Redo());
    EXPECT_EQ(Saved(), edited);
}

// An insertion record is the place only; its undo keeps the element for the redo. Each pattern of places,
// with other records among the insertions, and a second step into a method body: both steps undo to the
// original text and redo to the edited one, twice over.
TEST_F(EditorDocumentsUndoTest, InsertionsRedoWhatTheirUndoKept) {
    struct Case {
        const char* name;
        std::vector<std::int64_t> places;  // indices in the class's members, each as it is inserted
        bool otherRecords;                 // rename the first inserted member, then remove another one
    };
    // The places cover different shifts: with {1, 1, 1} each insertion pushes the earlier ones
    // down, with {0, 5, 2} the third moves the second from 5 to 6, and {7, 8} appends, 7 being the
    // member count at first and 8 after one insertion.
    const Case cases[] = {
        {"rising", {1, 2, 3}, false},    {"one place", {1, 1, 1}, false}, {"falling", {3, 2, 1}, false},
        {"scattered", {0, 5, 2}, false}, {"at the end", {7, 8}, false},   {"among others", {2, 3, 2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(kProgram);
        const std::string original = Saved();
        auto insert = [&](CPrgElementGroup& group, std::int64_t index, const std::u16string& name) {
            CPrgElement* e = group.InsertNewElement(kPrgKindVariable, index);
            e->SetName(name.c_str());
            e->SetDataTypeText(u"文本型");
            EXPECT_TRUE(data.LogElementInserted(*e, index));
            return e;
        };
        Begin();
        std::vector<CPrgElement*> inserted;
        // The name is built before push_back grows the vector, so the first is 新甲 and later ones
        // take the following code points, which keeps the names distinct.
        for (std::int64_t place : c.places)
            inserted.push_back(insert(Members(), place, u"新" + std::u16string(1, static_cast<char16_t>(u'甲' + inserted.size()))));
        if (c.otherRecords) {
            Rename(*inserted[0], u"改名");
            // Find compares whole names, so this takes the original 甲 at index 1 and not 新甲. Its
            // removal shifts the three inserted members from 2 to 4 down to 1 to 3, so undo must
            // reverse the records strictly backwards for the places to fit.
            Remove(*Find(u"甲", kPrgKindVariable));
        }
        End();
        Begin();
        CPrgElementGroup& body = *Find(u"累加", kPrgKindMethod)->GetChildGroup(1);
        // The new local is inserted and then renamed within the same step, so redo must bring it
        // back before applying the content change.
        Rename(*insert(body, 1, u"局部"), u"局部二");
        End();
        const std::string edited = Saved();
        ASSERT_NE(edited, original);
        const CMMem& log = data.GetUndoLog().GetLog();
        for (std::int64_t pos = 0; pos < log.GetSize();) {
            UndoRecordHeader header;
            std::memcpy(&header, log.GetBlock() + pos, sizeof(header));
            // An insertion record holding any of the element's content would be longer than the
            // bare place payload.
            if (header.kind == kUndoElementInserted) {
                EXPECT_EQ(header.length, std::int32_t(sizeof(UndoPlacePayload)));
            }
            pos += sizeof(header) + header.length;
        }
        // The second round undoes elements that a redo put back, which shows that they can be kept
        // and restored again.
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(Undo());
            ASSERT_TRUE(Undo());
            EXPECT_EQ(Saved(), original) << round;
            ASSERT_TRUE(Redo());
            ASSERT_TRUE(Redo());
            EXPECT_EQ(Saved(), edited) << round;
        }
    }
}

// The merged record spans the whole run: undo goes from 三 straight to 总数, without stopping at 二 or
// 一.
TEST_F(EditorDocumentsUndoTest, ThreeContentChangesOfOneElementMergeIntoOneStep) {
    CPrgElement* total = Find(u"总数", kPrgKindVariable);
    Begin();
    Rename(*total, u"一");
    Rename(*total, u"二");
    Rename(*total, u"三");
    End();
    EXPECT_EQ(ChangeKinds(), std::vector<int>{kUndoContentChanged});
    ASSERT_TRUE(Undo());
    EXPECT_EQ(std::u16string(total->GetName()), u"总数");
    ASSERT_TRUE(Redo());
    EXPECT_EQ(std::u16string(total->GetName()), u"三");
}

// 总数 starts public, so merging public to 0 with 0 to public would give a record with equal old and
// new values. The two stay separate instead.
TEST_F(EditorDocumentsUndoTest, ModifierChangesThatCancelStayApart) {
    CPrgElement* total = Find(u"总数", kPrgKindVariable);
    Begin();
    SetModifiers(*total, 0);
    SetModifiers(*total, PRG_MOD_PUBLIC);
    End();
    EXPECT_EQ(ChangeKinds(), (std::vector<int>{kUndoModifiersChanged, kUndoModifiersChanged}));
    ASSERT_TRUE(Undo());
    EXPECT_EQ(total->GetModifiers(), PRG_MOD_PUBLIC);

    Begin();  // changes that do not cancel become one
    SetModifiers(*total, PRG_MOD_PUBLIC | PRG_MOD_STATIC);
    SetModifiers(*total, PRG_MOD_STATIC);
    End();
    // The log holds one record, public to static, although two were undone just before: the new
    // step replaced them.
    EXPECT_EQ(ChangeKinds(), std::vector<int>{kUndoModifiersChanged});
    ASSERT_TRUE(Undo());
    EXPECT_EQ(total->GetModifiers(), PRG_MOD_PUBLIC);
}

// The two changes, 0 to 100 and 100 to 200, become one record from 0 to 200. A width of 0 is what
// an element without a user width reports.
TEST_F(EditorDocumentsUndoTest, ColumnWidthChangesMergeAndUndo) {
    CPrgElement* total = Find(u"总数", kPrgKindVariable);
    Begin();
    for (std::int32_t width : {100, 200}) {
        const std::int32_t old = CNEPrgDocData::GetUserColumnWidth(*total, kUndoWidthInitialValue);
        CNEPrgDocData::SetUserColumnWidth(*total, kUndoWidthInitialValue, width);
        data.LogColumnWidthChange(*total, kUndoWidthInitialValue, old);
    }
    End();
    EXPECT_EQ(ChangeKinds(), std::vector<int>{kUndoColumnWidth});
    ASSERT_TRUE(Undo());
    EXPECT_EQ(CNEPrgDocData::GetUserColumnWidth(*total, kUndoWidthInitialValue), 0);
    ASSERT_TRUE(Redo());
    EXPECT_EQ(CNEPrgDocData::GetUserColumnWidth(*total, kUndoWidthInitialValue), 200);
    EXPECT_EQ(CNEPrgDocData::GetUserColumnWidth(*total, 1), 0);
}

TEST_F(EditorDocumentsUndoTest, MovesWithinOneGroupUndoToTheirPlace) {
    // The target is an index before the element is taken out, so a move down lands one lower (1 to
    // 4 gives 3), while a move up lands on the target itself (4 to 1 gives 1).
    const struct { std::int64_t from, to, landsAt; } cases[] = {{1, 4, 3}, {4, 1, 1}, {0, 6, 5}};
    for (const auto& c : cases) {
        CPrgElement* moved = Members().GetAt(c.from);
        Begin();
        ASSERT_TRUE(data.MoveElementWithUndo(moved->GetParent(), c.from, moved->GetParent(), c.to));
        End();
        EXPECT_EQ(Members().IndexOf(moved), c.landsAt) << c.from << "->" << c.to;
        ASSERT_TRUE(Undo());
        EXPECT_EQ(Members().IndexOf(moved), c.from) << c.from << "->" << c.to;
        ASSERT_TRUE(Redo());
        EXPECT_EQ(Members().IndexOf(moved), c.landsAt) << c.from << "->" << c.to;
        // Restores the original order, on which the indices of the next case rely.
        ASSERT_TRUE(Undo());
    }
    CPrgElement* parent = Find(u"计数器", kPrgKindClass);
    // Moving 2 in front of 3 leaves it where it is, so this is refused like 2 to 2; index 20 lies
    // beyond the seven members.
    EXPECT_FALSE(data.MoveElementWithUndo(parent, 2, parent, 3));  // no movement
    EXPECT_FALSE(data.MoveElementWithUndo(parent, 2, parent, 2));
    EXPECT_FALSE(data.MoveElementWithUndo(parent, 20, parent, 0));
}

// The modified state follows the position in the log: undoing back to the point marked as saved
// clears it, and redoing past that point sets it again.
TEST_F(EditorDocumentsUndoTest, ModifiedAfterSaveEditAndUndo) {
    data.SetModifiedState(false);
    EXPECT_FALSE(data.IsModified());
    Begin();
    Rename(*Find(u"甲", kPrgKindVariable), u"己");
    End();
    EXPECT_TRUE(data.IsModified());
    ASSERT_TRUE(Undo());
    EXPECT_FALSE(data.IsModified());
    ASSERT_TRUE(Redo());
    EXPECT_TRUE(data.IsModified());
    data.SetModifiedState(false);
    EXPECT_FALSE(data.IsModified());
    data.SetModifiedState(true);
    EXPECT_TRUE(data.IsModified());
}

// The structure revision must change when a member or class is removed and again when the removal
// is undone, but stay the same for a method's local.
TEST_F(EditorDocumentsUndoTest, StructureChangesOutsideMethodsOnly) {
    const struct {
        const WCHAR* name;
        int kind;
        bool changesStructure;
    } removals[] = {
        {u"和", kPrgKindVariable, false}, {u"甲", kPrgKindVariable, true}, {u"空类", kPrgKindClass, true}};
    for (const auto& c : removals) {
        const std::int64_t before = data.GetStructureRevision();
        Begin();
        Remove(*Find(c.name, c.kind));
        End();
        EXPECT_EQ(data.GetStructureRevision() != before, c.changesStructure) << "remove";
        const std::int64_t removed = data.GetStructureRevision();
        ASSERT_TRUE(Undo());
        EXPECT_EQ(data.GetStructureRevision() != removed, c.changesStructure) << "undo";
    }
    CPrgElement* local = Find(u"和", kPrgKindVariable);
    CPrgElement* member = Find(u"甲", kPrgKindVariable);
    const std::int64_t before = data.GetStructureRevision();
    Begin();
    SetModifiers(*local, PRG_MOD_STATIC);
    Rename(*local, u"总和");
    End();
    EXPECT_EQ(data.GetStructureRevision(), before);
    Begin();
    SetModifiers(*member, PRG_MOD_REFERENCE);  // neither public nor static
    End();
    EXPECT_EQ(data.GetStructureRevision(), before);
    Begin();
    Rename(*member, u"庚");
    End();
    // A member's rename raises the revision by exactly one, whereas the locals' rename and static
    // modifier above left it alone.
    EXPECT_EQ(data.GetStructureRevision(), before + 1);
}

TEST_F(EditorDocumentsUndoTest, UnchangedSnapshotLogsNothing) {
    CPrgElement* total = Find(u"总数", kPrgKindVariable);
    CMMem snapshot;
    ASSERT_TRUE(data.SnapshotElement(*total, snapshot));
    Begin();
    EXPECT_FALSE(data.LogElementChange(*total, snapshot, false));
    EXPECT_EQ(snapshot.GetSize(), 0);
    EXPECT_FALSE(data.LogFlagsChange(*total, total->GetModifiers()));
    // CloseGroup is called directly instead of End to see its result: a step without records
    // reports false and leaves no change in the log.
    EXPECT_FALSE(data.GetUndoLog().CloseGroup(nullptr, 0));
    EXPECT_TRUE(ChangeKinds().empty());
}

// Records are passed straight to ApplyUndoRecord: one with an id no element has, one a byte too
// short, and one for place 50 in a class of seven members. Had the short one been applied, 总数
// would have lost its public modifier, which the last checks would show.
TEST_F(EditorDocumentsUndoTest, RecordsOfVanishedElementsAreSkipped) {
    CPrgElement* total = Find(u"总数", kPrgKindVariable);
    const UndoModifiersPayload gone{999999, 0, 1};
    data.ApplyUndoRecord(kUndoDirectionUndo, kUndoModifiersChanged, reinterpret_cast<const BYTE*>(&gone),
                         sizeof(gone), nullptr);
    const UndoModifiersPayload shortRecord{static_cast<std::int64_t>(total->GetId()), 0, 0};
    data.ApplyUndoRecord(kUndoDirectionUndo, kUndoModifiersChanged,
                         reinterpret_cast<const BYTE*>(&shortRecord), sizeof(shortRecord) - 1, nullptr);
    const UndoPlacePayload outside{static_cast<std::int64_t>(Find(u"计数器", kPrgKindClass)->GetId()), 1, 50,
                                   0};
    data.ApplyUndoRecord(kUndoDirectionRedo, kUndoElementRemoved, reinterpret_cast<const BYTE*>(&outside),
                         sizeof(outside), nullptr);
    EXPECT_EQ(total->GetModifiers(), PRG_MOD_PUBLIC);
    EXPECT_EQ(Members().GetCount(), 7);
}

}  // namespace
