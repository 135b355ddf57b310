// Where the text of a cell lives in its element: the name, data type, value, an attribute record, the
// remark, or a line's text; reading it and telling whether typing may change it.
#pragma once

#include <cstdint>

#include "base/wstring.h"
#include "editor/document/ne_row_model.h"

class CPrgElement;

// The kinds of cell text, numbered as the column kinds; line rows use kCellLine.
enum NERowCellKind : int {
    kCellName = 0,
    kCellDataType = 1,
    kCellValue = 2,
    kCellBaseClass = 3,
    kCellAttributeName = 4,
    kCellAttributeValue = 5,
    kCellRemark = 6,
    kCellText = 7,
    kCellLine = 8,
};

// The text kind of a row's cell: the column kind on table rows, kCellLine on line rows; -1 when the row
// has no such cell.
int GetRowCellKind(const ElementRowPos& pos, std::int64_t cell);
// The cell's text (scratch holds it); the empty text for no text or a sub-row past the attribute records.
const WCHAR* GetCellText(const CPrgElement& element, int cellKind, std::int64_t subRow, CWString& scratch);
// Writes the cell's text into the element; a statement becomes a raw-text statement holding it.
void WriteCellText(CPrgElement& element, int cellKind, std::int64_t subRow, const WCHAR* text);
// Remark and text cells hold several lines; the sub-row selects one.
inline bool IsMultiLineCell(int cellKind) { return cellKind == kCellRemark || cellKind == kCellText; }
// Line feeds survive typing into value, attribute value, remark and text cells.
inline bool KeepsLineFeeds(int cellKind) {
    return cellKind == kCellValue || cellKind == kCellAttributeValue || cellKind == kCellRemark || cellKind == kCellText;
}
// Start of line n of a multi-line text and its length (up to a carriage return or line feed); -1 when
// the text has fewer lines.
std::int64_t FindCellLine(const WCHAR* text, std::int64_t n, std::int64_t* length);
