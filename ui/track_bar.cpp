// The dialog divider bar and its drag.
#include "ui/track_bar.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>

namespace {

// The ghost's left and top edges take the light colour, its right and bottom edges the dark one.
const wxColour kGhostLight(225, 225, 225);
const wxColour kGhostDark(64, 64, 64);

UiPoint ScreenPointer(const wxWindow* window, const wxMouseEvent& event) {
    const wxPoint point = window->ClientToScreen(event.GetPosition());
    return UiPoint{point.x, point.y};
}

}  // namespace

// Works on the bar's top-left corner. With start.x 200, a pointer going from 510 to 560 and limits
// 0 to 396, x becomes 250; a pointer at 900 would give 590 and is held at 396. When the bar is
// larger than the parent, the upper limit is negative; the inner max raises it to the lower one,
// because std::clamp requires the bounds in order.
UiPoint TrackBarPosition(UiPoint start, UiPoint pointerStart, UiPoint pointer, const UiRect& limits) {
    return UiPoint{std::clamp(start.x + pointer.x - pointerStart.x, limits.left, std::max(limits.left, limits.right)),
                   std::clamp(start.y + pointer.y - pointerStart.y, limits.top, std::max(limits.top, limits.bottom))};
}

// wxWANTS_CHARS asks the toolkit to deliver keys that a dialog would otherwise use for navigation,
// so that OnKeyDown sees them.
CTrackBar::CTrackBar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxWindow(parent, id, pos, size, wxBORDER_NONE | wxWANTS_CHARS),
      m_face(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)) {
    Bind(wxEVT_PAINT, &CTrackBar::OnPaint, this);
    Bind(wxEVT_SET_CURSOR, &CTrackBar::OnSetCursor, this);
    Bind(wxEVT_LEFT_DOWN, &CTrackBar::OnLeftDown, this);
    Bind(wxEVT_MOTION, &CTrackBar::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &CTrackBar::OnLeftUp, this);
    Bind(wxEVT_RIGHT_DOWN, &CTrackBar::OnRightDown, this);
    Bind(wxEVT_KEY_DOWN, &CTrackBar::OnKeyDown, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CTrackBar::OnCaptureLost, this);
}

void CTrackBar::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    dc.SetBrush(wxBrush(m_face));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(GetClientRect());
}

void CTrackBar::OnSetCursor(wxSetCursorEvent& event) {
    if (m_listener)
        event.SetCursor(m_cursor);
    else
        event.Skip();
}

void CTrackBar::OnLeftDown(wxMouseEvent& event) {
    // Nothing starts while any window of the program holds the mouse capture. EndDrag and
    // DrawGhost use the listener and the parent without testing them, so both have to be there
    // from here until the drag ends.
    if (m_dragging || wxWindow::GetCapture() || !m_listener || !GetParent()) return;
    const wxRect rect = GetRect();
    const wxSize client = GetParent()->GetClientSize();
    m_start = UiPoint{rect.x, rect.y};
    m_position = m_start;
    m_pointerStart = ScreenPointer(this, event);
    // Limits for the bar's corner, not for the pointer: a parent 600 wide and a bar 4 wide allow 0
    // to 596, which keeps the whole bar inside.
    m_limits = UiRect{0, 0, client.x - rect.width, client.y - rect.height};
    m_dragging = true;
    CaptureMouse();
    // Key events go to the focused window, so without the focus Esc could not cancel the drag.
    SetFocus();
    Update();
    DrawGhost();
}

void CTrackBar::TrackTo(const wxMouseEvent& event) {
    const UiPoint position = TrackBarPosition(m_start, m_pointerStart, ScreenPointer(this, event), m_limits);
    // Movement across the bar's axis is stored but does not redraw the ghost.
    const bool moved = AlongAxis(position) != AlongAxis(m_position);
    m_position = position;
    if (moved) DrawGhost();
}

void CTrackBar::OnMotion(wxMouseEvent& event) {
    if (m_dragging) TrackTo(event);
}

void CTrackBar::OnLeftUp(wxMouseEvent& event) {
    if (!m_dragging) return;
    // The button may come up at a point no motion event reported, so the release point is taken in
    // before the drag is closed.
    TrackTo(event);
    EndDrag(true);
}

void CTrackBar::OnRightDown(wxMouseEvent& event) {
    if (m_dragging)
        EndDrag(false);
    else
        event.Skip();
}

void CTrackBar::OnKeyDown(wxKeyEvent& event) {
    // While dragging, keys other than Esc are swallowed; otherwise they pass on to the default
    // handling.
    if (m_dragging && event.GetKeyCode() == WXK_ESCAPE)
        EndDrag(false);
    else if (!m_dragging)
        event.Skip();
}

void CTrackBar::OnCaptureLost(wxMouseCaptureLostEvent&) {
    // The capture is already gone at this point, which is why EndDrag asks HasCapture before
    // releasing it.
    if (m_dragging) EndDrag(false);
}

// The ghost bar over the parent, at the bar's size: light grey inside a raised frame. The previous ghost
// goes with the overlay's restore.
void CTrackBar::DrawGhost() {
    wxClientDC dc(GetParent());
    wxDCOverlay overlay(m_overlay, &dc);
    overlay.Clear();
    const wxSize size = GetSize();
    const wxRect ghost(m_position.x, m_position.y, size.x, size.y);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxLIGHT_GREY_BRUSH);
    dc.DrawRectangle(ghost);
    dc.SetPen(wxPen(kGhostLight));
    dc.DrawLine(ghost.GetLeft(), ghost.GetBottom(), ghost.GetLeft(), ghost.GetTop());
    dc.DrawLine(ghost.GetLeft(), ghost.GetTop(), ghost.GetRight(), ghost.GetTop());
    dc.SetPen(wxPen(kGhostDark));
    dc.DrawLine(ghost.GetRight(), ghost.GetTop(), ghost.GetRight(), ghost.GetBottom());
    // DrawLine leaves out its end point, so the line runs to one pixel left of the ghost to cover
    // the bottom left corner.
    dc.DrawLine(ghost.GetRight(), ghost.GetBottom(), ghost.GetLeft() - 1, ghost.GetBottom());
}

// Common end of every drag. The flag goes down first, so events raised by the clean-up no longer
// find a drag to cancel.
void CTrackBar::EndDrag(bool accept) {
    m_dragging = false;
    {
        wxClientDC dc(GetParent());
        wxDCOverlay overlay(m_overlay, &dc);
        overlay.Clear();
    }
    // The overlay's drawing objects must be gone before this, hence the block above. Resetting
    // drops the saved background, so the next drag saves the parent afresh.
    m_overlay.Reset();
    GetParent()->Refresh();
    if (HasCapture()) ReleaseMouse();
    // Called last, when the ghost and the capture are gone, so the listener can lay out the panes
    // freely. A release at the starting position, such as a plain click, reports nothing.
    if (accept && AlongAxis(m_position) != AlongAxis(m_start))
        m_listener->OnTrackBarMoved(m_vertical, AlongAxis(m_start), AlongAxis(m_position), m_userValue);
}
