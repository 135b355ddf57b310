// The editor window's selection drag: a press starts it, mouse moves extend the selection, a 10 ms
// timer scrolls the view while the pointer stands at or beyond an edge (the farther beyond, the
// faster), and a release, Escape, the right button or a lost capture end it. A press and release that
// neither moved nor scrolled is a click: on the line-number column it selects the row group, on a flag
// cell that held the caret it toggles the flag.
#include <algorithm>
#include <cmath>

#include "editor/document/ne_com_lib_plugin.h"
#include "editor/ne_doc_setting.h"
#include "editor/view/ne_hit_test.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "editor/view/ne_viewer_window_host.h"
#include "model/prg_element.h"

namespace {

constexpr std::uint64_t kDragTimerPeriod = 10;
constexpr std::int32_t kClickSlop = 3;
constexpr std::int32_t kFastestDistance = 80;

// The timer divisor after a step: 21 ticks at the edge down to 1 tick from kFastestDistance pixels (or
// the monitor's edge) beyond it. beyond: the pointer's distance past the edge; room: from that edge to
// the monitor's same edge.
std::int64_t NextDivisor(std::int32_t beyond, std::int32_t room) {
    const std::int32_t span = std::min(kFastestDistance, room);
    const double r = span <= 0 ? 0.0 : std::clamp(1.0 - double(beyond) / double(span), 0.0, 1.0);
    return std::int64_t(std::lround(20.0 * r)) + 1;
}

}  // namespace

void CNEPrgViewerWnd::TrackSelectionDrag(const RowPos& previous, UiPoint press, bool byRows) {
    if (!m_host) return;
    m_drag = DragState{};
    m_drag.active = true;
    m_drag.byRows = byRows;
    m_drag.previous = previous;
    m_drag.press = press;
    m_drag.lastStepTick = m_host->GetTick();
    m_host->CaptureMouse(true);
    m_host->SetDragTimer(true);
}

void CNEPrgViewerWnd::OnDragMouseMove(UiPoint client) {
    if (!m_drag.active) return;
    if (m_drag.click && !m_drag.scrolled && std::abs(client.x - m_drag.press.x) <= kClickSlop &&
        std::abs(client.y - m_drag.press.y) <= kClickSlop)
        return;
    m_drag.click = false;
    ExtendDragTo(client);
}

void CNEPrgViewerWnd::OnDragButtonUp(UiPoint client) {
    if (!m_drag.active) return;
    if (m_drag.scrolled || std::abs(client.x - m_drag.press.x) > kClickSlop ||
        std::abs(client.y - m_drag.press.y) > kClickSlop)
        m_drag.click = false;
    EndSelectionDrag(false);
}

void CNEPrgViewerWnd::OnDragCaptureLost() {
    if (m_drag.active) EndSelectionDrag(false);
}

void CNEPrgViewerWnd::CancelSelectionDrag() {
    if (!m_drag.active) return;
    DropSelection(true);
    EndSelectionDrag(true);
}

void CNEPrgViewerWnd::OnDragTimer() {
    if (!m_drag.active || !m_host) return;
    const std::uint64_t now = m_host->GetTick();
    if (now < m_drag.lastStepTick + std::uint64_t(m_drag.divisor) * kDragTimerPeriod) return;
    DragStep(m_host->GetPointerOnScreen());
}

// One timer step with the pointer at the screen point: a column or a row scrolled toward the edge it
// stands at, the divisor set by its distance beyond it, and the selection extended to it.
void CNEPrgViewerWnd::DragStep(UiPoint screen) {
    const UiPoint origin = m_host->GetClientOriginOnScreen();
    const UiSize size = m_host->GetViewSize();
    const UiRect monitor = m_host->GetMonitorRect();
    const std::int32_t textLeft = origin.x + std::int32_t(m_setting.GetTextMetrics().lineNumberColWidth) + 48;
    const std::int32_t right = origin.x + size.cx, top = origin.y, bottom = origin.y + size.cy;
    std::int32_t beyond = 0, room = 0;
    if (screen.y > top && screen.y < bottom) {
        if (screen.x <= textLeft) {
            Scroll(kScrollLineUp, 0, true, -1);
            beyond = textLeft - screen.x;
            room = textLeft - monitor.left;
        } else if (screen.x >= right) {
            Scroll(kScrollLineDown, 0, true, -1);
            beyond = screen.x - right;
            room = monitor.right - right;
        } else {
            return;
        }
    } else if (screen.y >= bottom) {
        if (m_selection.caretRow + 1 < m_data.GetTotalRows()) Scroll(kVerticalScroll + kScrollLineDown, 0, true, -1);
        beyond = screen.y - bottom;
        room = monitor.bottom - bottom;
    } else {
        if (m_selection.caretRow > 0) Scroll(kVerticalScroll + kScrollLineUp, 0, true, -1);
        beyond = top - screen.y;
        room = top - monitor.top;
    }
    m_drag.lastStepTick = m_host->GetTick();
    m_drag.divisor = NextDivisor(beyond, room);
    m_drag.scrolled = true;
    m_drag.click = false;
    ExtendDragTo(UiPoint{screen.x - origin.x, screen.y - origin.y});
}

void CNEPrgViewerWnd::ExtendDragTo(UiPoint client) {
    NEHitResult hit;
    if (HitTest(kHitModeDrag, client.x, client.y, hit) == kHitNothing) return;
    MoveCaretTo(hit.row, hit.cell, hit.character, true, m_drag.byRows || !hit.insideVertically, 0, true, -1);
}

void CNEPrgViewerWnd::EndSelectionDrag(bool cancelled) {
    const DragState drag = m_drag;
    m_drag.active = false;
    m_host->SetDragTimer(false);
    const bool click = drag.click && !cancelled;
    if (click && drag.byRows)
        MoveCaretTo(drag.previous.row, drag.previous.cell, drag.previous.character, true, true, 0, true, -1);
    UpdateCaret(1, false, true, -1);
    if (HasSelection()) m_host->Invalidate(nullptr);
    m_host->CaptureMouse(false);
    if (click && !drag.byRows) ToggleFlagCellOnClick(drag.previous);
}

void CNEPrgViewerWnd::ToggleFlagCellOnClick(const RowPos& previous) { ToggleFlagCell(previous, true); }

// Toggles the caret cell's flag as one edit; with requireFlagCellCaret only when the caret stands
// where it stood before the click. True when the flag changed.
bool CNEPrgViewerWnd::ToggleFlagCell(const RowPos& previous, bool requireFlagCellCaret) {
    if (requireFlagCellCaret && (m_selection.caretRow != previous.row || m_selection.caretCell != previous.cell ||
                                 m_selection.caretChar != previous.character))
        return false;
    CNEPrgDocData::CaretCellInfo info;
    if (!m_data.GetCaretCellInfo(m_selection.caretRow, m_selection.caretCell, info)) return false;
    if (info.rowKind < kRowFirstData || info.rowKind > kRowLastData || info.subRow != 0) return false;
    if (info.columnKind < kColumnPublic || info.columnKind > kColumnReference) return false;
    CPrgElement& element = *info.element;
    const std::uint32_t bit = info.columnKind == kColumnPublic   ? PRG_MOD_PUBLIC
                              : info.columnKind == kColumnStatic ? PRG_MOD_STATIC
                                                               : PRG_MOD_REFERENCE;
    bool toggled = false;
    RunEditFrame([&] {
        const std::uint32_t old = element.GetModifiers();
        element.SetModifiers(old ^ bit);
        toggled = m_data.LogFlagsChange(element, old);
    });
    m_lastTypingMark = TypingMark{};
    if (toggled) m_suppressDoubleClick = true;
    return toggled;
}
