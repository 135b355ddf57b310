/*
 * Maps a cell of a row to the element field that holds its text, and reads or writes that field.
 * GetRowCellKind gives the kind by which GetCellText and WriteCellText choose the field.
 * Statements and text lines are handled ahead of that choice, because their whole row is a single
 * text.
 */
#include "editor/editing/ne_cell_text.h"

#include "editor/document/ne_line_colouring.h"
#include "model/prg_attribute.h"
#include "model/prg_element.h"
#include "model/top_group_changes.h"

int GetRowCellKind(const ElementRowPos& pos, std::int64_t cell) {
    int count = 0;
    const int* columns = GetRowColumns(pos.rowKind, &count);
    // Checked before columns is indexed. Callers must expect -1, which the read and write
    // functions treat as an unknown kind.
    if (cell < 0 || cell >= count) return -1;
    return pos.rowKind >= kRowComment ? kCellLine : columns[cell];
}

// For a statement the result points into scratch, so it must be used before scratch is changed or
// goes out of scope.
const WCHAR* GetCellText(const CPrgElement& element, int cellKind, std::int64_t subRow, CWString& scratch) {
    if (element.GetKind() == kPrgKindStatement) {
        BuildStatementRowText(element, scratch);
        return scratch.GetText();
    }
    if (element.GetKind() == kPrgKindTextLine) return element.GetLineText();
    switch (cellKind) {
        case kCellName: return element.GetName();
        case kCellDataType: return element.GetDataTypeText();
        case kCellValue:
        case kCellBaseClass:
        case kCellText: return element.GetValueText();
        case kCellAttributeName:
        case kCellAttributeValue: {
            if (subRow < 0 || subRow >= element.GetAttributeCount()) return u"";
            const CPrgAttribute* attribute = element.GetAttributeAt(subRow);
            return cellKind == kCellAttributeName ? attribute->GetName() : attribute->GetValue();
        }
        case kCellRemark: return element.GetLineText();
        default: return u"";
    }
}

void WriteCellText(CPrgElement& element, int cellKind, std::int64_t subRow, const WCHAR* text) {
    if (element.GetKind() == kPrgKindStatement) {
        // The typed text replaces the rendered statement and its remark; it is compiled again later.
        element.ConvertToRawTextStatement();
        // A statement's remark is its line text; left in place, it would stand beside the new
        // text.
        element.SetLineText(u"");
        element.SetValueText(text);
        return;
    }
    if (element.GetKind() == kPrgKindTextLine) {
        element.SetLineText(text);
        return;
    }
    switch (cellKind) {
        case kCellName: element.SetName(text); break;
        case kCellDataType: element.SetDataTypeText(text); break;
        case kCellValue:
        case kCellBaseClass:
        case kCellText: element.SetValueText(text); break;
        case kCellAttributeName:
        case kCellAttributeValue: {
            while (element.GetAttributeCount() <= subRow) element.AppendAttributes(1);
            // Missing records have been appended by now: writing sub-row 2 of an element with none
            // creates three. The sub-row must not be negative.
            CPrgAttribute* attribute = element.GetAttributeAt(subRow);
            if (cellKind == kCellAttributeName) {
                attribute->SetName(text);
                NoteAttributeChange();  // a record's own rename is not counted
            } else {
                attribute->SetValue(text);
            }
            element.NoteContentChange();
            element.SetEditFlags(element.GetEditFlags() & ~PRG_EDIT_ONE_ROW);
            break;
        }
        case kCellRemark:
            element.SetLineText(text);
            element.SetEditFlags(element.GetEditFlags() & ~PRG_EDIT_ONE_ROW);
            break;
        default: break;
    }
}

std::int64_t FindCellLine(const WCHAR* text, std::int64_t n, std::int64_t* length) {
    std::int64_t start = 0;
    for (std::int64_t line = 0; line < n; ++line) {
        while (text[start] && text[start] != u'\n') ++start;
        if (!text[start]) return -1;
        ++start;
    }
    std::int64_t end = start;
    while (text[end] && text[end] != u'\r' && text[end] != u'\n') ++end;
    if (length) *length = end - start;
    return start;
}
