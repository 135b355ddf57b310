// The viewer's container window.
#include "editor/view/prg_viewer_container_wnd.h"

#include <algorithm>

#include "editor/ne_doc_setting.h"
#include "editor/view/nav_bar_window.h"
#include "editor/view/ne_doc_viewer.h"
#include "editor/view/ne_viewer_window.h"

CPrgViewerContainerWnd::CPrgViewerContainerWnd(CComNEDocViewer& viewer, CNEPrgDocData& data, IComViewerOwner* owner,
                                               CNEDocSetting& setting)
    : m_viewer(viewer), m_view(&viewer, data, owner, setting), m_setting(setting), m_owner(owner) {}

// The base class would delete the child windows only after the members, m_view among them, are
// gone; that is why the body destroys them itself.
CPrgViewerContainerWnd::~CPrgViewerContainerWnd() {
    m_viewer.OnContainerDestroyed();
    // The editor window reaches the view while it goes, so it goes before the view.
    DestroyChildren();
}

bool CPrgViewerContainerWnd::Create(wxWindow* parent) {
    if (!parent || !wxWindow::Create(parent, wxID_ANY, wxPoint(0, 0), wxSize(1, 1), wxCLIP_CHILDREN)) return false;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The editor window is made first because the bar is given a pointer to it. The bar starts
    // hidden and RecalcLayout shows it when the setting asks for it.
    m_viewWindow = new CNEViewerWindow(this, m_view);
    m_navBar = new CNavBarWindow(this, m_viewWindow, m_owner, m_setting);
    m_navBar->Hide();
    // On failure the two child windows already exist; they stay children of this window and go
    // with it. No handler is bound yet at that point.
    if (!m_view.Create(m_viewWindow)) return false;
    Bind(wxEVT_SIZE, &CPrgViewerContainerWnd::OnSizeEvent, this);
    Bind(wxEVT_SET_FOCUS, &CPrgViewerContainerWnd::OnFocusEvent, this);
    for (const wxEventTypeTag<wxScrollWinEvent>& type :
         {wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
          wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        Bind(type, &CPrgViewerContainerWnd::OnScrollEvent, this);
    return true;
}

// Gives the bar its height at the top and the editor window the rest: with a client area 600 high
// and a bar of 28, the editor window starts at 28 and is 572 high.
void CPrgViewerContainerWnd::RecalcLayout(bool force) {
    if (!m_viewWindow || !m_navBar) return;
    const wxSize size = GetClientSize();
    std::int32_t barHeight = 0;
    if (m_setting.show_nav_bar) {
        const bool changed = m_navBar->Remeasure();
        // A bar that was hidden goes on to the layout even without force, since the editor window
        // has to make room for it.
        if (!m_navBar->IsShown()) m_navBar->Show();
        else if (!changed && !force) return;
        barHeight = m_navBar->GetBar().GetBarHeight();
        m_navBar->SetSize(0, 0, size.x, barHeight);
    } else {
        if (!m_navBar->IsShown() && !force) return;
        m_navBar->Hide();
    }
    // The height stops at 0 when the client area is shorter than the bar.
    m_viewWindow->SetSize(0, barHeight, size.x, std::max(0, size.y - barHeight));
}

void CPrgViewerContainerWnd::OnSizeEvent(wxSizeEvent& event) {
    event.Skip();
    // Forced, because a new client size moves the children although neither the bar's metrics nor
    // its showing changed.
    RecalcLayout(true);
}

void CPrgViewerContainerWnd::OnScrollEvent(wxScrollWinEvent& event) {
    const int code = MapScrollEventType(event.GetEventType(), event.GetOrientation());
    // A negative code marks an event with no scroll code, which is dropped.
    if (code >= 0) m_view.Scroll(code, event.GetPosition(), true, -1);
}

void CPrgViewerContainerWnd::OnFocusEvent(wxFocusEvent&) {
    if (m_viewWindow) m_viewWindow->SetFocus();
}
