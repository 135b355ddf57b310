// The IDE's look at keys and mouse buttons before any window sees them: the hot-key code of a key,
// Ctrl held then Tab to switch document windows, Escape, and the extra mouse buttons.
#pragma once

class wxEvent;

class CKeyPreTranslator {
public:
    // The hot-key code of a key-down event (ui/hot_key.h), 5 and 6 for the extra mouse buttons, else 0.
    static int EventCode(const wxEvent& event);
    // Looks at an event first; true when it is consumed. Ctrl alone is remembered; Ctrl+Tab switches to
    // the last active document window, or the next one, of the main window's document area. That area,
    // full-screen mode, the status bar's idle prompt (Escape) and the hot-key commands come with the
    // main window; until then Ctrl+Tab is consumed and everything else goes on to the windows.
    bool PreTranslateMessage(const wxEvent& event);

    bool IsCtrlPressed() const { return m_ctrlPressed; }

private:
    bool m_ctrlPressed = false;
};
