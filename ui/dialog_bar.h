// CMDialogBar: a docking pane that hosts one window filling the whole pane (a dialog of the IDE or a
// window a plug-in made). The hosted window follows every resize and takes the focus given to the pane.
#pragma once

#include <wx/panel.h>
#include <wx/weakref.h>

class CMDialogBar : public wxPanel {
public:
    CMDialogBar(wxWindow* parent, wxWindowID id);

    // Makes the window the pane's child and fits it; null leaves the pane empty.
    void SetHostedWindow(wxWindow* window);
    wxWindow* GetHostedWindow() const { return m_hosted.get(); }
    // Fits the hosted window to the client area (skipped while the top window is minimised).
    void AdjustLayout();

private:
    void OnSize(wxSizeEvent& event);
    void OnFocus(wxFocusEvent& event);

    wxWeakRef<wxWindow> m_hosted;
};
