// CMyButton: a push button, check box or radio button of the IDE's dialogs. With a colour provider it
// is drawn in the scheme's text colour (a monochrome frame of its kind); without one it looks native.
#pragma once

#include <wx/control.h>

#include "ui/button_look.h"
#include "ui/ui_colours.h"

class CMyButton : public wxControl {
public:
    CMyButton(wxWindow* parent, wxWindowID id, const wxString& label, ButtonKind kind,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);

    ButtonKind GetKind() const { return m_kind; }
    // Null (the native look) unless the owner sets one.
    void SetColourProvider(UiRowColours provider);
    // The checked state of a check box or radio button; checking a radio button clears its siblings'.
    bool GetValue() const { return m_checked; }
    void SetValue(bool checked);

    // What a click does: a check box toggles, a radio button becomes checked; then the button's event
    // (wxEVT_BUTTON, wxEVT_CHECKBOX or wxEVT_RADIOBUTTON) goes to the owner.
    void Click();
    ButtonState GetState() const;

protected:
    wxSize DoGetBestClientSize() const override;
    bool AcceptsFocus() const override { return IsEnabled(); }

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void SetHot(bool hot);
    void PaintNative(wxDC& dc);

    ButtonKind m_kind;
    UiRowColours m_provider;
    bool m_checked = false;
    bool m_pushed = false;
    bool m_hot = false;
};
