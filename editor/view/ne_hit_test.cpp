// Hit-testing the editor window: the row under a y, then a zone of the left margin or a cell, the
// character nearest to x in it, a resizable column's edge, or a button or glyph of the caret's cell.
// The geometry is the caret placement's, so a click lands where the caret is drawn.
#include "editor/view/ne_hit_test.h"

#include <algorithm>

#include "base/hashed_text.h"
#include "editor/document/ne_fold_bits.h"
#include "editor/document/ne_row_cells.h"
#include "editor/ne_doc_setting.h"
#include "editor/view/ne_column_widths.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "editor/view/ne_row_layout.h"
#include "editor/view/ne_viewer_window_host.h"
#include "model/name_lookup_result.h"
#include "model/prg_element.h"
#include "plugin_api/viewer_owner.h"

namespace {

constexpr std::int32_t kMarkMarginRight = 20;
constexpr std::int32_t kButtonZone = 24;  // the last pixels of a column that hold its button

// Whether the row shows a fold glyph; caretElementId is the element of the caret row. A statement's
// parameter table shows its glyph only along the caret's chain of parameter tables.
bool IsRowFoldable(const ElementRowPos& pos, std::uint64_t caretElementId) {
    const std::uint32_t bit = GetRowFoldBit(pos);
    if (bit == 0) return false;
    if (pos.rowKind != kRowStatement || bit != PRG_EDIT_FOLDED) return true;
    const CPrgElement& e = *pos.element;
    // Climbs from the caret's element through the group 0 parents; meeting this statement on the
    // way means the caret is in it or in a table nested below it. A caret id of 0 gives no chain
    // and so no glyph.
    for (const CPrgElement* c = caretElementId ? e.GetDocument()->FindElementById(caretElementId) : nullptr; c;
         c = c->GetParentIfInGroup0())
        if (c == &e) return true;
    return false;
}

}  // namespace

int PointerShapeOfHit(int hit, bool markReacts) {
    switch (hit) {
        case kHitText: return kNEPointerIBeam;
        case kHitLineNumber: return kNEPointerRowSelect;
        case kHitFoldGlyph:
        case kHitCategoryGlyph:
        case kHitEventGlyph: return kNEPointerHand;
        case kHitMarkMargin: return markReacts ? kNEPointerHand : kNEPointerDefault;
        case kHitColumnEdge: return kNEPointerSizeWE;
        default: return hit >= 8 && hit <= 17 ? kNEPointerHand : kNEPointerDefault;
    }
}

// Leaves the wrap starts in the caller's vector, so the caller can also count the visual lines.
std::int64_t CNEPrgViewerWnd::VisualLineOf(const ElementRowPos& pos, const NERowCell& cell, std::int64_t character,
                                           std::vector<std::int64_t>& starts) {
    WrapStatementLine(Layout(), m_host->GetViewSize().cx, *pos.element, cell, starts);
    std::int64_t line = 0;
    while (line + 1 < std::int64_t(starts.size()) && starts[std::size_t(line) + 1] <= character) ++line;
    return line;
}

// First finds the row, from the caret for the keyboard modes or from y for the others, then tests
// the margin and at last the cells. The flags insideVertically and onText are only cleared here,
// so the caller must pass a result in which they are already set.
int CNEPrgViewerWnd::HitTest(int mode, std::int32_t x, std::int32_t y, NEHitResult& r) {
    if (!m_host || !m_owner) return kHitNothing;
    const NELayout layout = Layout();
    const UiSize client = m_host->GetViewSize();
    // The scroll position counts units; hx is the same distance in pixels.
    const std::int32_t hx = m_owner->GetScrollPos(kViewerBarHorizontal) * GetHScrollUnit();
    const std::int32_t n = std::int32_t(m_setting.GetTextMetrics().lineNumberColWidth);
    const std::int32_t m = TextOrigin();
    const std::int32_t h = layout.LineHeight();
    ElementRowPos pos;
    std::int64_t wantLine = -1;  // keyboard modes: the visual line to land on; -2 the row's last
    std::int64_t rowTop = 0;
    const bool keyboard = mode == kHitModeUp || mode == kHitModeDown;
    if (keyboard) {
        if (!m_data.FindRow(m_selection.caretRow, pos)) return kHitNothing;
        std::int64_t line = 0, lines = 1;
        // Rows from kRowComment on hold one cell that may wrap over several visual lines. Other
        // rows count as a single line.
        if (pos.rowKind >= kRowComment) {
            std::vector<NERowCell> cells;
            BuildRowCells(pos, cells, m_data.GetKind(), -1, true, nullptr);
            std::vector<std::int64_t> starts;
            line = VisualLineOf(pos, cells[0], m_selection.caretChar, starts);
            lines = std::int64_t(starts.size());
        }
        if (mode == kHitModeUp && line > 0) {
            wantLine = line - 1;
        } else if (mode == kHitModeDown && line + 1 < lines) {
            wantLine = line + 1;
        } else if (mode == kHitModeUp) {
            if (pos.row == 0 || !m_data.FindRow(pos.row - 1, pos)) return kHitNothing;
            wantLine = -2;
        } else {
            if (!FindNextRow(pos)) return kHitNothing;
            wantLine = 0;
        }
        // The incoming x is in unscrolled coordinates. Taking hx off makes it a window x, which dx
        // below turns back; the limit m keeps it out of the margin.
        x = std::max(x - hx, m);
        // Drag mode passes over the margin, column edge and button tests, so a key press ends on a
        // text position.
        mode = kHitModeDrag;
    } else {
        if (y < 0 || y >= client.cy) {
            // Only a drag may leave the window vertically; y is then moved to the nearest edge,
            // which picks the first or last row in view.
            if (mode != kHitModeDrag) return kHitNothing;
            r.insideVertically = r.onText = false;
            y = std::clamp(y, 0, std::max(client.cy - 1, 0));
        }
        const std::int64_t top = m_owner->GetScrollPos(kViewerBarVertical);
        // Adds up row heights from the top row in view. With heights 20 and 30, y = 25 stops at
        // the second row with y0 = 20. The client width matters because it decides how lines wrap.
        bool found = m_data.FindRow(top, pos);
        std::int64_t y0 = 0, height = 0;
        while (found) {
            height = ShownRowHeight(layout, client.cx, pos);
            if (y < y0 + height) break;
            y0 += height;
            found = FindNextRow(pos);
        }
        if (!found) {
            // Below the last row, a drag, or a plain or press hit right of the margin, counts as
            // the start of the last row; other hits find nothing.
            if (mode == kHitModeDrag || ((mode == kHitModePlain || mode == kHitModePress) && x > m)) {
                r.row = std::max<std::int64_t>(m_data.GetTotalRows() - 1, 0);
                r.cell = r.character = 0;
                r.insideVertically = r.onText = false;
                m_data.FindRow(r.row, r.pos);
                return kHitText;
            }
            return kHitNothing;
        }
        rowTop = y0;
        r.rowTop = y0;
        r.rowBottom = y0 + height;
    }
    r.pos = pos;
    r.row = pos.row;
    const bool firstRowOfGroup = pos.subRow == 0;
    if (mode == kHitModePress && n > 0 && x > kMarkMarginRight - 1 && x < n + kMarkMarginRight) {
        // A press on the line number reports the last row of the group. For row 12 with subRow 1
        // and groupRows 4, the group runs from 11 to 14 and the result is 14.
        r.row = pos.row - pos.subRow + pos.groupRows - 1;
        r.cell = r.character = 0;
        return kHitLineNumber;
    }
    if (x <= m && mode != kHitModeDrag) {
        // The margin zones belong to the first row of a group, and in a wrapped row only to its
        // first visual line, top gap included.
        const std::int64_t firstLineBottom = rowTop + (pos.rowKind >= kRowComment ? GetTopGap(layout, *pos.element, pos.index) : 0) + h;
        if (!firstRowOfGroup || (pos.rowKind >= kRowComment && y >= firstLineBottom)) return kHitNothing;
        // The fold zone is the last 28 pixels before m. With m = 70, an x below 42 can only hit
        // the mark margin.
        if (x < m - 28) return x <= kMarkMarginRight ? kHitMarkMargin : kHitNothing;
        // Tested before the mark margin, so the fold glyph wins where a narrow margin makes the
        // two overlap.
        if (IsRowFoldable(pos, m_caret.elementId)) return kHitFoldGlyph;
        return x <= kMarkMarginRight ? kHitMarkMargin : kHitNothing;
    }
    std::vector<NERowCell> cells;
    BuildRowCells(pos, cells, m_data.GetKind(), -1, true, nullptr);
    if (cells.empty()) return kHitNothing;
    const std::int32_t indent = GetElementIndent(layout, *pos.element, nullptr, nullptr);
    // From here on positions are compared in scrolled content coordinates; the edges stored in r
    // are turned back by subtracting hx.
    const std::int32_t dx = x + hx;
    if (pos.rowKind >= kRowComment) {
        const NERowCell& cell = cells[0];
        std::vector<std::int64_t> starts;
        WrapStatementLine(layout, client.cx, *pos.element, cell, starts);
        const std::int64_t last = std::int64_t(starts.size()) - 1;
        std::int64_t line = wantLine == -2 ? last : wantLine;
        if (line < 0) {
            const std::int64_t into = y - rowTop - GetTopGap(layout, *pos.element, pos.index);
            line = std::clamp<std::int64_t>(into < 0 ? 0 : into / (h + 3), 0, last);
        }
        const std::int64_t start = starts[std::size_t(line)];
        // A wrapped line ends one character before the next start. Otherwise a click beyond its
        // right end would land on the start of the following line. Only the last line allows the
        // place after its last character.
        const std::int64_t end = line < last ? starts[std::size_t(line) + 1] - 1 : cell.text.GetLength();
        r.cell = 0;
        r.visualLine = line;
        if (dx < indent) {
            r.character = start;
            r.onText = false;
            return mode == kHitModeHover ? kHitNothing : kHitText;
        }
        // The measuring runs over all the text from start, not just this visual line, so the
        // result must be capped at end.
        r.character = std::min(start + CharIndexAtX(layout.measure, cell.text.GetText() + start,
                                                    cell.text.GetLength() - start, dx - indent),
                               std::max(end, start));
        if (r.character >= cell.text.GetLength()) {
            r.onText = false;
            if (mode == kHitModeHover) return kHitNothing;
        }
        return kHitText;
    }
    const NEColumnWidths& widths = ColumnWidths(layout, pos);
    const std::int32_t gapX = layout.Scaled(m_setting.cell_gap_width);
    const bool firstSubRow = pos.subRow == 0;
    std::int32_t x0 = indent;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const NERowCell& cell = cells[i];
        const std::int32_t w = widths.widths[cell.columnKind];
        // A column without width takes no space on screen but still keeps its index, so r.cell
        // counts it.
        if (w <= 0) continue;
        const bool longText = IsLongTextColumn(cell.columnKind);
        // Both side gaps and a one pixel line belong to the column, and long text columns get two
        // pixels more. With x0 = 100, w = 50 and gapX = 4, right is 159, or 161 for long text.
        const std::int32_t right = x0 + w + 2 * gapX + 1 + (longText ? 2 : 0);
        const bool belowHeaderGap = pos.rowKind >= kRowReturnValue ||
                                    y > rowTop + GetTopGap(layout, *pos.element, pos.index);
        // The edge zone reaches from 2 pixels before right to 4 after it. It is tested before the
        // cell, and before the loop moves on, because it covers pixels of both neighbouring cells.
        if (longText && mode != kHitModeDrag && belowHeaderGap && dx >= right - 2 && dx <= right + 4) {
            r.edgeColumnKind = cell.columnKind;
            r.edgeLeft = x0 - hx;
            r.edgeRight = right - hx;
            return kHitColumnEdge;
        }
        if (dx < right) {
            r.cell = std::int64_t(i);
            r.cellLeft = x0 - hx;
            r.cellRight = right - hx;
            std::int32_t t = x0 + gapX;
            // In the rows before kRowReturnValue the mark bitmap takes 20 pixels, so the name's
            // text starts after it.
            if (pos.rowKind < kRowReturnValue && cell.columnKind == kColumnName && m_setting.draw_mark_bitmap) t += 20;
            const bool caretCell = pos.row == m_selection.caretRow && std::int64_t(i) == m_selection.caretCell;
            // Only a long text in the caret's cell can be scrolled sideways; characters there are
            // counted from the scroll offset.
            const std::int64_t scrollStart = caretCell && longText ? m_caret.cellTextOffset : 0;
            std::int32_t textWidth = w;
            const bool hasButton = caretCell && firstSubRow &&
                                   (cell.columnKind == kColumnInitialValue ||
                                    (cell.columnKind == kColumnAttributeValue && cell.textSource < 0));
            if (hasButton) textWidth = w - kButtonZone;
            // The clickable strip is narrower than the space kept free for the button. With t =
            // 104 and w = 50 it runs from 134 to 150.
            const bool inZone = dx >= t + w - 20 && dx <= t + w - 4;
            if (caretCell && firstSubRow && mode != kHitModeDrag && inZone) {
                if (cell.columnKind == kColumnInitialValue) {
                    int detail = 0;
                    CWString choices, extra;
                    // The hit code carries the editor kind as an offset from its base value.
                    return kHitInitialValueButton + GetValueEditorKind(*pos.element, detail, choices, extra);
                }
                if (cell.columnKind == kColumnAttributeValue && cell.textSource < 0) {
                    NameLookupResult found;
                    const int k = GetAttributeEditorKind(*pos.element, pos.subRow, found);
                    NameLookupResult::Free(&found);
                    // A kind of 0 or less means no button, so the hit goes on as one on the text.
                    if (k > 0) return kHitAttributeButton + k;
                }
                if (cell.columnKind == 9) return kHitCategoryGlyph;
                // A class name shows the event glyph only when it has text and the class lacks a
                // non-empty value for this attribute.
                if (cell.columnKind == kColumnName && pos.element->GetKind() == kPrgKindClass &&
                    cell.text.GetLength() > 0 && !pos.element->HasNonEmptyAttribute(u"@常量类", HashWideText(u"@常量类")))
                    return kHitEventGlyph;
            }
            // A cell whose textSource is not negative counts as empty here, so its character is 0.
            const std::int64_t length = cell.textSource < 0 ? cell.text.GetLength() : 0;
            if (mode == kHitModeHover) {
                // A one-row element with several lines of text offers its remark. Other long texts
                // are offered only when scrolled or wider than the space left beside a button.
                if (cell.columnKind == kColumnRemark && (pos.element->GetEditFlags() & PRG_EDIT_ONE_ROW) &&
                    pos.element->HasMultiLineText())
                    r.hoverText.Assign(GetRowRemarkText(pos));
                else if (longText && length > 0 &&
                         (scrollStart > 0 || MeasureTextWidth(layout.measure, cell.text.GetText(), length) > textWidth))
                    r.hoverText.Assign(cell.text.GetText());
            }
            if (dx < t) {
                r.character = scrollStart;
                r.onText = false;
                return mode == kHitModeHover ? kHitNothing : kHitText;
            }
            if (dx - t > textWidth && mode == kHitModeHover) return kHitNothing;
            // Limiting the distance to the visible width keeps a click to the right of it, such as
            // on the button space, at the last character in view.
            const std::int32_t into = std::min(dx - t, textWidth);
            r.character = std::min(length, scrollStart + CharIndexAtX(layout.measure, cell.text.GetText() + scrollStart,
                                                                      length - scrollStart, into));
            if (r.character >= length) {
                r.onText = false;
                if (mode == kHitModeHover) return kHitNothing;
            }
            return kHitText;
        }
        x0 = right;
    }
    // Right of the last column, a hover finds nothing and other modes take the end of the last
    // cell.
    if (mode == kHitModeHover) return kHitNothing;
    r.cell = std::int64_t(cells.size()) - 1;
    r.character = cells.back().textSource < 0 ? cells.back().text.GetLength() : 0;
    r.onText = false;
    return kHitText;
}
