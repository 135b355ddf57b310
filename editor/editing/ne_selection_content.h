// What a selection covers in the program: the wholly selected elements in row order and at most one
// piece inside a single row's cell.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/document/ne_row_model.h"

class CNEPrgDocData;
class CPrgElement;
struct ViewSelection;

struct NEPartialSelection {
    CPrgElement* element = nullptr;  // none when there is no part
    std::int64_t row = 0;            // the display row the part lies on
    std::int64_t rowKind = 0;
    std::int64_t subRow = 0;
    int partKind = 0;                // 0 characters of one cell's text, 1 a range of attribute records
    std::int64_t start = 0, end = 0;  // records of part kind 1, end exclusive
};

struct NESelectionContent {
    std::vector<CPrgElement*> elements;
    NEPartialSelection partial;
};

// The characters a part of kind 0 covers in its cell: [from, to) of the cell's whole text; base and
// base + limit bound the line of a multi-line cell that the part's row shows.
struct NEPartialText {
    ElementRowPos pos;
    int cellKind = -1;
    std::u16string text;
    std::int64_t base = 0, from = 0, to = 0;
};
// False when the part's row or cell is gone or is no text cell; ends on other rows stand for the
// cell's start (above) or end (below).
bool ResolvePartialText(const CNEPrgDocData& data, const ViewSelection& selection, const NEPartialSelection& part,
                        NEPartialText& out);
