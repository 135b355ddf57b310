// CMDialogBar: a docking pane that hosts one window filling the whole pane (a dialog of the IDE or a
// window a plug-in made). The hosted window follows every resize and takes the focus given to the pane.
// A pane not shown at start can make its window when it is first needed instead.
// CMDialogBarImpl binds a pane to one dialog class and makes the dialog with the pane.
#pragma once

#include <wx/panel.h>
#include <wx/weakref.h>

#include <functional>
#include <utility>

class CMDialogBar : public wxPanel {
public:
    CMDialogBar(wxWindow* parent, wxWindowID id);

    // Makes the window the pane's child and fits it; null leaves the pane empty.
    void SetHostedWindow(wxWindow* window);
    wxWindow* GetHostedWindow() const { return m_hosted.get(); }
    // The hosted window is made when it is first needed: when the pane is first shown (at once when it
    // is shown now), or asked for by ProvideHostedWindow. The maker makes the window as the pane's child,
    // or returns null, and runs once.
    void SetHostedWindowMaker(std::function<wxWindow*(CMDialogBar& pane)> maker);
    // The hosted window, made first when its maker has not run yet; null when there is none.
    wxWindow* ProvideHostedWindow();
    // Whether the pane has its window or can still make it.
    bool HasOrMakesHostedWindow() const { return m_hosted || m_maker; }
    // Fits the hosted window to the client area (skipped while the top window is minimised).
    void AdjustLayout();

private:
    void OnSize(wxSizeEvent& event);
    void OnFocus(wxFocusEvent& event);
    void OnShow(wxShowEvent& event);

    wxWeakRef<wxWindow> m_hosted;
    std::function<wxWindow*(CMDialogBar&)> m_maker;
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
