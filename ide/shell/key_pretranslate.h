// The IDE's look at keys and mouse buttons before any window sees them: the hot-key code of a key,
// Ctrl held then Tab to switch document windows, Escape, and the extra mouse buttons.
#pragma once

class wxEvent;

// The hot-key code of a key: its virtual-key code in the low byte, plus 0x2000 for Ctrl, 0x8000 for
// Shift and 0x4000 for Alt (a modifier key alone carries no flag of its own). 0 for a key that has
// no virtual-key code.
int MakeHotKeyCode(int toolkitKeyCode, bool ctrl, bool shift, bool alt);

class CKeyPreTranslator {
public:
    // The hot-key code of a key-down event, 5 and 6 for the extra mouse buttons, else 0.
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
