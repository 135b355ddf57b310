// Dividers between the main window's docking panes. CMyPaneDivider tracks one drag: a rectangle of the
// divider's size follows the pointer inside bounds set by the neighbouring panes' minimum sizes. The
// window's docking manager (CMyAuiManager) runs one for each drag of a sash, draws the rectangle over
// the window and resizes the panes once, on release, by the final offset.
#pragma once

#include <wx/aui/framemanager.h>
#include <wx/overlay.h>

#include <optional>

#include "ui/ui_geometry.h"

class CMyPaneDivider {
public:
    // A vertical divider (taller than wide) moves left and right. The offsets are how far its rectangle
    // may move back (negative) and forward.
    CMyPaneDivider(const UiRect& divider, int minOffset, int maxOffset);

    bool IsVertical() const { return m_vertical; }
    const UiRect& GetBounds() const { return m_bounds; }
    const UiRect& GetLastRect() const { return m_last; }
    // Centres the rectangle on the pointer along the moving axis, kept inside the bounds; returns it.
    const UiRect& Track(UiPoint pointer);
    // How far the last rectangle lies from the divider.
    UiPoint GetOffset() const { return UiPoint{m_last.left - m_divider.left, m_last.top - m_divider.top}; }

private:
    UiRect m_divider;
    UiRect m_bounds;
    UiRect m_last;
    bool m_vertical;
};

class CMyAuiManager : public wxAuiManager {
public:
    explicit CMyAuiManager(wxWindow* managedWindow = nullptr, unsigned int flags = wxAUI_MGR_DEFAULT);

    // The drag in progress, or none.
    const CMyPaneDivider* GetActiveDivider() const { return m_divider ? &*m_divider : nullptr; }

private:
    void OnDividerDown(wxMouseEvent& event);
    void OnDividerMove(wxMouseEvent& event);
    void OnDividerUp(wxMouseEvent& event);
    void OnDividerCaptureLost(wxMouseCaptureLostEvent& event);
    // The offsets the neighbours of a sash allow: {back, forward}.
    std::pair<int, int> SashLimits(const wxAuiDockUIPart& part, bool vertical) const;
    void DrawTracker();
    void EndDrag(bool move);

    std::optional<CMyPaneDivider> m_divider;
    wxOverlay m_overlay;
};
