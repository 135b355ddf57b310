// What lies at a point of the editor window: the result codes of a hit-test, its record, and the pointer
// shape each result shows.
#pragma once

#include <cstdint>

#include "base/wstring.h"
#include "editor/document/ne_row_model.h"

enum NEHitKind : int {
    kHitNothing = 0,
    kHitText = 1,
    kHitLineNumber = 2,
    kHitFoldGlyph = 3,
    kHitMarkMargin = 4,
    kHitCategoryGlyph = 5,
    kHitEventGlyph = 6,
    kHitColumnEdge = 7,
    kHitAttributeButton = 8,     // + the value-editor kind 1-4
    kHitInitialValueButton = 13, // + the value-editor kind 1-4
};

enum NEHitMode : int {
    kHitModePlain = 0,
    kHitModePress = 1,
    kHitModeDrag = 2,
    kHitModeHover = 3,
    kHitModeUp = 4,
    kHitModeDown = 5,
};

struct NEHitResult {
    std::int64_t row = 0, cell = 0, character = 0;
    std::int64_t visualLine = 0;
    bool insideVertically = true;
    bool onText = true;
    CWString hoverText;  // hover only: the whole text of a clipped cell or a folded remark
    ElementRowPos pos;
    int edgeColumnKind = -1;
    std::int32_t edgeLeft = 0, edgeRight = 0;
    std::int32_t cellLeft = 0, cellRight = 0;
    std::int64_t rowTop = 0, rowBottom = 0;
};

// Pointer shapes the window shows.
enum NEPointerShape : int {
    kNEPointerDefault = 0,
    kNEPointerIBeam,
    kNEPointerHand,
    kNEPointerSizeWE,
    kNEPointerRowSelect,  // resource 1031: an arrow mirrored to point up and right, hot spot top right
};

// The shape over a hit result without Ctrl (the mark margin's reaction is asked by the caller).
int PointerShapeOfHit(int hit, bool markReacts);
