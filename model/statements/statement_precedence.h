// Building a statement's plan straight from its tokens by operator precedence, for the lines made only of
// names, literals, calls, parentheses and binary operators: the plan, ids included, is the one the
// bracketing pass and the tree builder make of the same tokens, without the brackets being put in and
// walked. Whatever else a line holds (a unary operator, a cast, an empty argument, a fault, deep nesting)
// is left to those, which also give its message.
#pragma once

#include <cstdint>
#include <vector>

#include "model/statements/statement_plan.h"
#include "model/statements/statement_tokens.h"

class CPrgDocData;

// One parser serves many statements: its node array keeps its memory from line to line.
class CPrecedenceParser {
public:
    CPrecedenceParser();
    // Reads the tokens (keyword operands parenthesised, operator applications not); false when they hold
    // anything left to the tree builder. Makes no operand and takes no id.
    bool Parse(const STATEMENT_TOKEN* tokens, std::int64_t count);
    // The plan of what Parse read below the plan's root, each operand with the document's next id, in the
    // order the tree builder makes them (those it dissolves included). Only after Parse returned true.
    void Emit(CStatementPlan& plan, CPrgDocData* document) const;

private:
    enum Kind : std::uint8_t { kLeaf, kCall, kBinary, kGroup };
    struct NODE {
        Kind kind;
        std::int32_t token;  // the leaf, the called name or the operator; -1 for a group
        std::int32_t left;   // a binary's left operand, a call's first argument (-1 for none), a group's inside
        std::int32_t right;  // a binary's right operand
        std::int32_t next;   // the next argument of the same call, or -1
        std::int32_t depth;  // calls, groups and applications nested here, as the tree builder counts them
    };

    // An expression of operators no looser than the level, or -1.
    std::int32_t ParseExpression(std::int64_t loosest, int depth);
    // A literal, a name, a call or a parenthesised expression, or -1.
    std::int32_t ParsePrimary(int depth);
    std::int32_t ParseCall(std::int32_t name, int depth);
    // Room for every node is made before a parse (each token makes at most one), so adding one only
    // writes it.
    std::int32_t Add(Kind kind, std::int32_t token, std::int32_t left, std::int32_t right, std::int32_t depth) {
        m_nodes[m_used] = {kind, token, left, right, -1, depth};
        return m_used++;
    }
    bool IsPunctAt(std::int64_t i, WCHAR c) const {
        return i < m_end && m_tokens[i].kind == kStmtTokPunct && m_tokens[i].text[0] == c;
    }

    // The node's operand made in plan node target, as the tree builder parses one operand there.
    void EmitOperand(CStatementPlan& plan, std::int32_t target, std::int32_t node, CPrgDocData* document) const;
    // The same, a leaf made here without the call: most operands are leaves.
    void EmitOperandOrLeaf(CStatementPlan& plan, std::int32_t target, std::int32_t node, CPrgDocData* document) const {
        const NODE& n = m_nodes[node];
        if (n.kind != kLeaf) {
            EmitOperand(plan, target, node, document);
            return;
        }
        plan.Name(target, m_tokens[n.token]);
        plan.At(target).methodType = kPrgStatementLeaf;
    }
    // The node as the one expression of plan node target, as the tree builder parses a sequence there.
    void EmitSequence(CStatementPlan& plan, std::int32_t target, std::int32_t node, CPrgDocData* document) const;

    const STATEMENT_TOKEN* m_tokens = nullptr;
    std::int64_t m_end = 0;
    std::int64_t m_pos = 0;
    std::vector<NODE> m_nodes;  // the first m_used are this parse's
    std::int32_t m_used = 0;
    std::int32_t m_root = -1;
    std::uint32_t m_rightToLeft = 0;  // the levels whose operators apply from right to left, as bits
};
