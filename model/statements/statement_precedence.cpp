// Precedence climbing over statement tokens into a small tree that knows, node by node, the ids the tree
// builder would take below it and the operands left after its dissolving; the elements are made from it
// with those ids, as the builder's plan makes them.
#include "model/statements/statement_precedence.h"

#include <algorithm>
#include <limits>

#include "base/lang_table.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "model/scratch_array.h"
#include "model/statements/statement_plan.h"

namespace {

// Lines nested deeper go to the tree builder, which refuses them past its own, higher limit.
constexpr int kDepthLimit = kMaxStatementDepth / 4;
constexpr std::int64_t kAnyLevel = std::numeric_limits<std::int64_t>::max();

// The keyword-table rows that pass the test, as bits.
std::uint64_t RowsWhere(bool (*test)(int)) {
    static_assert(kLangTableSize <= 64);
    std::uint64_t rows = 0;
    for (int id = 0; id < kLangTableSize; ++id)
        if (test(id)) rows |= std::uint64_t{1} << id;
    return rows;
}

// Found once, so that an application made asks no function.
const std::uint64_t kChainedRows = RowsWhere(IsChainedOperator);
const std::uint64_t kFirstOperandOnlyRows = RowsWhere(DissolvesFirstOperandOnly);

bool IsLiteralToken(const STATEMENT_TOKEN& token) {
    return token.kind >= kStmtTokNumber && token.kind <= kStmtTokBool;
}

}  // namespace

CPrecedenceParser::CPrecedenceParser() {
    for (std::int64_t level = 0; level < 32; ++level)
        if (IsRightToLeftLevel(level)) m_rightToLeft |= 1u << level;
}

bool CPrecedenceParser::Parse(const CStatementTokens& tokens) {
    const std::int64_t count = tokens.Count();
    m_tokens = tokens.Begin();
    m_end = count;
    m_pos = 0;
    m_used = 0;
    if (m_nodes.size() < static_cast<std::size_t>(count)) m_nodes.resize(static_cast<std::size_t>(count));
    m_root = ParseExpression(kAnyLevel, 0);
    return m_root >= 0 && m_pos == m_end;
}

// The builder takes an id for each operand and makes the operator's node, then merges: an operand applying
// the same chained operator, the first only for those that do not associate, dissolves into it. Inline:
// every application of every line read is added here.
[[gnu::always_inline]] inline std::int32_t CPrecedenceParser::AddBinary(std::int32_t op, std::int32_t left,
                                                                         std::int32_t right, std::int32_t depth) {
    const std::int32_t binary = Add(kBinary, op, left, right, depth);
    NODE& node = m_nodes[binary];
    const NODE& l = m_nodes[left];
    const NODE& r = m_nodes[right];
    const int id = m_tokens[op].id;
    const auto applies = [&](const NODE& operand) {
        const NODE& inner = m_nodes[operand.inner];
        return inner.kind == kBinary && m_tokens[inner.token].id == id;
    };
    if (kChainedRows >> id & 1) {
        node.dissolvesLeft = applies(l);
        node.dissolvesRight = !(kFirstOperandOnlyRows >> id & 1) && applies(r);
    }
    node.ids = 2 + l.ids + r.ids;
    node.count = (node.dissolvesLeft ? l.count : 1) + (node.dissolvesRight ? r.count : 1);
    return binary;
}

// Inline: most operands, a leaf before a bracket, a comma, the end or an operator looser than the level,
// need no loop over operators. An operator left to the caller is met again there: no operand is made of
// one that is not binary, so it fails the parse wherever it stands.
[[gnu::always_inline]] inline std::int32_t CPrecedenceParser::ParseExpression(std::int64_t loosest, int depth) {
    if (depth > kDepthLimit) return -1;
    const std::int32_t left = ParsePrimary(depth);
    if (left < 0 || !IsOperatorAt(m_pos) || KeywordInfoTable[m_tokens[m_pos].id].precedence > loosest) return left;
    return ApplyOperatorsAfter(left, loosest, depth);
}

std::int32_t CPrecedenceParser::ApplyOperatorsAfter(std::int32_t left, std::int64_t loosest, int depth) {
    while (left >= 0 && IsOperatorAt(m_pos)) {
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
        left = AddBinary(op, left, right, nested);
    }
    return left;
}

// Inline: every operand starts here, and most are leaves; calls and parentheses are out of line. At the
// end token, which is no group either, there is none.
[[gnu::always_inline]] inline std::int32_t CPrecedenceParser::ParsePrimary(int depth) {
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
    return ParseGroup(depth);
}

std::int32_t CPrecedenceParser::ParseGroup(int depth) {
    if (!IsPunctAt(m_pos, u'(')) return -1;
    ++m_pos;
    const std::int32_t inside = ParseExpression(kAnyLevel, depth + 1);
    if (inside < 0 || !IsPunctAt(m_pos, u')')) return -1;
    ++m_pos;
    const std::int32_t group = Add(kGroup, -1, inside, -1, 1 + m_nodes[inside].depth);
    NODE& node = m_nodes[group];
    node.inner = m_nodes[inside].inner;
    node.groups = 1 + m_nodes[inside].groups;
    node.ids = 1 + m_nodes[inside].ids;
    node.count = m_nodes[inside].count;
    return group;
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
        node.ids += 2 + m_nodes[argument].ids;  // the argument's own, and that of its one sequence
        ++node.count;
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

// The builder makes an operand for the whole expression and, it being the only one, dissolves it into the
// statement at once: its id, the first, is taken and not used.
void CPrecedenceParser::TakeIds(CPrgDocData* document) {
    m_idMask = document ? ~std::uint64_t{0} : 0;
    m_idsWrap = false;
    if (!document) return;
    const std::uint64_t counter = document->GetIdCounter();
    const auto taken = 1 + static_cast<std::uint64_t>(m_nodes[m_root].ids);
    m_idStart = counter < kLastIssuedElementId ? counter : 0;
    m_idsWrap = taken > kLastIssuedElementId - m_idStart;
    document->SetIdCounter(IdAt(taken));
}

std::uint64_t CPrecedenceParser::WrappedIdAt(std::uint64_t offset) const {
    const std::uint64_t id = m_idStart + offset;
    return id <= kLastIssuedElementId ? id : id - kLastIssuedElementId;
}

// An argument is parsed as a sequence whose one operand dissolves: it takes its id, then the sequence's.
// Inline: the operands of every application and call are collected here; few dissolve.
[[gnu::always_inline]] inline CPrecedenceParser::OPERAND* CPrecedenceParser::CollectOperands(
    std::int32_t node, std::uint64_t base, OPERAND* out, std::uint64_t*& ids) const {
    const NODE& n = m_nodes[node];
    if (n.kind == kCall) {
        for (std::int32_t argument = n.left; argument >= 0; argument = m_nodes[argument].next) {
            *ids++ = IdAt(base + 1);
            *out++ = {argument, base + 2};
            base += 2 + static_cast<std::uint64_t>(m_nodes[argument].ids);
        }
        return out;
    }
    const NODE& left = m_nodes[n.left];
    const NODE& right = m_nodes[n.right];
    const std::uint64_t leftSlot = base + 1;
    const std::uint64_t rightSlot = leftSlot + 1 + static_cast<std::uint64_t>(left.ids);
    if (n.dissolvesLeft) {
        out = CollectDissolved(left.inner, leftSlot + static_cast<std::uint64_t>(left.groups), out, ids);
    } else {
        *ids++ = IdAt(leftSlot);
        *out++ = {n.left, leftSlot};
    }
    if (n.dissolvesRight)
        return CollectDissolved(right.inner, rightSlot + static_cast<std::uint64_t>(right.groups), out, ids);
    *ids++ = IdAt(rightSlot);
    *out++ = {n.right, rightSlot};
    return out;
}

CPrecedenceParser::OPERAND* CPrecedenceParser::CollectDissolved(std::int32_t node, std::uint64_t base, OPERAND* out,
                                                               std::uint64_t*& ids) const {
    return CollectOperands(node, base, out, ids);
}

int CPrecedenceParser::DepthBelow(std::int32_t node, int limit) const {
    const std::int64_t count = m_nodes[node].count;
    if (count == 0) return 0;
    if (limit <= 1) return 1;
    CScratchArray<OPERAND> operands(count);
    CScratchArray<std::uint64_t> ids(count);
    std::uint64_t* idsEnd = ids.Get();
    const OPERAND* end = CollectOperands(node, 0, operands.Get(), idsEnd);
    int deepest = 0;
    for (const OPERAND* operand = operands.Get(); operand < end && deepest < limit - 1; ++operand)
        deepest = std::max(deepest, DepthBelow(m_nodes[operand->place].inner, limit - 1));
    return 1 + deepest;
}

// Inline: every element made asks it.
[[gnu::always_inline]] inline int CPrecedenceParser::MethodTypeOf(std::int32_t node, bool bareNameCall) const {
    const NODE& n = m_nodes[node];
    if (n.kind != kLeaf) return kPrgMethodTypeNone;
    const STATEMENT_TOKEN& token = m_tokens[n.token];
    return bareNameCall && IsBareNameCall(token.text, token.length, token.id) ? kPrgMethodTypeNone : kPrgStatementLeaf;
}

// Inline: every element made is named here.
inline void CPrecedenceParser::Name(CPrgElement& element, const STATEMENT_TOKEN& token) const {
    if (m_inDocumentBeingRead)
        element.SetNameWhileRead(token.text, token.length);
    else
        element.SetName(token.text, token.length);
}

void CPrecedenceParser::MakeElements(CPrgElement& statement, bool bareNameCalls) {
    const NODE& root = m_nodes[m_nodes[m_root].inner];
    const STATEMENT_TOKEN& token = m_tokens[root.token];
    // The operands made below share the statement's document.
    const CPrgDocData* document = statement.GetDocument();
    m_inDocumentBeingRead = document && document->IsLoading();
    statement.SetMethodType(MethodTypeOf(m_nodes[m_root].inner, bareNameCalls));
    Name(statement, token);
    if (root.count > 0) {
        // Each element made takes one of the ids, so the lists together hold no more operands than that.
        const auto room = static_cast<std::size_t>(1 + m_nodes[m_root].ids);
        if (m_places.size() < room) {
            m_places.resize(room);
            m_ids.resize(room);
        }
        const bool memberCall = bareNameCalls && root.kind == kBinary && token.id == kLangIdMember;
        MakeOperandElements(m_nodes[m_root].inner, 1 + static_cast<std::uint64_t>(m_nodes[m_root].groups),
                            statement, memberCall, m_places.data(), m_ids.data());
    }
}

void CPrecedenceParser::MakeOperandElements(std::int32_t node, std::uint64_t base, CPrgElement& element,
                                            bool bareLastCall, OPERAND* places, std::uint64_t* ids) const {
    const std::int64_t count = m_nodes[node].count;
    std::uint64_t* idsEnd = ids;
    CollectOperands(node, base, places, idsEnd);
    CPrgElementGroup* operands = element.GetChildGroup(0);
    const std::int64_t first = operands->GetCount();
    operands->AppendNewElementsWithIds(kPrgKindStatement, ids, count);
    CPrgElement* const* made = operands->GetElements() + first;
    for (std::int64_t k = 0; k < count; ++k) {
        const NODE& operand = m_nodes[places[k].place];
        const NODE& inner = m_nodes[operand.inner];
        const STATEMENT_TOKEN& token = m_tokens[inner.token];
        made[k]->SetMethodType(MethodTypeOf(operand.inner, bareLastCall && k + 1 == count));
        Name(*made[k], token);
        if (inner.count > 0)  // most operands are leaves
            MakeOperandElements(operand.inner, places[k].below + static_cast<std::uint64_t>(operand.groups),
                                *made[k], false, places + count, ids + count);
    }
}
