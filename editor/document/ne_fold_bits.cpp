/*
 * Picks the single bit of an element's edit flags that a fold would toggle; nothing is changed
 * here. A display row is judged by its row kind and a selected element by its own kind, but both
 * go through the same tests for members, statements and attribute rows. Only rows can give the run
 * bit.
 */
#include "editor/document/ne_fold_bits.h"

#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

// The one-row flag counts by itself, so an element already folded to one row can be unfolded even
// with a single attribute.
bool HasAttributeRowsToFold(const CPrgElement& e) {
    return (e.GetEditFlags() & PRG_EDIT_ONE_ROW) || e.GetAttributeCount() >= 2 || e.HasMultiLineText();
}

// A child in group 1 outranks parameters, except for a statement in its parent's group 0, where
// group 1 is not looked at.
std::uint32_t StatementFoldBit(const CPrgElement& e) {
    const bool parameters = e.HasChildrenInGroup(0);
    if (e.IsInParentGroup0()) return parameters ? PRG_EDIT_FOLDED : 0;
    if (e.HasChildrenInGroup(1)) return PRG_EDIT_BLOCK_COLLAPSED;
    return parameters ? PRG_EDIT_FOLDED : 0;
}

bool HasMembers(const CPrgElement& e) {
    return e.GetKind() == kPrgKindClass ? e.HasChildrenInGroup(1) : e.HasChildrenInGroup(0) || e.HasChildrenInGroup(1);
}

}  // namespace

std::uint32_t GetRowFoldBit(const ElementRowPos& pos) {
    const CPrgElement& e = *pos.element;
    if (pos.rowKind >= kRowFirstData && pos.rowKind <= kRowLastData) return HasAttributeRowsToFold(e) ? PRG_EDIT_ONE_ROW : 0;
    if (pos.rowKind == kRowStatement) return StatementFoldBit(e);
    switch (pos.rowKind) {
        case 1:
        case 5: return HasMembers(e) ? PRG_EDIT_FOLDED : 0;
        case 2:
        case 3:
        case 4:
        case 6:
        case 7: {
            const CPrgElementGroup* group = e.GetGroup();
            // The run bit needs a following element of the same kind: at index 2 of 3 there is
            // none, giving 0.
            const std::int64_t index = e.GetIndexInGroup() + 1;
            const CPrgElement* next = group && index < group->GetCount() ? group->GetAt(index) : nullptr;
            return next && next->GetKind() == e.GetKind() ? PRG_EDIT_RUN_COLLAPSED : 0;
        }
        default: return 0;
    }
}

std::uint32_t GetElementFoldBit(const CPrgElement& element) {
    switch (element.GetKind()) {
        case kPrgKindClass:
        case kPrgKindMethod: return HasMembers(element) ? PRG_EDIT_FOLDED : 0;
        case kPrgKindStatement: return StatementFoldBit(element);
        case kPrgKindPackage:
        case kPrgKindConstant:
        case kPrgKindVariable: return HasAttributeRowsToFold(element) ? PRG_EDIT_ONE_ROW : 0;
        default: return 0;
    }
}
