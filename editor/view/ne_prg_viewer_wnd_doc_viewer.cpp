// The editor window as the platform plug-ins see it (INEDocViewer): the caret's cell and element, the
// document and its refreshes, and the texts at the caret.
#include "editor/document/ne_row_cells.h"
#include "editor/view/ne_doc_viewer.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "model/prg_element.h"


CComDocData* CNEPrgViewerWnd::GetDocDataOfType(const WCHAR* typeId) {
    // The id is compared by its characters, not by its address, so a plug-in may pass its own copy
    // of the text. A null or different id gives null.
    return typeId && std::u16string_view(typeId) == kPrgDocDataTypeId ? &m_data : nullptr;
}

bool CNEPrgViewerWnd::GetCaretElement(NECaretElementRecord* record) {
    CNEPrgDocData::CaretCellInfo info{};
    // The record is filled only after the lookup succeeds; on false it is untouched.
    if (!record || !m_data.GetCaretCellInfo(m_selection.caretRow, m_selection.caretCell, info)) return false;
    record->element = info.element;
    record->rowKind = info.rowKind;
    record->columnKind = info.columnKind;
    record->subRow = info.subRow;
    return true;
}

// Refreshes the views of every viewer registered with the document, not just this window; a viewer
// that has no view yet is skipped.
void CNEPrgViewerWnd::RefreshAllViews() {
    for (CComNEDocViewer* viewer : m_data.GetViewers())
        if (CNEPrgViewerWnd* view = viewer->GetView()) view->RefreshView(0, false);
}

void CNEPrgViewerWnd::RedrawMarkMargins() { m_data.InvalidateMarkMargins(); }
void CNEPrgViewerWnd::MarkDocDataChanged() { m_data.SetChangedMark(1); }
CComQDocument* CNEPrgViewerWnd::GetDocument() { return m_data.GetOwnerDocument(); }
bool CNEPrgViewerWnd::GetSelectedOrCaretText(CWString& text) { return GetSelectedOrCaretWord(text); }

// Tests from the widest case to the narrowest: a remark column, then a whole text line, then the
// part of a code line after its remark start. Without a readable caret cell the answer is false.
bool CNEPrgViewerWnd::IsPositionInRemark() {
    ElementRowPos pos;
    std::vector<NERowCell> cells;
    if (!ReadCaretCell(pos, cells)) return false;
    const NERowCell& cell = cells[std::size_t(m_selection.caretCell)];
    if (cell.columnKind == kColumnRemark || cell.columnKind == kColumnReturnRemark) return true;
    // Rows of the kinds below kRowComment have remarks only in the columns tested above, so their
    // other cells need no text scan.
    if (pos.rowKind < kRowComment) return false;
    if (pos.element->GetKind() == kPrgKindTextLine && !pos.element->IsEmbeddedCodeLine()) return true;
    const std::int64_t remark = FindLineRemarkStart(cell.text.GetText(), cell.text.GetLength());
    // A negative start means the line has no remark. The start itself counts as inside: with a
    // remark at 8, caret 8 gives true and caret 7 false.
    return remark >= 0 && m_selection.caretChar >= remark;
}

