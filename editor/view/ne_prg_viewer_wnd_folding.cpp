// The editor window's folding: a row's fold glyph, a statement's parameter table (only one chain of
// statements shows its parameter tables at a time), folding a selection, the fold commands at the caret,
// and expanding or collapsing the whole document. Folds are view state in the elements' edit flags, not
// edits: nothing goes to the undo log. Every fold keeps the caret and each view's top row at their
// element positions.
#include <algorithm>
#include <functional>
#include <vector>

#include "editor/document/ne_fold_bits.h"
#include "editor/view/ne_doc_viewer.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "plugin_api/viewer_owner.h"

namespace {

// The flags with the bit toggled (type 0), set (1) or cleared (2).
std::uint32_t WithFoldBit(std::uint32_t flags, std::uint32_t bit, int type) {
    return type == 0 ? flags ^ bit : type == 1 ? flags | bit : flags & ~bit;
}

bool SetFoldBit(CPrgElement& element, std::uint32_t bit, int type) {
    const std::uint32_t flags = WithFoldBit(element.GetEditFlags(), bit, type);
    if (flags == element.GetEditFlags()) return false;
    element.SetEditFlags(flags);
    return true;
}

// Calls visit on every element of the group and, depth first, of both child groups of each. The visitor
// is called directly, not through a std::function.
template <typename Visit>
void ForEachElement(CPrgElementGroup* group, const Visit& visit) {
    if (!group) return;
    for (std::int64_t i = 0; i < group->GetCount(); ++i) {
        CPrgElement& e = *group->GetAt(i);
        visit(e);
        ForEachElement(e.GetChildGroupIfAny(0), visit);
        ForEachElement(e.GetChildGroupIfAny(1), visit);
    }
}

// The outermost statement whose chain of parameter tables holds the statement.
const CPrgElement* OutermostParameterOwner(const CPrgElement& statement) {
    const CPrgElement* top = &statement;
    while (CPrgElement* p = top->GetParentIfInGroup0()) top = p;
    return top;
}

// Folds the parameter table of every statement of the group and below it outside the owner's chain: the
// owner and the statements its parameter tables hold, table in table. tableOfChain tells whether the group
// is the parameter table of a statement of the chain. Chain membership is carried down the walk, so no
// statement looks up its parents.
void FoldTablesOutsideChain(CPrgElementGroup* group, const CPrgElement& owner, bool tableOfChain) {
    if (!group) return;
    for (std::int64_t i = 0, n = group->GetCount(); i < n; ++i) {
        CPrgElement& e = *group->GetAt(i);
        const bool statement = e.GetKind() == kPrgKindStatement;
        const bool inChain = &e == &owner || (statement && tableOfChain);
        CPrgElementGroup* table = e.GetChildGroupIfAny(0);
        const std::uint32_t flags = e.GetEditFlags();
        if (statement && !inChain && !(flags & PRG_EDIT_FOLDED) && table && !table->IsEmpty())
            e.SetEditFlags(flags | PRG_EDIT_FOLDED);
        FoldTablesOutsideChain(table, owner, inChain);
        FoldTablesOutsideChain(e.GetChildGroupIfAny(1), owner, false);
    }
}

}  // namespace

// Clears bit 0 in the element and in everything its parameter table holds.
void ClearParamFoldRecursive(CPrgElement& element) {
    element.SetEditFlags(element.GetEditFlags() & ~PRG_EDIT_FOLDED);
    ForEachElement(element.GetChildGroupIfAny(0), [](CPrgElement& e) {
        if (e.IsInParentGroup0()) e.SetEditFlags(e.GetEditFlags() & ~PRG_EDIT_FOLDED);
    });
}

void CNEPrgViewerWnd::RememberTopElement() {
    RowPos top{m_owner ? m_owner->GetScrollPos(kViewerBarVertical) : 0, 0, 0};
    m_hasTopElement = m_data.RowPosToElementPos(top, m_topElement) >= 0 && m_topElement.elementId != 0;
}

void CNEPrgViewerWnd::RestoreTopElement() {
    RowPos top;
    if (m_owner && m_hasTopElement && m_data.ElementPosToRowPos(m_topElement, top))
        m_owner->SetScrollPos(kViewerBarVertical, std::int32_t(top.row), false);
}

void CNEPrgViewerWnd::RefoldKeepingPositions(const std::function<bool()>& change) {
    std::vector<CNEPrgViewerWnd*> views;
    for (CComNEDocViewer* viewer : m_data.GetViewers())
        if (CNEPrgViewerWnd* view = viewer->GetView()) views.push_back(view);
    if (!m_viewer) views.push_back(this);
    ElementPos caret;
    m_data.RowPosToElementPos(Caret(), caret);
    for (CNEPrgViewerWnd* view : views) view->RememberTopElement();
    if (!change()) return;
    m_data.RenumberChangedLines();
    for (CNEPrgViewerWnd* view : views) {
        view->RestoreTopElement();
        view->RefreshView(0, false);
    }
    RowPos at;
    if (caret.elementId && m_data.ElementPosToRowPos(caret, at))
        MoveCaretTo(at.row, at.cell, at.character, false, false, 0, true, -1);
    MakeTipDue();
}

void CNEPrgViewerWnd::ToggleRowFold(CPrgElement* element, std::int64_t rowKind, int type, bool mouseShift) {
    if (!element) return;
    ElementRowPos pos;
    pos.element = element;
    pos.rowKind = rowKind;
    const std::uint32_t bit = GetRowFoldBit(pos);
    if (!bit) return;
    if (rowKind == kRowStatement && bit == PRG_EDIT_FOLDED) {
        FoldStatementParams(element, type, mouseShift);
        return;
    }
    RefoldKeepingPositions([&] { return SetFoldBit(*element, bit, type); });
}

void CNEPrgViewerWnd::FoldStatementParams(CPrgElement* statement, int type, bool mouseShift) {
    if (!statement || !statement->HasChildrenInGroup(0)) return;
    const std::uint32_t flags = WithFoldBit(statement->GetEditFlags(), PRG_EDIT_FOLDED, type);
    if (flags == statement->GetEditFlags()) return;
    if (flags & PRG_EDIT_FOLDED) {
        RefoldKeepingPositions([&] { return SetFoldBit(*statement, PRG_EDIT_FOLDED, 1); });
        return;
    }
    // Only one chain of statements shows its parameter tables: every other one folds.
    const CPrgElement* owner = OutermostParameterOwner(*statement);
    RefoldKeepingPositions([&] {
        FoldTablesOutsideChain(&m_data.GetTopGroup(), *owner, false);
        if (mouseShift) ClearParamFoldRecursive(*statement);
        else statement->SetEditFlags(statement->GetEditFlags() & ~PRG_EDIT_FOLDED);
        return true;
    });
    RevealElement(statement->GetChildGroup(0)->GetAt(0), 0, 0, 0, 2, false, true, -1);
}

void CNEPrgViewerWnd::FoldElements(CPrgElement* const* elements, std::int64_t count, int type) {
    RefoldKeepingPositions([&] {
        bool changed = false;
        for (std::int64_t i = 0; i < count; ++i) {
            CPrgElement& e = *elements[i];
            const std::uint32_t bit = GetElementFoldBit(e);
            if (!bit) continue;
            const std::uint32_t flags = WithFoldBit(e.GetEditFlags(), bit, type);
            // Unfolding several statements' parameter tables at once would break the one-chain rule.
            const bool unfoldsParameters = e.GetKind() == kPrgKindStatement && bit == PRG_EDIT_FOLDED && !(flags & bit);
            if (flags == e.GetEditFlags() || (unfoldsParameters && count > 1)) continue;
            e.SetEditFlags(flags);
            changed = true;
        }
        return changed;
    });
}

void CNEPrgViewerWnd::FoldAtCaret(int type) {
    if (HasSelection()) {
        std::vector<CPrgElement*> elements;
        CollectSelectedElements(m_selection, elements, true, false);
        FoldElements(elements.data(), std::int64_t(elements.size()), type);
        return;
    }
    ElementRowPos pos;
    if (m_data.FindRow(m_selection.caretRow, pos)) ToggleRowFold(pos.element, pos.rowKind, type, false);
}

void CNEPrgViewerWnd::ExpandOrCollapseAll(bool expand) {
    // The document folds and numbers itself in one walk: a whole-document fold touches each element once.
    RefoldKeepingPositions([&] { return m_data.ExpandOrCollapseAll(expand); });
}
