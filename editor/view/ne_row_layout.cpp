/*
 * Works out the vertical and horizontal geometry of single rows: the gap above an element, the
 * separator colour, the indent, the wrap points and the total height. GetRowHeight brings these
 * together, taking the gap from GetTopGap and, for rows past the table kinds, the line count from
 * WrapStatementLine. GetTopGap in turn asks GetSeparatorColour, so switching a separator setting
 * also changes row heights. No state is kept between calls; results depend on the layout, the
 * element and the index passed in.
 */
#include "editor/view/ne_row_layout.h"

#include <algorithm>

#include "editor/document/ne_line_colouring.h"
#include "editor/ne_colour_table.h"
#include "editor/ne_doc_setting.h"
#include "editor/view/char_advance_cache.h"
#include "model/prg_element.h"

namespace {

// The index comes from the caller and isn't looked up. Index 0, an index past the group's count or
// an element without a group gives null, which callers treat as having no neighbour above.
const CPrgElement* PreviousAt(const CPrgElement& element, std::int64_t index) {
    const CPrgElementGroup* group = element.GetGroup();
    return group && index > 0 && index <= group->GetCount() ? group->GetAt(index - 1) : nullptr;
}

bool IsParameter(const CPrgElement& element) { return element.GetMemberCategory() == kPrgCatParameter; }

// The run of the cell that holds character at; the last run when none does.
std::size_t RunAt(const NERunList& runs, std::int64_t at) {
    // Relies on runs in ascending order, as only each run's end is tested. The list must not be
    // empty, or size() - 1 below would wrap round; WrapStatementLine returns early in that case.
    for (std::size_t i = 0; i < runs.size(); ++i)
        if (at < runs[i].start + runs[i].length) return i;
    return runs.size() - 1;
}

}  // namespace

std::int32_t GetTopGap(const NELayout& layout, const CPrgElement& element, std::int64_t index) {
    if (IsParameter(element)) return 0;
    const CNEDocSetting& s = layout.setting;
    const CPrgElement* previous = PreviousAt(element, index);
    std::int32_t gap;
    // The order of the tests matters: adjacent text lines take the normal gap even at the top
    // level, where the document gap would otherwise apply.
    if (element.GetKind() == kPrgKindPackage)
        gap = layout.Scaled(s.doc_line_gap_height) / 2;
    else if (element.GetKind() == kPrgKindTextLine && previous && previous->GetKind() == kPrgKindTextLine)
        gap = layout.Scaled(s.normal_line_gap_height);
    else if (!element.GetParent())
        gap = layout.Scaled(s.doc_line_gap_height);
    else if (element.GetParent()->GetKind() == kPrgKindClass)
        gap = layout.Scaled(s.class_line_gap_height);
    else
        gap = layout.Scaled(s.normal_line_gap_height);
    // A separator widens the gap by half, rounded down: 5 becomes 7.
    return GetSeparatorColour(layout, element, index) >= 0 ? gap * 3 / 2 : gap;
}

int GetSeparatorColour(const NELayout& layout, const CPrgElement& element, std::int64_t index) {
    const CNEDocSetting& s = layout.setting;
    const CPrgElement* previous = PreviousAt(element, index);
    const int previousKind = previous ? previous->GetKind() : -1;
    // The first match wins: a method after a class takes the class separator, and falls through to
    // the method one only if class separators are off.
    if (previousKind == kPrgKindPackage && s.draw_package_separator) return DRC_SL_PACKAGE_SEPARATOR;
    if (previousKind == kPrgKindClass && s.draw_class_separator) return DRC_SL_CLASS_SEPARATOR;
    if ((previousKind == kPrgKindMethod || element.GetKind() == kPrgKindMethod) && s.draw_method_separator)
        return DRC_DL_METHOD_SEPARATOR;
    return -1;
}

std::int32_t GetElementIndent(const NELayout& layout, const CPrgElement& element, std::int64_t* depth,
                              std::int32_t* margin) {
    std::int64_t levels = 0;
    if (!IsParameter(element)) {
        std::int64_t climbed = 0;
        // Counts the steps up to the nearest enclosing method; without one, levels stays 0.
        for (const CPrgElement* a = element.GetParent(); a; a = a->GetParent()) {
            ++climbed;
            if (a->GetKind() == kPrgKindMethod) {
                levels = climbed;
                break;
            }
        }
    }
    const std::int32_t indent = layout.Scaled(layout.setting.indent_width);
    const std::int32_t m = layout.TextOrigin();
    std::int32_t x = m + std::int32_t(levels) * indent;
    if (element.GetParent()) x += indent;
    // The first statement gets one extra step: directly in a method it starts at the margin plus
    // three indents, its later siblings at plus two.
    if (element.GetKind() == kPrgKindStatement && element.GetIndexInParent() == 0) x += indent;
    if (depth) *depth = levels;
    if (margin) *margin = m;
    return x;
}

void WrapStatementLine(const NELayout& layout, std::int32_t clientWidth, const CPrgElement& element,
                       const NERowCell& cell, std::vector<std::int64_t>& lineStarts) {
    lineStarts.assign(1, 0);
    const std::int64_t length = cell.text.GetLength();
    if (length == 0 || cell.runs.empty() || !layout.setting.statment_line_auto_warp) return;
    // The floor of 300 keeps the width positive under deep indents or in a narrow window.
    const std::int32_t available = std::max<std::int32_t>(
        300, clientWidth - std::int32_t(layout.metrics.maxCharWidth) - GetElementIndent(layout, element, nullptr, nullptr));
    const WCHAR* text = cell.text.GetText();
    std::int64_t start = 0;
    for (;;) {
        const std::int64_t fit = FitChars(layout.measure, text + start, length - start, available);
        const std::int64_t limit = start + fit;
        if (limit >= length) return;
        const std::size_t first = RunAt(cell.runs, start);
        // Prefers to break before the run that doesn't fit whole. With runs 0-4, 4-10 and 10-30
        // and 12 characters fitting, the next line starts at 10; from there the run itself is too
        // long, so it is cut at 22.
        std::size_t r = first;
        while (r < cell.runs.size() && cell.runs[r].start + cell.runs[r].length <= limit) ++r;
        std::int64_t next = r == first ? limit : cell.runs[r].start;
        if (next <= start) next = start + CharUnits(text + start, length - start);  // always move on
        lineStarts.push_back(next);
        start = next;
    }
}

std::int32_t GetRowHeight(const NELayout& layout, std::int32_t clientWidth, const ElementRowPos& pos) {
    if (!pos.element) return 0;
    const std::int32_t lineHeight = layout.LineHeight();
    if (pos.rowKind <= kRowLastData) {
        std::int32_t height = lineHeight + 2 * layout.Scaled(layout.setting.cell_gap_height);
        if (pos.rowKind < kRowReturnValue) height += GetTopGap(layout, *pos.element, pos.index);
        // Only the last sub-row of a group gets the extra pixel.
        if (pos.subRow + 1 == pos.groupRows) height += 1;
        return height;
    }
    NERowCell cell;
    BuildLineCell(*pos.element, cell, true, nullptr);
    std::vector<std::int64_t> lines;
    WrapStatementLine(layout, clientWidth, *pos.element, cell, lines);
    // Three pixels separate wrapped lines, with none after the last: three lines of 16 take 54
    // plus the gap.
    return GetTopGap(layout, *pos.element, pos.index) + std::int32_t(lines.size()) * (lineHeight + 3) - 3;
}
