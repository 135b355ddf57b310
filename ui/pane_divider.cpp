// Tracking and applying drags of the docking dividers.
#include "ui/pane_divider.h"

#include <wx/dcclient.h>

#include <algorithm>

namespace {

// A pane's room along an axis above its minimum (an unset minimum counts as 0).
int Room(const wxRect& rect, const wxSize& minSize, bool alongX) {
    const int size = alongX ? rect.width : rect.height;
    const int minimum = std::max(0, alongX ? minSize.x : minSize.y);
    return std::max(0, size - minimum);
}

// The largest minimum of a dock's panes along an axis, at least the dock's own.
int DockMinimum(const wxAuiDockInfo& dock, bool alongX) {
    int minimum = std::max(0, dock.min_size);
    for (std::size_t i = 0; i < dock.panes.GetCount(); ++i) {
        const wxAuiPaneInfo* pane = dock.panes.Item(i);
        minimum = std::max(minimum, alongX ? pane->min_size.x : pane->min_size.y);
    }
    return minimum;
}

}  // namespace

CMyPaneDivider::CMyPaneDivider(const UiRect& divider, int minOffset, int maxOffset)
    : m_divider(divider), m_bounds(divider), m_last(divider), m_vertical(divider.Height() > divider.Width()) {
    if (m_vertical) {
        m_bounds.left = divider.left + minOffset;
        m_bounds.right = divider.right + maxOffset;
    } else {
        m_bounds.top = divider.top + minOffset;
        m_bounds.bottom = divider.bottom + maxOffset;
    }
}

const UiRect& CMyPaneDivider::Track(UiPoint pointer) {
    // Along the moving axis the rectangle is w wide, its near edge at pointer - w / 2; it keeps its width
    // when a bound stops it.
    const auto place = [](std::int32_t pointerAt, std::int32_t w, std::int32_t low, std::int32_t high,
                          std::int32_t& nearEdge, std::int32_t& farEdge) {
        nearEdge = pointerAt - w / 2;
        farEdge = pointerAt + w - w / 2;
        if (nearEdge < low) {
            nearEdge = low;
            farEdge = low + w;
        }
        if (farEdge > high) {
            farEdge = high;
            nearEdge = high - w;
        }
    };
    UiRect next = m_last;
    if (m_vertical)
        place(pointer.x, m_divider.Width(), m_bounds.left, m_bounds.right, next.left, next.right);
    else
        place(pointer.y, m_divider.Height(), m_bounds.top, m_bounds.bottom, next.top, next.bottom);
    m_last = next;
    return m_last;
}

CMyAuiManager::CMyAuiManager(wxWindow* managedWindow, unsigned int flags)
    : wxAuiManager(managedWindow, flags & ~wxAUI_MGR_LIVE_RESIZE) {
    Bind(wxEVT_LEFT_DOWN, &CMyAuiManager::OnDividerDown, this);
    Bind(wxEVT_MOTION, &CMyAuiManager::OnDividerMove, this);
    Bind(wxEVT_LEFT_UP, &CMyAuiManager::OnDividerUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CMyAuiManager::OnDividerCaptureLost, this);
}

std::pair<int, int> CMyAuiManager::SashLimits(const wxAuiDockUIPart& part, bool vertical) const {
    if (part.type == wxAuiDockUIPart::typePaneSizer) {
        // Between a pane and the next one of its dock.
        const wxAuiPaneInfoPtrArray& panes = part.dock->panes;
        const int index = panes.Index(part.pane);
        if (index == wxNOT_FOUND || index + 1 >= int(panes.size())) return {0, 0};
        const wxAuiPaneInfo& before = *panes[index];
        const wxAuiPaneInfo& after = *panes[index + 1];
        return {-Room(before.rect, before.min_size, vertical), Room(after.rect, after.min_size, vertical)};
    }
    // Between a dock and the centre: the dock shrinks to its panes' minimum, the centre likewise.
    const wxAuiDockInfo& dock = *part.dock;
    const int dockRoom = std::max(0, (vertical ? dock.rect.width : dock.rect.height) - DockMinimum(dock, vertical));
    int centreRoom = 0;
    for (std::size_t i = 0; i < m_docks.GetCount(); ++i) {
        const wxAuiDockInfo& other = m_docks.Item(i);
        if (other.dock_direction == wxAUI_DOCK_CENTER)
            centreRoom = std::max(centreRoom, (vertical ? other.rect.width : other.rect.height) - DockMinimum(other, vertical));
    }
    const bool growsForward = dock.dock_direction == wxAUI_DOCK_LEFT || dock.dock_direction == wxAUI_DOCK_TOP;
    return growsForward ? std::pair{-dockRoom, centreRoom} : std::pair{-centreRoom, dockRoom};
}

void CMyAuiManager::OnDividerDown(wxMouseEvent& event) {
    wxAuiDockUIPart* part = m_divider ? nullptr : HitTest(event.GetX(), event.GetY());
    if (!part || !part->dock ||
        (part->type != wxAuiDockUIPart::typeDockSizer && part->type != wxAuiDockUIPart::typePaneSizer)) {
        event.Skip();
        return;
    }
    const wxRect& rect = part->rect;
    const UiRect divider{rect.x, rect.y, rect.GetRight() + 1, rect.GetBottom() + 1};
    const auto [minOffset, maxOffset] = SashLimits(*part, divider.Height() > divider.Width());
    m_divider.emplace(divider, minOffset, maxOffset);
    m_action = actionResize;
    m_actionPart = part;
    m_actionOffset = event.GetPosition() - rect.GetTopLeft();
    m_frame->CaptureMouse();
    DrawTracker();
}

void CMyAuiManager::OnDividerMove(wxMouseEvent& event) {
    if (!m_divider) {
        event.Skip();
        return;
    }
    m_divider->Track(UiPoint{event.GetX(), event.GetY()});
    DrawTracker();
}

void CMyAuiManager::OnDividerUp(wxMouseEvent& event) {
    if (!m_divider) {
        event.Skip();
        return;
    }
    EndDrag(true);
}

void CMyAuiManager::OnDividerCaptureLost(wxMouseCaptureLostEvent& event) {
    if (m_divider)
        EndDrag(false);
    else
        event.Skip();
}

// The tracking rectangle over the window: a grey band of the divider's size.
void CMyAuiManager::DrawTracker() {
    wxClientDC dc(m_frame);
    wxDCOverlay overlay(m_overlay, &dc);
    overlay.Clear();
    const UiRect& last = m_divider->GetLastRect();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(*wxBLACK, wxBRUSHSTYLE_CROSSDIAG_HATCH));
    dc.DrawRectangle(last.left, last.top, last.Width(), last.Height());
}

void CMyAuiManager::EndDrag(bool move) {
    {
        wxClientDC dc(m_frame);
        wxDCOverlay overlay(m_overlay, &dc);
        overlay.Clear();
    }
    m_overlay.Reset();
    const UiRect last = m_divider->GetLastRect();
    m_divider.reset();
    if (m_frame->HasCapture()) m_frame->ReleaseMouse();
    if (move && m_actionPart) {
        // The manager's own resize, as if the button went up where the rectangle ended.
        wxMouseEvent release(wxEVT_LEFT_UP);
        release.m_x = last.left + m_actionOffset.x;
        release.m_y = last.top + m_actionOffset.y;
        DoEndResizeAction(release);
    }
    m_action = actionNone;
    m_actionPart = nullptr;
    m_frame->Refresh();
}
