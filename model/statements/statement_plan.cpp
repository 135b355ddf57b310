// The statement parser's tree of operands before elements are made.
#include "model/statements/statement_plan.h"

#include <algorithm>

void CStatementPlan::Reset() {
    m_nodes.clear();
    m_nodes.push_back({nullptr, 0, kNoNode, kNoNode, kNoNode, 0, kPrgMethodTypeNone, -1});
    m_textCount = 0;
}

std::int32_t CStatementPlan::AppendOperand(std::int32_t parent, std::uint64_t id) {
    const auto node = static_cast<std::int32_t>(m_nodes.size());
    m_nodes.push_back({nullptr, id, kNoNode, kNoNode, kNoNode, 0, kPrgMethodTypeNone, -1});
    NODE& owner = At(parent);
    if (owner.last == kNoNode)
        owner.first = node;
    else
        At(owner.last).next = node;
    owner.last = node;
    ++owner.count;
    return node;
}

void CStatementPlan::Dissolve(std::int32_t parent, std::int32_t previous, std::int32_t child) {
    NODE& owner = At(parent);
    const NODE inner = At(child);
    const std::int32_t replacement = inner.count ? inner.first : inner.next;
    if (previous == kNoNode)
        owner.first = replacement;
    else
        At(previous).next = replacement;
    if (inner.count) At(inner.last).next = inner.next;
    if (owner.last == child) owner.last = inner.count ? inner.last : previous;
    owner.count += inner.count - 1;
}

void CStatementPlan::DropOperands(std::int32_t node) {
    NODE& owner = At(node);
    owner.first = owner.last = kNoNode;
    owner.count = 0;
}

const WCHAR* CStatementPlan::KeepText(const WCHAR* text) {
    if (m_textCount == m_texts.size()) m_texts.emplace_back();
    std::u16string& kept = m_texts[m_textCount++];
    kept.assign(text);
    return kept.c_str();
}

int CStatementPlan::MeasureDepth(std::int32_t node, int limit) const {
    if (At(node).count == 0) return 0;
    if (limit <= 1) return 1;
    int deepest = 0;
    for (std::int32_t i = At(node).first; i != kNoNode && deepest < limit - 1; i = At(i).next)
        deepest = std::max(deepest, MeasureDepth(i, limit - 1));
    return 1 + deepest;
}
