// The display rows of a program document as the editor classifies them: which element, row kind and
// sub-row a row number stands for, the data rows of an element, and the columns of each row kind.
#pragma once

#include <cstdint>

#include "port/win_types.h"

class CPrgElement;
class CPrgElementGroup;

// Row kinds: 0-7 table headers (package, class, member constant, local constant, member variable, method,
// parameter, local variable), 8 a method's return-value rows, 9-16 the data rows of those tables
// (header kind + 9), 17 a comment line, 18 a statement line.
enum NERowKind : int {
    kRowReturnValue = 8,
    kRowFirstData = 9,
    kRowLastData = 16,
    kRowComment = 17,
    kRowStatement = 18,
};

// A data row of a declaration table.
inline bool IsDeclarationRow(std::int64_t rowKind) { return rowKind >= kRowFirstData && rowKind <= kRowLastData; }

// Column kinds of table cells.
enum NEColumnKind : int {
    kColumnName = 0,
    kColumnDataType = 1,
    kColumnInitialValue = 2,
    kColumnAttributeName = 4,
    kColumnAttributeValue = 5,
    kColumnRemark = 6,
    kColumnReturnRemark = 7,
    kColumnLineText = 8,
    kColumnPublic = 12,  // the three flag columns
    kColumnStatic = 13,
    kColumnReference = 14,
};

struct ElementRowPos {
    CPrgElement* element = nullptr;  // null: no row found
    std::int64_t index = 0;          // of the element in its group
    std::int64_t rowKind = 0;
    std::int64_t row = 0;
    std::int64_t groupRows = 1;  // rows of the element's data-row group (1 for header and line rows)
    std::int64_t subRow = 0;
};

// The table (header kind 0-7) an element's rows belong to; -1 for comment lines and statements.
int GetTableKind(const CPrgElement& element);
// Rows of a declaration's data-row group: the larger of its shown attributes and remark lines, at least 1.
std::int64_t GetDataRowCount(const CPrgElement& element);
// Lines of a method's return-value remark, at least 1.
std::int64_t GetReturnRemarkLineCount(const CPrgElement& element);
// -1 without a row; after the header row for a package, class, method and the first constant or
// variable of a run; else the element's first row.
std::int64_t GetFirstDataRow(const CPrgElement& element);
// Finds the row pos.row among the elements of the group from startIndex on (and below them).
bool FindRowInGroup(const CPrgElementGroup& group, std::int64_t row, std::int64_t startIndex,
                    ElementRowPos& pos);
// Moves pos to the next row (pos.row + 1), searched from pos's element outward through the enclosing
// groups; false (pos unchanged) after the document's last row.
bool FindNextRow(ElementRowPos& pos);
// The column kinds of a row kind, left to right (a header row has its table's columns); count 0 for
// unknown kinds.
const int* GetRowColumns(std::int64_t rowKind, int* count);

// The row kind of an element's data rows holding the column kind (a method's return-value row for the
// data type and the return remark), with the sub-row that row starts at (the data-row count for a
// return-value row, else 0) and the column's index in it; false for other elements and absent columns.
bool FindColumnOfKind(const CPrgElement& element, int columnKind, std::int64_t& subRowBase, int& columnIndex);
// The first element after index in the element's group with a shown row; a statement's operands go on
// into its block, an exhausted group after its parent; null at the end of the document.
CPrgElement* FindNextShownElement(const CPrgElement& element, std::int64_t index);
// The remark a remark cell of the row shows: a method's return remark on a return-value row, else the
// element's remark; the empty text without element.
const WCHAR* GetRowRemarkText(const ElementRowPos& pos);
