// Building a statement's elements straight from its tokens by operator precedence, for the lines made only
// of names, literals, calls, parentheses and binary operators: the elements, ids included, are the ones the
// bracketing pass and the tree builder's plan make of the same tokens, without the brackets being put in
// and walked and without a plan in between. Whatever else a line holds (a unary operator, a cast, an empty
// argument, a fault, deep nesting) is left to those, which also give its message.
#pragma once

#include <cstdint>
#include <vector>

#include "model/statements/statement_tokens.h"

class CPrgDocData;
class CPrgElement;

// One parser serves many statements: its arrays keep their memory from line to line.
class CPrecedenceParser {
public:
    CPrecedenceParser();
    // Reads the line's tokens (keyword operands parenthesised, operator applications not); false when they
    // hold anything left to the tree builder. Makes no operand and takes no id. The tokens are read up
    // to the end token after them: they must stay as they are until MakeElements.
    bool Parse(const CStatementTokens& tokens);
    // Takes from the document (none: every id 0) the ids of the operands of what Parse read, those the tree
    // builder dissolves included, as the builder takes them one by one. Only after Parse returned true.
    void TakeIds(CPrgDocData* document);
    // Whether the operands the statement gets nest limit levels of non-empty operand lists or deeper.
    // Inline: the parse's nesting bounds the operands', so most lines need no walk.
    bool OperandsReach(int limit) const {
        return m_nodes[m_root].depth >= limit && DepthBelow(m_nodes[m_root].inner, limit) >= limit;
    }
    // The statement's method type and name and its operand elements, as the tree builder's plan makes them;
    // with bareNameCalls, a bare name or statement keyword standing as the whole statement, or as the member
    // of a leading "a.b", is a call without arguments. Only after TakeIds; the statement has no operands.
    void MakeElements(CPrgElement& statement, bool bareNameCalls);

private:
    enum Kind : std::uint8_t { kLeaf, kCall, kBinary, kGroup };
    struct NODE {
        Kind kind;
        // A binary's operand applying the same chained operator dissolves into it, its operands taking its
        // place, as the plan dissolves it.
        bool dissolvesLeft;
        bool dissolvesRight;
        std::int32_t token;  // the leaf, the called name or the operator; -1 for a group
        std::int32_t left;   // a binary's left operand, a call's first argument (-1 for none), a group's inside
        std::int32_t right;  // a binary's right operand
        std::int32_t next;   // the next argument of the same call, or -1
        std::int32_t depth;  // calls, groups and applications nested here, as the tree builder counts them
        std::int32_t inner;  // the node inside the parentheses of a group, through them all; else itself
        std::int32_t groups;  // the parentheses around inner, each taking an id before it
        std::int32_t ids;    // the ids the builder takes below this node, the groups' included
        std::int32_t count;  // the operands of inner's element, those dissolved counted by theirs
    };

    // An expression of operators no looser than the level, or -1.
    std::int32_t ParseExpression(std::int64_t loosest, int depth);
    // The operand left with the operators no looser than the level that follow it applied, or -1.
    std::int32_t ApplyOperatorsAfter(std::int32_t left, std::int64_t loosest, int depth);
    // The end token after the last one is neither an operator nor a bracket: these need no bound.
    bool IsOperatorAt(std::int64_t i) const { return m_tokens[i].kind == kStmtTokOperator; }
    // A literal, a name, a call or a parenthesised expression, or -1.
    std::int32_t ParsePrimary(int depth);
    // From a "(": a parenthesised expression, or -1.
    std::int32_t ParseGroup(int depth);
    std::int32_t ParseCall(std::int32_t name, int depth);
    // Room for every node is made before a parse (each token makes at most one), so adding one only
    // writes it.
    std::int32_t Add(Kind kind, std::int32_t token, std::int32_t left, std::int32_t right, std::int32_t depth) {
        m_nodes[m_used] = {kind, false, false, token, left, right, -1, depth, m_used, 0, 0, 0};
        return m_used++;
    }
    std::int32_t AddBinary(std::int32_t op, std::int32_t left, std::int32_t right, std::int32_t depth);
    bool IsPunctAt(std::int64_t i, WCHAR c) const {
        return m_tokens[i].kind == kStmtTokPunct && m_tokens[i].text[0] == c;
    }

    // An operand of a node's element: the node whose element it is (through its parentheses), and the
    // offset after which the ids below it start. Offsets count from the document's counter before TakeIds.
    struct OPERAND {
        std::int32_t place;
        std::uint64_t below;
    };
    // Writes the operands of the inner node's element in order from out and their ids from ids, and
    // returns the end of the operands; base is the offset after which the ids below the node start.
    OPERAND* CollectOperands(std::int32_t node, std::uint64_t base, OPERAND* out, std::uint64_t*& ids) const;
    // The same for an operand dissolving into its application, out of line.
    OPERAND* CollectDissolved(std::int32_t node, std::uint64_t base, OPERAND* out, std::uint64_t*& ids) const;
    // The id at the offset from the counter before TakeIds, as the document issues them (0 without one).
    std::uint64_t IdAt(std::uint64_t offset) const {
        return m_idsWrap ? WrappedIdAt(offset) : (m_idStart + offset) & m_idMask;
    }
    std::uint64_t WrappedIdAt(std::uint64_t offset) const;
    // The elements of the inner node's operands in group 0 of element, in one insertion, and theirs below
    // them; with bareLastCall, the last operand is a call when it is a bare name. The node's operands and
    // their ids are collected at places and ids, those below them after.
    void MakeOperandElements(std::int32_t node, std::uint64_t base, CPrgElement& element, bool bareLastCall,
                             OPERAND* places, std::uint64_t* ids) const;
    // The levels of non-empty operand lists below the inner node, counted no further than limit.
    int DepthBelow(std::int32_t node, int limit) const;
    // The method type of the inner node's element; with bareNameCall, a bare name is a call.
    int MethodTypeOf(std::int32_t node, bool bareNameCall) const;
    // The element made gets the token's text as its name.
    void Name(CPrgElement& element, const STATEMENT_TOKEN& token) const;

    const STATEMENT_TOKEN* m_tokens = nullptr;
    std::int64_t m_end = 0;
    std::int64_t m_pos = 0;
    std::vector<NODE> m_nodes;  // the first m_used are this parse's
    std::int32_t m_used = 0;
    std::int32_t m_root = -1;
    std::uint32_t m_rightToLeft = 0;  // the levels whose operators apply from right to left, as bits
    std::uint64_t m_idStart = 0;      // the id after which TakeIds took the ids; 0 issues from 1
    std::uint64_t m_idMask = 0;       // all ones when TakeIds had a document, else 0
    bool m_idsWrap = false;           // the ids taken pass the last id, after which they start from 1
    // Where MakeElements collects the operands and ids of a statement's element lists, each list's after
    // those of the lists it lies in: room for every id the statement takes, kept from line to line.
    std::vector<OPERAND> m_places;
    std::vector<std::uint64_t> m_ids;
    // The statement MakeElements fills lies in a document being read: its elements note no rename.
    bool m_inDocumentBeingRead = false;
};
