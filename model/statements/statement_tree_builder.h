// The tree builder of statement lines whose operator applications the bracketing pass has parenthesised
// (CStatementTokens::WrapOperators): recursive descent into a plan of operands.
#pragma once

#include <cstdint>

#include "model/statements/statement_plan.h"
#include "model/statements/statement_tokens.h"

class CPrgDocData;

// Builds the plan from tokens in which every operator application is parenthesised, each operand with the
// document's next id as it is made.
class CStatementTreeBuilder {
public:
    CStatementTreeBuilder(const STATEMENT_TOKEN* tokens, std::int64_t count, CStatementPlan& plan,
                          CPrgDocData* document)
        : m_tokens(tokens), m_end(count), m_plan(plan), m_document(document) {}

    // One operand, or two joined by an operator, into node; *outNext is the token after them.
    int ParseExpressionSequence(std::int32_t node, std::int64_t pos, std::int64_t* outNext);

private:
    bool IsPunctAt(std::int64_t i, WCHAR c) const {
        return i < m_end && m_tokens[i].kind == kStmtTokPunct && m_tokens[i].text[0] == c;
    }
    std::int32_t NewOperand(std::int32_t node) { return AppendOperandWithNextId(m_plan, node, m_document); }
    // A parenthesised sequence, a literal, a unary operator application, a name or a call, into node.
    int ParseOperand(std::int32_t node, std::int64_t pos, std::int64_t* outNext);
    int ParseParenthesised(std::int32_t node, std::int64_t pos, std::int64_t* outNext);
    int ParseUnary(std::int32_t node, std::int64_t pos, std::int64_t* outNext);
    int ParseArguments(std::int32_t node, std::int64_t pos, std::int64_t* outNext);

    const STATEMENT_TOKEN* m_tokens;
    std::int64_t m_end;
    CStatementPlan& m_plan;
    CPrgDocData* m_document;
    int m_depth = 0;
};
