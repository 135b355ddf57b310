// A statement tree as the parser builds it, before any element is made: nodes in one array that is
// reused from statement to statement, each node's operands a linked list, so that an operand dissolving
// into its parent moves no element and copies nothing. Each node carries the id its element will get.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "base/prg_element_kind.h"
#include "base/wstring.h"

class CStatementPlan {
public:
    static constexpr std::int32_t kNoNode = -1;

    struct NODE {
        const WCHAR* name;  // null for none; the text outlives the plan's use (a token, table or own text)
        std::uint64_t id;
        std::int32_t first;  // the first operand, or kNoNode
        std::int32_t last;
        std::int32_t next;   // the next operand of the same parent, or kNoNode
        std::int32_t count;  // operands
        int methodType;
        int keyword;  // the keyword-table row the name is the text of, or -1
    };

    // Drops every node and own text, keeping the memory for the next statement; then the root (node 0,
    // the statement itself) is the only node.
    void Reset();
    NODE& At(std::int32_t node) { return m_nodes[static_cast<std::size_t>(node)]; }
    const NODE& At(std::int32_t node) const { return m_nodes[static_cast<std::size_t>(node)]; }
    std::int32_t NodeCount() const { return static_cast<std::int32_t>(m_nodes.size()); }
    // A new operand at the end of the parent's, with the id given; its index.
    std::int32_t AppendOperand(std::int32_t parent, std::uint64_t id);
    // Puts the operands of the operand child in its place among the parent's and unlinks the child;
    // previous is the operand before child (kNoNode when child is the first).
    void Dissolve(std::int32_t parent, std::int32_t previous, std::int32_t child);
    // Unlinks every operand of the node.
    void DropOperands(std::int32_t node);
    // A copy of the text that lives until the next Reset.
    const WCHAR* KeepText(const WCHAR* text);
    // The levels of non-empty operand lists below the node (0 without operands), counted no further
    // than limit.
    int MeasureDepth(std::int32_t node, int limit) const;

private:
    std::vector<NODE> m_nodes;
    std::deque<std::u16string> m_texts;  // a deque never moves its texts; few statements need one
    std::size_t m_textCount = 0;         // texts in use since the last Reset
};
