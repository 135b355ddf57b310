// The hover tip's timing and suppression rules and its placement next to the pointer.
#include "ui/tip_tracker.h"

#include <algorithm>

namespace {
bool SamePoint(UiPoint a, UiPoint b) { return a.x == b.x && a.y == b.y; }
}  // namespace

CTipTracker::TickAction CTipTracker::OnTick(UiPoint pointer, std::uint64_t now, bool visible) {
    // Movement restarts the rest period, even over a visible tip.
    if (!SamePoint(pointer, m_lastPointer)) {
        m_lastPointer = pointer;
        m_lastChange = now;
        return TickAction::None;
    }
    if (visible) return TickAction::HideIfStale;
    if (now < m_lastChange + kRestMs) return TickAction::None;
    // Restarting the period spaces out the questions: a resting pointer asks again after another
    // 300 ms, not on the next tick.
    m_lastChange = now;
    return m_suppressed ? TickAction::None : TickAction::AskSources;
}

bool CTipTracker::OnPointerMove(UiPoint pointer, bool nothingHeld, std::uint64_t now) {
    // m_lastPointer is left for OnTick to update. A move event at the same point does not lift the
    // suppression.
    if (SamePoint(pointer, m_lastPointer)) return false;
    if (nothingHeld) m_suppressed = false;
    m_lastChange = now;
    return true;
}

void CTipTracker::OnInput(std::uint64_t now) {
    m_suppressed = true;
    m_lastChange = now;
}

bool CTipTracker::IsStale(std::uint64_t now, bool visible) {
    // Shown at 1000, a tip is stale from 31000 on.
    if (!visible || now <= m_lastChange + kStaleMs) return false;
    m_lastChange = now;
    m_suppressed = true;
    return true;
}

UiPoint PlaceTipWindow(UiPoint anchor, std::int32_t offset, UiSize size, const UiRect& monitor) {
    UiPoint at = anchor;
    // With right edge 1920, width 300 and anchor 1700, x becomes 1920 - 25 - 300 = 1595.
    if (at.x + size.cx > monitor.right - 25) at.x = std::max(0, monitor.right - 25 - size.cx);
    if (anchor.y + offset + size.cy <= monitor.bottom) {
        at.y = anchor.y + offset;
    } else {
        at.y = std::max(0, anchor.y - offset - size.cy);
    }
    return at;
}
