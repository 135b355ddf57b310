// Renumbering from the earliest changed place: after any mix of edits it must give exactly what a
// numbering of the whole document gives, and leave what lies before the change alone.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "model/prg_doc_data.h"
#include "model/prg_fold_all.h"
#include "model/tests/sample_document.h"

namespace {

struct Numbers {
    std::vector<std::int64_t> rowsAndOrdinals;
    std::int64_t totalRows = 0, ordinalCount = 0;
    bool operator==(const Numbers&) const = default;
};

// Failures show the rows and ordinals in tree order.
void PrintTo(const Numbers& numbers, std::ostream* out) {
    *out << "rows " << numbers.totalRows << ", ordinals " << numbers.ordinalCount << ":";
    for (std::size_t i = 0; i < numbers.rowsAndOrdinals.size(); i += 2)
        *out << " " << numbers.rowsAndOrdinals[i] << "/" << numbers.rowsAndOrdinals[i + 1];
}

void CollectNumbers(const CPrgElementGroup& group, std::vector<std::int64_t>& out) {
    for (std::int64_t i = 0; i < group.GetCount(); ++i) {
        const CPrgElement* e = group.GetAt(i);
        out.push_back(e->GetDisplayRow());
        out.push_back(e->GetOrdinal());
        for (int which = 0; which < 2; ++which)
            if (const CPrgElementGroup* child = e->GetChildGroupIfAny(which)) CollectNumbers(*child, out);
    }
}

Numbers NumbersOf(const CPrgDocData& doc) {
    Numbers numbers{{}, doc.GetTotalRows(), doc.GetOrdinalCount()};
    CollectNumbers(doc.GetTopGroup(), numbers.rowsAndOrdinals);
    return numbers;
}

std::vector<std::uint32_t> FlagsOf(const std::vector<CPrgElement*>& elements) {
    std::vector<std::uint32_t> flags;
    for (const CPrgElement* e : elements) flags.push_back(e->GetEditFlags());
    return flags;
}

void CollectGroups(CPrgElementGroup& group, std::vector<CPrgElementGroup*>& groups,
                   std::vector<CPrgElement*>& elements) {
    groups.push_back(&group);
    for (std::int64_t i = 0; i < group.GetCount(); ++i) {
        CPrgElement* e = group.GetAt(i);
        elements.push_back(e);
        for (int which = 0; which < 2; ++which)
            if (CPrgElementGroup* child = e->GetChildGroupIfAny(which)) CollectGroups(*child, groups, elements);
    }
}

// Random edits on a small document, every kind of change that moves rows or ordinals: insertions,
// removals, runs taken out and put back carrying their old numbers (as an undo does), folds, run and
// block collapses, attribute counts, text line counts, whole-group folds, the whole document's fold made
// in the numbering's own walk, and cleared children.
class NumberingEdits {
public:
    explicit NumberingEdits(unsigned seed) : m_random(seed) {}
    ~NumberingEdits() {
        for (CPrgElementGroup* kept : m_kept) kept->Release();
    }

    // One random edit; returns its name for the failure message.
    std::string Edit(CPrgDocData& doc) {
        std::vector<CPrgElementGroup*> groups;
        std::vector<CPrgElement*> elements;
        CollectGroups(doc.GetTopGroup(), groups, elements);
        CPrgElementGroup& group = *groups[Pick(groups.size())];
        CPrgElement* element = elements.empty() ? nullptr : elements[Pick(elements.size())];
        const std::int64_t count = group.GetCount();
        switch (Pick(13)) {
        case 0:
        case 1: {
            static const int kinds[] = {kPrgKindStatement, kPrgKindStatement, kPrgKindVariable, kPrgKindVariable,
                                        kPrgKindConstant,  kPrgKindTextLine,  kPrgKindMethod,   kPrgKindClass};
            const int kind = kinds[Pick(std::size(kinds))];
            CPrgElement* added = group.InsertNewElement(kind, Pick(count + 1));
            if (kind == kPrgKindStatement && Pick(2)) added->GetChildGroup(0)->InsertNewElement(kPrgKindStatement, 0);
            if (kind != kPrgKindTextLine && Pick(2)) added->GetChildGroup(1)->InsertNewElement(kPrgKindStatement, 0);
            if (kind == kPrgKindMethod && Pick(2)) added->GetChildGroup(0)->InsertNewElement(kPrgKindVariable, 0);
            return "insert kind " + std::to_string(kind);
        }
        case 2:
            if (count == 0 || &group == &doc.GetTopGroup()) return "nothing";
            group.RemoveElements(Pick(count), 1 + Pick(2));
            return "remove";
        case 3: {
            if (count == 0 || &group == &doc.GetTopGroup()) return "nothing";
            auto* kept = new CPrgElementGroup(nullptr, nullptr);
            group.MoveElements(Pick(count), 1 + Pick(3), kept, 0);
            m_kept.push_back(kept);
            return "take out";
        }
        case 4: {
            if (m_kept.empty()) return "nothing";
            CPrgElementGroup* kept = m_kept.back();
            m_kept.pop_back();
            kept->MoveElements(0, kept->GetCount(), &group, Pick(count + 1));
            kept->Release();
            return "put back";
        }
        case 5:
        case 6: {
            static const std::uint32_t bits[] = {PRG_EDIT_FOLDED, PRG_EDIT_RUN_COLLAPSED, PRG_EDIT_BLOCK_COLLAPSED,
                                                 PRG_EDIT_ONE_ROW};
            const std::uint32_t bit = bits[Pick(std::size(bits))];
            if (element) element->SetEditFlags(element->GetEditFlags() ^ bit);
            return "flag " + std::to_string(bit);
        }
        case 7:
            if (!element) return "nothing";
            if (Pick(2) && element->GetAttributeCount() > 0)
                element->RemoveAttributes(0, 1);
            else
                element->AddAttribute(u"@文档", u"a");
            return "attribute";
        case 8:
            if (!element) return "nothing";
            element->SetLineText(Pick(2) ? u"一\n二" : u"一");
            element->SetValueText(Pick(2) ? u"甲\n乙\n丙" : u"");
            return "texts";
        case 9:
            group.ExpandOrCollapseAll(Pick(2) != 0);
            return "expand or collapse all";
        case 10:
            if (!element) return "nothing";
            element->ReleaseChildren();
            return "release children";
        case 11: {
            // Each element takes the flags the group walk gives it, including those in groups that hold
            // no rows; the numbering is checked as after every edit.
            const bool expand = Pick(2) != 0;
            const std::vector<std::uint32_t> before = FlagsOf(elements);
            ExpandOrCollapseGroup(doc.GetTopGroup(), expand);
            const std::vector<std::uint32_t> walked = FlagsOf(elements);
            for (std::size_t i = 0; i < elements.size(); ++i) elements[i]->SetEditFlags(before[i]);
            const bool changed = doc.ExpandOrCollapseAll(expand);
            EXPECT_EQ(FlagsOf(elements), walked);
            EXPECT_EQ(changed, walked != before);
            return "expand or collapse the document in its numbering";
        }
        default:
            // Edits below an element that left the document change nothing of its numbering.
            if (m_kept.empty() || m_kept.back()->IsEmpty()) return "nothing";
            m_kept.back()->GetAt(0)->GetChildGroup(1)->InsertNewElement(kPrgKindStatement, 0);
            m_kept.back()->GetAt(0)->SetEditFlags(m_kept.back()->GetAt(0)->GetEditFlags() ^ PRG_EDIT_FOLDED);
            return "edit a taken-out element";
        }
    }

private:
    std::int64_t Pick(std::size_t n) { return std::int64_t(m_random() % n); }
    std::mt19937 m_random;
    std::vector<CPrgElementGroup*> m_kept;
};

TEST(IncrementalNumbering, RandomEditsNumberAsTheWholeDocument) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SampleDocument s;
        s.doc->RenumberLines();
        NumberingEdits edits(seed);
        for (int step = 0; step < 150; ++step) {
            // One to three edits between numberings, so places noted before later edits are tested too.
            std::string done;
            for (int k = 0, n = 1 + step % 3; k < n; ++k) done += edits.Edit(*s.doc) + "; ";
            s.doc->RenumberChangedLines();
            const Numbers incremental = NumbersOf(*s.doc);
            s.doc->RenumberLines();
            ASSERT_EQ(incremental, NumbersOf(*s.doc)) << "seed " << seed << " step " << step << ": " << done;
        }
    }
}

// Renumbering from the changes leaves the numbers past the last change stored as they were, with a pending
// shift the getters add. Two documents take the same edits: one renumbered from its changes only (shifts
// pile up across steps, and every read between edits goes through them), its twin numbered whole.
TEST(IncrementalNumbering, PendingShiftsReadAsTheWholeNumberingAcrossEdits) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SampleDocument lazy, whole;
        lazy.doc->RenumberLines();
        whole.doc->RenumberLines();
        NumberingEdits lazyEdits(seed), wholeEdits(seed);
        bool shifted = false;
        for (int step = 0; step < 150; ++step) {
            std::string done;
            for (int k = 0, n = 1 + step % 3; k < n; ++k) {
                done += lazyEdits.Edit(*lazy.doc) + "; ";
                wholeEdits.Edit(*whole.doc);
            }
            lazy.doc->RenumberChangedLines();
            whole.doc->RenumberLines();
            shifted |= lazy.doc->GetPendingShiftCount() > 0;
            ASSERT_EQ(NumbersOf(*lazy.doc), NumbersOf(*whole.doc)) << "seed " << seed << " step " << step << ": " << done;
        }
        EXPECT_TRUE(shifted) << "seed " << seed;
    }
}

// Edits as the editor makes them, each followed by the reads of every number: a variable declared above a
// statement (the walk stops at the next class), edits after and before a pending shift, its undo, folds,
// comment lines, and runs taken out and put back carrying their old numbers.
TEST(IncrementalNumbering, EditReadEditUndoReadSeesCurrentNumbers) {
    struct Step {
        const char* name;
        std::function<void(SampleDocument&, CPrgElementGroup& kept)> edit;
        bool stopsBeforeTheEnd;  // the renumbering leaves a shift for the elements after the change
    };
    const auto body = [](SampleDocument& s) -> CPrgElementGroup& { return *s.method->GetChildGroup(1); };
    const auto members = [](SampleDocument& s) -> CPrgElementGroup& { return *s.classA->GetChildGroup(1); };
    const Step steps[] = {
        {"a local declared above the last statement",
         [&](SampleDocument& s, CPrgElementGroup&) { body(s).InsertNewElement(kPrgKindVariable, 1); }, true},
        {"a statement in the later class",
         [](SampleDocument& s, CPrgElementGroup&) { s.getter->GetChildGroup(1)->AddStatementFormat(u"返回"); },
         false},
        {"a member declared before the first pending shift",
         [&](SampleDocument& s, CPrgElementGroup&) { members(s).InsertNewElement(kPrgKindVariable, 1); }, true},
        {"its undo", [&](SampleDocument& s, CPrgElementGroup&) { members(s).RemoveElements(1, 1); }, true},
        {"the local's undo", [&](SampleDocument& s, CPrgElementGroup&) { body(s).RemoveElements(1, 1); }, true},
        {"two statements in the if's block",
         [](SampleDocument& s, CPrgElementGroup&) {
             CPrgElementGroup& block = *s.ifStatement->GetChildGroup(1);
             block.InsertNewElement(kPrgKindStatement, 0);
             block.InsertNewElement(kPrgKindStatement, 2);
         },
         true},
        {"comment lines of the constant",
         [](SampleDocument& s, CPrgElementGroup&) { s.constant->SetLineText(u"一\n二\n三"); }, true},
        {"the variables' run collapsed",
         [](SampleDocument& s, CPrgElementGroup&) {
             s.vars[0]->SetEditFlags(s.vars[0]->GetEditFlags() | PRG_EDIT_RUN_COLLAPSED);
         },
         true},
        {"the variables taken out",
         [&](SampleDocument& s, CPrgElementGroup& kept) { members(s).MoveElements(1, 3, &kept, 0); }, true},
        {"and put back", [&](SampleDocument& s, CPrgElementGroup& kept) { kept.MoveElements(0, 3, &members(s), 1); },
         true},
        {"the method folded",
         [](SampleDocument& s, CPrgElementGroup&) { s.method->SetEditFlags(s.method->GetEditFlags() ^ PRG_EDIT_FOLDED); },
         true},
        {"the if's operands shown and a local before them",
         [&](SampleDocument& s, CPrgElementGroup&) {
             s.method->SetEditFlags(s.method->GetEditFlags() ^ PRG_EDIT_FOLDED);
             s.ifStatement->SetEditFlags(s.ifStatement->GetEditFlags() & ~PRG_EDIT_FOLDED);
             body(s).InsertNewElement(kPrgKindVariable, 0);
         },
         true},
        {"the later class removed", [](SampleDocument& s, CPrgElementGroup&) { s.doc->GetTopGroup().RemoveElements(2, 1); },
         false},
    };
    SampleDocument lazy, whole;
    CPrgElementGroup* kept[2] = {new CPrgElementGroup(nullptr, nullptr), new CPrgElementGroup(nullptr, nullptr)};
    lazy.doc->RenumberLines();
    whole.doc->RenumberLines();
    for (const Step& step : steps) {
        const std::size_t pending = lazy.doc->GetPendingShiftCount();
        step.edit(lazy, *kept[0]);
        step.edit(whole, *kept[1]);
        lazy.doc->RenumberChangedLines();
        whole.doc->RenumberLines();
        EXPECT_EQ(lazy.doc->GetPendingShiftCount() > pending, step.stopsBeforeTheEnd) << step.name;
        ASSERT_EQ(NumbersOf(*lazy.doc), NumbersOf(*whole.doc)) << step.name;
    }
    for (CPrgElementGroup* group : kept) group->Release();
}

TEST(IncrementalNumbering, NumbersOnlyFromTheChangeAndNothingWhenUnchanged) {
    SampleDocument s;
    s.method->SetEditFlags(0);
    s.doc->RenumberLines();
    // A stored row changed by hand before the change stays as it is: nothing before the change is written
    // (a hidden row, which no pending shift moves).
    s.comment->SetDisplayRow(-1);
    s.lastStatement->GetGroup()->AddStatementFormat(u"输出(%d)", 2);
    s.doc->RenumberChangedLines();
    EXPECT_EQ(s.comment->GetDisplayRow(), -1);
    EXPECT_EQ(s.classB->GetDisplayRow(), s.lastStatement->GetDisplayRow() + 2);
    s.doc->RenumberChangedLines();  // nothing changed since
    EXPECT_EQ(s.comment->GetDisplayRow(), -1);

    // A change at the document's start numbers it whole, as does a cleared document.
    s.doc->GetTopGroup().InsertNewElement(kPrgKindTextLine, 0);
    s.doc->RenumberChangedLines();
    EXPECT_EQ(s.comment->GetDisplayRow(), 5);
    s.doc->Clear();
    s.doc->RenumberChangedLines();
    EXPECT_EQ(s.doc->GetTotalRows(), 0);
    EXPECT_EQ(s.doc->GetOrdinalCount(), 0);
}


// A whole numbering passes over hidden groups that hold its numbers already: it must give what a
// numbering gives that passes over none. Every element of the twin has its numbers set again (to what
// they are: groups the numbering never walks keep theirs), which leaves no group to pass over there.
Numbers NumbersWithoutSkips(CPrgDocData& doc) {
    std::vector<CPrgElementGroup*> groups;
    std::vector<CPrgElement*> elements;
    CollectGroups(doc.GetTopGroup(), groups, elements);
    for (CPrgElement* e : elements) {
        e->SetOrdinal(e->GetOrdinal());
        e->SetDisplayRow(e->GetDisplayRow());
    }
    doc.RenumberLines();
    return NumbersOf(doc);
}

TEST(HiddenNumbering, WholeNumberingAfterHiddenChangesAsWithoutSkips) {
    struct Step {
        const char* name;
        std::function<void(SampleDocument&, CPrgElementGroup& kept)> edit;
    };
    const auto operands = [](SampleDocument& s) -> CPrgElementGroup& { return *s.ifStatement->GetChildGroup(0); };
    const auto body = [](SampleDocument& s) -> CPrgElementGroup& { return *s.method->GetChildGroup(1); };
    const auto fold = [](CPrgElement* e, bool folded) {
        e->SetEditFlags(folded ? e->GetEditFlags() | PRG_EDIT_FOLDED : e->GetEditFlags() & ~PRG_EDIT_FOLDED);
    };
    const Step steps[] = {
        {"an operand given a source position",
         [](SampleDocument& s, CPrgElementGroup&) { s.operand->CopySourcePosition(s.lastStatement); }},
        {"an operand's numbers set", [](SampleDocument& s, CPrgElementGroup&) {
             s.operand->SetOrdinal(7);
             s.operand->SetDisplayRow(3);
         }},
        {"new operands made in a row",
         [](SampleDocument& s, CPrgElementGroup&) {
             const std::uint64_t ids[] = {s.doc->NextElementId(), s.doc->NextElementId()};
             s.operand->GetChildGroup(0)->AppendNewElementsWithIds(kPrgKindStatement, ids, 2);
         }},
        {"a shown statement moved into the operands",
         [&](SampleDocument& s, CPrgElementGroup&) {
             body(s).MoveElements(body(s).IndexOf(s.lastStatement), 1, &operands(s), 0);
         }},
        {"the operands shown", [&](SampleDocument& s, CPrgElementGroup&) { fold(s.ifStatement, false); }},
        {"and hidden again", [&](SampleDocument& s, CPrgElementGroup&) { fold(s.ifStatement, true); }},
        {"an operand renumbered from a change before it",
         [&](SampleDocument& s, CPrgElementGroup&) {
             body(s).InsertNewElement(kPrgKindStatement, 0);
             s.doc->RenumberChangedLines();
             operands(s).GetAt(0)->SetDisplayRow(5);
         }},
        {"the operands taken out with their numbers",
         [&](SampleDocument& s, CPrgElementGroup& kept) {
             fold(s.ifStatement, false);
             s.doc->RenumberLines();
             operands(s).MoveElements(0, operands(s).GetCount(), &kept, 0);
             fold(s.ifStatement, true);
         }},
        {"and put back", [&](SampleDocument& s, CPrgElementGroup& kept) {
             kept.MoveElements(0, kept.GetCount(), &operands(s), 0);
         }},
    };
    SampleDocument tested, twin;
    CPrgElementGroup* kept[2] = {new CPrgElementGroup(nullptr, nullptr), new CPrgElementGroup(nullptr, nullptr)};
    tested.doc->RenumberLines();
    for (const Step& step : steps) {
        step.edit(tested, *kept[0]);
        step.edit(twin, *kept[1]);
        tested.doc->RenumberLines();
        ASSERT_EQ(NumbersOf(*tested.doc), NumbersWithoutSkips(*twin.doc)) << step.name;
    }
    for (CPrgElementGroup* group : kept) group->Release();
}

// Random edits, each numbered from the changes or whole, then whole: as the twin numbered without skips.
TEST(HiddenNumbering, RandomEditsNumberAsWithoutSkips) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SampleDocument tested, twin;
        tested.doc->RenumberLines();
        NumberingEdits testedEdits(seed), twinEdits(seed);
        for (int step = 0; step < 150; ++step) {
            std::string done;
            for (int k = 0, n = 1 + step % 3; k < n; ++k) {
                done += testedEdits.Edit(*tested.doc) + "; ";
                twinEdits.Edit(*twin.doc);
            }
            if (step % 2) tested.doc->RenumberChangedLines();
            tested.doc->RenumberLines();
            ASSERT_EQ(NumbersOf(*tested.doc), NumbersWithoutSkips(*twin.doc))
                << "seed " << seed << " step " << step << ": " << done;
        }
    }
}

// What a preparer asks of each top-level element during a whole numbering.
class EditingPreparer final : public CPrgDocData::TopElementPreparer {
public:
    explicit EditingPreparer(std::function<void(CPrgElement&)> edit) : m_edit(std::move(edit)) {}
    void Prepare(CPrgElement& element) override {
        asked.push_back(&element);
        m_edit(element);
    }
    std::vector<const CPrgElement*> asked;

private:
    std::function<void(CPrgElement&)> m_edit;
};

// A whole numbering with a preparer numbers each top-level element after the preparer's work on it, in
// order, as a numbering after all of that work would; elements below the top are never asked for.
TEST(PreparedNumbering, EachTopLevelElementIsNumberedAfterItsPreparation) {
    const auto members = [](CPrgElement& e) {
        return e.GetKind() == kPrgKindClass ? e.GetChildGroup(1) : nullptr;
    };
    const struct {
        const char* name;
        std::function<void(CPrgElement&)> edit;
    } cases[] = {
        {"nothing", [](CPrgElement&) {}},
        {"a member added to each class",
         [&](CPrgElement& e) {
             if (CPrgElementGroup* group = members(e)) group->InsertNewElement(kPrgKindVariable, 0);
         }},
        {"each class folded",
         [](CPrgElement& e) {
             if (e.GetKind() == kPrgKindClass) e.SetEditFlags(e.GetEditFlags() | PRG_EDIT_FOLDED);
         }},
        {"a statement added to each method body",
         [&](CPrgElement& e) {
             CPrgElementGroup* group = members(e);
             for (std::int64_t i = 0, n = group ? group->GetCount() : 0; i < n; ++i) {
                 CPrgElement* member = group->GetAt(i);
                 if (member->GetKind() == kPrgKindMethod) member->GetChildGroup(1)->AddStatementFormat(u"返回");
             }
         }},
    };
    for (const auto& c : cases) {
        SampleDocument tested, twin;
        tested.doc->RenumberLines();
        twin.doc->RenumberLines();
        CPrgElementGroup& twinTop = twin.doc->GetTopGroup();
        for (std::int64_t i = 0; i < twinTop.GetCount(); ++i) c.edit(*twinTop.GetAt(i));
        twin.doc->RenumberLines();
        EditingPreparer preparer(c.edit);
        tested.doc->RenumberLines(preparer);
        EXPECT_EQ(NumbersOf(*tested.doc), NumbersOf(*twin.doc)) << c.name;
        const CPrgElementGroup& top = tested.doc->GetTopGroup();
        std::vector<const CPrgElement*> expected;
        for (std::int64_t i = 0; i < top.GetCount(); ++i) expected.push_back(top.GetAt(i));
        EXPECT_EQ(preparer.asked, expected) << c.name;
    }
}

}  // namespace
