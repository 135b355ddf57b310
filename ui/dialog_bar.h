// CMDialogBar: a docking pane that hosts one window filling the whole pane (a dialog of the IDE or a
// window a plug-in made). The hosted window follows every resize and takes the focus given to the pane.
// CMDialogBarImpl binds a pane to one dialog class and makes the dialog with the pane.
#pragma once

#include <wx/panel.h>
#include <wx/weakref.h>

#include <utility>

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

// A dialog bar of one dialog class. Dialog is default-constructible and has Create(parent, args...)
// returning false when its window cannot be made.
template <class Dialog>
class CMDialogBarImpl : public CMDialogBar {
public:
    // The pane with its dialog filling it, or null, with nothing left behind, when the dialog cannot be
    // made.
    template <typename... A>
    static CMDialogBarImpl* Create(wxWindow* parent, wxWindowID id, A&&... args) {
        auto* bar = new CMDialogBarImpl(parent, id);
        auto* dialog = new Dialog;
        if (!dialog->Create(bar, std::forward<A>(args)...)) {
            delete dialog;
            bar->Destroy();
            return nullptr;
        }
        bar->m_dialog = dialog;
        bar->SetHostedWindow(dialog);
        return bar;
    }
    // The pane owns the dialog's window; it goes with the pane.
    Dialog* GetDialog() const { return m_dialog; }

private:
    CMDialogBarImpl(wxWindow* parent, wxWindowID id) : CMDialogBar(parent, id) {}

    Dialog* m_dialog = nullptr;
};
