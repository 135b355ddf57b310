// The hyperlink control.
#include "ui/hyper_linker.h"

#include <wx/utils.h>

#include "ui/link_opener.h"
#include "ui/wx_convert.h"

// Runs a text control as a link: events change the hovered, focused and visited flags, and
// ShowState turns these into a colour through HyperLinkerColour. Clicks and the Space key meet in
// OpenAddress. Hovering relies on mouse capture, so each path that ends it must also leave the
// capture released.
COLORREF HyperLinkerColour(bool hovered, bool focused, bool visited) {
    if (hovered) return 0x0000FF;
    if (focused) return 0x808000;
    if (visited) return 0x800080;
    return 0xFF0000;
}

bool CHyperLinker::Create(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                          const wxSize& size, long style) {
    wxString text = label;
    // Whichever of label and address is missing is filled from the other; when both are set, they
    // stay different.
    if (!m_address.IsEmpty() && text.empty())
        text = ToWxString(m_address.GetText());
    else if (m_address.IsEmpty() && !text.empty())
        FromWxString(text, m_address);
    if (!wxGenericStaticText::Create(parent, id, text, pos, size, style)) return false;
    SetCursor(wxCursor(wxCURSOR_HAND));
    SetBackgroundStyle(wxBG_STYLE_SYSTEM);
    ShowState();
    Bind(wxEVT_MOTION, &CHyperLinker::OnMotion, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CHyperLinker::OnCaptureLost, this);
    Bind(wxEVT_SET_FOCUS, &CHyperLinker::OnSetFocus, this);
    Bind(wxEVT_KILL_FOCUS, &CHyperLinker::OnKillFocus, this);
    Bind(wxEVT_KEY_DOWN, &CHyperLinker::OnKeyDown, this);
    Bind(wxEVT_LEFT_DOWN, &CHyperLinker::OnLeftDown, this);
    return true;
}

void CHyperLinker::ShowState() {
    SetForegroundColour(ToWxColour(HyperLinkerColour(m_hovered, m_focused, m_visited)));
    Refresh();
}

void CHyperLinker::OpenAddress() {
    if (OpenLink(m_address.GetText())) {
        m_visited = true;
        ShowState();
    } else {
        wxBell();
    }
}

void CHyperLinker::OnMotion(wxMouseEvent& event) {
    if (!m_hovered) {
        m_hovered = true;
        ShowState();
        // With the capture, motion keeps arriving from outside the control, and that is how the
        // branch below notices that the pointer has left.
        if (!HasCapture()) CaptureMouse();
    } else if (!wxRect(GetClientSize()).Contains(event.GetPosition())) {
        m_hovered = false;
        if (HasCapture()) ReleaseMouse();
        ShowState();
    }
}

void CHyperLinker::OnCaptureLost(wxMouseCaptureLostEvent&) {
    // The capture is already gone at this point, so it must not be released again.
    m_hovered = false;
    ShowState();
}

void CHyperLinker::OnSetFocus(wxFocusEvent& event) {
    m_focused = true;
    ShowState();
    event.Skip();
}

void CHyperLinker::OnKillFocus(wxFocusEvent& event) {
    m_hovered = false;
    m_focused = false;
    // Losing the focus also ends hovering, so the capture goes with it.
    if (HasCapture()) ReleaseMouse();
    ShowState();
    event.Skip();
}

void CHyperLinker::OnKeyDown(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_SPACE)
        OpenAddress();
    else
        event.Skip();
}

void CHyperLinker::OnLeftDown(wxMouseEvent&) {
    SetFocus();
    OpenAddress();
    // Set again because a focus change while the address was being opened would have cleared it
    // through OnKillFocus.
    m_focused = true;
    ShowState();
}
