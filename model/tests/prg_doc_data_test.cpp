// Program documents: a new document, element ids and the id map, clearing, the structure check and the
// line numbering.
#include "model/prg_doc_data.h"

#include <gtest/gtest.h>

#include <functional>

#include "base/ptr_array.h"
#include "model/tests/sample_document.h"

namespace {

// Exercises a document tree through its public calls and checks what it then reports: ids,
// lookups, check results, rows and ordinals. Elements sit in groups, and an element can own two
// child groups: 0 for parameters or operands, 1 for members, a body or a block. Most tests edit a
// sample document built fresh for them and then ask the document or an element about the result.
// The numbering tests must call RenumberLines after their edits and before they read rows or
// ordinals. The walk below reaches the whole tree by recursion, so a test can compare it with the
// id map.
void ForEachElement(const CPrgElementGroup& group, const std::function<void(CPrgElement*)>& visit) {
    for (std::int64_t i = 0; i < group.GetCount(); ++i) {
        CPrgElement* e = group.GetAt(i);
        visit(e);
        // Asks with GetChildGroupIfAny because GetChildGroup creates a group that is not there
        // yet, and a walk must not change the tree it reads. Group 0 comes before group 1.
        for (int which = 0; which < 2; ++which)
            if (const CPrgElementGroup* child = e->GetChildGroupIfAny(which)) ForEachElement(*child, visit);
    }
}

TEST(DocDataTest, NewDocument) {
    CPrgDocData* doc = new CPrgDocData(kPrgDocKindText);
    const CPrgElementGroup& top = doc->GetTopGroup();
    ASSERT_EQ(top.GetCount(), 2);
    EXPECT_EQ(top.GetAt(0)->GetKind(), kPrgKindPackage);
    EXPECT_EQ(top.GetAt(0)->GetId(), 1u);
    EXPECT_EQ(top.GetAt(1)->GetKind(), kPrgKindClass);
    EXPECT_EQ(top.GetAt(1)->GetId(), 2u);
    EXPECT_EQ(doc->GetIdCounter(), 2u);
    // Package and class take two rows each, 0-1 and 2-3, which makes 4. Rows count from 0 and
    // ordinals from 1, so the class has row 2 and ordinal 2.
    EXPECT_EQ(doc->GetTotalRows(), 4);
    EXPECT_EQ(doc->GetOrdinalCount(), 2);
    EXPECT_EQ(top.GetAt(1)->GetDisplayRow(), 2);
    EXPECT_EQ(top.GetAt(1)->GetOrdinal(), 2);
    EXPECT_EQ(doc->GetPackageElement(), top.GetAt(0));
    EXPECT_EQ(top.GetDocument(), doc);
    EXPECT_EQ(top.GetParent(), nullptr);
    EXPECT_EQ(doc->GetKind(), kPrgDocKindText);
    EXPECT_EQ(doc->GetAttachedData().GetStep(), 0);
    // The reference top points into the document, so every read through it has to come before this
    // call.
    doc->Release();
}

TEST(DocDataTest, IdsWrapBeforeTheLastValue) {
    // The highest id handed out is 0xFFFFFFFFFFFE. A counter at or above it goes on with 1, so
    // neither 0 nor 0xFFFFFFFFFFFF comes out as an id.
    const struct {
        std::uint64_t counter, next;
    } cases[] = {
        {0xFFFFFFFFFFFDull, 0xFFFFFFFFFFFEull},
        {0xFFFFFFFFFFFEull, 1},
        {0xFFFFFFFFFFFFull, 1},
        {~0ull, 1},
        {41, 42},
    };
    CPrgDocData* doc = new CPrgDocData(kPrgDocKindBinary);
    for (const auto& c : cases) {
        // The counter holds the id given last, and NextElementId both returns and stores the next
        // one. Setting it for each case lets one document serve them all: 41 gives 42 and leaves
        // 42 behind.
        doc->SetIdCounter(c.counter);
        EXPECT_EQ(doc->NextElementId(), c.next) << c.counter;
        EXPECT_EQ(doc->GetIdCounter(), c.next);
    }
    doc->Release();
}

TEST(DocDataTest, IdMapFindsEveryElement) {
    SampleDocument s;
    std::int64_t count = 0;
    ForEachElement(s.doc->GetTopGroup(), [&](CPrgElement* e) {
        ++count;
        EXPECT_NE(e->GetId(), 0u);
        // Two elements with the same id could not both be found under it, so this also shows that
        // the ids in the sample are distinct.
        EXPECT_EQ(s.doc->FindElementById(e->GetId()), e) << e->GetId();
    });
    // With every element found above, equal counts leave no room for extra entries in the map.
    EXPECT_EQ(s.doc->GetIdMap().GetCount(), count);
    EXPECT_EQ(s.doc->FindElementById(999999), nullptr);
}

TEST(DocDataTest, RemovingAnElementKeepsANewerEntryOfItsId) {
    SampleDocument s;
    // The counter wrapped: a new element receives an id that an older one still has.
    s.doc->SetIdCounter(s.vars[0]->GetId() - 1);
    // The counter stands one below the id of vars[0], so this insertion receives exactly that id
    // and its map entry takes the place of the older one.
    CPrgElement* newer = s.classB->GetChildGroup(1)->InsertNewElement(kPrgKindVariable, 0);
    ASSERT_EQ(newer->GetId(), s.vars[0]->GetId());
    EXPECT_EQ(s.doc->FindElementById(newer->GetId()), newer);
    // Removal may drop the map entry only if it still leads to the element being removed. Erasing
    // by id alone would make the newer element impossible to find.
    s.vars[0]->RemoveFromGroup();
    EXPECT_EQ(s.doc->FindElementById(newer->GetId()), newer);
}

TEST(DocDataTest, ClearEmptiesAllButTheKind) {
    SampleDocument s;
    int destroyed = 0;
    // Counts its own destruction through the pointer, so the test can tell that Clear destroyed
    // the data exactly once and did not merely forget it.
    struct CountedDocData : CDocCompilingData {
        explicit CountedDocData(int* c) : counter(c) {}
        ~CountedDocData() override { ++*counter; }
        int* counter;
    };
    s.doc->SetKind(kPrgDocKindComponent);
    s.doc->SetOptions(PRG_DOC_OPTION_ENGLISH_WORDS);
    s.doc->AddFlags(PRG_DOC_FLAG_COMPONENT);
    s.doc->GetAttachedData().Append("xy", 2);
    // The document takes ownership here; the test never deletes the object itself.
    s.doc->SetCompilingData(new CountedDocData(&destroyed));
    s.doc->Clear();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(s.doc->GetCompilingData(), nullptr);
    EXPECT_EQ(s.doc->GetKind(), kPrgDocKindComponent);
    EXPECT_EQ(s.doc->GetOptions(), 0u);
    EXPECT_EQ(s.doc->GetFlags(), 0u);
    EXPECT_EQ(s.doc->GetIdCounter(), 0u);
    EXPECT_EQ(s.doc->GetTotalRows(), 0);
    EXPECT_EQ(s.doc->GetOrdinalCount(), 0);
    // The clearing state ends with the call and does not stay set on the emptied document.
    EXPECT_FALSE(s.doc->IsClearing());
    EXPECT_EQ(s.doc->GetAttachedData().GetSize(), 0);
    EXPECT_TRUE(s.doc->GetTopGroup().IsEmpty());
    EXPECT_EQ(s.doc->GetIdMap().GetCount(), 0);
    EXPECT_EQ(std::u16string(s.doc->GetPackageName()), u"");
    EXPECT_FALSE(s.doc->CheckTree(false, nullptr));  // no package
    EXPECT_TRUE(s.doc->CheckTree(true, nullptr));
    // Filled again after clearing, the ids start over.
    EXPECT_EQ(s.doc->GetTopGroup().InsertNewElement(kPrgKindPackage, 0)->GetId(), 1u);
}

TEST(DocDataTest, PackageName) {
    SampleDocument s;
    std::uint32_t hash = 0;
    EXPECT_EQ(std::u16string(s.doc->GetPackageName(&hash)), u"示例.包");
    EXPECT_EQ(hash, HashWideText(u"示例.包"));
    // The sample's top level is package, class, class, so 3 is the position behind the last class.
    // The package stays in the document but is no longer first, and GetPackageElement then returns
    // null.
    s.doc->GetTopGroup().MoveElements(0, 1, &s.doc->GetTopGroup(), 3);
    EXPECT_EQ(s.doc->GetPackageElement(), nullptr);
    EXPECT_EQ(std::u16string(s.doc->GetPackageName(&hash)), u"");
    // The hash is written even when there is no package: it becomes 0 and does not keep the value
    // from the call above.
    EXPECT_EQ(hash, 0u);
}

// ---- structure check ----

TEST(DocDataTest, BuiltDocumentPassesTheCheck) {
    SampleDocument s;
    EXPECT_TRUE(s.doc->CheckTree(false, nullptr));
    CMPtrArray report;
    EXPECT_TRUE(s.doc->CheckTree(false, &report));
    EXPECT_EQ(report.GetCount(), 0);
}

// Each case breaks the sample document in one way.
struct Misplacement {
    // Printed with each failed expectation, since all the cases share one loop.
    const char* what;
    std::function<CPrgElement*(SampleDocument&)> breakIt;  // returns the element that must be reported
};

TEST(DocDataTest, MisplacedElementsAreRefused) {
    const Misplacement cases[] = {
        {"static parameter",
         [](SampleDocument& s) {
             s.params[0]->SetModifiers(PRG_MOD_STATIC);
             return s.params[0];
         }},
        {"parameter with a default value",
         [](SampleDocument& s) {
             s.params[1]->SetValueText(u"0");
             return s.params[1];
         }},
        {"leaf statement with an operand group",
         [](SampleDocument& s) {
             // The type is changed first because operands are refused on a leaf, while other
             // statements may have them, as the if statement of the sample does.
             s.lastStatement->SetMethodType(kPrgStatementLeaf);
             s.lastStatement->SetValueText(nullptr);
             s.lastStatement->GetChildGroup(0);  // empty, but it exists
             return s.lastStatement;
         }},
        {"package not first",
         [](SampleDocument& s) { return s.doc->GetTopGroup().InsertNewElement(kPrgKindPackage, 1); }},
        {"class in a class",
         [](SampleDocument& s) { return s.classA->GetChildGroup(1)->InsertNewElement(kPrgKindClass, 0); }},
        {"text line in a method body",
         [](SampleDocument& s) { return s.method->GetChildGroup(1)->AppendTextLine(u"// 注释"); }},
        {"variable at the top level",
         [](SampleDocument& s) { return s.doc->GetTopGroup().InsertNewElement(kPrgKindVariable, 3); }},
        {"method in a method body",
         [](SampleDocument& s) { return s.method->GetChildGroup(1)->InsertNewElement(kPrgKindMethod, 0); }},
        {"constant as a parameter",
         [](SampleDocument& s) { return s.method->GetChildGroup(0)->InsertNewElement(kPrgKindConstant, 0); }},
        {"variable in an operand group",
         [](SampleDocument& s) {
             // Group 0 of a statement takes operands, not declarations. The same statement does
             // accept a constant in group 1, as AllowedVariants shows.
             return s.ifStatement->GetChildGroup(0)->InsertNewElement(kPrgKindVariable, 0);
         }},
        {"statement among class members",
         [](SampleDocument& s) { return s.classA->GetChildGroup(1)->AddStatementFormat(u"x"); }},
        {"members under a variable",
         [](SampleDocument& s) {
             // The call alone breaks the document, because it creates the group, and a variable
             // may not own one even when it is empty.
             s.vars[2]->GetChildGroup(1);
             return s.vars[2];
         }},
        {"parameters of a class",
         [](SampleDocument& s) {
             // A class keeps its members in group 1; an existing group 0 is refused although
             // nothing is in it.
             s.classB->GetChildGroup(0);
             return s.classB;
         }},
        {"getter type on a variable",
         [](SampleDocument& s) {
             // The type field is shared by methods and statements, so a value is valid only
             // together with the right kind. This case and the next each pair one with the wrong
             // kind.
             s.vars[1]->SetMethodType(kPrgMethodPropertyGetter);
             return s.vars[1];
         }},
        {"raw-text type on a method",
         [](SampleDocument& s) {
             s.getter->SetMethodType(kPrgStatementRawText);
             return s.getter;
         }},
        {"reference constant",
         [](SampleDocument& s) {
             s.constant->SetModifiers(PRG_MOD_REFERENCE);
             return s.constant;
         }},
        {"static class",
         [](SampleDocument& s) {
             s.classB->SetModifiers(PRG_MOD_STATIC);
             return s.classB;
         }},
        {"value on an operator node",
         [](SampleDocument& s) {
             // Value text depends on kind and type: AllowedVariants sets it on a method, a class,
             // a variable and a raw-text statement, while an operator node and a package must have
             // none.
             s.ifStatement->SetValueText(u"v");
             return s.ifStatement;
         }},
        {"value on a package",
         [](SampleDocument& s) {
             s.package->SetValueText(u"v");
             return s.package;
         }},
    };
    for (const Misplacement& c : cases) {
        // A fresh sample for each case keeps one break from being reported in the next.
        SampleDocument s;
        CPrgElement* bad = c.breakIt(s);
        EXPECT_FALSE(bad->CheckPlacement(false)) << c.what;
        EXPECT_FALSE(s.doc->CheckTree(false, nullptr)) << c.what;
        CMPtrArray report;
        EXPECT_FALSE(s.doc->CheckTree(false, &report)) << c.what;
        // Exactly one entry is expected: neither the parent nor the children of the broken element
        // may be listed with it. The assertion also guards the read of entry 0 below.
        ASSERT_EQ(report.GetCount(), 1) << c.what;
        EXPECT_EQ(report.GetAt(0), bad) << c.what;
    }
}

TEST(DocDataTest, AllowedVariants) {
    SampleDocument s;
    // The local lies in the if statement's block, which is group 1. The same static modifier on a
    // parameter, in group 0, is refused.
    s.localVar->SetModifiers(PRG_MOD_STATIC | PRG_MOD_REFERENCE);  // static is fine outside group 0
    s.params[0]->SetModifiers(PRG_MOD_REFERENCE);
    s.method->SetValueText(u"返回说明");
    s.classB->SetValueText(u"基础类");
    s.vars[0]->SetValueText(u"1");
    s.lastStatement->SetValueText(u"原文");  // a raw-text statement
    s.ifStatement->GetChildGroup(1)->InsertNewElement(kPrgKindConstant, 0);
    s.method->GetChildGroup(1)->InsertNewElement(kPrgKindConstant, 0);
    s.operand->GetChildGroup(1);  // a leaf may own a block group
    EXPECT_TRUE(s.doc->CheckTree(false, nullptr));
}

TEST(DocDataTest, FragmentsAtTheTopLevelNeedTheRelaxedCheck) {
    SampleDocument s;
    CPrgElementGroup& top = s.doc->GetTopGroup();
    // Position 3 is the end of the sample's top level. Each later insertion at 3 pushes the
    // earlier ones back, so the order becomes constant, method, statement.
    top.InsertNewElement(kPrgKindStatement, 3);
    top.InsertNewElement(kPrgKindMethod, 3);
    top.InsertNewElement(kPrgKindConstant, 3);
    EXPECT_FALSE(s.doc->CheckTree(false, nullptr));
    EXPECT_TRUE(s.doc->CheckTree(true, nullptr));
    // The relaxed check also admits a document without its package.
    top.RemoveElements(0, 1);
    EXPECT_TRUE(s.doc->CheckTree(true, nullptr));
    EXPECT_FALSE(top.CheckElements(false, nullptr));
}

TEST(DocDataTest, ReportListsEveryFailureInTreeOrder) {
    SampleDocument s;
    s.doc->GetTopGroup().RemoveElements(0, 1);  // no package: false, but nothing to list for it
    s.method->SetModifiers(PRG_MOD_REFERENCE);
    s.params[0]->SetModifiers(PRG_MOD_STATIC);
    s.operand->SetModifiers(PRG_MOD_REFERENCE);
    s.getter->SetModifiers(PRG_MOD_REFERENCE);
    CMPtrArray report;
    EXPECT_FALSE(s.doc->CheckTree(false, &report));
    // The check goes on below an element that failed, so the method and its own parameter are both
    // listed. An element comes before its children, group 0 before group 1, and the first class
    // before the second.
    ASSERT_EQ(report.GetCount(), 4);
    EXPECT_EQ(report.GetAt(0), s.method);
    EXPECT_EQ(report.GetAt(1), s.params[0]);
    EXPECT_EQ(report.GetAt(2), s.operand);
    EXPECT_EQ(report.GetAt(3), s.getter);
}

// ---- line numbering ----

// A document of one class holding the given members, numbered.
class NumberingTest : public ::testing::Test {
protected:
    // Appends a member and replaces the edit flags it was created with, so the default of 0 gives
    // an unfolded element.
    CPrgElement* Add(int kind, std::uint32_t editFlags = 0) {
        CPrgElement* e = members->InsertNewElement(kind, members->GetCount());
        e->SetEditFlags(editFlags);
        return e;
    }
    // Measures height as the distance to the next member's row, or to the total for the last
    // member, which works because the class ends the document. The element must be a direct
    // member, and the next one must not be hidden: a row of -1 would give a meaningless
    // difference.
    std::int64_t RowsOf(CPrgElement* e) {
        doc->RenumberLines();
        std::int64_t next = e->GetIndexInGroup() + 1 < members->GetCount()
                                ? members->GetAt(e->GetIndexInGroup() + 1)->GetDisplayRow()
                                : doc->GetTotalRows();
        return next - e->GetDisplayRow();
    }
    // The class and member pointers lead into the document and are dead after this.
    void TearDown() override { doc->Release(); }
    // These three initialize in declaration order, each from the one before, so they must not be
    // reordered. Index 1 is the class that a new document places after its package.
    CPrgDocData* doc = new CPrgDocData(kPrgDocKindBinary);
    CPrgElement* theClass = doc->GetTopGroup().GetAt(1);
    CPrgElementGroup* members = theClass->GetChildGroup(1);
};

TEST_F(NumberingTest, MethodRows) {
    CPrgElement* method = Add(kPrgKindMethod, PRG_EDIT_FOLDED);
    method->AddAttribute(u"@文档", u"a");
    method->AddAttribute(u"@独有标识", u"b");
    EXPECT_EQ(RowsOf(method), 3);  // two rows, one more for the second attribute row
    method->SetEditFlags(0);
    method->SetValueText(u"一\n二\n三");
    // Unfolding adds three rows to the three above, as many as the value text has lines.
    EXPECT_EQ(RowsOf(method), 6);
    method->SetEditFlags(PRG_EDIT_ONE_ROW);  // attribute rows shown as one
    // The second attribute row falls away: 6 - 1 = 5.
    EXPECT_EQ(RowsOf(method), 5);
    method->SetLineText(u"x\ny\nz\nw");
    method->SetEditFlags(PRG_EDIT_FOLDED);
    // The larger of text lines and attribute rows counts, plus one: 1 + 4 = 5, where the two
    // attributes gave 1 + 2 = 3. Folding hides the value text again.
    EXPECT_EQ(RowsOf(method), 5);  // four text lines outnumber two attributes
}

TEST_F(NumberingTest, RunsOfVariables) {
    // The flag on the first variable governs the whole run, and the constant added next ends it.
    CPrgElement* v[3] = {Add(kPrgKindVariable, PRG_EDIT_RUN_COLLAPSED), Add(kPrgKindVariable),
                         Add(kPrgKindVariable)};
    CPrgElement* after = Add(kPrgKindConstant);
    doc->RenumberLines();
    const std::int64_t first = v[0]->GetDisplayRow();
    EXPECT_EQ(v[1]->GetDisplayRow(), -1);
    EXPECT_EQ(v[2]->GetDisplayRow(), -1);
    // A collapsed run still shows its header and its first variable. The row of that variable is
    // the header's row, so the constant follows two rows later.
    EXPECT_EQ(after->GetDisplayRow(), first + 2);
    EXPECT_EQ(v[2]->GetOrdinal(), v[0]->GetOrdinal() + 2);  // hidden rows still have ordinals

    v[0]->SetEditFlags(0);
    doc->RenumberLines();
    // Expanded, the header is at first, the three variables at first + 1 to first + 3, and the
    // constant at first + 4.
    EXPECT_EQ(v[1]->GetDisplayRow(), first + 2);
    EXPECT_EQ(v[2]->GetDisplayRow(), first + 3);
    EXPECT_EQ(after->GetDisplayRow(), first + 4);

    // A run of one is never collapsed.
    members->RemoveElements(1, 2);
    v[0]->SetEditFlags(PRG_EDIT_RUN_COLLAPSED);
    EXPECT_EQ(RowsOf(v[0]), 2);
}

TEST_F(NumberingTest, StatementsAndOperands) {
    CPrgElement* method = Add(kPrgKindMethod);
    CPrgElement* statement = method->GetChildGroup(1)->InsertNewElement(kPrgKindStatement, 0);
    CPrgElement* operand = statement->GetChildGroup(0)->InsertNewElement(kPrgKindStatement, 0);
    CPrgElement* block = statement->GetChildGroup(1)->InsertNewElement(kPrgKindStatement, 0);
    CPrgElement* next = method->GetChildGroup(1)->InsertNewElement(kPrgKindStatement, 1);
    doc->RenumberLines();
    // Operands are not counted and keep ordinal 0. Package, class, method, statement, block and
    // next get 1 to 6, so the count equals the ordinal of next.
    EXPECT_EQ(operand->GetOrdinal(), 0);
    EXPECT_EQ(operand->GetDisplayRow(), -1);  // statements are folded at first
    EXPECT_EQ(block->GetOrdinal(), statement->GetOrdinal() + 1);
    EXPECT_EQ(block->GetDisplayRow(), statement->GetDisplayRow() + 1);
    EXPECT_EQ(next->GetOrdinal(), block->GetOrdinal() + 1);
    EXPECT_EQ(doc->GetOrdinalCount(), next->GetOrdinal());

    // Replacing the flags also clears the initial fold, so the operand appears just as the block
    // disappears. The statement and its operand take two rows, and the hidden block keeps its
    // ordinal.
    statement->SetEditFlags(PRG_EDIT_BLOCK_COLLAPSED);
    doc->RenumberLines();
    EXPECT_EQ(operand->GetDisplayRow(), statement->GetDisplayRow() + 1);
    EXPECT_EQ(block->GetDisplayRow(), -1);
    EXPECT_EQ(next->GetDisplayRow(), statement->GetDisplayRow() + 2);
    EXPECT_EQ(block->GetOrdinal(), statement->GetOrdinal() + 1);

    // A folded method hides its parameters and body.
    method->SetEditFlags(PRG_EDIT_FOLDED);
    doc->RenumberLines();
    EXPECT_EQ(statement->GetDisplayRow(), -1);
    EXPECT_EQ(doc->GetTotalRows(), method->GetDisplayRow() + 2);
}

TEST_F(NumberingTest, WholeSampleDocument) {
    SampleDocument s;
    // Unfolds the two elements whose contents would otherwise have row -1. The test numbers its
    // own sample and leaves the fixture's document aside.
    s.method->SetEditFlags(0);
    s.ifStatement->SetEditFlags(0);
    s.doc->RenumberLines();
    // Rows: package 0-1, class 2-3, comment 4, variables 5 (header) 6 7 8, constant 9-10, method 11-13,
    // parameters 14 (header) 15 16, 如果 17, operand 18, block statement 19, local 20-21, return 22,
    // second class 23-24, getter (unfolded, no body) 25-27.
    const struct {
        CPrgElement* e;
        std::int64_t row, ordinal;
    } cases[] = {
        {s.package, 0, 1},     {s.classA, 2, 2},          {s.comment, 4, 3},  {s.vars[0], 5, 4},
        {s.vars[2], 8, 6},     {s.constant, 9, 7},        {s.method, 11, 8},  {s.params[0], 14, 9},
        {s.params[1], 16, 10}, {s.ifStatement, 17, 11},   {s.operand, 18, 0}, {s.innerStatement, 19, 12},
        {s.localVar, 20, 13},  {s.lastStatement, 22, 14}, {s.classB, 23, 15}, {s.getter, 25, 16},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.e->GetDisplayRow(), c.row) << c.e->GetId();
        EXPECT_EQ(c.e->GetOrdinal(), c.ordinal) << c.e->GetId();
    }
    // One more than the last row, 27, because rows start at 0.
    EXPECT_EQ(s.doc->GetTotalRows(), 28);
    EXPECT_EQ(s.doc->GetOrdinalCount(), 16);
}

}  // namespace
