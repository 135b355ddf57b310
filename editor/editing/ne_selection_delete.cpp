// Deleting a selection: the characters of one cell's text, or whole elements with undo records while
// the program keeps its rules (a package row is cleared, a method body keeps one statement, a document
// keeps one line, a deleted statement's block stays).
#include <algorithm>
#include <string>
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

// An element listed before lies above this one (the list ends with the latest).
bool InsideListed(const std::vector<CPrgElement*>& listed, const CPrgElement& element) {
    if (listed.empty()) return false;
    for (const CPrgElement* e = element.GetParent(); e; e = e->GetParent())
        if (e == listed.back()) return true;
    return false;
}

}  // namespace

void CNEPrgViewerWnd::CollectSelection(const ViewSelection& selection, NESelectionContent& out) {
    out = NESelectionContent{};
    if (selection.IsEmpty()) return;
    const std::int64_t first = std::min(selection.anchorRow, selection.caretRow);
    const std::int64_t last = std::max(selection.anchorRow, selection.caretRow);
    ElementRowPos pos;
    if (!m_data.FindRow(first, pos)) return;
    for (;;) {
        const int kind = pos.rowKind >= kRowReturnValue ? selection.ClassifyRow(pos) : 0;
        if (kind == 2 && !InsideListed(out.elements, *pos.element) &&
            (out.elements.empty() || out.elements.back() != pos.element)) {
            if (out.partial.element && pos.element->GetParent() == out.partial.element) out.partial = {};
            out.elements.push_back(pos.element);
        } else if (kind == 1 && !out.partial.element && !InsideListed(out.elements, *pos.element)) {
            out.partial = NEPartialSelection{pos.element, pos.row, pos.rowKind, pos.subRow};
        }
        if (pos.row >= last || !FindNextRow(pos)) break;
    }
}

bool CNEPrgViewerWnd::DeleteSelection() {
    if (!HasSelection()) return false;
    NESelectionContent content;
    CollectSelection(m_selection, content);
    const std::int64_t before = m_data.GetUndoLog().GetPendingLength();
    if (!content.elements.empty()) {
        ElementPos caret;
        m_data.RowPosToElementPos(Caret(), caret);
        for (CPrgElement* element : content.elements)
            if (!DeleteElementWithUndo(element, -1, &caret, nullptr)) break;
        if (m_data.TakeChangedFlag()) m_data.RenumberLines();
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
    ElementRowPos pos;
    if (!m_data.FindRow(part.row, pos) || pos.element != part.element) return;
    const int cellKind = GetRowCellKind(pos, s.caretCell);
    if (cellKind < 0 || cellKind > kCellLine) return;
    CWString scratch;
    const std::u16string text = GetCellText(*pos.element, cellKind, pos.subRow, scratch);
    std::int64_t base = 0, limit = std::int64_t(text.size());
    if (IsMultiLineCell(cellKind)) {
        base = FindCellLine(text.c_str(), pos.subRow, &limit);
        if (base < 0) return;
    }
    // Ends on other rows stand for the cell's start (above) or end (below).
    const auto offsetOf = [&](std::int64_t row, std::int64_t character) {
        if (row < part.row) return base;
        if (row > part.row) return base + limit;
        return base + std::clamp<std::int64_t>(character, 0, limit);
    };
    const std::int64_t a = offsetOf(s.anchorRow, s.anchorChar), b = offsetOf(s.caretRow, s.caretChar);
    const std::int64_t from = std::min(a, b), to = std::max(a, b);
    if (from == to) return;
    const std::u16string next = text.substr(0, std::size_t(from)) + text.substr(std::size_t(to));
    SetCellText(next.c_str(), *pos.element, cellKind, pos.subRow, pos.row - pos.subRow, from - base + 0, s.caretCell);
}
