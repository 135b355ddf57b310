// CWelcomePageView: the welcome page's window in its page of the main window. Its helper makes the page
// host as its only child once the view has first been drawn, and answers the host's data requests and
// page commands.
#pragma once

#include <wx/panel.h>

#include "ide/welcome/welcome_page_helper.h"

class CWelcomePageCommandEvent;

class CWelcomePageView : public wxPanel {
public:
    CWelcomePageView(wxWindow* parent, IWelcomePageServices& services);

    CWelcomePageDummyViewHelper& GetHelper() { return m_helper; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnFocus(wxFocusEvent& event);
    void OnDataRequest(wxCommandEvent& event);
    void OnPageCommand(CWelcomePageCommandEvent& event);

    CWelcomePageDummyViewHelper m_helper;
    bool m_hostRequested = false;
};
