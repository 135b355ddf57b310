// Keys and mouse buttons before the windows.
#include "ide/shell/key_pretranslate.h"

#include <wx/defs.h>
#include <wx/event.h>

#include "ui/hot_key.h"

namespace {
// 0x09 is the Tab key; the Ctrl flag is combined with it in the form that EventCode returns.
constexpr int kCtrlTab = kHotKeyCtrl | 0x09;
}  // namespace

int CKeyPreTranslator::EventCode(const wxEvent& event) {
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_KEY_DOWN) {
        const auto& key = static_cast<const wxKeyEvent&>(event);
        return MakeHotKeyCodeWith(WxKeyToVirtualKey(key.GetKeyCode()), key.ControlDown(), key.ShiftDown(),
                                  key.AltDown());
    }
    if (type == wxEVT_AUX1_DOWN) return 5;
    if (type == wxEVT_AUX2_DOWN) return 6;
    return 0;
}

bool CKeyPreTranslator::PreTranslateMessage(const wxEvent& event) {
    const int code = EventCode(event);
    if (code == static_cast<int>(kVkCtrl)) m_ctrlPressed = true;
    if (code == kCtrlTab) {
        // The Ctrl press that came before is used up by this Tab, so the flag is cleared;
        // returning true keeps the key from the windows.
        m_ctrlPressed = false;
        return true;
    }
    return false;
}
