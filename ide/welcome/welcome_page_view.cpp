// The welcome page's window.
#include "ide/welcome/welcome_page_view.h"

#include <wx/dcclient.h>

#include "ide/welcome/welcome_page_host.h"
#include "ui/wx_convert.h"

CWelcomePageView::CWelcomePageView(wxWindow* parent, IWelcomePageServices& services)
    : wxPanel(parent, wxID_ANY), m_helper(this, services) {
    // The page's own background shows until the page has drawn.
    SetBackgroundColour(ToWxColour(services.GetBackgroundColour()));
    Bind(wxEVT_PAINT, &CWelcomePageView::OnPaint, this);
    Bind(wxEVT_SIZE, &CWelcomePageView::OnSize, this);
    Bind(wxEVT_SET_FOCUS, &CWelcomePageView::OnFocus, this);
    Bind(EVT_WELCOME_PAGE_REQUEST, &CWelcomePageView::OnDataRequest, this);
    Bind(EVT_WELCOME_PAGE_COMMAND, &CWelcomePageView::OnPageCommand, this);
}

// The web engine takes seconds to start: the page host is made once the view has first been drawn, after
// the paint, so that the main window shows without waiting for it and a page never shown makes none. A
// view whose host could not be made stays empty.
void CWelcomePageView::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    if (m_hostRequested) return;
    m_hostRequested = true;
    CallAfter([this] {
        m_helper.StartPageHost();
        m_helper.OnInitialUpdate();
    });
}

void CWelcomePageView::OnSize(wxSizeEvent& event) {
    const wxSize size = GetClientSize();
    if (size.x > 0 && size.y > 0) m_helper.OnSize(size.x, size.y);
    event.Skip();
}

void CWelcomePageView::OnFocus(wxFocusEvent& event) {
    m_helper.OnSetFocus();
    event.Skip();
}

void CWelcomePageView::OnDataRequest(wxCommandEvent& event) { m_helper.OnDataRequest(event.GetExtraLong()); }

void CWelcomePageView::OnPageCommand(CWelcomePageCommandEvent& event) {
    m_helper.OnPageCommand(event.GetCommand(), event.GetArgument());
}
