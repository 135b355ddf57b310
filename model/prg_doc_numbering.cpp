// The line numbering of program documents: ordinals in depth-first order and the first display row of
// every visible element, over the whole document or from the earliest place changed since it was last
// numbered.
#include <algorithm>

#include "model/numbering_shifts.h"
#include "model/prg_doc_data.h"
#include "model/prg_fold_all.h"

std::atomic<int> g_documentsWithNumberingShifts{0};

namespace {

std::int64_t CountLines(const WCHAR* text) {
    std::int64_t lines = 1;
    for (; *text; ++text)
        if (*text == u'\n') ++lines;
    return lines;
}

bool IsDeclarationRunKind(int kind) { return kind == kPrgKindConstant || kind == kPrgKindVariable; }

// The index of the first element of the constant or variable run the element at index belongs to (its
// own index for any other kind): a run's later members take their rows from its first, and are hidden
// when it collapses the run.
std::int64_t RunStart(const CPrgElementGroup& group, std::int64_t index) {
    const int kind = group.GetAt(index)->GetKind();
    if (!IsDeclarationRunKind(kind)) return index;
    while (index > 0 && group.GetAt(index - 1)->GetKind() == kind) --index;
    return index;
}

// Whether the numbering walks the group of the element's parent, counting ordinals there.
bool IsNumberedGroup(const CPrgElement& parent, const CPrgElementGroup& group) {
    const int kind = parent.GetKind();
    if (&group == parent.GetChildGroupIfAny(1))
        return kind == kPrgKindMethod || kind == kPrgKindClass || kind == kPrgKindStatement;
    return &group == parent.GetChildGroupIfAny(0) && kind == kPrgKindMethod;
}

// Whether the element's stored numbers can start a renumbering: it is shown and carries an ordinal, so
// every group up to the top is numbered, shown and ordinal-bearing as well, which is checked here too.
bool IsNumberingStart(const CPrgElement& element) {
    if (element.GetDisplayRow() < 0 || element.GetOrdinal() <= 0) return false;
    for (const CPrgElementGroup* group = element.GetGroup();;) {
        const CPrgElement* parent = group->GetParent();
        if (!parent) return true;
        const CPrgElementGroup* above = parent->GetGroup();
        if (!above || !IsNumberedGroup(*parent, *group) || above->IndexOf(parent) < 0) return false;
        group = above;
    }
}

// Whether the place (the group's path, then an index in it) comes before the other place in depth-first
// order.
bool IsPlaceBefore(const std::vector<std::int64_t>& groupPath, std::int64_t index,
                   const std::vector<std::int64_t>& other) {
    const std::size_t n = std::min(groupPath.size(), other.size());
    for (std::size_t i = 0; i < n; ++i)
        if (groupPath[i] != other[i]) return groupPath[i] < other[i];
    if (other.size() == n) return false;
    return index < other[n] || (index == other[n] && other.size() > n + 1);
}

// Whether path comes before place with its last index moved on by step, in lexicographical order.
bool IsBeforeMovedOn(const std::vector<std::int64_t>& path, const std::vector<std::int64_t>& place,
                     std::int64_t step) {
    const std::size_t last = place.size() - 1, n = std::min(path.size(), place.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::int64_t other = i == last ? place[i] + step : place[i];
        if (path[i] != other) return path[i] < other;
    }
    return path.size() < place.size();
}

}  // namespace

void NoteDocumentNumberingShifts(int change) {
    g_documentsWithNumberingShifts.fetch_add(change, std::memory_order_relaxed);
}

void CPrgDocData::RenumberLines() { NumberWholeDocument(FoldAll::kKeep); }

void CPrgDocData::RenumberLines(TopElementPreparer& preparer) { NumberWholeDocument(FoldAll::kKeep, &preparer); }

bool CPrgDocData::ExpandOrCollapseAll(bool expand) {
    return NumberWholeDocument(expand ? FoldAll::kExpand : FoldAll::kCollapse);
}

bool CPrgDocData::NumberWholeDocument(FoldAll fold, TopElementPreparer* preparer) {
    // Everything is numbered below, so the flag changes of the walk need no note.
    m_numbering = NumberingState::kStaleWhole;
    if (!m_shifts.empty()) NoteDocumentNumberingShifts(-1);
    m_shifts.clear();
    m_numberingWalk = 0;
    NumberingCounters counters;
    counters.fold = fold;
    counters.preparer = preparer;
    NumberElementLines(m_topGroup, 0, false, false, counters);
    m_totalRows = counters.row;
    m_ordinalCount = counters.ordinal - 1;
    m_numbering = NumberingState::kCurrent;
    return counters.refolded;
}

void CPrgDocData::MarkUnnumbered(CPrgElement& element) {
    element.m_numberingWalk = kUnnumberedWalk;
    for (int which = 0; which < 2; ++which)
        if (const CPrgElementGroup* child = element.GetChildGroupIfAny(which)) {
            child->ForgetHiddenNumbering();
            for (std::int64_t i = 0, n = child->GetCount(); i < n; ++i) MarkUnnumbered(*child->GetAt(i));
        }
}

void CPrgDocData::SettleLeavingNumbers(CPrgElement* const* elements, std::int64_t count) {
    if (m_shifts.empty()) return;
    for (std::int64_t i = 0; i < count; ++i) SettleNumbers(*elements[i]);
}

void CPrgDocData::SettleNumbers(CPrgElement& element) {
    element.m_ordinal = static_cast<std::int32_t>(element.GetOrdinal());
    element.m_displayRow = static_cast<std::int32_t>(element.GetDisplayRow());
    element.m_numberingWalk = kUnnumberedWalk;
    for (int which = 0; which < 2; ++which)
        if (const CPrgElementGroup* child = element.GetChildGroupIfAny(which)) {
            child->ForgetHiddenNumbering();
            for (std::int64_t i = 0, n = child->GetCount(); i < n; ++i) SettleNumbers(*child->GetAt(i));
        }
}

std::int64_t CPrgDocData::ApplyShifts(std::int64_t stored, std::uint16_t walk, bool row) const {
    if (stored <= (row ? -1 : 0)) return stored;
    for (const PendingShift& shift : m_shifts) {
        if (shift.walk <= walk) continue;
        if (row && stored >= shift.fromRow) stored += shift.rowDelta;
        if (!row && stored >= shift.fromOrdinal) stored += shift.ordinalDelta;
    }
    return stored;
}

void CPrgDocData::RefoldElement(CPrgElement& element, NumberingCounters& counters) {
    const bool expand = counters.fold == FoldAll::kExpand;
    const std::uint32_t flags = ExpandedOrCollapsedFlags(element, expand);
    if (flags != element.GetEditFlags()) {
        element.SetEditFlags(flags);
        counters.refolded = true;
    }
    for (int which = 0; which < 2; ++which) {
        CPrgElementGroup* child = element.GetChildGroupIfAny(which);
        if (child && !IsNumberingWalked(element.GetKind(), which))
            counters.refolded |= ExpandOrCollapseGroup(*child, expand);
    }
}

// From the start element to the end of its group, then, level by level upward, what follows the group in
// depth-first order: a method's body after its parameters, then the parent's later siblings. Every group
// on the way is shown and ordinal-bearing, since the start element is. The walk ends early where the
// search finds that the rest only moves by a constant.
void CPrgDocData::RenumberChangedLines() {
    if (m_numbering == NumberingState::kCurrent) return;
    const CPrgElement* start = m_numbering == NumberingState::kStaleFromPlace ? FindRenumberStart() : nullptr;
    if (!start || m_shifts.size() >= kMaxPendingShifts || m_numberingWalk + 1 == kUnnumberedWalk) {
        RenumberLines();
        return;
    }
    ShiftSearch search;
    search.changedEnd = &m_changedEnd;
    RenumberFrom(*start, search);
    m_numbering = NumberingState::kCurrent;
}

void CPrgDocData::RenumberFrom(const CPrgElement& start, ShiftSearch& search) {
    NumberingCounters counters{start.GetDisplayRow(), start.GetOrdinal()};
    counters.walk = ++m_numberingWalk;
    counters.search = &search;
    const CPrgElementGroup* group = start.GetGroup();
    // The path of the start's group, held as the changed places are.
    for (const CPrgElementGroup* at = group; at != &m_topGroup;) {
        const CPrgElement* parent = at->GetParent();
        search.path.push_back(at == parent->GetChildGroupIfAny(0) ? 0 : 1);
        search.path.push_back(parent->GetGroup()->IndexOf(parent));
        at = parent->GetGroup();
    }
    std::reverse(search.path.begin(), search.path.end());
    NumberElementLines(*group, group->IndexOf(&start), false, false, counters);
    for (const CPrgElement* parent; !search.stop && (parent = group->GetParent());) {
        if (parent->GetKind() == kPrgKindMethod && group == parent->GetChildGroupIfAny(0))
            if (const CPrgElementGroup* body = parent->GetChildGroupIfAny(1)) {
                search.path.back() = 1;
                NumberElementLines(*body, 0, false, false, counters);
                if (search.stop) break;
            }
        search.path.resize(search.path.size() - 2);
        group = parent->GetGroup();
        NumberElementLines(*group, group->IndexOf(parent) + 1, false, false, counters);
    }
    if (!search.stop) {
        m_totalRows = counters.row;
        m_ordinalCount = counters.ordinal - 1;
        return;
    }
    const std::int64_t fromRow = search.stop->GetDisplayRow(), fromOrdinal = search.stop->GetOrdinal();
    const std::int64_t rowDelta = search.stopRow - fromRow, ordinalDelta = search.stopOrdinal - fromOrdinal;
    if (rowDelta == 0 && ordinalDelta == 0) return;
    if (m_shifts.empty()) NoteDocumentNumberingShifts(+1);
    m_shifts.push_back({counters.walk, fromOrdinal, fromRow, ordinalDelta, rowDelta});
    m_totalRows += rowDelta;
    m_ordinalCount += ordinalDelta;
}

void CPrgDocData::NoteChangedPlace(const CPrgElementGroup& group, std::int64_t index, std::int64_t inserted) {
    std::vector<std::int64_t>& place = m_placeScratch;
    place.assign(1, index);
    for (const CPrgElementGroup* at = &group; at != &m_topGroup;) {
        const CPrgElement* parent = at->GetParent();
        const CPrgElementGroup* above = parent ? parent->GetGroup() : nullptr;
        // A group outside the document's tree (below an element that left it, or a free group) is not
        // numbered.
        if (!above || CPrgElementGroup::HasLeftGroup(parent)) return;
        const int which = at == parent->GetChildGroupIfAny(0) ? 0 : 1;
        const std::int64_t parentIndex = above->IndexOf(parent);
        if (at != parent->GetChildGroupIfAny(which) || parentIndex < 0) return;
        place.push_back(which);
        place.push_back(parentIndex);
        at = above;
    }
    std::reverse(place.begin(), place.end());
    // Before the top group's second element only its first precedes: the whole document is numbered, and
    // later notes need no more looking at.
    if (place.size() == 1 && index <= 1) {
        m_numbering = NumberingState::kStaleWhole;
        return;
    }
    NoteChangedEnd(place, inserted);
    if (m_numbering == NumberingState::kStaleFromPlace &&
        !std::lexicographical_compare(place.begin(), place.end(), m_changedPlace.begin(), m_changedPlace.end()))
        return;
    m_changedPlace.swap(place);
    m_numbering = NumberingState::kStaleFromPlace;
}

// The end of a change is the place just after it: the place with its last index moved on by the elements
// inserted, or by one. It is compared and stored in place, so that a note copies no path.
void CPrgDocData::NoteChangedEnd(const std::vector<std::int64_t>& place, std::int64_t inserted) {
    const std::size_t level = place.size() - 1;
    const std::int64_t step = std::max<std::int64_t>(inserted, 1);
    if (m_numbering == NumberingState::kStaleFromPlace) {
        // Elements inserted in a group on the path to the kept end, at or before it, move it on.
        if (inserted > 0 && m_changedEnd.size() > level && m_changedEnd[level] >= place[level] &&
            std::equal(place.begin(), place.begin() + std::ptrdiff_t(level), m_changedEnd.begin()))
            m_changedEnd[level] += inserted;
        if (!IsBeforeMovedOn(m_changedEnd, place, step)) return;
    }
    m_changedEnd.assign(place.begin(), place.end());
    m_changedEnd[level] += step;
}

// Before the changed place in depth-first order lie the element before it in its group (stepping back to
// its run's first) or, at a group's start, the group's parent; when that element's numbers cannot be
// trusted, the same is asked of its parent, up to the top.
const CPrgElement* CPrgDocData::FindRenumberStart() const {
    if (m_changedPlace.empty()) return nullptr;
    const CPrgElementGroup* group = &m_topGroup;
    const std::size_t last = m_changedPlace.size() - 1;
    for (std::size_t level = 0; level < last; level += 2) {
        const std::int64_t at = m_changedPlace[level];
        if (at < 0 || at >= group->GetCount()) return nullptr;
        group = group->GetAt(at)->GetChildGroupIfAny(int(m_changedPlace[level + 1]));
        if (!group) return nullptr;
    }
    std::int64_t index = std::min(m_changedPlace[last], group->GetCount());
    if (index < 0) return nullptr;
    for (;;) {
        if (index == 0) {
            const CPrgElement* parent = group->GetParent();
            if (!parent || !parent->GetGroup()) return nullptr;
            group = parent->GetGroup();
            index = group->IndexOf(parent) + 1;
            if (index == 0) return nullptr;
        }
        const CPrgElement* candidate = group->GetAt(RunStart(*group, index - 1));
        if (IsNumberingStart(*candidate)) return candidate;
        index = 0;
    }
}

bool CPrgDocData::IsShiftStart(const CPrgElement& element, int previousKind, bool hidden, bool noOrdinal) {
    const int kind = element.GetKind();
    if (hidden || noOrdinal || (IsDeclarationRunKind(kind) && previousKind == kind)) return false;
    return element.GetDisplayRow() >= 0 && element.GetOrdinal() > 0;
}

// Inline: a whole numbering asks it of nearly every statement.
inline void CPrgDocData::NumberHiddenChild(const CPrgElement& parent, const CPrgElementGroup& child,
                                           std::uint16_t walk) {
    if (walk == 0 && parent.m_operandsHiddenNumbered && &child == parent.GetChildGroupIfAny(0)) return;
    NumberHiddenLines(child, walk);
}

// The child groups walked are those NumberElementLines walks for each kind.
void CPrgDocData::NumberHiddenLines(const CPrgElementGroup& group, std::uint16_t walk) {
    if (walk == 0 && group.m_hiddenNumbered) return;
    if (walk != 0) group.ForgetHiddenNumbering();
    CPrgElement* const* elements = group.GetElements();
    for (std::int64_t i = 0, n = group.GetCount(); i < n; ++i) {
        CPrgElement& e = *elements[i];
        e.m_numberingWalk = walk;
        e.m_ordinal = 0;
        e.m_displayRow = -1;
        const int kind = e.GetKind();
        if (kind == kPrgKindStatement || kind == kPrgKindMethod)
            if (const CPrgElementGroup* operands = e.GetChildGroupIfAny(0)) NumberHiddenChild(e, *operands, walk);
        if (kind == kPrgKindStatement || kind == kPrgKindMethod || kind == kPrgKindClass)
            if (const CPrgElementGroup* body = e.GetChildGroupIfAny(1)) NumberHiddenLines(*body, walk);
    }
    if (walk == 0) group.LearnHiddenNumbering();  // the groups below learnt it in their own calls
}

bool CPrgDocData::NumberChildLines(const CPrgElementGroup& child, std::int64_t index, int which, bool hidden,
                                   bool noOrdinal, NumberingCounters& counters) {
    ShiftSearch* search = counters.search;
    const bool pushed = search && !search->pastChanges;
    if (pushed) search->path.insert(search->path.end(), {index, which});
    NumberElementLines(child, 0, hidden, noOrdinal, counters);
    if (pushed) search->path.resize(search->path.size() - 2);
    return search && search->stop;
}

void CPrgDocData::NumberElementLines(const CPrgElementGroup& group, std::int64_t first, bool hidden,
                                     bool noOrdinal, NumberingCounters& counters) {
    group.ForgetHiddenNumbering();  // the walk writes other numbers
    // The caller starts at a run's first element, so the run state begins empty.
    int previousKind = first > 0 ? group.GetAt(first - 1)->GetKind() : -1;
    bool collapsedRun = false;
    ShiftSearch* search = counters.search;
    const bool plainWalk = !search && counters.fold == FoldAll::kKeep;
    for (std::int64_t i = first, n = group.GetCount(); i < n; ++i) {
        CPrgElement* e = group.GetAt(i);
        if (counters.preparer && !group.GetParent()) counters.preparer->Prepare(*e);  // the top group
        if (search && search->pastChanges && IsShiftStart(*e, previousKind, hidden, noOrdinal)) {
            search->stop = e;
            search->stopRow = counters.row;
            search->stopOrdinal = counters.ordinal;
            return;
        }
        if (search && !search->pastChanges && !IsPlaceBefore(search->path, i, *search->changedEnd))
            search->pastChanges = true;
        if (counters.fold != FoldAll::kKeep) RefoldElement(*e, counters);
        e->m_numberingWalk = counters.walk;
        const int kind = e->GetKind();
        const std::uint32_t flags = e->GetEditFlags();
        const bool folded = (flags & PRG_EDIT_FOLDED) != 0;
        e->m_ordinal = static_cast<std::int32_t>(noOrdinal ? 0 : counters.ordinal++);
        if (hidden) {
            e->m_displayRow = -1;
        } else {
            e->m_displayRow = static_cast<std::int32_t>(counters.row);
            if (kind == kPrgKindConstant || kind == kPrgKindVariable) {
                if (previousKind == kind) {
                    if (collapsedRun)
                        e->m_displayRow = -1;
                    else
                        counters.row += 1;
                } else {
                    // The run's header row and the element's own row.
                    collapsedRun = (flags & PRG_EDIT_RUN_COLLAPSED) && i + 1 < n &&
                                   group.GetAt(i + 1)->GetKind() == kind;
                    counters.row += 2;
                }
            } else {
                collapsedRun = false;
                if (kind == kPrgKindPackage || kind == kPrgKindClass)
                    counters.row += 2;
                else if (kind == kPrgKindMethod)
                    counters.row += folded ? 2 : 3;
                else
                    counters.row += 1;
            }
            if (e->m_displayRow != -1 && IsPrgDeclarationKind(kind)) {
                std::int64_t attributeRows = (flags & PRG_EDIT_ONE_ROW) ? 0 : e->GetAttributeCount();
                std::int64_t rows = std::max(attributeRows, e->GetTextLineCount());
                if (rows > 1) counters.row += rows - 1;
                if (kind == kPrgKindMethod && !folded) counters.row += CountLines(e->GetValueText()) - 1;
            }
        }
        const CPrgElementGroup* group0 = e->GetChildGroupIfAny(0);
        const CPrgElementGroup* group1 = e->GetChildGroupIfAny(1);
        // A child group walked; whether the walk stopped in it. Most are a folded statement's operands,
        // which a plain walk numbers as hidden lines (and a whole numbering mostly skips).
        const auto walkChild = [&](const CPrgElementGroup* child, int which, bool childHidden, bool childNoOrdinal) {
            if (!child) return false;
            if (childHidden && childNoOrdinal && plainWalk) {
                NumberHiddenChild(*e, *child, counters.walk);
                return false;
            }
            return NumberChildLines(*child, i, which, childHidden, childNoOrdinal, counters);
        };
        if (kind == kPrgKindStatement) {
            if (walkChild(group0, 0, hidden || folded, true) ||
                walkChild(group1, 1, hidden || (flags & PRG_EDIT_BLOCK_COLLAPSED), noOrdinal))
                return;
        } else if (kind == kPrgKindClass) {
            if (walkChild(group1, 1, hidden || folded, noOrdinal)) return;
        } else if (kind == kPrgKindMethod) {
            if (walkChild(group0, 0, hidden || folded, noOrdinal) || walkChild(group1, 1, hidden || folded, noOrdinal))
                return;
        }
        previousKind = kind;
    }
}
