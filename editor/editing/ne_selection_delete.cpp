// Deleting a selection: the characters of one cell's text, or whole elements with undo records while
// the program keeps its rules (a package row is cleared, a method body keeps one statement, a document
// keeps one line, a deleted statement's block stays).
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "editor/document/ne_prg_doc_data.h"
#include "editor/editing/ne_cell_text.h"
#include "editor/editing/ne_selection_content.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

// The only element of a method body that is not an event definition.
bool IsOnlyBodyStatement(const CPrgElement& element) {
    const CPrgElement* parent = element.GetParent();
    return parent && parent->GetKind() == kPrgKindMethod && parent->GetMethodType() != 1 &&
           element.GetIndexInParent() == 1 && element.GetGroup()->GetCount() == 1;
}

// A package's content cleared: texts, attribute records, remark, flags and method type.
void ClearPackage(CNEPrgDocData& data, CPrgElement& package) {
    CMMem snapshot;
    data.SnapshotElement(package, snapshot);
    package.SetName(u"");
    package.SetDataTypeText(u"");
    package.SetValueText(u"");
    package.SetLineText(u"");
    while (package.GetAttributeCount() > 0) package.RemoveAttributes(0, package.GetAttributeCount());
    package.SetModifiers(0);
    package.SetMethodType(-1);
    data.LogElementChange(package, snapshot, false);
}

// The element lies inside the last listed one and is not listed again; with blocks listed, lines in the
// blocks of a listed statement still are, since a statement is copied and deleted without its block.
bool InsideListed(const CPrgElement* lastListed, const CPrgElement& element, bool blocksListed) {
    if (!lastListed) return false;
    bool inBlocks = blocksListed;
    for (const CPrgElement *line = &element, *e = element.GetParent(); e; line = e, e = e->GetParent()) {
        inBlocks = inBlocks && e->GetKind() == kPrgKindStatement && line->GetIndexInParent() == 1;
        if (e == lastListed) return !inBlocks;
    }
    return false;
}

// Appends each element of the group followed, depth first, by the elements of its block.
void AppendGroupElementsDeep(const CPrgElementGroup& group, std::vector<CPrgElement*>& list) {
    for (std::int64_t i = 0; i < group.GetCount(); ++i) {
        CPrgElement* e = group.GetAt(i);
        list.push_back(e);
        if (const CPrgElementGroup* block = e->GetChildGroupIfAny(1)) AppendGroupElementsDeep(*block, list);
    }
}

// What comes with a wholly selected element: a folded run's hidden members after its head's last row,
// and, with blocks listed, the lines of a statement's block that shows no rows.
void AppendHidden(const ElementRowPos& pos, bool blocksListed, std::vector<CPrgElement*>& list) {
    CPrgElement& e = *pos.element;
    const int kind = e.GetKind();
    if ((kind == kPrgKindConstant || kind == kPrgKindVariable) && (e.GetEditFlags() & PRG_EDIT_RUN_COLLAPSED) &&
        pos.subRow == pos.groupRows - 1) {
        const CPrgElementGroup& group = *e.GetGroup();
        for (std::int64_t i = group.IndexOf(&e) + 1;
             i < group.GetCount() && group.GetAt(i)->GetKind() == kind && GetFirstDataRow(*group.GetAt(i)) < 0; ++i)
            list.push_back(group.GetAt(i));
    }
    const CPrgElementGroup* block = e.GetChildGroupIfAny(1);
    if (blocksListed && kind == kPrgKindStatement && block && !block->IsEmpty() && GetFirstDataRow(*block->GetAt(0)) < 0)
        AppendGroupElementsDeep(*block, list);
}

// The index of the element in its group: where the previous deleted one stood, or the place after it,
// when that one was in the same group (it is gone: only its group and index are kept); else looked up.
std::int64_t ListedIndex(const CPrgElement& element, const CPrgElementGroup* previousGroup, std::int64_t previousIndex) {
    const CPrgElementGroup* group = element.GetGroup();
    if (!group) return -1;
    if (group == previousGroup)
        for (std::int64_t i : {previousIndex, previousIndex + 1})
            if (i >= 0 && i < group->GetCount() && group->GetAt(i) == &element) return i;
    return group->IndexOf(&element);
}

// An element that leaves its group with nothing else to do: no package, no block of its own.
bool RemovedPlainly(const CPrgElement& element) {
    return element.GetKind() != kPrgKindPackage && !element.HasChildrenInGroup(1);
}

// How many listed elements from k stand side by side in their group from index first, each removed
// plainly, while the group keeps at least one element (its last goes by the rules of a single deletion).
std::int64_t PlainRunLength(const std::vector<CPrgElement*>& list, std::size_t k, std::int64_t first) {
    const CPrgElementGroup& group = *list[k]->GetGroup();
    std::int64_t length = 0;
    while (k + std::size_t(length) < list.size() && first + length < group.GetCount() - 1 &&
           group.GetAt(first + length) == list[k + std::size_t(length)] &&
           RemovedPlainly(*list[k + std::size_t(length)]))
        ++length;
    return length;
}

// The part of a partly selected row: a range of attribute records when the ends lie on different rows
// of an unfolded attribute column, else characters of the caret's cell.
NEPartialSelection PartOfRow(const ViewSelection& selection, const ElementRowPos& pos) {
    NEPartialSelection part{pos.element, pos.row, pos.rowKind, pos.subRow};
    const CPrgElement& e = *pos.element;
    const int cellKind = GetRowCellKind(pos, selection.caretCell);
    const bool attributes = (cellKind == kCellAttributeName || cellKind == kCellAttributeValue) &&
                            !(e.GetEditFlags() & PRG_EDIT_ONE_ROW) && e.GetAttributeCount() > 0;
    if (!attributes || selection.anchorRow == selection.caretRow) return part;
    const std::int64_t firstRow = pos.row - pos.subRow;
    const std::int64_t a = std::min(selection.anchorRow, selection.caretRow) - firstRow;
    const std::int64_t b = std::max(selection.anchorRow, selection.caretRow) - firstRow;
    part.partKind = 1;
    part.start = std::clamp<std::int64_t>(a, 0, e.GetAttributeCount());
    part.end = std::clamp<std::int64_t>(b + 1, part.start, e.GetAttributeCount());
    return part;
}

}  // namespace

bool ResolvePartialText(const CNEPrgDocData& data, const ViewSelection& s, const NEPartialSelection& part,
                        NEPartialText& out) {
    ElementRowPos& pos = out.pos;
    if (!data.FindRow(part.row, pos) || pos.element != part.element) return false;
    out.cellKind = GetRowCellKind(pos, s.caretCell);
    if (out.cellKind < 0 || out.cellKind > kCellLine) return false;
    CWString scratch;
    out.text = GetCellText(*pos.element, out.cellKind, pos.subRow, scratch);
    std::int64_t base = 0, limit = std::int64_t(out.text.size());
    if (IsMultiLineCell(out.cellKind)) {
        base = FindCellLine(out.text.c_str(), pos.subRow, &limit);
        if (base < 0) return false;
    }
    const auto offsetOf = [&](std::int64_t row, std::int64_t character) {
        if (row < part.row) return base;
        if (row > part.row) return base + limit;
        return base + std::clamp<std::int64_t>(character, 0, limit);
    };
    const std::int64_t a = offsetOf(s.anchorRow, s.anchorChar), b = offsetOf(s.caretRow, s.caretChar);
    out.base = base;
    out.from = std::min(a, b);
    out.to = std::max(a, b);
    return true;
}

void CNEPrgViewerWnd::CollectSelection(const ViewSelection& selection, NESelectionContent& out, bool blocksListed,
                                       bool statementsOnly) {
    out = NESelectionContent{};
    if (selection.IsEmpty()) return;
    const std::int64_t first = std::min(selection.anchorRow, selection.caretRow);
    const std::int64_t last = std::max(selection.anchorRow, selection.caretRow);
    ElementRowPos pos;
    if (!m_data.FindRow(first, pos)) return;
    const CPrgElement* lastListed = nullptr;  // the last element listed by its own rows
    for (;;) {
        int kind = pos.rowKind >= kRowReturnValue ? selection.ClassifyRow(pos) : 0;
        if (statementsOnly && pos.element->GetKind() != kPrgKindStatement) kind = 0;
        if (kind == 2 && pos.element != lastListed && !InsideListed(lastListed, *pos.element, blocksListed)) {
            if (out.partial.element && pos.element->GetParent() == out.partial.element) out.partial = {};
            out.elements.push_back(pos.element);
            lastListed = pos.element;
        }
        if (kind == 2 && pos.element == lastListed) AppendHidden(pos, blocksListed, out.elements);
        if (kind == 1 && !out.partial.element && !InsideListed(lastListed, *pos.element, blocksListed))
            out.partial = PartOfRow(selection, pos);
        if (pos.row >= last || !FindNextRow(pos)) break;
    }
}

std::int64_t CNEPrgViewerWnd::CollectSelectedElements(const ViewSelection& selection, std::vector<CPrgElement*>& out,
                                                      bool blocksListed, bool statementsOnly) {
    NESelectionContent content;
    CollectSelection(selection, content, blocksListed, statementsOnly);
    out = std::move(content.elements);
    if (content.partial.element) out.push_back(content.partial.element);
    ElementRowPos caret;
    if (out.empty() && m_data.FindRow(selection.caretRow, caret) &&
        (IsDeclarationRow(caret.rowKind) || caret.rowKind == kRowComment || caret.rowKind == kRowStatement))
        out.push_back(caret.element);
    return std::int64_t(out.size());
}

bool CNEPrgViewerWnd::DeleteSelection() {
    if (!HasSelection()) return false;
    NESelectionContent content;
    CollectSelection(m_selection, content, true, false);
    const std::int64_t before = m_data.GetUndoLog().GetPendingLength();
    if (!content.elements.empty()) {
        ElementPos caret;
        m_data.RowPosToElementPos(Caret(), caret);
        DeleteListedElements(content.elements, caret);
        if (m_data.TakeChangedFlag()) m_data.RenumberChangedLines();
        m_editedRows.known = false;
        RowPos moved;
        if (caret.elementId && m_data.ElementPosToRowPos(caret, moved))
            MoveCaretTo(moved.row, moved.cell, moved.character, false, false, 2, false, -1);
        else
            UpdateCaret(1, true, false, 0);
    }
    if (content.partial.element) DeletePartialSelection(content.partial);
    return m_data.GetUndoLog().GetPendingLength() != before;
}

// Side-by-side elements leave their group as one run: one removal record each, one move of the pointers.
void CNEPrgViewerWnd::DeleteListedElements(const std::vector<CPrgElement*>& list, ElementPos& caret) {
    std::int64_t index = -1;
    const CPrgElementGroup* group = nullptr;
    for (std::size_t k = 0; k < list.size();) {
        index = ListedIndex(*list[k], group, index);
        if (index < 0) return;
        group = list[k]->GetGroup();
        const std::int64_t run = PlainRunLength(list, k, index);
        if (run < 2) {
            if (!DeleteElementWithUndo(list[k], index, &caret, nullptr)) return;
            ++k;
            continue;
        }
        CPrgElementGroup& runGroup = *list[k]->GetGroup();
        if (caret.elementId > 0)
            for (std::int64_t i = 0; i < run; ++i)
                if (runGroup.GetAt(index + i)->ContainsElementId(std::uint64_t(caret.elementId))) {
                    const CPrgElement* next = FindNextShownElement(*runGroup.GetAt(index + run - 1), index + run - 1);
                    caret = next ? ElementPos{std::int64_t(next->GetId()), -1, 0, 0, 0} : ElementPos{-1, 0, 0, 0, 0};
                    break;
                }
        if (!m_data.LogRunRemoved(runGroup, index, run)) return;
        runGroup.RemoveElements(index, run);
        k += std::size_t(run);
    }
}

bool CNEPrgViewerWnd::DeleteElementWithUndo(CPrgElement* element, std::int64_t index, ElementPos* caret,
                                            CPrgElement** replacement) {
    if (!element || !element->GetGroup()) return false;
    CPrgElementGroup* group = element->GetGroup();
    if (index < 0 || index >= group->GetCount() || group->GetAt(index) != element) index = group->IndexOf(element);
    if (index < 0) return false;
    if (replacement) *replacement = nullptr;
    if (element->GetKind() == kPrgKindPackage) {
        ClearPackage(m_data, *element);
        if (replacement) *replacement = element;
        return true;
    }
    if (IsOnlyBodyStatement(*element) && !element->HasChildrenInGroup(1)) {
        if (element->GetKind() == kPrgKindStatement && !*element->GetName() &&
            element->GetMethodType() != kPrgStatementRawText)
            return true;  // already the empty statement a body keeps
        m_data.LogElementRemoved(*element, index);
        group->RemoveElements(index, 1);
        CPrgElement* empty = group->InsertNewElement(kPrgKindStatement, index);
        m_data.LogElementInserted(*empty, index);
        if (replacement) *replacement = empty;
        return true;
    }
    CPrgElement* parent = group->GetParent();
    if (element->HasChildrenInGroup(1) && element->GetKind() == kPrgKindStatement && parent) {
        // The block's lines stay: they move out after the statement.
        CPrgElementGroup* block = element->GetChildGroup(1);
        m_data.LogGroupMove(*element, *parent, index + 1);
        block->MoveElements(0, block->GetCount(), group, index + 1);
        element->ReleaseEmptyChildGroup(1);
    }
    CPrgElement* next = FindNextShownElement(*element, index);
    if (caret && caret->elementId > 0 && element->ContainsElementId(std::uint64_t(caret->elementId)))
        *caret = next ? ElementPos{std::int64_t(next->GetId()), -1, 0, 0, 0} : ElementPos{-1, 0, 0, 0, 0};
    if (replacement) *replacement = next;
    m_data.LogElementRemoved(*element, index);
    group->RemoveElements(index, 1);
    if (group->IsEmpty()) {
        if (!parent) {
            CPrgElement* line = group->InsertNewElement(kPrgKindTextLine, 0);
            m_data.LogElementInserted(*line, 0);
            if (replacement) *replacement = line;
        } else {
            parent->ReleaseEmptyChildGroup(group->GetIndexInParent());
        }
    }
    return true;
}

void CNEPrgViewerWnd::DeletePartialSelection(const NEPartialSelection& part) {
    const ViewSelection& s = m_selection;
    if (part.partKind == 1) {
        DeleteAttributeRecords(part);
        return;
    }
    NEPartialText piece;
    if (!ResolvePartialText(m_data, s, part, piece) || piece.from == piece.to) return;
    const std::u16string& text = piece.text;
    const std::u16string next = text.substr(0, std::size_t(piece.from)) + text.substr(std::size_t(piece.to));
    const ElementRowPos& pos = piece.pos;
    SetCellText(next.c_str(), *pos.element, piece.cellKind, pos.subRow, pos.row - pos.subRow, piece.from - piece.base,
                s.caretCell);
}

void CNEPrgViewerWnd::DeleteAttributeRecords(const NEPartialSelection& part) {
    if (part.start >= part.end) return;
    CPrgElement& e = *part.element;
    CMMem snapshot;
    m_data.SnapshotElement(e, snapshot);
    e.RemoveAttributes(part.start, part.end - part.start);
    if (!m_data.LogElementChange(e, snapshot, false)) return;
    m_editedRows.known = false;
    if (m_data.TakeChangedFlag()) m_data.RenumberChangedLines();
    const std::int64_t firstRow = GetFirstDataRow(e);
    MoveCaretTo(firstRow + std::min(part.start, GetDataRowCount(e) - 1), m_selection.caretCell, 0, false, false, 1,
                false, -1);
}
