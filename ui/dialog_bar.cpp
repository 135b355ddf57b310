// A docking pane that hosts one window filling it.
#include "ui/dialog_bar.h"

#include <wx/toplevel.h>

CMDialogBar::CMDialogBar(wxWindow* parent, wxWindowID id) : wxPanel(parent, id) {
    Bind(wxEVT_SIZE, &CMDialogBar::OnSize, this);
    Bind(wxEVT_SET_FOCUS, &CMDialogBar::OnFocus, this);
    Bind(wxEVT_SHOW, &CMDialogBar::OnShow, this);
}

void CMDialogBar::SetHostedWindow(wxWindow* window) {
    m_hosted = window;
    if (!window) return;
    // Reparenting precedes the fit, and showing comes last so the window appears already at the
    // pane's size.
    if (window->GetParent() != this) window->Reparent(this);
    AdjustLayout();
    window->Show();
}

void CMDialogBar::SetHostedWindowMaker(std::function<wxWindow*(CMDialogBar& pane)> maker) {
    m_maker = std::move(maker);
    // A pane already on screen gets no further show event to trigger the maker, so it runs here.
    if (IsShown()) ProvideHostedWindow();
}

wxWindow* CMDialogBar::ProvideHostedWindow() {
    // The exchange empties m_maker before the call, so a show event or nested request raised while
    // the maker works cannot run it twice.
    if (m_maker) SetHostedWindow(std::exchange(m_maker, nullptr)(*this));
    return m_hosted.get();
}

void CMDialogBar::OnShow(wxShowEvent& event) {
    event.Skip();
    if (event.IsShown()) ProvideHostedWindow();
}

void CMDialogBar::AdjustLayout() {
    wxWindow* hosted = m_hosted.get();
    if (!hosted) return;
    auto* top = wxDynamicCast(wxGetTopLevelParent(this), wxTopLevelWindow);
    if (top && top->IsIconized()) return;
    hosted->SetSize(GetClientSize());
}

void CMDialogBar::OnSize(wxSizeEvent& event) {
    event.Skip();
    AdjustLayout();
}

void CMDialogBar::OnFocus(wxFocusEvent& event) {
    // The weak reference turns null when the hosted window is destroyed, and the event is then
    // left to default handling.
    if (wxWindow* hosted = m_hosted.get())
        hosted->SetFocus();
    else
        event.Skip();
}
