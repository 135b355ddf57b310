// Which fold bit of an element's edit flags a display row's fold glyph, or a selection fold, changes:
// 0 when the row or element has nothing to fold.
#pragma once

#include <cstdint>

#include "editor/document/ne_row_model.h"

class CPrgElement;

// The bit of the row's element that the row's fold glyph toggles.
std::uint32_t GetRowFoldBit(const ElementRowPos& pos);
// The bit a selection fold changes on the element: classes and methods their members, statements as
// their row, packages, constants and variables their attribute rows.
std::uint32_t GetElementFoldBit(const CPrgElement& element);
