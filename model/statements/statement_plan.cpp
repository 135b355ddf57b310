// The statement parser's tree of operands before elements are made.
#include "model/statements/statement_plan.h"

#include <algorithm>

#include "base/lang_table.h"
#include "base/name_rules.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "model/scratch_array.h"
#include "model/statements/statement_tokens.h"

// Holds a statement's operands as index-linked nodes in one reused array, reshapes the links while
// parsing, and finally turns them into elements. Merging splices an operand's own list into its
// parent's, so nothing moves; a node dropped this way stays in the array, unreachable, until the
// next reset. Element making then follows the finished links and uses the ids the nodes carry.
// Indexes survive the array growing from 16 nodes by doubling, but a reference from At does not,
// so none may be kept across an append.
void CStatementPlan::Grow() { m_nodes.resize(std::max<std::size_t>(16, m_nodes.size() * 2)); }

// If the parent lists x, y and x holds a, b, dissolving x leaves a, b, y and a count of 2 + 2 - 1
// = 3. A child without operands is simply unlinked, and the count falls by one.
void CStatementPlan::Dissolve(std::int32_t parent, std::int32_t previous, std::int32_t child) {
    NODE& owner = At(parent);
    const NODE inner = At(child);
    const std::int32_t replacement = inner.count ? inner.first : inner.next;
    if (previous == kNoNode)
        owner.first = replacement;
    else
        At(previous).next = replacement;
    if (inner.count) At(inner.last).next = inner.next;
    // When the last child had no operands, the end moves back to previous, which is kNoNode if the
    // list is now empty.
    if (owner.last == child) owner.last = inner.count ? inner.last : previous;
    owner.count += inner.count - 1;
}

void CStatementPlan::DropOperands(std::int32_t node) {
    NODE& owner = At(node);
    owner.first = owner.last = kNoNode;
    owner.count = 0;
}

// The rows of the operators whose applications chain (a + b + c), as bits, found once.
bool IsChainedOperator(int keyword) {
    static const std::uint64_t chained = [] {
        static_assert(kLangTableSize <= 64);
        std::uint64_t bits = 0;
        for (int id = 0; id < kLangTableSize; ++id)
            if (GetOperatorOperandKind(id) == 3) bits |= std::uint64_t{1} << id;
        return bits;
    }();
    return keyword >= 0 && keyword < kLangTableSize && (chained >> keyword & 1) != 0;
}

// (a - b) - c may flatten to a, b, c, but flattening a - (b - c) would change its value.
bool DissolvesFirstOperandOnly(int keyword) {
    return keyword == kLangIdIndex || keyword == kLangIdDivide || keyword == kLangIdModulo ||
           keyword == kLangIdSubtract;
}

bool IsBareNameCall(const WCHAR* name, std::int64_t length, int keyword) {
    if (keyword >= 0) return KeywordInfoTable[keyword].id >= kLangIdFirstStatement;
    return name && IsValidNameInRange(name, name + length);
}

// Ids are gathered in list order first, since the group takes them all in one insertion; the
// second walk relies on that same order to pair nodes with elements.
void MakeOperandElements(const CStatementPlan& plan, std::int32_t node, CPrgElement& element) {
    const std::int64_t count = plan.At(node).count;
    CScratchArray<std::uint64_t> ids(count);
    std::int64_t k = 0;
    for (std::int32_t i = plan.At(node).first; i != CStatementPlan::kNoNode; i = plan.At(i).next)
        ids[k++] = plan.At(i).id;
    CPrgElementGroup* operands = element.GetChildGroup(0);
    // The group may already hold operands, so the new ones are counted from here.
    const std::int64_t first = operands->GetCount();
    operands->AppendNewElementsWithIds(kPrgKindStatement, ids.Get(), count);
    k = first;
    for (std::int32_t i = plan.At(node).first; i != CStatementPlan::kNoNode; i = plan.At(i).next) {
        const CStatementPlan::NODE& operand = plan.At(i);
        CPrgElement* made = operands->GetAt(k++);
        made->SetMethodType(operand.methodType);
        made->SetName(operand.name, operand.nameLength);
        if (operand.count > 0) MakeOperandElements(plan, i, *made);  // most operands are leaves
    }
}

void CStatementPlan::MergeOperands(std::int32_t node) {
    NODE& owner = At(node);
    if (owner.count == 1) {
        const std::int32_t only = owner.first;
        owner.name = At(only).name;
        owner.nameLength = At(only).nameLength;
        owner.keyword = At(only).keyword;
        owner.methodType = At(only).methodType;
        // The node has taken over the name and method type but keeps its own id; this moves the
        // operand's own operands up, leaving none if it was a leaf.
        Dissolve(node, kNoNode, only);
        return;
    }
    if (!IsChainedOperator(owner.keyword)) return;
    const bool firstOnly = DissolvesFirstOperandOnly(owner.keyword);
    std::int32_t previous = kNoNode;
    for (std::int32_t i = owner.first; i != kNoNode;) {
        const NODE& operand = At(i);
        const std::int32_t next = operand.next;
        if (operand.methodType == kPrgMethodTypeNone && operand.count > 0 && operand.keyword == owner.keyword) {
            // The spliced operands now precede next, so the last of them becomes previous; they
            // are not examined again.
            const std::int32_t last = operand.last;
            Dissolve(node, previous, i);
            previous = last;
        } else {
            previous = i;
        }
        if (firstOnly) break;
        i = next;
    }
}

void CStatementPlan::NameByCopy(std::int32_t node, const WCHAR* text) {
    // Strings from earlier statements are reused in place, keeping their capacity.
    if (m_textCount == m_texts.size()) m_texts.emplace_back();
    std::u16string& kept = m_texts[m_textCount++];
    kept.assign(text);
    NODE& named = At(node);
    named.name = kept.c_str();
    named.nameLength = static_cast<std::int32_t>(kept.size());
    named.keyword = -1;
}

// A result equal to limit means at least that many levels: with limit 2, a tree five levels deep
// gives 2, and the walk stops early.
int CStatementPlan::MeasureDepth(std::int32_t node, int limit) const {
    if (At(node).count == 0) return 0;
    if (limit <= 1) return 1;
    int deepest = 0;
    for (std::int32_t i = At(node).first; i != kNoNode && deepest < limit - 1; i = At(i).next)
        deepest = std::max(deepest, MeasureDepth(i, limit - 1));
    return 1 + deepest;
}

bool IsNumberLeaf(int methodType, const WCHAR* name) {
    if (!name) name = kEmptyText;
    const auto isDigit = [](WCHAR c) { return c >= u'0' && c <= u'9'; };
    // "-5" passes and "-x" does not; an empty name fails at its terminator, before the second unit
    // is read.
    return methodType == kPrgStatementLeaf && (isDigit(name[0]) || (name[0] == u'-' && isDigit(name[1])));
}
