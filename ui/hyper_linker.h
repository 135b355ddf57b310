// A text that is a link: link colours that change with hover, focus and use, a hand cursor, and its
// address opened when clicked or when Space is pressed while it has the focus. Window code only.
#pragma once

#include <wx/generic/stattextg.h>

#include "base/wstring.h"

class CHyperLinker : public wxGenericStaticText {
public:
    CHyperLinker() = default;

    // Set before Create: an empty label then shows the address; without one the label is the address.
    void SetAddress(const WCHAR* address) { m_address.Assign(address); }
    const CWString& GetAddress() const { return m_address; }
    bool Create(wxWindow* parent, wxWindowID id, const wxString& label,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);

    // Opens the address through the system: visited on success, a warning beep on failure.
    void OpenAddress();

    bool IsHovered() const { return m_hovered; }
    bool IsFocused() const { return m_focused; }
    bool IsVisited() const { return m_visited; }

    bool AcceptsFocus() const override { return true; }
    bool AcceptsFocusFromKeyboard() const override { return true; }

private:
    void ShowState();
    void OnMotion(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnLeftDown(wxMouseEvent& event);

    bool m_focused = false;
    bool m_hovered = false;  // the pointer is over the control, which holds the mouse capture
    bool m_visited = false;
    CWString m_address;
};

// The text colour of a link: red while hovered, else teal while focused, else purple once visited,
// else blue.
COLORREF HyperLinkerColour(bool hovered, bool focused, bool visited);
