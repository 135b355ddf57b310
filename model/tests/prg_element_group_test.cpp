// Element groups: making elements with ids, removing and moving them, name look-up and run flags.
#include "model/prg_element_group.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "model/tests/sample_document.h"
#include "model/top_group_changes.h"

namespace {

// A free-standing group (no document) with elements named "0", "1", ...
class FreeGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 5; ++i) {
            const char16_t name[2] = {static_cast<char16_t>(u'0' + i), 0};
            group->InsertNewElement(kPrgKindStatement, i)->SetName(name);
        }
    }
    void TearDown() override { group->Release(); }
    std::u16string Order() const {
        std::u16string names;
        for (std::int64_t i = 0; i < group->GetCount(); ++i) names += group->GetAt(i)->GetName();
        return names;
    }
    CPrgElementGroup* group = new CPrgElementGroup(nullptr, nullptr);
};

TEST_F(FreeGroupTest, InsertingPastTheEndAppends) {
    CPrgElement* e = group->InsertNewElement(kPrgKindTextLine, 100);
    EXPECT_EQ(group->IndexOf(e), 5);
    EXPECT_EQ(e->GetId(), 0u);  // no document: no id
    EXPECT_EQ(e->GetGroup(), group);
    EXPECT_EQ(e->GetDocument(), nullptr);
    group->InsertNewElement(kPrgKindTextLine, 0)->SetName(u"x");
    EXPECT_EQ(Order(), u"x01234");
}

TEST_F(FreeGroupTest, MovingWithinTheGroup) {
    const struct {
        std::int64_t first, count, destination;
        const char16_t* order;
    } cases[] = {
        {2, 2, 3, u"01234"},  // inside the run
        {2, 2, 4, u"01234"},  // right after it
        {2, 2, 2, u"01234"},  {2, 2, 0, u"23014"}, {0, 2, 5, u"23401"},
        {0, 2, 99, u"23401"}, {3, 5, 1, u"03412"},  // the count is cut at the end
    };
    for (const auto& c : cases) {
        TearDown();
        group = new CPrgElementGroup(nullptr, nullptr);
        SetUp();
        group->MoveElements(c.first, c.count, group, c.destination);
        EXPECT_EQ(Order(), c.order) << c.first << "," << c.count << " -> " << c.destination;
    }
}

// The index an element remembers goes stale when others are inserted, removed or moved before it; the
// look-up must still find every element, and no element of another group.
TEST_F(FreeGroupTest, IndexOfFindsElementsAfterTheGroupChanged) {
    auto* other = new CPrgElementGroup(nullptr, nullptr);
    other->InsertNewElement(kPrgKindStatement, 0);
    const struct {
        const char* change;
        void (*apply)(CPrgElementGroup* group, CPrgElementGroup* other);
        const char16_t* order;
    } cases[] = {
        {"three inserted at the front",
         [](CPrgElementGroup* g, CPrgElementGroup*) {
             for (int i = 0; i < 3; ++i) g->InsertNewElement(kPrgKindStatement, 0)->SetName(u"x");
         },
         u"xxx01234"},
        {"two removed at the front", [](CPrgElementGroup* g, CPrgElementGroup*) { g->RemoveElements(0, 2); },
         u"234"},
        {"the last moved to the front",
         [](CPrgElementGroup* g, CPrgElementGroup*) { g->MoveElements(4, 1, g, 0); }, u"40123"},
        {"the first two moved away",
         [](CPrgElementGroup* g, CPrgElementGroup* o) { g->MoveElements(0, 2, o, 0); }, u"234"},
    };
    for (const auto& c : cases) {
        TearDown();
        group = new CPrgElementGroup(nullptr, nullptr);
        SetUp();
        c.apply(group, other);
        EXPECT_EQ(Order(), c.order) << c.change;
        for (std::int64_t i = 0; i < group->GetCount(); ++i) {
            EXPECT_EQ(group->IndexOf(group->GetAt(i)), i) << c.change;
            EXPECT_EQ(group->GetAt(i)->GetIndexInGroup(), i) << c.change;
        }
        for (std::int64_t i = 0; i < other->GetCount(); ++i)
            EXPECT_EQ(group->IndexOf(other->GetAt(i)), -1) << c.change;
    }
    other->Release();
}

TEST_F(FreeGroupTest, MovingToAnotherGroupKeepsReferences) {
    auto* other = new CPrgElementGroup(nullptr, nullptr);
    other->InsertNewElement(kPrgKindStatement, 0)->SetName(u"a");
    CPrgElement* moved = group->GetAt(1);
    group->MoveElements(1, 2, other, 0);
    EXPECT_EQ(Order(), u"034");
    ASSERT_EQ(other->GetCount(), 3);
    EXPECT_EQ(other->GetAt(0), moved);
    EXPECT_EQ(moved->GetGroup(), other);
    EXPECT_EQ(other->GetAt(1)->GetGroup(), other);
    EXPECT_EQ(moved->GetRefCount(), 1);
    other->Release();
}

TEST_F(FreeGroupTest, FindByName) {
    group->GetAt(1)->SetName(u"名");
    group->GetAt(3)->SetName(u"名");
    group->GetAt(3)->SetModifiers(PRG_MOD_PUBLIC);
    const std::uint32_t hash = HashWideText(u"名");
    EXPECT_EQ(group->FindByName(u"名", hash, kPrgKindAny, false), group->GetAt(1));
    EXPECT_EQ(group->FindByName(u"名", hash, kPrgKindAny, true), group->GetAt(3));
    EXPECT_EQ(group->FindByName(u"名", hash, kPrgKindVariable, false), nullptr);
    EXPECT_EQ(group->FindByName(u"名", hash + 2, kPrgKindAny, false), nullptr);
    group->RemoveElements(0, 5);
    EXPECT_EQ(group->FindByName(u"名", hash, kPrgKindAny, false), nullptr);
}

TEST(GroupTest, RunFlagsKeepOnlyTheHeadsOfLongRuns) {
    // Kinds of the group, the run flag set on all of them, and which keep it afterwards.
    const struct {
        std::vector<int> kinds;
        std::vector<bool> kept;
    } cases[] = {
        {{5, 5, 4, 5, 5}, {true, false, false, true, false}},
        {{5, 4, 5}, {false, false, false}},
        {{4, 4, 4}, {true, false, false}},
        {{0, 5, 5, 1}, {true, true, false, true}},  // other kinds are left alone
    };
    for (const auto& c : cases) {
        auto* group = new CPrgElementGroup(nullptr, nullptr);
        for (int kind : c.kinds)
            group->InsertNewElement(kind, group->GetCount())->SetEditFlags(PRG_EDIT_RUN_COLLAPSED);
        group->FixDeclarationRunFlags();
        for (std::size_t i = 0; i < c.kinds.size(); ++i)
            EXPECT_EQ((group->GetAt(i)->GetEditFlags() & PRG_EDIT_RUN_COLLAPSED) != 0, c.kept[i]) << i;
        group->Release();
    }
}

TEST(GroupTest, DeepRunFlagsReachBodies) {
    SampleDocument s;
    for (CPrgElement* v : s.vars) v->SetEditFlags(PRG_EDIT_RUN_COLLAPSED);
    s.localVar->SetEditFlags(PRG_EDIT_RUN_COLLAPSED);   // a run of one in the 如果 block
    s.params[1]->SetEditFlags(PRG_EDIT_RUN_COLLAPSED);  // parameters are not worked through
    s.doc->GetTopGroup().FixDeclarationRunFlagsDeep();
    EXPECT_EQ(s.vars[0]->GetEditFlags(), PRG_EDIT_RUN_COLLAPSED);
    EXPECT_EQ(s.vars[1]->GetEditFlags(), 0u);
    EXPECT_EQ(s.localVar->GetEditFlags(), 0u);
    EXPECT_EQ(s.params[1]->GetEditFlags(), PRG_EDIT_RUN_COLLAPSED);
}

TEST(GroupTest, ElementsGetDocumentIdsAndLeaveTheIdMap) {
    SampleDocument s;
    CPrgElementGroup* members = s.classA->GetChildGroup(1);
    std::uint64_t before = s.doc->GetIdCounter();
    CPrgElement* e = members->InsertNewElement(kPrgKindVariable, 0);
    EXPECT_EQ(e->GetId(), before + 1);
    EXPECT_EQ(s.doc->FindElementById(e->GetId()), e);
    EXPECT_EQ(e->GetDocument(), s.doc);
    std::uint64_t methodId = s.method->GetId(), paramId = s.params[0]->GetId();
    s.method->AddRef();  // held elsewhere: survives its removal
    members->RemoveElements(members->IndexOf(s.method), 1);
    EXPECT_EQ(s.doc->FindElementById(methodId), nullptr);
    EXPECT_EQ(s.doc->FindElementById(paramId), s.params[0]);  // descendants stay while it lives
    EXPECT_EQ(s.method->GetGroup(), members);
    s.method->Release();
    EXPECT_EQ(s.doc->FindElementById(paramId), nullptr);
}

// A batch appended at once ends as the same elements appended one by one would: after those the group
// held, in the order of the ids, each entered in the document's id map and knowing its place. The sizes
// cross the two pointers a group holds in place and the eight a batch gathers on the stack.
TEST(GroupTest, AppendingABatchAgreesWithAppendingOneByOne) {
    const struct {
        int held, batch;
    } cases[] = {{0, 1}, {0, 2}, {1, 2}, {2, 1}, {0, 8}, {0, 9}, {3, 9}, {1, 40}};
    for (const auto& c : cases) {
        SampleDocument batched, single;
        CPrgElementGroup* groups[2] = {batched.method->GetChildGroup(1), single.method->GetChildGroup(1)};
        for (CPrgElementGroup* group : groups) group->RemoveElements(0, group->GetCount());
        std::vector<std::uint64_t> ids;
        for (int i = 0; i < c.batch; ++i) ids.push_back(900 + 7 * std::uint64_t(i));
        for (CPrgElementGroup* group : groups)
            for (int i = 0; i < c.held; ++i) group->InsertNewElementWithId(kPrgKindTextLine, i, 800 + i);
        groups[0]->AppendNewElementsWithIds(kPrgKindStatement, ids.data(), c.batch);
        for (const std::uint64_t id : ids)
            groups[1]->InsertNewElementWithId(kPrgKindStatement, groups[1]->GetCount(), id);
        const std::string label = std::to_string(c.held) + " + " + std::to_string(c.batch);
        ASSERT_EQ(groups[0]->GetCount(), groups[1]->GetCount()) << label;
        for (std::int64_t i = 0; i < groups[0]->GetCount(); ++i) {
            CPrgElement* made = groups[0]->GetAt(i);
            const CPrgElement* expected = groups[1]->GetAt(i);
            EXPECT_EQ(made->GetId(), expected->GetId()) << label << " at " << i;
            EXPECT_EQ(made->GetKind(), expected->GetKind()) << label << " at " << i;
            EXPECT_EQ(made->GetGroup(), groups[0]) << label << " at " << i;
            EXPECT_EQ(groups[0]->IndexOf(made), i) << label << " at " << i;
            EXPECT_EQ(batched.doc->FindElementById(made->GetId()), made) << label << " at " << i;
        }
    }
}

std::u16string DecimalText(int value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// Groups come from a pool of regions of 32: many of them across regions, every other one given back and
// taken again, each keeps its own parent and elements, and a document's groups go with it.
TEST(GroupTest, PooledGroupsKeepTheirOwnElementsThroughGivingBackAndReuse) {
    constexpr int kOwners = 300;  // about ten regions of groups
    auto* doc = new CPrgDocData(kPrgDocKindBinary);
    CPrgElementGroup& top = doc->GetTopGroup();
    std::vector<CPrgElement*> owners;
    auto fill = [](CPrgElement* owner, int i) {
        CPrgElementGroup* body = owner->GetChildGroup(1);
        body->InsertNewElement(kPrgKindTextLine, 0)->SetLineText(DecimalText(i).c_str());
        owner->GetChildGroup(0)->InsertNewElement(kPrgKindStatement, 0)->SetName(u"x");
    };
    for (int i = 0; i < kOwners; ++i) {
        owners.push_back(top.InsertNewElement(kPrgKindStatement, top.GetCount()));
        fill(owners.back(), i);
    }
    for (int i = 0; i < kOwners; i += 2) owners[i]->ReleaseChildren();
    for (int i = 0; i < kOwners; i += 2) fill(owners[i], kOwners + i);
    std::set<const CPrgElementGroup*> groups;
    for (int i = 0; i < kOwners; ++i) {
        const int expected = i % 2 ? i : kOwners + i;
        for (int which = 0; which < 2; ++which) {
            CPrgElementGroup* group = owners[i]->GetChildGroupIfAny(which);
            ASSERT_NE(group, nullptr) << i;
            EXPECT_TRUE(groups.insert(group).second) << i;
            EXPECT_EQ(group->GetParent(), owners[i]) << i;
            EXPECT_EQ(group->GetDocument(), doc) << i;
            ASSERT_EQ(group->GetCount(), 1) << i;
            EXPECT_EQ(group->GetAt(0)->GetGroup(), group) << i;
        }
        EXPECT_EQ(std::u16string(owners[i]->GetChildGroup(1)->GetAt(0)->GetLineText()),
                  DecimalText(expected));
    }
    doc->Release();
}

TEST(GroupTest, AddStatementFormatMakesRawTextStatements) {
    SampleDocument s;
    CPrgElement* e = s.method->GetChildGroup(1)->AddStatementFormat(u"%s(%d)", u"输出", 42);
    EXPECT_EQ(e->GetKind(), kPrgKindStatement);
    EXPECT_EQ(e->GetMethodType(), kPrgStatementRawText);
    EXPECT_EQ(std::u16string(e->GetValueText()), u"输出(42)");
    EXPECT_EQ(s.method->GetChildGroup(1)->GetAt(2), e);
}

// Indexes over a group tell it changed by its stamp: groups made and changed on several threads at once
// never share a stamp, and a change never gives a group a stamp it or another had.
TEST(GroupTest, ChangeStampsStayUniqueAcrossThreads) {
    constexpr int kThreads = 4;
    constexpr int kChanges = 3000;  // past a thread's run of stamps
    std::vector<std::vector<std::uint64_t>> stamps(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&stamps, t] {
            CPrgElementGroup* group = new CPrgElementGroup(nullptr, nullptr);
            stamps[t].push_back(group->GetChangeStamp());
            for (int i = 0; i < kChanges; ++i) {
                if (i % 100 == 0) {  // a new group now and then
                    group->Release();
                    group = new CPrgElementGroup(nullptr, nullptr);
                } else {
                    group->NoteChange();
                }
                stamps[t].push_back(group->GetChangeStamp());
            }
            group->Release();
        });
    }
    for (std::thread& thread : threads) thread.join();
    std::set<std::uint64_t> all;
    for (const std::vector<std::uint64_t>& own : stamps) all.insert(own.begin(), own.end());
    EXPECT_EQ(all.size(), std::size_t(kThreads) * (kChanges + 1));
    EXPECT_EQ(all.count(0), 0u);
}

TEST(GroupTest, SurvivorsLetGoOfGroupsAndDocumentsThatGo) {
    CPrgElement* held;
    CPrgElement* heldChild;
    CPrgElement* heldMember;
    {
        SampleDocument s;
        held = s.method;
        heldChild = s.ifStatement;
        heldMember = s.vars[0];
        held->AddRef();
        heldMember->AddRef();
        s.doc->Clear();
        EXPECT_EQ(s.doc->FindElementById(held->GetId()), nullptr);
    }
    // The document is gone: nothing left points into it.
    EXPECT_EQ(held->GetGroup(), nullptr);
    EXPECT_EQ(held->GetDocument(), nullptr);
    EXPECT_EQ(heldChild->GetDocument(), nullptr);
    EXPECT_EQ(heldMember->GetGroup(), nullptr);
    EXPECT_EQ(held->GetParent(), nullptr);
    heldChild->RemoveFromGroup();  // works on a free-standing tree
    EXPECT_EQ(held->GetChildGroupCount(1), 1);
    held->Release();
    heldMember->Release();
}

// The elements and groups below an element, the element itself included, with the names they were made
// with ("名" and their number).
void CollectSubtree(CPrgElement* element, std::vector<const void*>& records, std::vector<std::u16string>& names) {
    records.push_back(element);
    names.push_back(element->GetName());
    for (int which = 0; which < 2; ++which)
        if (CPrgElementGroup* group = element->GetChildGroupIfAny(which)) {
            records.push_back(group);
            for (std::int64_t i = 0; i < group->GetCount(); ++i) CollectSubtree(group->GetAt(i), records, names);
        }
}

// A document of `statements` top-level statements after its package and class, each with a chain of
// `depth` operands below it.
CPrgDocData* NestedDocument(int statements, int depth) {
    auto* doc = new CPrgDocData(kPrgDocKindText);
    int number = 0;
    for (int i = 0; i < statements; ++i) {
        CPrgElement* e = doc->GetTopGroup().InsertNewElement(kPrgKindStatement, doc->GetTopGroup().GetCount());
        e->SetName((u"名" + DecimalText(number++)).c_str());
        for (int d = 0; d < depth; ++d) {
            e = e->GetChildGroup(0)->InsertNewElement(kPrgKindStatement, 0);
            e->SetName((u"名" + DecimalText(number++)).c_str());
        }
    }
    return doc;
}

// A release gives the blocks of the elements and groups it destroys back in runs, those of the releases
// below it included: every block goes back once, so the documents made after it never share a block with
// each other or with an element that outlived the release, and what outlived it stays whole.
TEST(GroupTest, ReleasedBlocksGoBackOnceAndServeLaterDocuments) {
    const struct {
        const char* name;
        int statements, depth;
        bool holdOne;  // one statement, held elsewhere, outlives the document
    } cases[] = {
        {"one statement", 1, 0, false},
        {"more statements than a run of returns", 700, 0, false},
        {"operands nested deeper than a run of returns", 2, 600, false},
        {"a statement held elsewhere among many", 300, 2, true},
        {"a deep statement held elsewhere", 3, 400, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPrgDocData* first = NestedDocument(c.statements, c.depth);
        CPrgElement* held = nullptr;
        std::vector<const void*> heldRecords;
        std::vector<std::u16string> heldNames;
        if (c.holdOne) {
            held = first->GetTopGroup().GetAt(first->GetTopGroup().GetCount() - c.statements / 2 - 1);
            held->AddRef();
            CollectSubtree(held, heldRecords, heldNames);
        }
        first->Release();
        for (int round = 0; round < 2; ++round) {
            CPrgDocData* later[2] = {NestedDocument(c.statements, c.depth), NestedDocument(c.statements, c.depth)};
            std::vector<const void*> records = heldRecords;
            std::vector<std::u16string> names;
            for (CPrgDocData* doc : later)
                for (std::int64_t i = doc->GetTopGroup().GetCount() - c.statements; i < doc->GetTopGroup().GetCount(); ++i)
                    CollectSubtree(doc->GetTopGroup().GetAt(i), records, names);
            EXPECT_EQ(std::set<const void*>(records.begin(), records.end()).size(), records.size());
            const std::size_t perDocument = std::size_t(c.statements) * std::size_t(c.depth + 1);
            ASSERT_EQ(names.size(), 2 * perDocument);
            for (std::size_t i = 0; i < names.size(); ++i)
                ASSERT_EQ(names[i], u"名" + DecimalText(int(i % perDocument))) << i;
            for (CPrgDocData* doc : later) doc->Release();
        }
        if (held) {
            std::vector<const void*> records;
            std::vector<std::u16string> names;
            CollectSubtree(held, records, names);
            EXPECT_EQ(records, heldRecords);
            EXPECT_EQ(names, heldNames);
            EXPECT_EQ(held->GetGroup(), nullptr);
            held->Release();
        }
    }
}

// A statement with `operands` operand statements, appended to the group.
CPrgElement* AppendStatementWithOperands(CPrgElementGroup& group, int operands) {
    CPrgElement* statement = group.InsertNewElement(kPrgKindStatement, group.GetCount());
    statement->SetName(u"+");
    for (int i = 0; i < operands; ++i)
        statement->GetChildGroup(0)->InsertNewElement(kPrgKindStatement, i)->SetName(u"项");
    return statement;
}

// Clearing a document tears its whole tree down at once. The class indexes still hear of it: the top
// group's change always, a change of members only when a top-level class had some. A group that belongs
// to another document (below an element moved in from there, ids and id maps kept) goes as a single
// release would, so its elements leave that document's id map.
TEST(GroupTest, ClearingADocumentTellsWhatWatchesItsTree) {
    const struct {
        const char* name;
        int memberCount;  // members of the document's class
        bool movedIn;     // a statement with operands moved in from another document
    } cases[] = {
        {"statements with operands at the top level", 0, false},
        {"a class with members", 3, false},
        {"a statement moved in from another document", 0, true},
        {"both", 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* doc = new CPrgDocData(kPrgDocKindText);
        auto* other = new CPrgDocData(kPrgDocKindText);
        CPrgElementGroup& top = doc->GetTopGroup();
        for (int i = 0; i < 3; ++i) AppendStatementWithOperands(top, 2);
        for (int i = 0; i < c.memberCount; ++i) {
            CPrgElementGroup* members = top.GetAt(1)->GetChildGroup(1);
            members->InsertNewElement(kPrgKindVariable, i)->SetName(u"成员");
        }
        std::vector<std::uint64_t> movedOperandIds;
        if (c.movedIn) {
            CPrgElement* moved = AppendStatementWithOperands(other->GetTopGroup(), 3);
            for (std::int64_t i = 0; i < 3; ++i) {
                movedOperandIds.push_back(moved->GetGroup0ElementAt(i)->GetId());
                ASSERT_EQ(other->FindElementById(movedOperandIds.back()), moved->GetGroup0ElementAt(i));
            }
            other->GetTopGroup().MoveElements(other->GetTopGroup().GetCount() - 1, 1, &top, 1);
            ASSERT_EQ(top.GetAt(1), moved);
        }
        const std::uint64_t topChanges = CountTopGroupChanges(), memberChanges = CountClassMemberChanges();
        doc->Clear();
        EXPECT_NE(CountTopGroupChanges(), topChanges);
        EXPECT_EQ(CountClassMemberChanges() != memberChanges, c.memberCount > 0);
        EXPECT_EQ(doc->GetIdMap().GetCount(), 0);
        for (const std::uint64_t id : movedOperandIds) EXPECT_EQ(other->FindElementById(id), nullptr) << id;
        doc->Release();
        other->Release();
    }
}

}  // namespace
