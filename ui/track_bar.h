// CTrackBar: a divider bar between two panes inside a dialog. Dragging it shows a ghost bar over the
// parent; on release its listener learns the old and new position and lays out the panes (the bar does
// not move itself). Esc, the right button and a lost capture cancel the drag.
#pragma once

#include <wx/cursor.h>
#include <wx/overlay.h>
#include <wx/window.h>

#include <cstdint>

#include "ui/ui_geometry.h"

class ITrackBarNotify {
public:
    // Positions are the bar's left edge (vertical bar) or top edge (horizontal bar) in the parent's
    // client coordinates.
    virtual void OnTrackBarMoved(bool vertical, int oldPosition, int newPosition, std::int64_t userValue) = 0;

protected:
    ~ITrackBarNotify() = default;
};

// Where a dragged bar goes: its start plus the pointer's movement, each axis limited to the limits
// (the parent's client area less the bar's size).
UiPoint TrackBarPosition(UiPoint start, UiPoint pointerStart, UiPoint pointer, const UiRect& limits);

class CTrackBar : public wxWindow {
public:
    CTrackBar(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize);

    // Vertical (the default) moves left and right; owners of a horizontal bar set its cursor too.
    void SetVertical(bool vertical) { m_vertical = vertical; }
    bool IsVertical() const { return m_vertical; }
    void SetBarCursor(const wxCursor& cursor) { m_cursor = cursor; }
    // Without a listener the bar cannot be dragged and shows the default cursor.
    void SetListener(ITrackBarNotify* listener) { m_listener = listener; }
    void SetUserValue(std::int64_t value) { m_userValue = value; }
    bool IsDragging() const { return m_dragging; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnSetCursor(wxSetCursorEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    void TrackTo(const wxMouseEvent& event);
    void DrawGhost();
    void EndDrag(bool accept);
    int AlongAxis(UiPoint point) const { return m_vertical ? point.x : point.y; }

    bool m_vertical = true;
    wxCursor m_cursor{wxCURSOR_SIZEWE};
    wxColour m_face;
    ITrackBarNotify* m_listener = nullptr;
    std::int64_t m_userValue = 0;

    bool m_dragging = false;
    UiPoint m_start;
    UiPoint m_pointerStart;
    UiPoint m_position;
    UiRect m_limits;
    wxOverlay m_overlay;
};
