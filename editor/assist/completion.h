// The completion list's decision and collection for the caret cell: whether a list applies to the cell
// kind and the text left of the caret, and which candidates of the cell's sources match what was typed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "editor/assist/completion_items.h"

class CInputMethodComparator;
class CPrgDocDataGroup;
class CPrgElement;
struct CPrgAttrDef;

struct CompletionRequest {
    std::u16string_view cellText;
    std::int64_t caret = 0;  // character index in the cell
    int rowKind = -1;
    int cellKind = -1;
    CPrgElement* element = nullptr;
    std::int64_t subRow = 0;
    const CPrgDocDataGroup* group = nullptr;
    NEProjectEditorData project;
    const CPrgAttrDef* projectAttributes = nullptr;    // the project's additional attribute table, or null
    const CPrgAttrDef* attributeDefinition = nullptr;  // an attribute value cell's definition, or null
    std::u16string_view valueChoices;                  // a value cell's choices, one per line
};

// Name characters: digits, letters, '_' and every unit from 128 up but U+3000 (full-width forms folded).
bool IsCompletionNameChar(WCHAR c);

// Fills items for the caret cell; false when no list applies (the popup closes).
bool CollectCompletion(const CompletionRequest& request, CInputMethodComparator& comparator, CompletionItems& items);
