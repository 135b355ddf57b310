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
#include "model/prg_doc_data.h"
#include "model/statements/statement_tokens.h"
class CPrgElement;

class CStatementPlan {
public:
    static constexpr std::int32_t kNoNode = -1;

    struct NODE {
        const WCHAR* name;  // null for none; the text outlives the plan's use (a token, table or own text)
        std::int32_t nameLength;
        std::uint64_t id;
        std::int32_t first;  // the first operand, or kNoNode
        std::int32_t last;
        std::int32_t next;   // the next operand of the same parent, or kNoNode
        std::int32_t count;  // operands
        int methodType;
        int keyword;  // the keyword-table row the name is the text of, or -1
    };

    // Drops every node and own text, keeping the memory for the next statement; then the root (node 0,
    // the statement itself) is the only node. Inline: every statement parsed starts here.
    void Reset() {
        if (m_nodes.empty()) Grow();
        m_nodes[0] = {nullptr, 0, 0, kNoNode, kNoNode, kNoNode, 0, kPrgMethodTypeNone, -1};
        m_used = 1;
        m_textCount = 0;
    }
    NODE& At(std::int32_t node) { return m_nodes[static_cast<std::size_t>(node)]; }
    const NODE& At(std::int32_t node) const { return m_nodes[static_cast<std::size_t>(node)]; }
    std::int32_t NodeCount() const { return m_used; }
    // A new operand at the end of the parent's, with the id given; its index.
    std::int32_t AppendOperand(std::int32_t parent, std::uint64_t id) {
        const std::int32_t node = m_used++;
        if (static_cast<std::size_t>(node) == m_nodes.size()) Grow();
        m_nodes[static_cast<std::size_t>(node)] = {nullptr, 0, id, kNoNode, kNoNode, kNoNode, 0, kPrgMethodTypeNone, -1};
        NODE& owner = At(parent);
        if (owner.last == kNoNode)
            owner.first = node;
        else
            At(owner.last).next = node;
        owner.last = node;
        ++owner.count;
        return node;
    }
    // Puts the operands of the operand child in its place among the parent's and unlinks the child;
    // previous is the operand before child (kNoNode when child is the first).
    void Dissolve(std::int32_t parent, std::int32_t previous, std::int32_t child);
    // Unlinks every operand of the node.
    void DropOperands(std::int32_t node);
    // A single operand becomes the node itself; operands of a chained operator that apply the same
    // operator are dissolved into the node (only the first for the operators that do not associate).
    void MergeOperands(std::int32_t node);
    // The node's name becomes the token's text, of the token's keyword-table row (-1 for none).
    void Name(std::int32_t node, const STATEMENT_TOKEN& token) {
        NODE& named = At(node);
        named.name = token.text;
        named.nameLength = token.length;
        named.keyword = token.id;
    }
    // The node's name becomes a copy of the text that lives until the next Reset, of no keyword-table row.
    void NameByCopy(std::int32_t node, const WCHAR* text);
    // The levels of non-empty operand lists below the node (0 without operands), counted no further
    // than limit.
    int MeasureDepth(std::int32_t node, int limit) const;

private:
    // Makes room for more nodes; the array only grows, so that adding a node is mostly a write.
    void Grow();

    std::vector<NODE> m_nodes;  // the first m_used are the plan's
    std::int32_t m_used = 0;
    std::deque<std::u16string> m_texts;  // a deque never moves its texts; few statements need one
    std::size_t m_textCount = 0;         // texts in use since the last Reset
};

// Whether applications of the operator row chain (a + b + c), an operand applying the same operator
// dissolving into the application; and whether only the first operand dissolves (the operators that do
// not associate).
bool IsChainedOperator(int keyword);
bool DissolvesFirstOperandOnly(int keyword);
// A leaf of the name, of the keyword-table row given (-1 for none), standing as the whole statement is a
// call without arguments: a name without dots and of no row, or a statement keyword. The name is of
// length units.
bool IsBareNameCall(const WCHAR* name, std::int64_t length, int keyword);
// Makes the elements of the node's operands in group 0 of element, all in one insertion, and theirs
// below them. The node has operands.
void MakeOperandElements(const CStatementPlan& plan, std::int32_t node, CPrgElement& element);
// A leaf holding a number (digits first, or "-" and digits). For elements and plan nodes alike.
bool IsNumberLeaf(int methodType, const WCHAR* name);
// A new operand of the parent with the document's next id (0 without a document): every operand a parse
// makes takes one, those that dissolve later too, so that a document's ids follow from its text alone.
// Inline: every operand of every statement read is made here.
inline std::int32_t AppendOperandWithNextId(CStatementPlan& plan, std::int32_t parent, CPrgDocData* document) {
    return plan.AppendOperand(parent, document ? document->NextElementId() : 0);
}
