// CNavBarWindow: the wx window of the navigation bar: it measures, lays out and paints its
// CPrgViewerToolbar, tracks the hovered box, and hands a click or the focus on to the editor window.
// Window code only.
#pragma once

#include <wx/dcmemory.h>
#include <wx/window.h>

#include <memory>

#include "editor/view/prg_viewer_toolbar.h"

class CNEDocSetting;
class CWxDrawSurface;
class IComViewerOwner;

class CNavBarWindow : public wxWindow {
public:
    CNavBarWindow(wxWindow* parent, wxWindow* editor, IComViewerOwner* owner, const CNEDocSetting& setting);
    ~CNavBarWindow() override;

    // Measures the bar font again; true when the bar's metrics changed.
    bool Remeasure();
    CPrgViewerToolbar& GetBar() { return m_bar; }
    // The font the bar draws in.
    const LOGFONTW& GetBarFont() const { return m_font; }

private:
    void OnPaintEvent(wxPaintEvent& event);
    void OnSizeEvent(wxSizeEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnFocusOrClick(wxEvent& event);

    CPrgViewerToolbar m_bar;
    wxWindow* m_editor;
    IComViewerOwner* m_owner;
    const CNEDocSetting& m_setting;
    LOGFONTW m_font{};
    wxBitmap m_measureBitmap;
    wxMemoryDC m_measureDC;
    std::unique_ptr<CWxDrawSurface> m_measure;
};
