/*
 * Walks down from a statement to the element where its block line ends, and gives the last row an
 * element itself takes up. The walk follows child group 1, the block, as deep as it is shown, and
 * then child group 0, the operands. Display rows decide what counts as shown.
 */
#include "editor/view/ne_block_lines.h"

#include "editor/document/ne_row_model.h"
#include "model/prg_element.h"

namespace {

constexpr int kIfStatement = 44, kElseStatement = 45;

// The first element's display row stands for the whole group: a negative one means the group is
// hidden.
const CPrgElementGroup* ShownGroup(const CPrgElement& element, int which) {
    const CPrgElementGroup* group = element.GetChildGroupIfAny(which);
    return group && !group->IsEmpty() && group->GetAt(0)->GetDisplayRow() >= 0 ? group : nullptr;
}

bool HasBlock(const CPrgElement& element) { return element.GetChildGroupCount(1) > 0; }

}  // namespace

const CPrgElement* FindLastShownDescendant(const CPrgElement& statement, bool classic) {
    if (!HasBlock(statement)) return nullptr;
    if (classic && (statement.IsBuiltinStatement(kIfStatement) || statement.IsBuiltinStatement(kElseStatement))) {
        const CPrgElementGroup* group = statement.GetGroup();
        const std::int64_t next = statement.GetIndexInGroup() + 1;
        if (group && next < group->GetCount()) {
            const CPrgElement* sibling = group->GetAt(next);
            if (sibling->IsBuiltinStatement(kElseStatement) && HasBlock(*sibling)) return sibling;
        }
    }
    // HasBlock has already made sure that the group exists and has an element.
    const CPrgElementGroup* block = statement.GetChildGroupIfAny(1);
    const CPrgElement* last = block->GetAt(block->GetCount() - 1);
    while (const CPrgElementGroup* inner = ShownGroup(*last, 1)) last = inner->GetAt(inner->GetCount() - 1);
    if (last->GetKind() == kPrgKindStatement)
        while (const CPrgElementGroup* operands = ShownGroup(*last, 0)) last = operands->GetAt(operands->GetCount() - 1);
    return last;
}

std::int64_t LastOwnRow(const CPrgElement& element) {
    if (GetTableKind(element) < 0) return element.GetDisplayRow();
    const std::int64_t first = GetFirstDataRow(element);
    // Inclusive: a first row of 10 with 3 data rows gives 12.
    return first < 0 ? -1 : first + GetDataRowCount(element) - 1;
}
