// CPrgViewerContainerWnd: the child window a viewer puts into the host's view: it stacks the navigation
// bar (while shown) above the editor window, passes the view's scroll messages to the editor window and
// hands the keyboard focus on to it. Window code only.
#pragma once

#include <wx/window.h>

#include "editor/view/ne_prg_viewer_wnd.h"

class CComNEDocViewer;
class CNavBarWindow;
class CNEViewerWindow;

class CPrgViewerContainerWnd : public wxWindow {
public:
    CPrgViewerContainerWnd(CComNEDocViewer& viewer, CNEPrgDocData& data, IComViewerOwner* owner,
                           CNEDocSetting& setting);
    ~CPrgViewerContainerWnd() override;

    // Creates the window at (0, 0), 1 x 1, in the parent, then the editor window inside it; false when
    // either cannot be made.
    bool Create(wxWindow* parent);
    // Shows the navigation bar above the editor window while show_nav_bar is on, else hides it; without
    // force nothing moves unless the bar's metrics or its showing changed.
    void RecalcLayout(bool force);
    CNavBarWindow* GetNavBar() const { return m_navBar; }
    CNEPrgViewerWnd& GetView() { return m_view; }
    CNEViewerWindow* GetViewWindow() const { return m_viewWindow; }

private:
    void OnSizeEvent(wxSizeEvent& event);
    void OnScrollEvent(wxScrollWinEvent& event);
    void OnFocusEvent(wxFocusEvent& event);

    CComNEDocViewer& m_viewer;
    CNEPrgViewerWnd m_view;
    CNEDocSetting& m_setting;
    IComViewerOwner* m_owner;
    CNavBarWindow* m_navBar = nullptr;        // a child window
    CNEViewerWindow* m_viewWindow = nullptr;  // a child window
};
