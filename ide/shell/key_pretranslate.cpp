// Keys and mouse buttons before the windows.
#include "ide/shell/key_pretranslate.h"

#include <wx/defs.h>
#include <wx/event.h>

namespace {

constexpr int kVkTab = 0x09;
constexpr int kVkShift = 0x10;
constexpr int kVkControl = 0x11;
constexpr int kVkAlt = 0x12;
constexpr int kVkF1 = 0x70;
constexpr int kCtrlTab = 0x2000 | kVkTab;

int VirtualKeyOf(int code) {
    if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z')) return code;
    switch (code) {
        case WXK_BACK:
        case WXK_TAB:
        case WXK_RETURN:
        case WXK_ESCAPE:
        case WXK_SPACE:
            return code;
        case WXK_SHIFT:
            return kVkShift;
        case WXK_CONTROL:
            return kVkControl;
        case WXK_ALT:
            return kVkAlt;
        default:
            break;
    }
    if (code >= WXK_F1 && code <= WXK_F24) return kVkF1 + (code - WXK_F1);
    return 0;
}

}  // namespace

int MakeHotKeyCode(int toolkitKeyCode, bool ctrl, bool shift, bool alt) {
    const int key = VirtualKeyOf(toolkitKeyCode);
    if (key == 0) return 0;
    int code = key;
    if (ctrl && key != kVkControl) code |= 0x2000;
    if (shift && key != kVkShift) code |= 0x8000;
    if (alt && key != kVkAlt) code |= 0x4000;
    return code;
}

int CKeyPreTranslator::EventCode(const wxEvent& event) {
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_KEY_DOWN) {
        const auto& key = static_cast<const wxKeyEvent&>(event);
        return MakeHotKeyCode(key.GetKeyCode(), key.ControlDown(), key.ShiftDown(), key.AltDown());
    }
    if (type == wxEVT_AUX1_DOWN) return 5;
    if (type == wxEVT_AUX2_DOWN) return 6;
    return 0;
}

bool CKeyPreTranslator::PreTranslateMessage(const wxEvent& event) {
    const int code = EventCode(event);
    if (code == kVkControl) m_ctrlPressed = true;
    if (code == kCtrlTab) {
        m_ctrlPressed = false;
        return true;
    }
    return false;
}
