// The parser's operand plan: appending and dissolving operands against plain nested lists, depth with its
// limit, texts kept until the next statement, and reuse of one plan for many statements.
#include "model/statements/statement_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using NodeIndex = std::int32_t;

// The same tree as plain lists of child indexes.
struct PlainTree {
    // Starts with one empty list, the root at index 0, just as a plan holds one node after Reset.
    // Both sides then number new nodes alike and can be compared by index.
    std::vector<std::vector<NodeIndex>> children{1};

    NodeIndex Append(NodeIndex parent) {
        // The new list is added before the parent's list is looked up, because growing the outer
        // vector may move the inner ones and leave an earlier reference dangling.
        children.emplace_back();
        children[static_cast<std::size_t>(parent)].push_back(static_cast<NodeIndex>(children.size() - 1));
        return static_cast<NodeIndex>(children.size() - 1);
    }
    // Puts the child's operands where the child stood. The child's own list stays in children, so
    // the indexes of the other nodes do not change.
    void Dissolve(NodeIndex parent, std::size_t at) {
        std::vector<NodeIndex>& list = children[static_cast<std::size_t>(parent)];
        const NodeIndex child = list[at];
        const std::vector<NodeIndex> inner = children[static_cast<std::size_t>(child)];
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
        // The position is worked out again because erase invalidates iterators from that point on.
        // With a parent list of {1, 2, 3} and node 2 holding {4, 5}, dissolving at 1 gives {1, 4,
        // 5, 3}.
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), inner.begin(), inner.end());
    }
    // Counts levels below the node: a leaf is 0, and a node whose operands are all leaves is 1.
    int Depth(NodeIndex node) const {
        int deepest = 0;
        for (NodeIndex child : children[static_cast<std::size_t>(node)])
            deepest = std::max(deepest, Depth(child));
        return children[static_cast<std::size_t>(node)].empty() ? 0 : 1 + deepest;
    }
};

// Follows the links from first through next until kNoNode, so a stale link left behind in the last
// operand would show up as extra entries.
std::vector<NodeIndex> Operands(const CStatementPlan& plan, NodeIndex node) {
    std::vector<NodeIndex> list;
    for (NodeIndex i = plan.At(node).first; i != CStatementPlan::kNoNode; i = plan.At(i).next)
        list.push_back(i);
    return list;
}

// Every node's list, count and last operand agree with the plain tree.
void ExpectSameTree(const CStatementPlan& plan, const PlainTree& plain, const std::vector<bool>& linked) {
    for (std::size_t node = 0; node < plain.children.size(); ++node) {
        if (!linked[node]) continue;
        const auto index = static_cast<NodeIndex>(node);
        const std::vector<NodeIndex>& expected = plain.children[node];
        ASSERT_EQ(Operands(plan, index), expected) << "node " << node;
        // The count and the last operand are stored beside the links, so they can be wrong while
        // the walk is right and need checks of their own.
        EXPECT_EQ(plan.At(index).count, static_cast<std::int32_t>(expected.size()));
        EXPECT_EQ(plan.At(index).last, expected.empty() ? CStatementPlan::kNoNode : expected.back());
    }
}

TEST(StatementPlanTest, OperandsAppendInOrderWithTheirIds) {
    CStatementPlan plan;
    plan.Reset();
    EXPECT_EQ(plan.NodeCount(), 1);
    const NodeIndex a = plan.AppendOperand(0, 7);
    const NodeIndex b = plan.AppendOperand(0, 8);
    // Made after b but placed under a, so the order of creation must not leak into the root's
    // list.
    const NodeIndex c = plan.AppendOperand(a, 9);
    EXPECT_EQ(Operands(plan, 0), (std::vector<NodeIndex>{a, b}));
    EXPECT_EQ(Operands(plan, a), (std::vector<NodeIndex>{c}));
    EXPECT_EQ(plan.At(b).id, 8u);
    EXPECT_EQ(plan.At(c).id, 9u);
    EXPECT_EQ(plan.At(c).methodType, kPrgMethodTypeNone);
    EXPECT_EQ(plan.At(c).name, nullptr);
}

TEST(StatementPlanTest, DissolvingPutsTheOperandsInPlace) {
    struct Case {
        const char* what;
        std::vector<int> shape;  // operands of each of the root's three operands
        std::size_t dissolved;   // which of the root's operands dissolves
    } cases[] = {
        {"first, with operands", {2, 0, 1}, 0}, {"middle, with operands", {0, 3, 0}, 1},
        {"last, with operands", {1, 0, 2}, 2},  {"first, a leaf", {0, 1, 1}, 0},
        {"middle, a leaf", {1, 0, 1}, 1},       {"last, a leaf", {1, 1, 0}, 2},
    };
    // For the shape {0, 3, 0} the root's operands are nodes 1, 2 and 6, and node 2 holds 3, 4 and
    // 5; dissolving it leaves {1, 3, 4, 5, 6}. When the last operand is a leaf, the parent's last
    // must move back to the operand before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CStatementPlan plan;
        plan.Reset();
        PlainTree plain;
        std::vector<NodeIndex> top;
        for (int operands : c.shape) {
            top.push_back(plan.AppendOperand(0, 0));
            plain.Append(0);
            for (int k = 0; k < operands; ++k) {
                plan.AppendOperand(top.back(), 0);
                plain.Append(top.back());
            }
        }
        // Dissolve is told which operand stands before the child. For the first operand there is
        // none, and it is the parent's own first link that has to change.
        const NodeIndex previous = c.dissolved == 0 ? CStatementPlan::kNoNode : top[c.dissolved - 1];
        plan.Dissolve(0, previous, top[c.dissolved]);
        plain.Dissolve(0, c.dissolved);
        std::vector<bool> linked(plain.children.size(), true);
        linked[static_cast<std::size_t>(top[c.dissolved])] = false;
        ExpectSameTree(plan, plain, linked);
        // The list still grows at its end.
        const NodeIndex added = plan.AppendOperand(0, 0);
        // Both trees get the new node, so that their numbering stays in step for the comparison
        // below.
        plain.Append(0);
        linked.push_back(true);
        ExpectSameTree(plan, plain, linked);
        EXPECT_EQ(plan.At(0).last, added);
    }
}

TEST(StatementPlanTest, DroppingOperandsEmptiesTheList) {
    CStatementPlan plan;
    plan.Reset();
    const NodeIndex a = plan.AppendOperand(0, 0);
    plan.AppendOperand(a, 0);
    plan.AppendOperand(a, 0);
    plan.DropOperands(a);
    EXPECT_TRUE(Operands(plan, a).empty());
    EXPECT_EQ(plan.At(a).count, 0);
    // An append after the drop must start a new list; if the old last operand were still in use,
    // the new node would hang on a dropped one and be missing from the walk.
    const NodeIndex again = plan.AppendOperand(a, 0);
    EXPECT_EQ(Operands(plan, a), (std::vector<NodeIndex>{again}));
}

// Random appends and dissolves, with the plan reused from round to round as the parser reuses it.
TEST(StatementPlanTest, AgreesWithPlainListsOnRandomTrees) {
    std::mt19937 random(20240611);
    CStatementPlan plan;
    for (int round = 0; round < 200; ++round) {
        plan.Reset();
        PlainTree plain;
        std::vector<bool> linked{true};
        for (int step = 0; step < 60; ++step) {
            const auto node = static_cast<NodeIndex>(random() % plain.children.size());
            // Dissolved nodes keep their indexes and can still be drawn; such a step does nothing,
            // so a round makes at most 60 changes.
            if (!linked[static_cast<std::size_t>(node)]) continue;
            std::vector<NodeIndex>& list = plain.children[static_cast<std::size_t>(node)];
            // An empty list can only grow, and any other grows about two times in three, so the
            // trees get larger while still losing nodes.
            if (list.empty() || random() % 3 != 0) {
                const NodeIndex made = plan.AppendOperand(node, static_cast<std::uint64_t>(step));
                // Everything later compares nodes by index, so a mismatch in numbering stops the
                // test here. list must not be read after the plain append, which may move the
                // lists it refers to.
                ASSERT_EQ(made, plain.Append(node));
                linked.push_back(true);
            } else {
                const std::size_t at = random() % list.size();
                // The neighbour and the child are read before either tree changes, since
                // dissolving rewrites the list they come from.
                const NodeIndex previous = at == 0 ? CStatementPlan::kNoNode : list[at - 1];
                const NodeIndex child = list[at];
                plan.Dissolve(node, previous, child);
                plain.Dissolve(node, at);
                linked[static_cast<std::size_t>(child)] = false;
            }
        }
        ExpectSameTree(plan, plain, linked);
        const int depth = plain.Depth(0);
        EXPECT_EQ(plan.MeasureDepth(0, 1000), depth);
        // A result equal to the limit means "this deep or deeper", and only a smaller one is the
        // true depth. The last limit, depth + 1, is the smallest that tells the two apart.
        for (int limit = 1; limit <= depth + 1; ++limit)
            EXPECT_EQ(plan.MeasureDepth(0, limit), std::min(depth, limit));
    }
}

TEST(StatementPlanTest, DepthStopsAtItsLimitOnADeepChain) {
    CStatementPlan plan;
    plan.Reset();
    NodeIndex node = 0;
    // Each node is the only operand of the one before it, which makes a single chain of 5000
    // levels.
    for (int level = 0; level < 5000; ++level) node = plan.AppendOperand(node, 0);
    EXPECT_EQ(plan.MeasureDepth(0, 5001), 5000);
    EXPECT_EQ(plan.MeasureDepth(0, 1025), 1025);
    EXPECT_EQ(plan.MeasureDepth(node, 10), 0);
}

// A plan grown by a large statement starts over at its Reset: the next statement's nodes hold nothing of
// the nodes that had their places, at every size the array passes on its way.
TEST(StatementPlanTest, NodesAfterAResetHoldNothingOfTheOldOnes) {
    CStatementPlan plan;
    // The sizes fall, reach zero and rise again, so some rounds reuse places that held older nodes
    // and others grow past them.
    for (const int operands : {40, 3, 0, 17, 200, 1}) {
        plan.Reset();
        EXPECT_EQ(plan.NodeCount(), 1);
        EXPECT_EQ(plan.At(0).count, 0);
        EXPECT_EQ(plan.At(0).name, nullptr);
        PlainTree plain;
        for (int i = 0; i < operands; ++i) {
            // The node made in the step before has index i, so every third operand nests under its
            // predecessor: at i = 2, node 3 goes under node 2.
            const NodeIndex parent = i % 3 == 2 ? static_cast<NodeIndex>(i) : 0;  // some nested, some not
            const NodeIndex node = plan.AppendOperand(parent, static_cast<std::uint64_t>(i + 1));
            EXPECT_EQ(node, plain.Append(parent));
            EXPECT_EQ(plan.At(node).id, static_cast<std::uint64_t>(i + 1));
            EXPECT_EQ(plan.At(node).name, nullptr);
            EXPECT_EQ(plan.At(node).keyword, -1);
            // The name is set only after the checks for a null one, so it is there to be found by
            // the next round if a reused place is not cleared.
            plan.Name(node, STATEMENT_TOKEN{kStmtTokName, 3, 1, u"x"});
            EXPECT_EQ(plan.At(node).nameLength, 1);
        }
        EXPECT_EQ(plan.NodeCount(), operands + 1);
        ExpectSameTree(plan, plain, std::vector<bool>(plain.children.size(), true));
    }
}

// Names copied into the plan stay, with their lengths, while more are copied and nodes are added, until
// the next Reset; a name copied over a token's drops the token's keyword row.
TEST(StatementPlanTest, CopiedNamesStayUntilTheNextReset) {
    CStatementPlan plan;
    for (int round = 0; round < 3; ++round) {
        plan.Reset();
        std::vector<NodeIndex> nodes;
        std::vector<std::u16string> expected;
        for (int i = 0; i < 100 + round; ++i) {
            // The lengths run from 1 to 40 units and then repeat, so short and long copies
            // alternate in the plan's storage.
            expected.push_back(u"-" + std::u16string(static_cast<std::size_t>(i % 40), u'9'));
            nodes.push_back(plan.AppendOperand(0, static_cast<std::uint64_t>(i + 1)));
            plan.Name(nodes.back(), STATEMENT_TOKEN{kStmtTokName, 7, 1, u"x"});
            // The pointer passed is good only until expected grows and moves its strings, so the
            // plan's name must not depend on it.
            plan.NameByCopy(nodes.back(), expected.back().c_str());
        }
        // The names are read back only after the last copy and the last node are made, so growth
        // that lost or moved an early name would be noticed.
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const CStatementPlan::NODE& node = plan.At(nodes[i]);
            EXPECT_EQ(std::u16string(node.name), expected[i]);
            EXPECT_EQ(node.nameLength, static_cast<std::int32_t>(expected[i].size()));
            EXPECT_EQ(node.keyword, -1);
        }
    }
}

}  // namespace
