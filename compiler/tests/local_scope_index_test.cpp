// The local names a place in a method body sees: nearest declaration first, blocks nesting outward, the
// parameters last, and the same answers after the body was edited between look-ups.
#include "compiler/local_scope_index.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/hashed_text.h"
#include "compiler/tests/program_builder.h"
#include "compiler/tests/test_back_end.h"

namespace {

// Checks the look-up of local names from a place in a method body, against expected declarations
// and against the model's own backward scan. The fixture builds one small method with nested,
// hidden and repeated names, and its Find puts each question to both sides. The tests ask about
// the fixed body, then about the body after edits, then about long blocks. One index serves a
// whole test, so an answer remembered from before an edit would show up as a mismatch.
std::u16string Text(const WCHAR* text) { return text ? std::u16string(text) : std::u16string(); }

class LocalScopeIndexTest : public testing::Test {
protected:
    // Child group 0 holds parameters and operands, group 1 members and body elements. The order of
    // the calls is the order of declaration, which the expected answers rest on: in the block of
    // 如果 come 局部, 双, 外层, 双, 使用 and 之后, and after the block 块后 and 方法之后.
    void SetUp() override {
        CPrgElementGroup* top = &project.NewDocument(u"示例.作用域", u"作用域.tsq")->GetTopGroup();
        cls = AddElement(top, kPrgKindClass, u"类");
        member = AddChild(cls, 1, kPrgKindVariable, u"成员");
        method = AddChild(cls, 1, kPrgKindMethod, u"方法");
        parameter = AddChild(method, 0, kPrgKindVariable, u"参数");
        outer = AddChild(method, 1, kPrgKindVariable, u"外层");
        ifStatement = AddChild(method, 1, kPrgKindStatement, u"如果");
        // The condition hangs in group 0 of the statement, outside its block, so names declared in
        // the block must stay invisible from here and from its operand.
        condition = AddChild(ifStatement, 0, kPrgKindStatement, u"条件");
        deepOperand = AddChild(condition, 0, kPrgKindStatement, u"内层");
        local = AddChild(ifStatement, 1, kPrgKindConstant, u"局部");
        firstTwin = AddChild(ifStatement, 1, kPrgKindVariable, u"双");
        shadow = AddChild(ifStatement, 1, kPrgKindVariable, u"外层");
        secondTwin = AddChild(ifStatement, 1, kPrgKindVariable, u"双");
        use = AddChild(ifStatement, 1, kPrgKindStatement, u"使用");
        useOperand = AddChild(use, 0, kPrgKindStatement, u"操作数");
        // Stands after the place of use, as 方法之后 does at method level; both must not be found from
        // there.
        AddChild(ifStatement, 1, kPrgKindVariable, u"之后");
        afterBlock = AddChild(method, 1, kPrgKindStatement, u"块后");
        AddChild(method, 1, kPrgKindVariable, u"方法之后");
    }

    // The index's answer, which must also be the one a plain backward scan of the model gives.
    CPrgElement* Find(const CPrgElement* from, const WCHAR* name) {
        CPrgElement* found = index.Find(from, name, HashWideText(name));
        EXPECT_EQ(found, from->FindLocalInScope(name, HashWideText(name)))
            << testing::PrintToString(Text(from->GetName())) << " / " << testing::PrintToString(Text(name));
        return found;
    }

    CTestProject project;
    // Kept across the look-ups of one test, so that edits meet an index already in use.
    CLocalScopeIndex index;
    CPrgElement *cls, *member, *method, *parameter, *outer, *ifStatement, *condition, *deepOperand, *local;
    CPrgElement *firstTwin, *shadow, *secondTwin, *use, *useOperand, *afterBlock;
};

// A declaration does not see itself: from the second 双 the name leads to the first, from the inner
// 外层 to the method's, and from the parameter to nothing.
TEST_F(LocalScopeIndexTest, NamesResolveToTheNearestVisibleDeclaration) {
    const struct {
        const CPrgElement* from;
        const WCHAR* name;
        const CPrgElement* found;
    } cases[] = {
        {use, u"局部", local},          {use, u"参数", parameter},
        {use, u"外层", shadow},  // the inner block's declaration hides the method's
        {use, u"双", secondTwin},       {useOperand, u"双", secondTwin},
        {secondTwin, u"双", firstTwin}, {secondTwin, u"外层", shadow},
        {shadow, u"外层", outer},       {afterBlock, u"外层", outer},
        {afterBlock, u"局部", nullptr},  // declared in a block that has closed
        {deepOperand, u"外层", outer},  {deepOperand, u"局部", nullptr},
        {ifStatement, u"外层", outer},  {outer, u"参数", parameter},
        {use, u"之后", nullptr},        {use, u"方法之后", nullptr},
        {use, u"成员", nullptr},  // members are not locals
        {use, u"使用", nullptr},  // statements are not names
        {parameter, u"参数", nullptr},  {member, u"成员", nullptr},
        {cls, u"成员", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Find(c.from, c.name), c.found) << testing::PrintToString(Text(c.from->GetName())) << " / "
                                                 << testing::PrintToString(Text(c.name));
}

TEST_F(LocalScopeIndexTest, EditsBetweenLookUpsAreSeen) {
    CPrgElementGroup* block = ifStatement->GetChildGroup(1);
    // Asked before the name exists, so that a remembered miss would be noticed after the
    // insertion.
    ASSERT_EQ(Find(use, u"新"), nullptr);

    CPrgElement* added = block->InsertNewElement(kPrgKindVariable, block->IndexOf(use));
    added->SetName(u"新");
    EXPECT_EQ(Find(use, u"新"), added);
    EXPECT_EQ(Find(secondTwin, u"新"), nullptr);  // it stands after the place

    // A rename changes neither the number nor the order of the elements, yet the old name must go
    // and the new one be found.
    added->SetName(u"改名");
    EXPECT_EQ(Find(use, u"新"), nullptr);
    EXPECT_EQ(Find(use, u"改名"), added);

    // Moved behind the place of use, the inner declaration no longer hides the method's.
    block->MoveElements(block->IndexOf(shadow), 1, block, block->GetCount());
    EXPECT_EQ(Find(use, u"外层"), outer);

    block->RemoveElements(block->IndexOf(secondTwin), 1);
    EXPECT_EQ(Find(use, u"双"), firstTwin);

    CPrgElementGroup* body = method->GetChildGroup(1);
    // With the method's declaration moved behind the place, only the one in the closed block is
    // left before it, and that does not count.
    body->MoveElements(body->IndexOf(outer), 1, body, body->GetCount());
    EXPECT_EQ(Find(afterBlock, u"外层"), nullptr);
}

// Blocks long enough to be looked up through their index, more of them than are kept at hand, asked in
// turn and edited between look-ups: every name goes to its last declaration before the place.
TEST_F(LocalScopeIndexTest, LongBlocksAnswerAsTheModelDoes) {
    const WCHAR* names[] = {u"甲", u"乙", u"丙"};
    constexpr int kBlocks = 6, kElements = 40;
    struct Use {
        CPrgElement* statement;
        CPrgElement* latest[3];
    };
    std::vector<Use> uses;
    std::vector<CPrgElement*> loops;
    for (int b = 0; b < kBlocks; ++b) {
        CPrgElement* loop = AddChild(method, 1, kPrgKindStatement, u"循环");
        loops.push_back(loop);
        // Starts empty for each block, since the declarations of a closed loop are not visible in
        // the next. The first three elements declare all three names, so no entry is null at the
        // first use.
        Use use{};
        for (int i = 0; i < kElements; ++i) {
            if (i % 4 == 3) {
                use.statement = AddChild(loop, 1, kPrgKindStatement, u"用");
                uses.push_back(use);
            } else {
                // The block number shifts the sequence, so equal positions in neighbouring blocks
                // carry different names.
                const int n = (i + b) % 3;
                use.latest[n] = AddChild(loop, 1, i % 2 ? kPrgKindVariable : kPrgKindConstant, names[n]);
            }
        }
    }
    // The first round takes every seventh use and so changes blocks quickly; the second asks all
    // 60 in order.
    for (int round = 0; round < 2; ++round)
        for (std::size_t u = 0; u < uses.size(); u += round ? 1 : 7) {
            for (int n = 0; n < 3; ++n) EXPECT_EQ(Find(uses[u].statement, names[n]), uses[u].latest[n]);
            EXPECT_EQ(Find(uses[u].statement, u"外层"), outer);  // the method's, from an indexed block
        }

    CPrgElementGroup* block = loops[2]->GetChildGroup(1);
    // Each block has 40 / 4 = 10 uses, so entry 29 is the last use of the third block, loops[2].
    const Use& last = uses[(3 * kElements / 4) - 1];
    ASSERT_EQ(last.statement->GetGroup(), block);
    CPrgElement* removed = last.latest[0];
    const WCHAR* name = removed->GetName();
    // The name is copied before the removal, as the element's own text may not outlive it. The
    // element removed is the one built at i = 37; the declaration of the same name before it, from
    // i = 34, must now be found.
    std::u16string kept(name);
    block->RemoveElements(block->IndexOf(removed), 1);
    CPrgElement* earlier = Find(last.statement, kept.c_str());
    ASSERT_NE(earlier, nullptr);
    EXPECT_NE(earlier, removed);
    EXPECT_LT(block->IndexOf(earlier), block->IndexOf(last.statement));
}

}  // namespace
