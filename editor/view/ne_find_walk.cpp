/*
 * Searches a program's element tree for a pattern and hands each text that holds it to a handler.
 * Run picks a first element and moves on with Step until the tree ends or the walk is back at its
 * start. For each element, VisitElement has CollectTexts gather the texts into m_texts, drops
 * those outside the scope and asks FindPatternIn for one match per text. The collected texts are
 * borrowed pointers, and m_statement is refilled for the next statement, so a handler that keeps a
 * text must copy it. Once m_wrapped is set it stays set, so a new walk needs a new object.
 */
#include "editor/view/ne_find_walk.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/prg_element_kind.h"
#include "editor/document/ne_find_scope.h"
#include "editor/document/ne_line_colouring.h"
#include "editor/editing/ne_cell_text.h"
#include "model/editor_text_helpers.h"
#include "model/prg_attribute.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

// The texts of an element in the order they are searched; kCellAttributeName stands for the attribute
// records (each record's name, then its value).
struct TextOrder {
    const int* kinds;
    int count;
};

// The arrays are static, so the returned pointer outlives the call. Each count is written by hand
// and must follow its array's length. A kind not listed gets count 0, which leaves its element
// without searched texts.
TextOrder GetTextOrder(const CPrgElement& element) {
    static constexpr int kLine[] = {kCellLine};
    static constexpr int kPackage[] = {kCellName, kCellAttributeName, kCellRemark};
    static constexpr int kClass[] = {kCellName, kCellBaseClass, kCellAttributeName, kCellRemark};
    static constexpr int kValued[] = {kCellName, kCellDataType, kCellValue, kCellAttributeName, kCellRemark};
    static constexpr int kParameter[] = {kCellName, kCellDataType, kCellAttributeName, kCellRemark};
    static constexpr int kMethod[] = {kCellName, kCellAttributeName, kCellRemark, kCellDataType, kCellText};
    switch (element.GetKind()) {
        case kPrgKindTextLine:
        case kPrgKindStatement: return {kLine, 1};
        case kPrgKindPackage: return {kPackage, 3};
        case kPrgKindClass: return {kClass, 4};
        case kPrgKindConstant: return {kValued, 5};
        // A parameter has no value cell, so its order leaves kCellValue out.
        case kPrgKindVariable: return element.IsParameter() ? TextOrder{kParameter, 4} : TextOrder{kValued, 5};
        case kPrgKindMethod: return {kMethod, 5};
        default: return {nullptr, 0};
    }
}

// A statement's parameter lines are part of its text and never visited by themselves.
bool IsStatementOperand(const CPrgElement& element) {
    const CPrgElement* parent = element.GetParentIfInGroup0();
    return parent && parent->GetKind() == kPrgKindStatement;
}

// Null for a missing group as well as for an empty one.
CPrgElement* LastOfGroup(const CPrgElementGroup* group) {
    return group && group->GetCount() ? group->GetAt(group->GetCount() - 1) : nullptr;
}

// The last element of the element's subtree in walk order.
CPrgElement* DeepestLast(CPrgElement* element) {
    for (;;) {
        // Group 1 comes after group 0 in walk order, so it is tried first. A statement's group 0
        // is skipped because those lines are not visited by themselves.
        if (element->HasChildrenInGroup(1)) element = LastOfGroup(element->GetChildGroupIfAny(1));
        else if (element->GetKind() != kPrgKindStatement && element->HasChildrenInGroup(0))
            element = LastOfGroup(element->GetChildGroupIfAny(0));
        else return element;
    }
}

// The element before this one in walk order; null at the top.
CPrgElement* PreviousInTreeOrder(const CPrgElement& element) {
    // Everything below the previous sibling lies between it and this element, so the deepest last
    // descendant comes first.
    if (CPrgElement* sibling = element.GetPrevSibling()) return DeepestLast(sibling);
    CPrgElement* parent = element.GetParent();
    if (!parent) return nullptr;
    // The first element of group 1 follows the whole of its parent's group 0, so the walk goes
    // there before it reaches the parent.
    if (element.GetIndexInParent() == 1 && parent->GetKind() != kPrgKindStatement && parent->HasChildrenInGroup(0))
        return DeepestLast(LastOfGroup(parent->GetChildGroupIfAny(0)));
    return parent;
}

// Letters of the two cases are 32 apart: 'a' is 97 and 'A' is 65. Any other unit comes back
// unchanged, and the scan then looks for that one unit alone.
WCHAR OtherAsciiCase(WCHAR c) {
    if (c >= u'a' && c <= u'z') return WCHAR(c - 32);
    if (c >= u'A' && c <= u'Z') return WCHAR(c + 32);
    return c;
}

// Whether the pattern (n units) stands at the place, with case folded as the plain search folds it.
bool PatternAt(const WCHAR* at, const WCHAR* pattern, std::int64_t n, bool ignoreCase) {
    // The buffer passed is exactly n units long, so a match can only start at its first unit.
    return FindTextInBuffer(at, n, pattern, n, ignoreCase, false, false) != nullptr;
}

// The first match in [text, end): a scan for the pattern's first unit (in either case when case is
// ignored), eight units at a time where the processor allows, the rest of the pattern compared only
// where that unit stands.
const WCHAR* FindForward(const WCHAR* text, const WCHAR* end, const WCHAR* pattern, std::int64_t n,
                         bool ignoreCase) {
    // Needs n of at least 1, and at least n units between text and end; FindPatternIn checks both
    // before calling.
    const WCHAR first = pattern[0], other = ignoreCase ? OtherAsciiCase(first) : first;
    const WCHAR* const last = end - n;  // the last place a match may start
    const WCHAR* at = text;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(first)),
                  wantedToo = _mm_set1_epi16(static_cast<short>(other));
    // A difference of 7 means all eight places from at to at + 7 may start a match. That keeps the
    // load inside the text and leaves room for n units after each candidate.
    for (; last - at >= 7; at += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        // Two mask bits per unit: the lower one marks the unit.
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(units, wanted),
                                                                _mm_cmpeq_epi16(units, wantedToo)))) &
                        0x5555u;
        // Clearing the lowest set bit takes the candidates from left to right, so the first one
        // that fits is the earliest match. A hit on unit 3 sets mask bits 6 and 7, bit 6 is kept,
        // and 6 / 2 gives 3 again.
        for (; mask; mask &= mask - 1) {
            const WCHAR* candidate = at + std::countr_zero(mask) / 2;
            if (n == 1 || PatternAt(candidate, pattern, n, ignoreCase)) return candidate;
        }
    }
#endif
    // Handles the last places, fewer than eight, or the whole text where SSE2 is not available.
    for (; at <= last; ++at)
        if ((*at == first || *at == other) && (n == 1 || PatternAt(at, pattern, n, ignoreCase))) return at;
    return nullptr;
}

}  // namespace

std::int64_t FindPatternIn(const NEFindRequest& request, const WCHAR* text, std::int64_t length, std::int64_t from,
                           std::int64_t to, bool backward) {
    const std::int64_t n = std::int64_t(std::char_traits<WCHAR>::length(request.pattern));
    const bool ignoreCase = !(request.options & kFindMatchCase), whole = (request.options & kFindWholeWord) != 0;
    // The range is cut to the text, so a caller may pass limits beyond either end.
    from = std::max<std::int64_t>(from, 0);
    to = std::min(to, length);
    // Each rejected hit shortens the range, so the loop ends. An empty pattern gives -1.
    while (n > 0 && to - from >= n) {
        const WCHAR* hit =
            backward ? FindTextInBuffer(text + from, to - from, request.pattern, n, ignoreCase, false, true)
                     : FindForward(text + from, text + to, request.pattern, n, ignoreCase);
        if (!hit) return -1;
        const std::int64_t at = hit - text;
        // The boundary is judged in the whole text, so a word cut by from or to does not pass as a
        // whole one.
        if (!whole || IsOnWordBoundary(text, length, at, request.pattern, n)) return at;
        // Only the rejected place is excluded, and overlapping matches stay possible. With a hit
        // at 5 and n = 3, to becomes 7, so the next hit starts at 4 or earlier.
        if (backward) to = at + n - 1;
        else from = at + 1;
    }
    return -1;
}

int GetFindTextPlace(const CPrgElement& element, int kind) {
    // The orders list only kCellAttributeName for both halves of a record. In a variable that is
    // not a parameter, both give place 3.
    if (kind == kCellAttributeValue) kind = kCellAttributeName;
    const TextOrder order = GetTextOrder(element);
    for (int i = 0; i < order.count; ++i)
        if (order.kinds[i] == kind) return i;
    return -1;
}

// The request is kept by reference and must outlive the walk.
CNEFindWalk::CNEFindWalk(const NEFindRequest& request, bool backward, CPrgElement* start)
    : m_request(request), m_backward(backward), m_start(start) {}

CPrgElement* CNEFindWalk::Step(CPrgElement& element) const {
    return m_backward ? PreviousInTreeOrder(element) : element.NextInTreeOrder();
}

bool CNEFindWalk::Run(const CPrgElementGroup& top, const NEFindHandler& handler) {
    // An empty pattern counts as a finished walk, not as one stopped by the handler.
    if (IsEmptyText(m_request.pattern)) return true;
    CPrgElement* const first = top.GetCount() ? top.GetAt(0) : nullptr;
    // The last element in walk order is the deepest last descendant of the last top element, not
    // that element itself.
    CPrgElement* const last = top.GetCount() ? DeepestLast(top.GetAt(top.GetCount() - 1)) : nullptr;
    // A start among a statement's parameter lines stands for the statement; forward, the walk begins
    // after it (its text lies before the lines).
    CPrgElement* anchor = m_start;
    bool inOperands = false;
    while (anchor && IsStatementOperand(*anchor)) {
        anchor = anchor->GetParent();
        inOperands = true;
    }
    // Step gives null here when the statement is the last element; the loop below then wraps at
    // once.
    CPrgElement* element = !anchor ? (m_backward ? last : first) : inOperands && !m_backward ? Step(*anchor) : anchor;
    for (;;) {
        if (!element) {
            // Without a start the walk ends at the first end of the tree. With one, a second end
            // stops it even if the start was not met again.
            if (!anchor || m_wrapped) return true;
            m_wrapped = true;
            element = m_backward ? last : first;
            if (!element) return true;
        }
        if (!VisitElement(*element, handler)) return false;
        // Tested after the visit, so the start element is seen again after the wrap. For elements
        // A, B, C and start B, the forward walk visits B, C, A, B.
        if (m_wrapped && element == anchor) return true;
        element = Step(*element);
    }
}

void CNEFindWalk::Add(int kind, std::int64_t attribute, const WCHAR* text, std::int64_t length) {
    // A negative length means the text is counted up to its terminator.
    if (IsEmptyText(text)) return;
    m_texts.push_back(Text{kind, attribute, text, length < 0 ? std::int64_t(std::char_traits<WCHAR>::length(text)) : length});
}

void CNEFindWalk::CollectTexts(CPrgElement& e) {
    m_texts.clear();
    const bool skipComments = (m_request.options & kFindSkipComments) != 0;
    if (e.GetKind() == kPrgKindTextLine) {
        // With comments skipped, a text line counts only when it is embedded code.
        if (!skipComments || e.IsEmbeddedCodeLine()) Add(kCellLine, -1, e.GetLineText());
        return;
    }
    if (e.GetKind() == kPrgKindStatement) {
        // The member buffer is used because the text must last until VisitElement has passed it to
        // the handler.
        const WCHAR* text = GetCellText(e, kCellLine, 0, m_statement);
        std::int64_t length = m_statement.GetLength();
        if (skipComments) {
            // The text before the "//" that starts the remark, without the blanks before it.
            const std::int64_t remark = FindLineRemarkStart(text, length);
            // The remark start lies just after the two slashes. In "a = 1 // b" a start of 8 gives
            // length 6, and dropping the blank leaves 5. A length of 0 is still added but cannot
            // match.
            if (remark >= 2) length = remark - 2;
            while (length > 0 && text[length - 1] == u' ') --length;
        }
        Add(kCellLine, -1, text, length);
        return;
    }
    const TextOrder order = GetTextOrder(e);
    // The pointers added below outlive this buffer, so the kinds read here must not have their
    // text stored in it.
    CWString unused;
    for (int i = 0; i < order.count; ++i) {
        const int kind = order.kinds[i];
        if ((kind == kCellRemark || kind == kCellText) && skipComments) continue;
        if (kind != kCellAttributeName) {
            Add(kind, -1, GetCellText(e, kind, 0, unused));
            continue;
        }
        // One place in the order becomes up to two entries for each record, tied together by the
        // index a.
        for (std::int64_t a = 0, n = e.GetAttributeCount(); a < n; ++a) {
            const CPrgAttribute* record = e.GetAttributeAt(a);
            Add(kCellAttributeName, a, record->GetName());
            if (!record->IsValueHidden() || m_request.hiddenValues) Add(kCellAttributeValue, a, record->GetValue());
        }
    }
}

bool CNEFindWalk::VisitElement(CPrgElement& element, const NEFindHandler& handler) {
    CollectTexts(element);
    // Reversing the whole list also puts each attribute's value before its name, so a backward
    // walk meets the texts in exact reverse.
    if (m_backward) std::reverse(m_texts.begin(), m_texts.end());
    for (const Text& t : m_texts) {
        if (!IsInFindScope(m_request.scope, element, t.kind)) continue;
        const std::int64_t at = FindPatternIn(m_request, t.text, t.length, 0, t.length, m_backward);
        if (at < 0) continue;
        if (!handler(NEFoundText{&element, t.kind, t.attribute, t.text, t.length, at})) return false;
    }
    return true;
}
