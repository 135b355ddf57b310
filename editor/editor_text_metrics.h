// EditorTextMetrics: the widths every editor row is measured with, taken once per look from the editor
// font (characters, line-number column, label texts and the columns derived from them), and the way the
// IDE's user-interface scale enlarges the layout values.
#pragma once

#include <cstdint>

#include "port/win_types.h"

class ITextMetrics;

inline constexpr int kNELabelCount = 32;

// Positions of the label texts that the derived widths name.
enum NELabel : int {
    kLabelType = 4,
    kLabelPublic = 5,
    kLabelAttrName = 6,
    kLabelAttrValue = 7,
    kLabelRemark = 8,
    kLabelInitialValue = 11,
    kLabelStatic = 14,
    kLabelMethodName = 16,
    kLabelComMethodName = 17,
    kLabelCategory = 18,
    kLabelReturnType = 19,
    kLabelReturnRemark = 20,
    kLabelParamName = 21,
    kLabelHidden = 23,
    kLabelMultiLineRemark = 24,
    kLabelCategoryNormal = 25,
    kLabelPropertyGet = 26,
    kLabelPropertySet = 27,
    kLabelDefineEvent = 28,
    kLabelReceiveEvent = 29,
};

// The label texts, by position.
extern const WCHAR* const kNELabelTexts[kNELabelCount];

// All pixel counts.
struct EditorTextMetrics {
    std::int64_t maxCharWidth = 0;
    std::int64_t charHeight = 0;
    std::int64_t lineNumberColWidth = 0;  // 0 when line numbers are off
    std::int64_t categoryColWidth = 0;
    std::int64_t methodNameColWidth = 0;
    std::int64_t flagColsWidth = 0;
    std::int64_t attrValueWidth = 0;
    std::int64_t labelWidths[kNELabelCount] = {};
};

// Measures with the font selected on device; gap is the cell gap as the layout uses it (scaled).
void MeasureEditorTextMetrics(EditorTextMetrics& metrics, ITextMetrics& device, bool lineNumbers,
                              std::int32_t gap);

// A layout value at the IDE's scale: unchanged below 1.1, else value x min(scale, cap) + 0.5, truncated.
// Gaps use the cap 1.5, the largest adjustable column width the cap 100.
inline constexpr double kNEGapScaleCap = 1.5;
inline constexpr double kNEColumnScaleCap = 100.0;
std::int32_t ScaleLayoutValue(std::int32_t value, double scale, double cap);
