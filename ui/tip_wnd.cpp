// The hover tip window: asking windows for tips, the event filter that hides and suppresses them,
// measuring, placing and painting the mark-up.
#include "ui/tip_wnd.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/popupwin.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>

#include "port/clock.h"
#include "ui/registered_messages.h"
#include "ui/window_monitor.h"
#include "ui/wx_draw_surface.h"

namespace {

UiPoint RealPointer() {
    const wxPoint at = wxGetMousePosition();
    return {at.x, at.y};
}

// The window under a screen point; a disabled child there is taken instead (disabled controls get tips
// too).
wxWindow* WindowUnderPoint(UiPoint point) {
    const wxPoint at(point.x, point.y);
    wxWindow* window = wxFindWindowAtPoint(at);
    if (!window) return nullptr;
    for (wxWindow* child : window->GetChildren()) {
        if (!child->IsShown() || child->GetId() == 0xFFFF) continue;
        // The first shown child containing the point decides: if it is enabled, the window wx
        // found is kept.
        if (child->GetScreenRect().Contains(at)) return child->IsEnabled() ? window : child;
    }
    return window;
}

// The main window itself does not count, nor do windows inside other top-level windows such as
// dialogs.
bool IsInMainWindow(wxWindow* window) {
    wxWindow* main = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    return main && window && window != main && wxGetTopLevelParent(window) == main;
}

}  // namespace

// Holds no tip state of its own; each paint event goes back to the owner, which therefore has to
// outlive the popup.
class CTipWnd::CTipPopup : public wxPopupWindow {
public:
    CTipPopup(CTipWnd& owner, wxWindow* parent) : wxPopupWindow(parent, wxBORDER_NONE), m_owner(owner) {
        SetLabel(wxS("TovikTipWnd"));
        // Tells wx not to erase the background first. Paint covers the whole client area itself.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(this);
            m_owner.Paint(dc);
        });
    }

private:
    CTipWnd& m_owner;
};

CTipWnd::CTipWnd() : m_pointer(RealPointer), m_clock(GetTickCount64) {}

CTipWnd::~CTipWnd() { Destroy(); }

void CTipWnd::SetPointerSource(std::function<UiPoint()> source) {
    m_pointer = source ? std::move(source) : RealPointer;
    // A new tracker starts from the new source's position, so the first tick does not compare it
    // with a point from the old one. This also clears any suppression.
    if (m_popup) m_tracker = std::make_unique<CTipTracker>(m_pointer(), Now());
}

// The popup and the tracker are made together, so the other methods test only m_popup before using
// m_tracker. A second call changes nothing.
bool CTipWnd::Create(bool noTimer, wxWindow* parent) {
    if (m_popup) return true;
    if (!parent && wxTheApp) parent = wxTheApp->GetTopWindow();
    m_popup = new CTipPopup(*this, parent);
    m_tracker = std::make_unique<CTipTracker>(m_pointer(), Now());
    if (!noTimer) {
        m_timer = std::make_unique<wxTimer>();
        m_timer->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnTimerTick(); });
        m_timer->Start(kTimerMs);
    }
    wxEvtHandler::AddFilter(this);
    m_filtering = true;
    if (wxTheApp) wxTheApp->Bind(wxEVT_ACTIVATE_APP, &CTipWnd::OnAppActivate, this);
    return true;
}

// The timer goes first, so no tick arrives during the teardown. Each step clears what it released,
// which lets the destructor run this again after an explicit call.
void CTipWnd::Destroy() {
    m_timer.reset();
    if (m_filtering) {
        // wx keeps a plain pointer to the filter, so it must be removed before this object goes
        // away.
        wxEvtHandler::RemoveFilter(this);
        m_filtering = false;
        if (wxTheApp) wxTheApp->Unbind(wxEVT_ACTIVATE_APP, &CTipWnd::OnAppActivate, this);
    }
    m_text.Free();
    if (m_popup) {
        m_popup->Destroy();
        m_popup = nullptr;
    }
}

wxWindow* CTipWnd::GetWindow() const { return m_popup; }

bool CTipWnd::IsTipVisible() const { return m_popup && m_popup->IsShown(); }

void CTipWnd::HideTip() {
    m_text.Free();
    if (m_popup) m_popup->Hide();
}

void CTipWnd::HideIfStale(std::uint64_t now) {
    // IsStale also suppresses further tips, so the same tip does not come straight back under a
    // resting pointer.
    if (m_popup && m_tracker->IsStale(now ? now : Now(), IsTipVisible())) HideTip();
}

// Measures first, since placing needs the size, then moves and shows the popup. Empty text or an
// inactive application hides the current tip instead. True means that the tip is on screen.
bool CTipWnd::ShowTip(const WCHAR* text, const UiPoint* anchor, int offset, bool keepPosition) {
    if (!m_popup) return false;
    if (IsEmptyText(text) || !wxTheApp || !wxTheApp->IsActive()) {
        HideTip();
        return false;
    }
    const bool visible = m_popup->IsShown();
    // The same text leaves the tip where it is and does not call OnShown, so repeated requests do
    // not prolong its life.
    if (visible && std::u16string_view(text) == std::u16string_view(m_text.GetText())) return true;
    m_text.Assign(text);
    m_offset = std::max(offset, 0);

    UiRect monitor;
    // This rectangle limits columns and lines; it is read again below for the monitor at the
    // anchor, where the tip is placed.
    GetWindowMonitorRect(m_popup, monitor);
    {
        wxClientDC dc(m_popup);
        CWxDrawSurface surface(dc);
        LOGFONTW font;
        surface.GetDefaultGuiFont(font);
        m_markup.Draw(surface, m_text.GetText(), font, monitor, m_offset, false);
    }

    UiPoint at;
    if (visible && keepPosition) {
        const wxPoint position = m_popup->GetPosition();
        // PlaceTipWindow adds the offset again: a tip at y 220 with offset 20 gives anchor 200 and
        // returns to 220 if it still fits below.
        at = {position.x, position.y - m_offset};
    } else {
        at = anchor ? *anchor : m_pointer();
    }
    wxWindow* under = wxFindWindowAtPoint(wxPoint(at.x, at.y));
    GetWindowMonitorRect(under ? under : m_popup, monitor);
    const UiSize size = m_markup.GetSize();
    const UiPoint placed = PlaceTipWindow(at, m_offset, size, monitor);
    m_popup->SetSize(placed.x, placed.y, size.cx, size.cy);
    if (visible) {
        // A popup already on screen would otherwise keep showing the old text.
        m_popup->Refresh();
    } else {
        m_popup->Show();
    }
    m_tracker->OnShown(Now());
    return true;
}

void CTipWnd::OnTimerTick() {
    if (!m_popup) return;
    // Pointer and time are read once, so the sources are asked about the same point that the
    // tracker found at rest.
    const UiPoint pointer = m_pointer();
    const std::uint64_t now = Now();
    switch (m_tracker->OnTick(pointer, now, IsTipVisible())) {
        case CTipTracker::TickAction::HideIfStale:
            HideIfStale(now);
            break;
        case CTipTracker::TickAction::AskSources:
            AskTipSources(pointer);
            break;
        case CTipTracker::TickAction::None:
            break;
    }
}

void CTipWnd::AskTipSources(UiPoint pointer) {
    // No tips while a window holds the mouse (a drag or a held button).
    if (wxWindow::GetCapture()) return;
    CWString text;
    // The frame source comes first; when it answers true, the window under the pointer is not
    // asked.
    if (m_frameSource && m_frameSource(pointer, text)) {
        const UiPoint anchor{pointer.x + 10, pointer.y};
        ShowTip(text.GetText(), &anchor, 20, false);
        return;
    }
    wxWindow* window = WindowUnderPoint(pointer);
    if (!IsInMainWindow(window)) return;
    const wxPoint client = window->ScreenToClient(wxPoint(pointer.x, pointer.y));
    CTipRequest request;
    request.point = {client.x, client.y};
    // The request lives on this stack frame. ProcessEvent returns only after the handlers have
    // run, so the pointer is good during the event and must not be kept. A window answers by
    // filling in the request and setting the result to 1.
    CRegisteredMessageEvent event(g_msgTipWnd, reinterpret_cast<UINT_PTR>(&request), 0);
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
    if (event.GetResult() != 1) return;
    const UiPoint anchor{pointer.x + 20, pointer.y};
    ShowTip(request.text.GetText(), &anchor, request.offset, false);
}

// Sees events before their normal handling and returns Event_Skip throughout, so it watches
// without consuming anything.
int CTipWnd::FilterEvent(wxEvent& event) {
    const wxEventType type = event.GetEventType();
    if (!m_popup) return Event_Skip;
    if (type == wxEVT_MOTION) {
        auto& mouse = static_cast<wxMouseEvent&>(event);
        auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
        // Motion events carry client coordinates, while the tracker compares screen points.
        const wxPoint screen = window ? window->ClientToScreen(mouse.GetPosition()) : mouse.GetPosition();
        const bool nothingHeld = !mouse.ButtonIsDown(wxMOUSE_BTN_ANY) && !mouse.HasAnyModifiers();
        // OnPointerMove has to stand first in the condition: it restarts the rest period and may
        // lift the suppression even when no tip is visible.
        if (m_tracker->OnPointerMove({screen.x, screen.y}, nothingHeld, Now()) && IsTipVisible()) HideTip();
    } else if (type == wxEVT_KEY_DOWN || type == wxEVT_KEY_UP || type == wxEVT_LEFT_DOWN ||
               type == wxEVT_RIGHT_DOWN || type == wxEVT_MIDDLE_DOWN || type == wxEVT_MOUSEWHEEL) {
        // Runs without a visible tip too, so typing or clicking also stops a tip that has not
        // appeared yet.
        m_tracker->OnInput(Now());
        if (IsTipVisible()) HideTip();
    }
    return Event_Skip;
}

void CTipWnd::OnAppActivate(wxActivateEvent& event) {
    if (!event.GetActive()) HideTip();
    // Lets other handlers of the activation event run as well.
    event.Skip();
}

void CTipWnd::Paint(wxDC& dc) {
    CWxDrawSurface surface(dc);
    const wxSize client = m_popup->GetClientSize();
    const UiRect all{0, 0, client.x, client.y};
    // The colours come from the previous walk, because colour tags are found only while walking
    // and the box must be filled before the text. ShowTip's measuring pass supplies them for the
    // first paint.
    surface.FillRect(all, m_markup.GetBackground());
    surface.FrameRect(all, m_markup.GetBorder());
    if (m_text.IsEmpty()) return;
    UiRect monitor;
    GetWindowMonitorRect(m_popup, monitor);
    LOGFONTW font;
    surface.GetDefaultGuiFont(font);
    m_markup.Draw(surface, m_text.GetText(), font, monitor, m_offset, true);
}
