// What a selection covers in the program: the wholly selected elements in row order and at most one
// piece inside a single row's cell.
#pragma once

#include <cstdint>
#include <vector>

class CPrgElement;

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
