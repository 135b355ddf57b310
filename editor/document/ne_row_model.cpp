// Classifying display rows: the element behind a row number, its row kind and sub-row, found by halving
// each group's shown elements, and the columns of each row kind.
#include "editor/document/ne_row_model.h"

#include <algorithm>

#include "model/prg_element.h"

namespace {

// Neighbouring constants, or neighbouring variables, share one table with a single header row; the
// other declarations each have a header of their own.
bool IsRunKind(int kind) { return kind == kPrgKindConstant || kind == kPrgKindVariable; }

// A constant or variable whose previous sibling has another kind (or none) opens a run and its table.
bool OpensRun(const CPrgElement& e, std::int64_t index) {
    // The previous sibling counts whether or not it is shown. In variable, variable, constant, the
    // first and third elements open a run.
    return index == 0 || e.GetGroup()->GetAt(index - 1)->GetKind() != e.GetKind();
}

// Comment lines and statements would get true here as well, so callers rule them out with
// GetTableKind first.
bool HasHeaderRow(const CPrgElement& e, std::int64_t index) {
    return !IsRunKind(e.GetKind()) || OpensRun(e, index);
}

// The last element from startIndex on whose first row is shown and at most row; -1 when none.
std::int64_t FindCandidate(const CPrgElementGroup& group, std::int64_t row, std::int64_t startIndex) {
    // Halving needs the shown elements' display rows to rise through the group. Hidden elements
    // have a negative row and cannot be compared, so each probe steps back to the nearest shown
    // one. With rows 3, -1, -1, 8 and row 6 wanted, the first probe at index 2 falls back to 0,
    // the next finds 8 too large, and the result is 0.
    std::int64_t low = std::max<std::int64_t>(startIndex, 0), high = group.GetCount(), found = -1;
    while (low < high) {
        const std::int64_t middle = low + (high - low) / 2;
        std::int64_t shown = middle;
        while (shown >= low && group.GetAt(shown)->GetDisplayRow() < 0) --shown;
        // All from low to middle are hidden, so only the right half can hold a match.
        if (shown < low) {
            low = middle + 1;
        } else if (group.GetAt(shown)->GetDisplayRow() <= row) {
            found = shown;
            // Skipping past middle loses nothing, since the elements between shown and middle are
            // hidden.
            low = middle + 1;
        } else {
            high = shown;
        }
    }
    return found;
}

// A missing child group counts as not found, and pos is left as it was.
bool FindRowInChild(const CPrgElement& e, int which, std::int64_t row, ElementRowPos& pos) {
    const CPrgElementGroup* group = e.GetChildGroupIfAny(which);
    return group && FindRowInGroup(*group, row, 0, pos);
}

void SetPos(ElementRowPos& pos, CPrgElement* e, std::int64_t index, std::int64_t kind, std::int64_t row,
            std::int64_t groupRows, std::int64_t subRow) {
    pos = ElementRowPos{e, index, kind, row, groupRows, subRow};
}

}  // namespace

int GetTableKind(const CPrgElement& e) {
    const CPrgElement* parent = e.GetParent();
    // An element without parent is placed like a class member, so top-level constants and
    // variables use tables 2 and 4.
    const bool memberPlace = !parent || parent->GetKind() == kPrgKindClass;
    switch (e.GetKind()) {
        case kPrgKindPackage:
            return 0;
        case kPrgKindClass:
            return 1;
        case kPrgKindConstant:
            return memberPlace ? 2 : 3;
        case kPrgKindVariable:
            if (memberPlace) return 4;
            // Outside a class, index 0 in the parent marks a parameter, any other index a local
            // variable.
            return e.GetIndexInParent() == 0 ? 6 : 7;
        case kPrgKindMethod:
            return 5;
        default:
            return -1;
    }
}

std::int64_t GetDataRowCount(const CPrgElement& e) {
    // Reduced to one row, an element's attributes take no rows. With 3 attributes and 2 remark
    // lines the group has 3 rows, or 2 when reduced.
    const std::int64_t attributes = (e.GetEditFlags() & PRG_EDIT_ONE_ROW) ? 0 : e.GetAttributeCount();
    return std::max<std::int64_t>({attributes, e.GetTextLineCount(), 1});
}

// Counts line breaks, so an empty remark is one line and a trailing break adds an empty last line.
std::int64_t GetReturnRemarkLineCount(const CPrgElement& e) {
    std::int64_t lines = 1;
    for (const WCHAR* p = e.GetValueText(); *p; ++p)
        if (*p == u'\n') ++lines;
    return lines;
}

std::int64_t GetFirstDataRow(const CPrgElement& e) {
    const std::int64_t row = e.GetDisplayRow();
    if (row < 0) return -1;
    if (GetTableKind(e) < 0) return row;
    return HasHeaderRow(e, e.GetIndexInGroup()) ? row + 1 : row;
}

bool FindRowInGroup(const CPrgElementGroup& group, std::int64_t row, std::int64_t startIndex,
                    ElementRowPos& pos) {
    // The candidate is the last element starting at or before the row, so the row belongs to it,
    // lies below it or is not in this group at all. The rest walks the element's layout from the
    // top: header, data rows, return rows, child groups. pos is written only when the row is
    // found.
    const std::int64_t index = FindCandidate(group, row, startIndex);
    if (index < 0) return false;
    CPrgElement* e = group.GetAt(index);
    const std::int64_t first = e->GetDisplayRow();
    const int table = GetTableKind(*e);
    const bool folded = (e->GetEditFlags() & PRG_EDIT_FOLDED) != 0;
    if (table < 0) {
        if (row == first) {
            SetPos(pos, e, index, e->GetKind() == kPrgKindStatement ? kRowStatement : kRowComment, row, 1, 0);
            return true;
        }
        if (e->GetKind() != kPrgKindStatement) return false;
        // The two flags act separately: a folded statement hides child group 0, while its block in
        // group 1 can still be searched.
        return (!folded && FindRowInChild(*e, 0, row, pos)) ||
               (!(e->GetEditFlags() & PRG_EDIT_BLOCK_COLLAPSED) && FindRowInChild(*e, 1, row, pos));
    }
    const bool header = HasHeaderRow(*e, index);
    if (header && row == first) {
        SetPos(pos, e, index, table, row, 1, 0);
        return true;
    }
    // A method at display row 10 with 2 data rows and 1 return row has its header at 10, data at
    // 11 and 12, the return row at 13 and its children from 14 on.
    const std::int64_t dataFirst = header ? first + 1 : first;
    const std::int64_t dataRows = GetDataRowCount(*e);
    if (row < dataFirst + dataRows) {
        SetPos(pos, e, index, kRowFirstData + table, row, dataRows, row - dataFirst);
        return true;
    }
    // Tested before the return rows, so folding a method hides those along with its children.
    if (folded) return false;
    if (e->GetKind() == kPrgKindMethod) {
        const std::int64_t returnFirst = dataFirst + dataRows;
        const std::int64_t returnRows = GetReturnRemarkLineCount(*e);
        if (row < returnFirst + returnRows) {
            SetPos(pos, e, index, kRowReturnValue, row, returnRows, row - returnFirst);
            return true;
        }
        return FindRowInChild(*e, 0, row, pos) || FindRowInChild(*e, 1, row, pos);
    }
    // Classes are searched in child group 1 only; a package, constant or variable has no rows
    // below its data rows.
    return e->GetKind() == kPrgKindClass && FindRowInChild(*e, 1, row, pos);
}

bool FindNextRow(ElementRowPos& pos) {
    if (!pos.element) return false;
    ElementRowPos next;
    const CPrgElement* at = pos.element;
    std::int64_t index = pos.index;
    while (at && at->GetGroup()) {
        // The search starts at the current element itself, because the next row may be one of its
        // further sub-rows or lie among its children.
        if (FindRowInGroup(*at->GetGroup(), pos.row + 1, index, next)) {
            pos = next;
            return true;
        }
        // Climbing repeats the search from the parent's own index, which also reaches the parent's
        // later child groups, such as a method's body after its parameters.
        at = at->GetParent();
        index = at ? at->GetIndexInGroup() : 0;
    }
    return false;
}

// The arrays are static, so the returned pointer stays valid after the call. Their order is the
// order of the cells on screen, and column indexes found by FindColumnOfKind depend on it.
const int* GetRowColumns(std::int64_t rowKind, int* count) {
    static constexpr int kReturn[] = {10, 1, 11, 7};
    static constexpr int kPackage[] = {0, 4, 5, 6};
    static constexpr int kClass[] = {0, 3, 12, 4, 5, 6};
    static constexpr int kMemberConstant[] = {0, 1, 2, 12, 4, 5, 6};
    static constexpr int kLocalConstant[] = {0, 1, 2, 4, 5, 6};
    static constexpr int kMemberVariable[] = {0, 1, 12, 13, 14, 2, 4, 5, 6};
    static constexpr int kMethod[] = {0, 12, 9, 13, 4, 5, 6};
    static constexpr int kParameter[] = {0, 1, 4, 5, 6};
    static constexpr int kLocalVariable[] = {0, 1, 13, 14, 2, 4, 5, 6};
    static constexpr int kLine[] = {kColumnLineText};
    struct Columns {
        const int* kinds;
        int count;
    };
    // Starts at row kind 8, in step with the row kinds. The counts are written by hand and must
    // change together with the arrays.
    static constexpr Columns kByRow[] = {{kReturn, 4},         {kPackage, 4},       {kClass, 6},
                                         {kMemberConstant, 7}, {kLocalConstant, 6}, {kMemberVariable, 9},
                                         {kMethod, 7},         {kParameter, 5},     {kLocalVariable, 8},
                                         {kLine, 1},           {kLine, 1}};
    // The method header, kind 5, becomes 14 and so reads entry 6, the method table with 7 columns.
    if (rowKind >= 0 && rowKind < kRowReturnValue) rowKind += kRowFirstData;  // a header row holds captions
    if (rowKind < kRowReturnValue || rowKind > kRowStatement) {
        *count = 0;
        return nullptr;
    }
    const Columns& columns = kByRow[rowKind - kRowReturnValue];
    *count = columns.count;
    return columns.kinds;
}

bool FindColumnOfKind(const CPrgElement& element, int columnKind, std::int64_t& subRowBase,
                      int& columnIndex) {
    // Left at -1 for an element without a known row kind, which gives no columns and so false. On
    // false, columnIndex is not written, though subRowBase may be.
    std::int64_t rowKind = -1;
    subRowBase = 0;
    if (element.GetKind() == kPrgKindTextLine) {
        rowKind = kRowComment;
    } else if (element.GetKind() == kPrgKindStatement) {
        rowKind = kRowStatement;
    } else if (element.GetKind() == kPrgKindMethod &&
               (columnKind == kColumnDataType || columnKind == kColumnReturnRemark)) {
        rowKind = kRowReturnValue;
        // Return rows follow the data rows directly: after 2 data rows they begin at sub-row 2.
        subRowBase = GetDataRowCount(element);
    } else if (GetTableKind(element) >= 0) {
        rowKind = kRowFirstData + GetTableKind(element);
    }
    int count = 0;
    const int* columns = GetRowColumns(rowKind, &count);
    for (int i = 0; i < count; ++i) {
        if (columns[i] != columnKind) continue;
        columnIndex = i;
        return true;
    }
    return false;
}

CPrgElement* FindNextShownElement(const CPrgElement& element, std::int64_t index) {
    const CPrgElementGroup* group = element.GetGroup();
    while (group) {
        // Starts behind the given index, so children of the element itself are not visited.
        for (std::int64_t i = index + 1; i < group->GetCount(); ++i)
            if (group->GetAt(i)->GetDisplayRow() >= 0) return group->GetAt(i);
        CPrgElement* parent = group->GetParent();
        if (!parent) return nullptr;
        const CPrgElementGroup* block = parent->GetChildGroupIfAny(1);
        // Only a statement continues from child group 0 into group 1; for other parents the search
        // goes on behind the parent. The index of -1 makes the scan begin at the block's first
        // element.
        if (parent->GetKind() == kPrgKindStatement && group == parent->GetChildGroupIfAny(0) && block) {
            group = block;
            index = -1;
            continue;
        }
        group = parent->GetGroup();
        index = parent->GetIndexInGroup();
    }
    return nullptr;
}

// A method keeps its return remark in its value text, the same text GetReturnRemarkLineCount
// counts, so sub-row n matches line n.
const WCHAR* GetRowRemarkText(const ElementRowPos& pos) {
    if (!pos.element) return u"";
    return pos.rowKind == kRowReturnValue ? pos.element->GetValueText() : pos.element->GetLineText();
}
