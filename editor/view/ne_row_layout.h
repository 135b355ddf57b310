// Geometry of the editor's display rows: the gap above an element, the separator drawn in it, where an
// element's content starts, how a statement line wraps and how tall a row is. All widths come from the
// measuring cache with the editor font selected; the gap settings are enlarged with the IDE's scale.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/document/ne_row_model.h"
#include "editor/editor_text_metrics.h"

class CCharAdvanceCache;
class CNEDocSetting;
class CPrgElement;
class CPrgElementGroup;
struct NERowCell;

struct NELayout {
    const CNEDocSetting& setting;
    const EditorTextMetrics& metrics;
    double scale;  // the IDE's display scale
    CCharAdvanceCache& measure;

    // A gap or indent setting at the display scale.
    std::int32_t Scaled(std::int32_t value) const { return ScaleLayoutValue(value, scale, kNEGapScaleCap); }
    std::int32_t LineHeight() const { return std::int32_t(metrics.charHeight); }
    // Where the text area starts: mark margin, line-number column and fold column.
    std::int32_t TextOrigin() const { return std::int32_t(metrics.lineNumberColWidth) + 48; }
};

// The gap above the element at index of its group.
std::int32_t GetTopGap(const NELayout& layout, const CPrgElement& element, std::int64_t index);
// The colour item of the separator line in that gap (package, class or method separator), or -1.
int GetSeparatorColour(const NELayout& layout, const CPrgElement& element, std::int64_t index);
// x of the element's content; depth gets its nesting below the enclosing method, margin the text origin.
std::int32_t GetElementIndent(const NELayout& layout, const CPrgElement& element, std::int64_t* depth,
                              std::int32_t* margin);
// Character offsets where the visual lines of a comment or statement cell start (at least {0}).
void WrapStatementLine(const NELayout& layout, std::int32_t clientWidth, const CPrgElement& element,
                       const NERowCell& cell, std::vector<std::int64_t>& lineStarts);
// Height of the row in pixels.
std::int32_t GetRowHeight(const NELayout& layout, std::int32_t clientWidth, const ElementRowPos& pos);
