// The editor window's state and operations: creation, painting, scrolling, the wheel, refreshing and
// the layout questions that need the window (row tops, visible rows, scrolling a row or x into view).
#include "editor/view/ne_prg_viewer_wnd.h"

#include <algorithm>

#include "editor/document/ne_com_lib_plugin.h"
#include "editor/document/ne_row_cells.h"
#include "editor/ne_doc_setting.h"
#include "editor/ne_global_setting.h"
#include "editor/ne_look_owner.h"
#include "editor/ne_setting_groups.h"
#include "editor/view/ne_doc_find_replace.h"
#include "editor/view/ne_doc_modifier.h"
#include "editor/view/ne_viewer_window_host.h"
#include "editor/view/param_name_tip_window.h"
#include "model/prg_element.h"
#include "plugin_api/tip_windows.h"
#include "plugin_api/viewer_owner.h"
#include "ui/draw_surface.h"

namespace {

constexpr std::int32_t kMarginsWidth = 48;  // mark margin, fold column; the line numbers come on top

// Moves the shown rows by amount pixels. A row's drawing reaches a pixel into the row above it, so when
// the rows move up the top pixel row is drawn again: the row now there has no row above it any more.
void ScrollRowsBy(INEViewerWindowHost& host, std::int32_t amount) {
    host.ScrollContents(0, amount, nullptr);
    if (amount > 0) return;
    const UiRect strip{0, 0, host.GetViewSize().cx, 1};
    host.Invalidate(&strip);
}

}  // namespace

// Columns whose text may be shown from an offset inside the cell. ComputeCaretPosition keeps
// cellTextOffset only for these and counts their cells 2 pixels wider.
bool IsLongTextColumn(int column) { return column == kColumnInitialValue || column == kColumnAttributeValue || column == 11; }

CNEPrgViewerWnd::CNEPrgViewerWnd(CComNEDocViewer* viewer, CNEPrgDocData& data, IComViewerOwner* owner,
                                 CNEDocSetting& setting)
    : m_viewer(viewer), m_data(data), m_owner(owner), m_setting(setting) {
    // With more than one row the caret starts on the second one; otherwise the selection keeps its
    // defaults.
    if (data.GetTotalRows() > 1) m_selection.anchorRow = m_selection.caretRow = 1;
}

// After OnDestroy the tip pointers are already null, so this second release does nothing.
CNEPrgViewerWnd::~CNEPrgViewerWnd() { ReleaseTipWindows(); }

// Needs m_host. Old windows are released first, so the method can be called again. A window is
// kept only when its creation succeeded and gave a pointer; without a plugin owner both stay null.
void CNEPrgViewerWnd::MakeTipWindows() {
    ReleaseTipWindows();
    IComPluginOwner* plugin = GetNEPluginOwner();
    if (!plugin) return;
    wxWindow* window = m_host->GetToolkitWindow();
    CComTipListWindow* list = nullptr;
    if (plugin->CreateTipListWindow(window, 0, &list) && list) m_tipList = list;
    CComTipLabelWindow* label = nullptr;
    if (plugin->CreateTipLabelWindow(window, &label) && label) m_tipLabel = label;
}

// Each tip is hidden or closed before its reference is given back, and its pointer is cleared so
// that a repeated call finds nothing to release.
void CNEPrgViewerWnd::ReleaseTipWindows() {
    if (m_tipLabel) {
        m_tipLabel->HideTip();
        m_tipLabel->Release();
        m_tipLabel = nullptr;
    }
    if (!m_tipList) return;
    m_tipList->CloseList();
    m_tipList->Release();
    m_tipList = nullptr;
}

void CNEPrgViewerWnd::DismissTips() {
    CloseAutoTipList();
    HideParamTip();
}

bool CNEPrgViewerWnd::Create(INEViewerWindowHost* host) {
    if (!host) return false;
    // The host must be stored before MakeTipWindows, which takes the parent window from it.
    m_host = host;
    m_measure = std::make_unique<CCharAdvanceCache>(host->GetMeasuringDevice());
    MakeTipWindows();
    m_paramTips.SetOwner([host] { return host->GetClientOriginOnScreen(); });
    // The tip maker captures this object and the host by pointer, and the tips it makes refer to
    // the host, so they must be destroyed before the host goes; OnDestroy does that.
    m_paramTips.SetTipMaker([this, host](const ParamTipRequest& request) {
        return std::make_unique<CParamNameTipWindow>(*host, m_setting, request);
    });
    if (m_owner) {
        // The horizontal range is a fixed 0 to 1000 units, whatever the width of the rows.
        m_owner->SetScrollRange(kViewerBarHorizontal, 0, 1000, true);
        SetVerticalRange();
    }
    return true;
}

// The drag and the tips are ended while m_host is still set. Clearing it afterwards makes later
// calls to the methods that test it return early.
void CNEPrgViewerWnd::OnDestroy() {
    EndColumnDrag(false);
    m_paramTips.DestroyAll();
    m_paramTips.SetOwner(nullptr);
    ReleaseTipWindows();
    m_host = nullptr;
    m_measure.reset();
}

// One scroll unit is one row, and the largest position brings the last row to the top: 10 rows
// give 0 to 9, none or one give 0 to 0. The caller must have checked m_owner.
void CNEPrgViewerWnd::SetVerticalRange() {
    const std::int64_t rows = m_data.GetTotalRows();
    m_owner->SetScrollRange(kViewerBarVertical, 0, rows < 2 ? 0 : std::int32_t(std::min<std::int64_t>(rows - 1, INT32_MAX)),
                            true);
}

// At least 1, because page and position calculations divide by it.
std::int32_t CNEPrgViewerWnd::GetHScrollUnit() const { return std::max(1, GetNEGlobalSetting().view_hscroll_size); }

// The normal font is selected again on each call, so widths are measured with the font now set. It
// dereferences m_measure, so it may run only between Create and OnDestroy.
NELayout CNEPrgViewerWnd::Layout() {
    INELookOwner* look = GetNELookOwner();
    if (m_setting.GetNormalFont()) m_measure->SelectFont(*m_setting.GetNormalFont());
    return NELayout{m_setting, m_setting.GetTextMetrics(), look ? look->GetDpiScale() : 1.0, *m_measure};
}

// Measures directly, without the cache that ShownRowHeight uses.
std::int32_t CNEPrgViewerWnd::RowHeight(const ElementRowPos& pos, std::int32_t clientWidth) {
    return GetRowHeight(Layout(), clientWidth, pos);
}

// Uses the same height cache that OnPaint hands to the painter. The top row, the content revision
// and the row count are passed along as the state the heights belong to.
std::int32_t CNEPrgViewerWnd::ShownRowHeight(const NELayout& layout, std::int32_t clientWidth,
                                             const ElementRowPos& pos) {
    const std::int64_t top = m_owner ? m_owner->GetScrollPos(kViewerBarVertical) : 0;
    return m_shownRowHeights.Get(layout, clientWidth, pos, top, m_data.GetContentRevision(), m_data.GetTotalRows());
}

// --- painting ------------------------------------------------------------------------------------------

NEViewPaintState CNEPrgViewerWnd::PaintState() const {
    // Gathered afresh for each paint. The find fields keep their defaults while the find highlight
    // is off.
    NEViewPaintState state;
    state.selection = m_selection;
    state.caretPointValid = m_caret.valid;
    state.caretElementId = m_caret.elementId;
    state.cellTextOffset = m_caret.cellTextOffset;
    state.highlightedWord = m_highlightedWord.GetText();
    // The document's find highlight: its last find text with its options and scope.
    if (CNEDocFindReplace* find = GetDocFindReplace(m_data); find && find->IsHighlightOn()) {
        state.findText = find->GetLastFindText();
        state.findOptions = find->GetFindOptions();
        state.findScope = find->GetFindScopeIndex();
    }
    return state;
}

void CNEPrgViewerWnd::OnPaint(IDrawSurface& surface, const UiRect& clip, NEGlyphs* glyphs) {
    if (!m_host || clip.IsEmpty() || !m_setting.GetNormalFont()) return;
    const NEViewPaintState state = PaintState();
    const NELayout layout = Layout();
    NEPaintContext context{layout, surface, glyphs, &state, m_data.GetKind()};
    context.widthCache = &m_widthCache;
    context.contentRevision = m_data.GetContentRevision();
    context.rowHeights = &m_shownRowHeights;
    if (m_owner) {
        context.macros = m_owner->GetProjectMacros(&context.macroCount);
        context.projectType = m_owner->GetProjectTypeInfo();
    }
    const std::int32_t top = m_owner ? m_owner->GetScrollPos(kViewerBarVertical) : 0;
    const std::int32_t h = m_owner ? m_owner->GetScrollPos(kViewerBarHorizontal) : 0;
    const UiSize client = m_host->GetViewSize();
    // The horizontal position counts units, so it becomes a negative pixel offset: position 3 with
    // a unit of 10 draws the rows at -30.
    PaintRows(context, m_data, top, -h * GetHScrollUnit(), client.cx, clip);
    // A paint of the whole window shows the current block as the caret stands.
    if (clip.left <= 0 && clip.top <= 0 && clip.right >= client.cx && clip.bottom >= client.cy) {
        // After a partial paint the recorded block must stay as it is, since the rest of the
        // window may still show the earlier one. An id of 0 stands for no block.
        const CPrgElement* block = CurrentBlockStatement();
        m_shownCurrentBlockId = block ? block->GetId() : 0;
    }
}

// --- scrolling -----------------------------------------------------------------------------------------

void CNEPrgViewerWnd::Scroll(int code, std::int32_t position, bool interactive, std::int64_t caretNotify) {
    if (!m_host || !m_owner) return;
    // Vertical codes are the horizontal ones raised by kVerticalScroll, so one number carries both
    // bar and action. Codes outside the line, page and thumb range are ignored on both bars.
    if (code < kVerticalScroll) {
        if (code < kScrollLineUp || code > kScrollThumbTrack) return;
        // A horizontal call that is not interactive is only handed on to the owner's bar; rows,
        // caret and tips are not moved here. The vertical path does not look at this flag.
        if (!interactive) {
            m_owner->UpdateScrollBar(kViewerBarHorizontal, code, position);
            return;
        }
        DismissTips();
        ScrollHorizontally(code, position);
        return;
    }
    code -= kVerticalScroll;
    if (code < kScrollLineUp || code > kScrollThumbTrack) return;
    DismissTips();
    ScrollVertically(code, position, caretNotify);
}

void CNEPrgViewerWnd::ScrollHorizontally(int code, std::int32_t position) {
    const std::int32_t unit = GetHScrollUnit();
    const UiSize client = m_host->GetViewSize();
    // Only the part right of the line numbers and margins moves; those stay in place.
    const UiRect area{std::int32_t(m_setting.GetTextMetrics().lineNumberColWidth) + kMarginsWidth, 0, client.cx, client.cy};
    std::int32_t lo = 0, hi = 0;
    m_owner->GetScrollRange(kViewerBarHorizontal, &lo, &hi);
    const std::int32_t current = m_owner->GetScrollPos(kViewerBarHorizontal);
    // A page is half the visible width: 800 pixels with a unit of 10 give 800 / 20 = 40 units.
    const std::int32_t page = std::max(1, area.Width() / (2 * unit));
    std::int64_t target = current;
    switch (code) {
        case kScrollLineUp: target = std::int64_t(current) - 1; break;
        case kScrollLineDown: target = std::int64_t(current) + 1; break;
        case kScrollPageUp: target = std::int64_t(current) - page; break;
        case kScrollPageDown: target = std::int64_t(current) + page; break;
        default: target = position; break;
    }
    // The target is 64-bit, so a step past either end cannot overflow before it is clamped.
    const std::int32_t next = std::int32_t(std::clamp<std::int64_t>(target, lo, hi));
    if (next == current) return;
    // Moving right shifts the contents left: from 5 to 8 with a unit of 10 gives -30.
    const std::int32_t dx = (current - next) * unit;
    m_host->ScrollContents(dx, 0, &area);
    m_owner->SetScrollPos(kViewerBarHorizontal, next, true);
    // The caret moves by the same pixels instead of being laid out again. SetCaretPoint hides it
    // if it ends up under the margins.
    if (m_caret.valid) {
        NECaretPlacement moved = m_caret;
        moved.x += dx;
        SetCaretPoint(&moved, true);
    }
    m_paramTips.MoveAll(dx, 0);
}

// The lowest height a row is reckoned to have: the font height plus the smallest gap. It is at
// least 1 because it serves as a divisor.
std::int32_t CNEPrgViewerWnd::MinRowHeight() {
    const CNEDocSetting& s = m_setting;
    const std::int32_t gap = std::min({s.cell_gap_height, s.doc_line_gap_height, s.class_line_gap_height,
                                       s.normal_line_gap_height});
    return std::max<std::int32_t>(1, std::int32_t(s.GetTextMetrics().charHeight) + gap);
}

// Counts as if all rows had the minimum height, plus one for a row cut off at the bottom: 600
// pixels at 20 give 31.
std::int64_t CNEPrgViewerWnd::EstimatePageRows(std::int32_t clientHeight) { return clientHeight / MinRowHeight() + 1; }

// Measures the rows from..to, both included, with heights[i] belonging to row from + i. An empty
// range succeeds with no heights. On false the list may be partly filled and must not be used. It
// looks up the first row only and then steps on.
bool CNEPrgViewerWnd::MeasureRows(std::int64_t from, std::int64_t to, std::int32_t clientWidth,
                                  std::vector<std::int32_t>& heights) {
    heights.clear();
    if (from > to) return true;
    ElementRowPos pos;
    if (!m_data.FindRow(from, pos)) return false;
    const NELayout layout = Layout();
    for (std::int64_t row = from;; ++row) {
        heights.push_back(ShownRowHeight(layout, clientWidth, pos));
        if (row == to) return true;
        if (!FindNextRow(pos)) return false;
    }
}

// Finds the new top row and the pixel shift that goes with it. A positive amount moves the rows
// down, a negative one up, and 0 asks for a full repaint. False means there is nowhere to go or
// the rows could not be measured.
bool CNEPrgViewerWnd::VerticalTarget(int code, std::int32_t position, std::int64_t top, std::int64_t& newTop,
                                     std::int32_t& amount) {
    std::int32_t lo = 0, hi = 0;
    m_owner->GetScrollRange(kViewerBarVertical, &lo, &hi);
    const UiSize client = m_host->GetViewSize();
    const std::int64_t est = EstimatePageRows(client.cy);
    std::vector<std::int32_t> heights;
    newTop = top;
    amount = 0;
    switch (code) {
        case kScrollLineUp:
            if (top <= lo || !MeasureRows(top - 1, top - 1, client.cx, heights)) return false;
            newTop = top - 1;
            // Going up shifts by the height of the row that comes in, going down by that of the
            // row that leaves.
            amount = heights[0];
            return true;
        case kScrollLineDown:
            if (top >= hi || !MeasureRows(top, top, client.cx, heights)) return false;
            newTop = top + 1;
            amount = -heights[0];
            return true;
        case kScrollPageUp: {
            if (top <= lo) return false;
            const std::int64_t from = std::max<std::int64_t>(top - est, lo);
            if (!MeasureRows(from, top - 1, client.cx, heights)) return false;
            std::int32_t sum = 0;
            newTop = top;
            // Takes rows above the top while their sum stays below the window height: with a
            // height of 100 and rows of 30 it takes three and shifts by 90.
            for (std::int64_t r = top - 1; r >= from && sum + heights[r - from] < client.cy; --r) {
                sum += heights[r - from];
                newTop = r;
            }
            // The row above does not fit the window, so the view still moves by that one row;
            // otherwise paging would stick there.
            if (newTop == top) {
                newTop = top - 1;
                sum = heights.back();
            }
            amount = sum;
            return true;
        }
        case kScrollPageDown: {
            if (top >= hi) return false;
            const std::int64_t limit = std::min<std::int64_t>(top + est, hi);
            if (!MeasureRows(top, limit, client.cx, heights)) return false;
            std::int32_t sum = 0;
            std::int64_t r = top;
            while (r < limit && sum + heights[r - top] < client.cy) sum += heights[r++ - top];
            // The same rule downwards: a top row as high as the window or higher is passed in a
            // single step.
            if (r == top) {
                newTop = top + 1;
                amount = -heights[0];
            } else {
                newTop = r;
                // The first row that no longer fits becomes the new top: with a height of 100,
                // rows of 30 and top 5, it is row 8 and the shift is -90. If the count runs up to
                // the limit, the shift is 0 and the window is repainted whole.
                amount = r == limit ? 0 : -sum;
            }
            return true;
        }
        default: {
            // Positions are 32-bit throughout; a negative one clamps to the range.
            newTop = std::clamp<std::int64_t>(position, lo, hi);
            // A jump shorter than a page is turned into pixels by adding the rows passed: from 10
            // to 13 with heights 20, 20 and 35 gives -75. Longer jumps keep 0 and repaint.
            if (std::abs(newTop - top) < est) {
                const std::int64_t a = std::min(newTop, top), b = std::max(newTop, top);
                // If measuring fails, the position still changes, with a full repaint instead of a
                // shift.
                if (!MeasureRows(a, b - 1, client.cx, heights)) return true;
                std::int32_t sum = 0;
                for (std::int32_t h : heights) sum += h;
                amount = newTop > top ? -sum : sum;
            }
            return true;
        }
    }
}

void CNEPrgViewerWnd::ScrollVertically(int code, std::int32_t position, std::int64_t caretNotify) {
    const std::int64_t top = m_owner->GetScrollPos(kViewerBarVertical);
    std::int64_t newTop = top;
    std::int32_t amount = 0;
    if (!VerticalTarget(code, position, top, newTop, amount) || newTop == top) return;
    if (amount == 0) m_host->Invalidate(nullptr);
    else ScrollRowsBy(*m_host, amount);
    m_owner->SetScrollPos(kViewerBarVertical, std::int32_t(newTop), true);
    RowPos rowPos{newTop, 0, 0};
    // Remembers the element at the top, so that RefreshView can find its row again after rows were
    // added or removed.
    m_hasTopElement = m_data.RowPosToElementPos(rowPos, m_topElement) >= 0 && m_topElement.elementId != 0;
    // UpdateCaret has to run after SetScrollPos, because row tops are counted from the scroll
    // position. After a repaint the old caret point is dropped first, as no shift is known; after
    // a plain shift this branch serves a caret that had no valid point.
    if (amount == 0 || !m_caret.valid) {
        if (amount == 0) SetCaretPoint(nullptr, true);
        UpdateCaret(0, false, true, caretNotify);
        if (amount == 0) UpdateParamNameTips();
        else m_paramTips.MoveAll(0, amount);
        return;
    }
    // A valid caret travels with the rows by the same amount, so neither its row nor its cell is
    // laid out again, and caretNotify is not used.
    NECaretPlacement moved = m_caret;
    moved.y += amount;
    moved.rowTop += amount;
    moved.lineBottom += amount;
    SetCaretPoint(&moved, true);
    m_paramTips.MoveAll(0, amount);
}

bool CNEPrgViewerWnd::OnMouseWheel(std::int32_t delta, std::int32_t linesPerNotch, bool shift, bool ctrl) {
    if (shift) return false;
    if (delta == 0) return true;
    if (ctrl) {
        // A delta below 120 still zooms by one step: 60 gives 1, 240 gives 2, -60 gives -1.
        ZoomFont(std::abs(delta) < 120 ? (delta > 0 ? 1 : -1) : delta / 120);
        return true;
    }
    // The value -1 means a page per event, whatever the size of delta.
    if (linesPerNotch == -1) {
        Scroll(kVerticalScroll + (delta <= 0 ? kScrollPageDown : kScrollPageUp), 0, true, -1);
        return true;
    }
    const std::int64_t position = m_owner ? m_owner->GetScrollPos(kViewerBarVertical) : 0;
    // A positive delta goes towards the first row: 120 with 3 lines leads from row 10 to 7, and
    // -120 to 13. The upper end is clamped in VerticalTarget.
    const std::int64_t target = std::max<std::int64_t>(0, position - std::int64_t(delta) * linesPerNotch / 120);
    Scroll(kVerticalScroll + kScrollThumbPosition, std::int32_t(std::min<std::int64_t>(target, INT32_MAX)), true, -1);
    return true;
}

// --- refreshing and the caret --------------------------------------------------------------------------

void CNEPrgViewerWnd::RefreshView(int showMode, bool dropSelection) {
    if (!m_host) return;
    std::int32_t position = m_owner ? m_owner->GetScrollPos(kViewerBarVertical) : 0;
    if (m_owner) {
        // The range is renewed first because the number of rows may have changed; the position is
        // then clamped to it.
        SetVerticalRange();
        RowPos row;
        // A viewer that is not active follows its top element, so rows inserted above it elsewhere
        // do not shift what it shows. The active one keeps its row number.
        if (!m_owner->IsActiveViewer() && m_hasTopElement && m_data.ElementPosToRowPos(m_topElement, row))
            position = std::int32_t(row.row);
        std::int32_t lo = 0, hi = 0;
        m_owner->GetScrollRange(kViewerBarVertical, &lo, &hi);
        m_owner->SetScrollPos(kViewerBarVertical, std::clamp(position, lo, hi), true);
    }
    UpdateCaret(showMode, dropSelection, false, -1);
    m_host->Invalidate(nullptr);
}

void CNEPrgViewerWnd::ResetCaret() {
    if (!m_host) return;
    m_host->CreateCaret(2, std::int32_t(m_setting.GetTextMetrics().charHeight) + 4);
    // Marks the new caret as not shown, so that SetCaretPoint sees a change and shows it.
    m_caretShown = false;
    UpdateCaret(0, false, true, -1);
    MakeTipDue();
}

void CNEPrgViewerWnd::SetCaretPoint(const NECaretPlacement* placement, bool updateVisibility) {
    const std::int32_t fontHeight = std::int32_t(m_setting.GetTextMetrics().charHeight);
    if (placement) {
        // The placement's y is the middle of the text line, and the caret is 4 pixels higher than
        // the font: with a font height of 16 and y 100 it starts at 90 and reaches 110. Without
        // focus only m_caret is updated.
        if (m_host && m_host->HasFocus()) m_host->SetCaretPos(placement->x, placement->y - fontHeight / 2 - 2);
        m_caret.valid = true;
        m_caret.x = placement->x;
        m_caret.y = placement->y;
        m_caret.rowTop = placement->rowTop;
        m_caret.lineBottom = placement->lineBottom;
    } else {
        // Only the flag is cleared; the old coordinates remain and must not be read while valid is
        // false.
        m_caret.valid = false;
    }
    if (!updateVisibility) return;
    const bool shown = placement &&
                       placement->x >= std::int32_t(m_setting.GetTextMetrics().lineNumberColWidth) + kMarginsWidth;
    // The host is called only when the state changes, not for each move.
    if (shown == m_caretShown) return;
    m_caretShown = shown;
    if (m_host && m_host->HasFocus()) m_host->ShowCaret(shown);
}

// --- layout in the window ------------------------------------------------------------------------------

std::int64_t CNEPrgViewerWnd::GetMaxVisibleRowCount(std::int32_t* clientHeight) {
    const std::int32_t height = m_host ? m_host->GetViewSize().cy : 0;
    if (clientHeight) *clientHeight = height;
    return EstimatePageRows(height);
}

// Gives the row's top in the window, -1 for a row above it, and -2 for one that is below, not
// wholly visible or cannot be measured. With a window height of 100 and heights of 30, 30 and 50,
// the third row starts at 60 but ends at 110, so it gives -2.
std::int64_t CNEPrgViewerWnd::GetRowTop(std::int64_t row) {
    if (!m_host || !m_owner) return -2;
    const std::int64_t first = m_owner->GetScrollPos(kViewerBarVertical);
    if (row < first) return -1;
    std::int32_t clientHeight = 0;
    const std::int64_t est = GetMaxVisibleRowCount(&clientHeight);
    // Rows beyond the page estimate are turned away before any measuring, which keeps the cost to
    // one page.
    if (row >= m_data.GetTotalRows() || row - first >= est) return -2;
    std::vector<std::int32_t> heights;
    if (!MeasureRows(first, row, m_host->GetViewSize().cx, heights)) return -2;
    std::int64_t y = 0;
    for (std::size_t i = 0; i + 1 < heights.size(); ++i) y += heights[i];
    return y + heights.back() > clientHeight ? -2 : y;
}

void CNEPrgViewerWnd::GetVisibleRowRange(std::int64_t& first, std::int64_t& last) {
    first = last = 0;
    if (!m_host || !m_owner) return;
    const std::int64_t top = m_owner->GetScrollPos(kViewerBarVertical);
    ElementRowPos pos;
    if (!m_data.FindRow(top, pos)) return;
    const UiSize client = m_host->GetViewSize();
    const NELayout layout = Layout();
    std::int64_t y = 0, row = top;
    // The top row counts as visible even when it is higher than the window; further rows count
    // only when they fit whole. If the top row cannot be found, both ends stay 0.
    last = top;
    while (true) {
        y += ShownRowHeight(layout, client.cx, pos);
        if (y > client.cy) break;
        last = row;
        if (!FindNextRow(pos)) break;
        ++row;
    }
    first = top;
    last = std::clamp<std::int64_t>(last, first, std::max<std::int64_t>(first, m_data.GetTotalRows() - 1));
}

// Mode 1 puts a row above the window at its top. Otherwise the rows are added upwards from the
// target to find a new top; mode 2 brings the target near the middle, other modes to the bottom
// edge.
void CNEPrgViewerWnd::EnsureRowVisible(std::int64_t row, int mode) {
    if (!m_host || !m_owner) return;
    const std::int64_t e = m_owner->GetScrollPos(kViewerBarVertical);
    if (row == e) return;
    std::int64_t choice = row;
    if (!(row < e && mode == 1)) {
        const UiSize client = m_host->GetViewSize();
        std::int64_t u = row - (client.cy / MinRowHeight() + 1);
        // For a row below the top the search stops at the present top. If it gets that far, the
        // row is already fully visible, choice equals e and nothing scrolls.
        u = row > e ? std::max(u, e) : std::max<std::int64_t>(u, 0);
        std::vector<std::int32_t> heights;
        if (MeasureRows(u, row, client.cx, heights)) {
            std::int64_t sum = 0, a = row, b = row;
            // Here a is the highest top that still shows the target whole, and b the one that
            // keeps it in the upper half. With a height of 100 and rows of 20, target 30 gives a =
            // 26 and b = 29. A target higher than the window becomes the top itself.
            for (std::int64_t r = row; r >= u; --r) {
                sum += heights[r - u];
                if (sum > client.cy) break;
                a = r;
                if (sum < client.cy / 2) b = r;
            }
            choice = mode == 2 && a != e ? b : a;
        }
    }
    if (choice != e) Scroll(kVerticalScroll + kScrollThumbPosition, std::int32_t(choice), true, -1);
}

void CNEPrgViewerWnd::EnsureXVisible(std::int32_t x) {
    if (!m_host || !m_owner) return;
    const std::int32_t unit = GetHScrollUnit();
    const std::int32_t p = m_owner->GetScrollPos(kViewerBarHorizontal);
    const std::int32_t n = std::int32_t(m_setting.GetTextMetrics().lineNumberColWidth);
    const std::int32_t area = m_host->GetViewSize().cx - n - kMarginsWidth;
    // Turns the window x into a distance from the start of the row contents, which does not depend
    // on the scroll position.
    const std::int32_t xs = x + p * unit - n - kMarginsWidth;
    std::int32_t next = p;
    // The extra 2 units leave some room beside the caret. With a unit of 10, an area of 400 and
    // position 0, xs 412 gives 12 / 10 + 2 = 3, which shows 30 to 430.
    if (xs >= area + p * unit) next = (xs - area) / unit + 2;
    else if (xs <= p * unit) next = std::max(0, xs / unit - 2);
    if (next != p) Scroll(kScrollThumbPosition, next, true, -1);
}

// Repaints the visible rows between a and b, given in either order, within left and right. Returns
// the last row of the estimated page, or -1 without a host or owner.
std::int64_t CNEPrgViewerWnd::InvalidateRowRange(std::int64_t a, std::int64_t b, std::int32_t left,
                                                 std::int32_t right) {
    if (!m_host || !m_owner) return -1;
    const std::int64_t first = m_owner->GetScrollPos(kViewerBarVertical);
    const std::int64_t lastVisible = first + GetMaxVisibleRowCount(nullptr);
    std::int64_t from = std::max(std::min(a, b), first);
    const std::int64_t to = std::min(std::max(a, b) + 1, lastVisible);
    if (from >= to) return lastVisible - 1;
    ElementRowPos pos;
    if (!m_data.FindRow(first, pos)) return lastVisible - 1;
    const UiSize client = m_host->GetViewSize();
    const NELayout layout = Layout();
    std::int64_t y = 0, top = -1, bottom = 0;
    for (std::int64_t row = first; row < lastVisible && y < client.cy; ++row) {
        // Rows of one group are repainted together: row 12 with subRow 2 in a group of 4 stands
        // for rows 10 to 13, and is included as soon as the range touches one of them.
        const std::int64_t groupStart = row - pos.subRow, groupEnd = groupStart + pos.groupRows;
        const std::int32_t h = ShownRowHeight(layout, client.cx, pos);
        if (groupEnd > from && groupStart < to) {
            if (top < 0) top = y;
            bottom = y + h;
        }
        y += h;
        if (!FindNextRow(pos)) break;
    }
    if (top >= 0) {
        // The hit rows lie next to each other, so one strip covers them, cut to the window on the
        // right and at the bottom.
        const UiRect strip{left, std::int32_t(top), std::min(right, client.cx),
                           std::int32_t(std::min<std::int64_t>(bottom, client.cy))};
        m_host->Invalidate(&strip);
    }
    return lastVisible - 1;
}

// Brings a requested position into range and works out its place in the window. True means the
// logical fields are filled; out.valid is set only when the row is fully visible and the pixels
// are known too. False is left for a document without rows or a row not found.
bool CNEPrgViewerWnd::ComputeCaretPosition(std::int64_t row, std::int64_t cell, std::int64_t character,
                                           std::int64_t cellTextOffset, int showMode, NECaretPlacement& out) {
    out = NECaretPlacement{};
    const std::int64_t rows = m_data.GetTotalRows();
    if (rows <= 0) return false;
    // A row out of range means the start of the last row, and a cell out of range the last cell of
    // its row.
    if (row < 0 || row >= rows) {
        row = rows - 1;
        cell = character = 0;
    }
    ElementRowPos pos;
    if (!m_data.FindRow(row, pos)) return false;
    std::vector<NERowCell> cells;
    BuildRowCells(pos, cells, m_data.GetKind(), -1, true, nullptr);
    // A row without cells gets an empty one, so that indexing below has something to refer to.
    if (cells.empty()) cells.emplace_back();
    if (cell < 0 || cell >= std::int64_t(cells.size())) {
        cell = std::int64_t(cells.size()) - 1;
        cellTextOffset = 0;
    }
    const NERowCell& c = cells[std::size_t(cell)];
    // A cell with a textSource of 0 or more counts as empty here, so the caret can stand only at
    // its start.
    const std::int64_t length = c.textSource < 0 ? c.text.GetLength() : 0;
    character = std::clamp<std::int64_t>(character, 0, length);
    cellTextOffset = IsLongTextColumn(c.columnKind) ? std::clamp<std::int64_t>(cellTextOffset, 0, character) : 0;
    out.row = row;
    out.cell = cell;
    out.character = character;
    out.cellTextOffset = cellTextOffset;
    out.rowKind = std::int32_t(pos.rowKind);
    out.columnKind = c.columnKind;
    out.elementId = pos.element->GetId();
    // A parameter line concerns the statement whose arguments it supplies.
    if (pos.element->GetKind() == kPrgKindStatement)
        if (const CPrgElement* owner = pos.element->GetParentIfInGroup0()) out.parameterOwnerId = owner->GetId();
    // Climbs from the element to the nearest one whose ordinal is above 0; if there is none, the
    // line number stays 0.
    for (const CPrgElement* e = pos.element; e && !out.lineNumber; e = e->GetParent())
        out.lineNumber = std::uint64_t(std::max<std::int64_t>(0, e->GetOrdinal()));
    if (!m_host) return true;
    // Scrolling comes before GetRowTop, whose answer depends on the scroll position.
    if (showMode) EnsureRowVisible(row, showMode);
    const std::int64_t rowTop = GetRowTop(row);
    if (rowTop < 0) return true;
    const NELayout layout = Layout();
    const std::int32_t h = layout.LineHeight();
    std::int32_t x = GetElementIndent(layout, *pos.element, nullptr, nullptr);
    std::int64_t y = rowTop;
    std::int64_t lineBottom = 0;
    if (pos.rowKind >= kRowComment) {
        std::vector<std::int64_t> starts;
        WrapStatementLine(layout, m_host->GetViewSize().cx, *pos.element, c, starts);
        std::size_t k = 0;
        while (k + 1 < starts.size() && starts[k + 1] <= character) ++k;
        y += GetTopGap(layout, *pos.element, pos.index) + std::int64_t(k) * (h + 3);
        x += MeasureTextWidth(layout.measure, c.text.GetText() + starts[k], character - starts[k]);
        lineBottom = y + h;
    } else {
        const std::int32_t gapX = layout.Scaled(m_setting.cell_gap_width);
        y += layout.Scaled(m_setting.cell_gap_height);
        if (pos.rowKind < kRowReturnValue) y += GetTopGap(layout, *pos.element, pos.index);
        const NEColumnWidths& widths = ColumnWidths(layout, pos);
        for (std::int64_t i = 0; i < cell; ++i) {
            const std::int32_t w = widths.widths[cells[std::size_t(i)].columnKind];
            // A cell takes its width, a gap on both sides and 1 pixel: a gap of 4 and a width of
            // 50 give 59, or 61 for a long-text column. Columns without width take no room.
            if (w > 0) x += 2 * gapX + w + 1 + (IsLongTextColumn(cells[std::size_t(i)].columnKind) ? 2 : 0);
        }
        x += gapX;
        const WCHAR* text = c.text.GetText();
        if (IsLongTextColumn(c.columnKind)) {
            std::int32_t usable = widths.widths[c.columnKind] - 2;
            if ((c.columnKind == kColumnInitialValue && pos.subRow == 0) || c.columnKind == kColumnAttributeValue)
                usable -= 26;
            std::int64_t start = cellTextOffset;
            // With the caret at the first shown character, the text starts one earlier, so the
            // character before the caret can be seen.
            if (start == character && start > 0) --start;
            if (MeasureTextWidth(layout.measure, text + start, character - start) > usable) {
                std::int64_t fit = 0;
                std::int32_t sum = 0;
                // The caret would lie beyond the cell, so characters are counted backwards from it
                // until the room is used up: with 100 usable pixels, characters 10 wide and the
                // caret at 30, ten fit and the text starts at 20.
                while (fit < character) {
                    const std::int32_t w = MeasureTextWidth(layout.measure, text + character - fit - 1, 1);
                    if (sum + w > usable) break;
                    sum += w;
                    ++fit;
                }
                start = character - std::max<std::int64_t>(fit, 1);
            }
            // The offset goes back to the caller because it may differ from the one asked for, and
            // the cell must be drawn from the same start.
            out.cellTextOffset = start;
            x += MeasureTextWidth(layout.measure, text + start, character - start);
        } else {
            // With mark bitmaps on, the text of a name cell begins 20 pixels further right.
            if (pos.rowKind < kRowReturnValue && c.columnKind == kColumnName && m_setting.draw_mark_bitmap) x += 20;
            x += MeasureTextWidth(layout.measure, text, character);
        }
        lineBottom = y + h;
    }
    const std::int32_t hx = m_owner ? m_owner->GetScrollPos(kViewerBarHorizontal) * GetHScrollUnit() : 0;
    out.valid = true;
    // Up to here x was counted without horizontal scrolling; taking off the scrolled pixels gives
    // the window position.
    out.x = x - hx;
    out.y = std::int32_t(y + h / 2);
    out.rowTop = rowTop;
    out.lineBottom = lineBottom;
    if (showMode) EnsureXVisible(out.x);
    return true;
}
