// Precedence climbing over statement tokens into a small tree, then the plan made from it in the order of
// the tree builder: an application's node, its left operand and what lies below it, then its right.
#include "model/statements/statement_precedence.h"

#include <algorithm>
#include <limits>

#include "base/lang_table.h"
#include "model/prg_doc_data.h"

namespace {

// Lines nested deeper go to the tree builder, which refuses them past its own, higher limit.
constexpr int kDepthLimit = kMaxStatementDepth / 4;
constexpr std::int64_t kAnyLevel = std::numeric_limits<std::int64_t>::max();

bool IsLiteralToken(const STATEMENT_TOKEN& token) {
    return token.kind >= kStmtTokNumber && token.kind <= kStmtTokBool;
}

}  // namespace

CPrecedenceParser::CPrecedenceParser() {
    for (std::int64_t level = 0; level < 32; ++level)
        if (IsRightToLeftLevel(level)) m_rightToLeft |= 1u << level;
}

bool CPrecedenceParser::Parse(const STATEMENT_TOKEN* tokens, std::int64_t count) {
    m_tokens = tokens;
    m_end = count;
    m_pos = 0;
    m_used = 0;
    if (m_nodes.size() < static_cast<std::size_t>(count)) m_nodes.resize(static_cast<std::size_t>(count));
    m_root = ParseExpression(kAnyLevel, 0);
    return m_root >= 0 && m_pos == m_end;
}

std::int32_t CPrecedenceParser::ParseExpression(std::int64_t loosest, int depth) {
    if (depth > kDepthLimit) return -1;
    std::int32_t left = ParsePrimary(depth);
    while (left >= 0 && m_pos < m_end && m_tokens[m_pos].kind == kStmtTokOperator) {
        const KEYWORD_INFO& row = KeywordInfoTable[m_tokens[m_pos].id];
        // A unary operator or a cast here, however it would end, is the tree builder's.
        if (row.operandCount != 2 || row.id == kLangIdCast) return -1;
        if (row.precedence > loosest) break;
        const auto op = static_cast<std::int32_t>(m_pos++);
        const std::int32_t right =
            ParseExpression(m_rightToLeft >> row.precedence & 1 ? row.precedence : row.precedence - 1, depth + 1);
        if (right < 0) return -1;
        const std::int32_t nested = 1 + std::max(m_nodes[left].depth, m_nodes[right].depth);
        if (nested > kDepthLimit) return -1;
        left = Add(kBinary, op, left, right, nested);
    }
    return left;
}

std::int32_t CPrecedenceParser::ParsePrimary(int depth) {
    if (m_pos >= m_end) return -1;
    const auto at = static_cast<std::int32_t>(m_pos);
    const STATEMENT_TOKEN& token = m_tokens[at];
    if (IsLiteralToken(token)) {
        ++m_pos;
        return Add(kLeaf, at, -1, -1, 0);
    }
    if (token.kind == kStmtTokName) {
        ++m_pos;
        return IsPunctAt(m_pos, u'(') ? ParseCall(at, depth) : Add(kLeaf, at, -1, -1, 0);
    }
    if (!IsPunctAt(at, u'(')) return -1;
    ++m_pos;
    const std::int32_t inside = ParseExpression(kAnyLevel, depth + 1);
    if (inside < 0 || !IsPunctAt(m_pos, u')')) return -1;
    ++m_pos;
    return Add(kGroup, -1, inside, -1, 1 + m_nodes[inside].depth);
}

// From the "(" after the called name: "()" or arguments between commas, none of them empty.
std::int32_t CPrecedenceParser::ParseCall(std::int32_t name, int depth) {
    ++m_pos;
    const std::int32_t call = Add(kCall, name, -1, -1, 1);
    std::int32_t last = -1;
    while (!IsPunctAt(m_pos, u')')) {
        if (last >= 0) {
            if (!IsPunctAt(m_pos, u',')) return -1;
            ++m_pos;
        }
        const std::int32_t argument = ParseExpression(kAnyLevel, depth + 1);
        if (argument < 0) return -1;
        NODE& node = m_nodes[call];
        node.depth = std::max(node.depth, 1 + m_nodes[argument].depth);
        if (node.depth > kDepthLimit) return -1;
        if (last < 0)
            node.left = argument;
        else
            m_nodes[last].next = argument;
        last = argument;
    }
    ++m_pos;
    return call;
}

void CPrecedenceParser::Emit(CStatementPlan& plan, CPrgDocData* document) const {
    EmitSequence(plan, 0, m_root, document);
}

// The tree builder makes an operand for the expression and, it being the only one, dissolves it into the
// target at once: the target takes its id's place and becomes what the operand would have been.
void CPrecedenceParser::EmitSequence(CStatementPlan& plan, std::int32_t target, std::int32_t node,
                                     CPrgDocData* document) const {
    if (document) document->NextElementId();
    EmitOperandOrLeaf(plan, target, node, document);
}

void CPrecedenceParser::EmitOperand(CStatementPlan& plan, std::int32_t target, std::int32_t node,
                                    CPrgDocData* document) const {
    const NODE& n = m_nodes[node];
    switch (n.kind) {
    case kLeaf:
        plan.Name(target, m_tokens[n.token]);
        plan.At(target).methodType = kPrgStatementLeaf;
        break;
    case kCall:
        plan.Name(target, m_tokens[n.token]);
        for (std::int32_t argument = n.left; argument >= 0; argument = m_nodes[argument].next)
            EmitSequence(plan, AppendOperandWithNextId(plan, target, document), argument, document);
        break;
    case kBinary: {
        const std::int32_t left = AppendOperandWithNextId(plan, target, document);
        EmitOperandOrLeaf(plan, left, n.left, document);
        plan.Name(target, m_tokens[n.token]);
        const std::int32_t right = AppendOperandWithNextId(plan, target, document);
        EmitOperandOrLeaf(plan, right, n.right, document);
        // Only an operand with operands of its own can dissolve into the application.
        if (plan.At(left).count > 0 || plan.At(right).count > 0) plan.MergeOperands(target);
        break;
    }
    case kGroup:
        EmitSequence(plan, target, n.left, document);
        break;
    }
}
