// Keys and mouse buttons before the windows: hot-key codes, the remembered Ctrl and Ctrl+Tab.
#include "ide/shell/key_pretranslate.h"

#include <gtest/gtest.h>
#include <wx/event.h>

namespace {

// Sets the key and the modifiers apart, so a test can press Ctrl itself with or without the Ctrl
// state, which real events combine in different ways.
wxKeyEvent KeyDown(int code, bool ctrl = false, bool shift = false, bool alt = false) {
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = code;
    event.SetControlDown(ctrl);
    event.SetShiftDown(shift);
    event.SetAltDown(alt);
    return event;
}

}  // namespace

TEST(KeyPreTranslate, HotKeyCodesCarryTheModifiersButNotOnTheModifierItself) {
    // The low byte is the key; Ctrl adds 0x2000, Alt 0x4000 and Shift 0x8000. Z with all three is
    // 0x5A + 0xE000 = 0xE05A. A modifier key drops its own bit but keeps the others, so Shift with
    // Ctrl held is 0x2010. Keypad 5 shares the code of the digit 5, and a key without a code gives
    // 0 even with Ctrl down.
    const struct {
        int key;
        bool ctrl, shift, alt;
        int code;
    } cases[] = {
        {'A', false, false, false, 0x41},          {'S', true, false, false, 0x2053},
        {'Z', true, true, true, 0xE05A},           {'7', false, true, false, 0x8037},
        {WXK_TAB, true, false, false, 0x2009},     {WXK_ESCAPE, false, false, false, 0x1B},
        {WXK_F5, false, false, false, 0x74},       {WXK_F1, false, false, true, 0x4070},
        {WXK_CONTROL, true, false, false, 0x11},   {WXK_SHIFT, true, true, false, 0x2010},
        {WXK_ALT, false, false, true, 0x12},       {WXK_HOME, true, false, false, 0x2024},
        {WXK_NUMPAD5, true, false, false, 0x2035}, {WXK_NONE, true, false, false, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CKeyPreTranslator::EventCode(KeyDown(c.key, c.ctrl, c.shift, c.alt)), c.code) << c.key;
    }
    EXPECT_EQ(CKeyPreTranslator::EventCode(wxMouseEvent(wxEVT_AUX1_DOWN)), 5);
    EXPECT_EQ(CKeyPreTranslator::EventCode(wxMouseEvent(wxEVT_AUX2_DOWN)), 6);
    EXPECT_EQ(CKeyPreTranslator::EventCode(wxMouseEvent(wxEVT_LEFT_DOWN)), 0);
    EXPECT_EQ(CKeyPreTranslator::EventCode(wxKeyEvent(wxEVT_KEY_UP)), 0);
}

TEST(KeyPreTranslate, CtrlIsRememberedAndCtrlTabIsConsumed) {
    // One translator serves the whole test because the order matters. Ctrl held during another key
    // is not remembered; pressing the Ctrl key itself is, and the Ctrl+Tab that follows is
    // consumed and forgets it.
    CKeyPreTranslator translator;
    EXPECT_FALSE(translator.PreTranslateMessage(KeyDown('A', true)));
    EXPECT_FALSE(translator.IsCtrlPressed());
    EXPECT_FALSE(translator.PreTranslateMessage(KeyDown(WXK_CONTROL, true)));
    EXPECT_TRUE(translator.IsCtrlPressed());
    EXPECT_TRUE(translator.PreTranslateMessage(KeyDown(WXK_TAB, true)));
    EXPECT_FALSE(translator.IsCtrlPressed());
    EXPECT_TRUE(translator.PreTranslateMessage(KeyDown(WXK_TAB, true)));  // also without Ctrl remembered
    EXPECT_FALSE(translator.PreTranslateMessage(KeyDown(WXK_TAB)));
    // With Shift added the key passes on to the windows.
    EXPECT_FALSE(translator.PreTranslateMessage(KeyDown(WXK_TAB, true, true)));
    EXPECT_FALSE(translator.PreTranslateMessage(KeyDown(WXK_ESCAPE)));
    EXPECT_FALSE(translator.PreTranslateMessage(wxMouseEvent(wxEVT_AUX1_DOWN)));
}
