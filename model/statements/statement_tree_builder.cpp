// Recursive descent over bracketed statement tokens into a plan of operands.
#include "model/statements/statement_tree_builder.h"

#include "model/compile/compile_message_ids.h"
#include "model/prg_doc_data.h"

using NodeIndex = std::int32_t;

// Reads at most one operator: in "a + b" the first operand takes a, "+" names node itself and the
// second operand takes b. A longer chain must arrive bracketed, as "((a + b) + c)", because
// whatever follows the second operand is left at *outNext for the caller to accept or refuse.
int CStatementTreeBuilder::ParseExpressionSequence(NodeIndex node, std::int64_t pos, std::int64_t* outNext) {
    if (pos >= m_end) return kCompileMsgBadSyntax;
    if (int result = ParseOperand(NewOperand(node), pos, &pos)) return result;
    // A ")", a "," or the end of the tokens leaves a single operand; "a b" fails below, since b is
    // no operator.
    if (pos < m_end && !IsPunctAt(pos, u')') && !IsPunctAt(pos, u',')) {
        if (m_tokens[pos].kind != kStmtTokOperator) return kCompileMsgMisplacedChar;
        m_plan.Name(node, m_tokens[pos]);
        if (int result = ParseOperand(NewOperand(node), pos + 1, &pos)) return result;
    }
    *outNext = pos;
    m_plan.MergeOperands(node);
    return 0;
}

int CStatementTreeBuilder::ParseOperand(NodeIndex node, std::int64_t pos, std::int64_t* outNext) {
    if (pos >= m_end) return kCompileMsgBadSyntax;
    const STATEMENT_TOKEN& token = m_tokens[pos];
    if (IsPunctAt(pos, u'(')) return ParseParenthesised(node, pos, outNext);
    if (token.kind >= kStmtTokNumber && token.kind <= kStmtTokBool) {
        m_plan.At(node).methodType = kPrgStatementLeaf;
        m_plan.Name(node, token);
        *outNext = pos + 1;
        return 0;
    }
    // Tested before the name check, so a one-operand operator may start an operand while a
    // two-operand one there is misplaced.
    if (token.kind == kStmtTokOperator && KeywordInfoTable[token.id].operandCount == 1)
        return ParseUnary(node, pos, outNext);
    if (token.kind != kStmtTokName) return kCompileMsgMisplacedChar;
    m_plan.Name(node, token);
    // A "(" that the wrapping put in front of an operand doesn't make the name before it a call;
    // the name is then a leaf.
    if (pos + 1 < m_end && IsCallOpening(m_tokens[pos + 1])) return ParseArguments(node, pos + 1, outNext);
    m_plan.At(node).methodType = kPrgStatementLeaf;
    *outNext = pos + 1;
    return 0;
}

int CStatementTreeBuilder::ParseParenthesised(NodeIndex node, std::int64_t pos, std::int64_t* outNext) {
    // Parentheses, unary operators and calls share m_depth, so mixed nesting is bounded by the one
    // limit on recursion.
    if (++m_depth > kMaxStatementDepth) return kCompileMsgBadSyntax;
    int result = ParseExpressionSequence(node, pos + 1, &pos);
    --m_depth;
    if (result) return result;
    // The sequence may also have stopped at a ",", at a further operator or at the end, where
    // IsPunctAt is false.
    if (!IsPunctAt(pos, u')')) return kCompileMsgBracketMismatch;
    *outNext = pos + 1;
    return 0;
}

int CStatementTreeBuilder::ParseUnary(NodeIndex node, std::int64_t pos, std::int64_t* outNext) {
    const STATEMENT_TOKEN& token = m_tokens[pos];
    m_plan.Name(node, token);
    if (!IsPunctAt(pos + 1, u'(')) return kCompileMsgBadSyntax;
    if (++m_depth > kMaxStatementDepth) return kCompileMsgBadSyntax;
    const NodeIndex operand = NewOperand(node);
    // Starts past both the operator and its "(", and moves pos to the token that must be the ")".
    int result = ParseExpressionSequence(operand, pos + 2, &pos);
    --m_depth;
    if (result) return result;
    if (!IsPunctAt(pos, u')')) return kCompileMsgMisplacedChar;
    *outNext = pos + 1;
    if (token.id == kLangIdNegate && IsNumberLeaf(m_plan.At(operand).methodType, m_plan.At(operand).name)) {
        // The negation of a number is the negative number, a leaf.
        const WCHAR* digits = m_plan.At(operand).name;
        const std::int64_t length = m_plan.At(operand).nameLength;
        // Built before the operands are dropped, as digits is read from the operand's name: 5
        // becomes "-5", and -5 becomes "5".
        CWString flipped;
        if (digits[0] == u'-') {
            flipped.AssignN(digits + 1, length - 1);
        } else {
            flipped.Assign(u"-");
            flipped.AppendN(digits, length);
        }
        m_plan.DropOperands(node);
        m_plan.At(node).methodType = kPrgStatementLeaf;
        // flipped ends with this block, so the node needs its own copy of the text.
        m_plan.NameByCopy(node, flipped.GetText());
    }
    return 0;
}

// The arguments of a call from its "(": "," after "(" or "," gives an empty argument, as does a ","
// right before ")"; "()" gives none.
int CStatementTreeBuilder::ParseArguments(NodeIndex node, std::int64_t pos, std::int64_t* outNext) {
    // Each pass handles one token or one whole argument. "(a,)" makes a, then the ")" after the
    // comma adds an empty operand: two in all. "(,)" makes two empty ones.
    if (++m_depth > kMaxStatementDepth) return kCompileMsgBadSyntax;
    enum { kAfterOpen, kAfterComma, kAfterArgument } state = kAfterOpen;
    for (++pos;; ++pos) {
        if (pos >= m_end) return kCompileMsgMisplacedChar;
        if (IsPunctAt(pos, u')')) {
            if (state == kAfterComma) NewOperand(node);
            break;
        }
        if (IsPunctAt(pos, u',')) {
            if (state != kAfterArgument) NewOperand(node);
            state = kAfterComma;
            continue;
        }
        // Two arguments need a "," between them: in "(a + b c)" the sequence ends after b, and c
        // is refused here.
        if (state == kAfterArgument) return kCompileMsgMisplacedChar;
        if (int result = ParseExpressionSequence(NewOperand(node), pos, &pos)) return result;
        state = kAfterArgument;
        --pos;  // the loop steps onto the token after the argument
    }
    --m_depth;
    *outNext = pos + 1;
    return 0;
}
