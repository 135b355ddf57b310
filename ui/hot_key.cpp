// Hot-key codes, key names and display texts, the toolkit's key codes in virtual-key numbers, and the
// accelerator tables of the common commands and of each project type.
#include "ui/hot_key.h"

#include <wx/accel.h>
#include <wx/defs.h>
#include <wx/utils.h>

#include <array>
#include <cstring>

#include "base/name_rules.h"

namespace {

// Translates between three key numberings: the toolkit's key codes, virtual keys, and hot-key
// codes, which hold a virtual key in the low byte with modifier flags added. A key press passes
// through WxKeyToVirtualKey and MakeHotKeyCodeWith to become a code, which FormatHotKeyText can
// show and FindCommand can look up. Accelerators are first collected with AddAccelEntry into a raw
// list, and CAccelTableSet::Build then turns that list into one toolkit table for the common
// commands and one for each project type. Lookups work on the tables of the last Build.
struct KeyName {
    std::uint8_t vk;
    const WCHAR* name;
};

// A key missing here, and not a digit, letter or function key, has an empty name, and
// MakeHotKeyCodeWith refuses unnamed keys. Adding or removing a row therefore also changes which
// keys can be hot keys. The keypad digits, minus, point and slash are absent because that function
// maps them to main-keyboard keys first.
constexpr KeyName kKeyNames[] = {
    {1, u"LButton"},
    {2, u"RButton"},
    {3, u"Break"},
    {4, u"MButton"},
    {5, u"XButton1"},
    {6, u"XButton2"},
    {8, u"Backspace"},
    {9, u"Tab"},
    {12, u"PadCenter"},
    {13, u"Enter"},
    {16, u"Shift"},
    {17, u"Ctrl"},
    {18, u"Alt"},
    {19, u"Pause"},
    {20, u"CapsLock"},
    {21, u"KANA"},
    {23, u"JUNJA"},
    {24, u"FINAL"},
    {25, u"HANJA"},
    {27, u"ESC"},
    {28, u"Convert"},
    {29, u"Nonconvert"},
    {30, u"Accept"},
    {31, u"ModeChange"},
    {32, u"Space"},
    {33, u"PageUp"},
    {34, u"PageDown"},
    {35, u"End"},
    {36, u"Home"},
    {37, u"Left"},
    {38, u"Up"},
    {39, u"Right"},
    {40, u"Down"},
    {41, u"Select"},
    {42, u"Print"},
    {43, u"Execute"},
    {44, u"Snapshot"},
    {45, u"Ins"},
    {46, u"Del"},
    {47, u"Help"},
    {91, u"LeftWin"},
    {92, u"RightWin"},
    {93, u"Apps"},
    {95, u"Sleep"},
    {106, u"PadMul"},
    {107, u"PadPlus"},
    {144, u"NumLock"},
    {145, u"ScrollLock"},
    {146, u"Dictionary"},
    {147, u"UnregisterWord"},
    {148, u"RegisterWord"},
    {149, u"LeftOYAYUBI"},
    {150, u"RightOYAYUBI"},
    {160, u"LeftShift"},
    {161, u"RightShift"},
    {162, u"LeftControl"},
    {163, u"RightControl"},
    {164, u"LeftMenu"},
    {165, u"RightMenu"},
    {166, u"BrowserBack"},
    {167, u"BrowserForward"},
    {168, u"BrowserRefresh"},
    {169, u"BrowserStop"},
    {170, u"BrowserSearch"},
    {171, u"BrowserFavorites"},
    {172, u"BrowserHome"},
    {173, u"VolumeMute"},
    {174, u"VolumeDown"},
    {175, u"VolumeUp"},
    {176, u"MediaNextTrack"},
    {177, u"MediaPrevTrack"},
    {178, u"MediaStop"},
    {179, u"MediaPlayPause"},
    {180, u"LaunchMail"},
    {181, u"LaunchMediaSelect"},
    {182, u"LaunchApp1"},
    {183, u"LaunchApp2"},
    {186, u";"},
    {187, u"="},
    {188, u"comma"},
    {189, u"-"},
    {190, u"."},
    {191, u"/"},
    {192, u"grave accent"},
    {219, u"["},
    {220, u"backslash"},
    {221, u"]"},
    {222, u"'"},
    {225, u"OEM_AX"},
    {226, u"OEM_102"},
    {227, u"ICO_HELP"},
    {228, u"ICO_00"},
    {229, u"PROCESSKEY"},
    {230, u"ICO_CLEAR"},
    {231, u"PACKET"},
    {233, u"OEM_RESET"},
    {234, u"OEM_JUMP"},
    {235, u"OEM_PA1"},
    {236, u"OEM_PA2"},
    {237, u"OEM_PA3"},
    {238, u"OEM_WSCTRL"},
    {239, u"OEM_CUSEL"},
    {240, u"OEM_ATTN"},
    {241, u"OEM_FINISH"},
    {242, u"OEM_COPY"},
    {243, u"OEM_AUTO"},
    {244, u"OEM_ENLW"},
    {245, u"OEM_BACKTAB"},
    {246, u"ATTN"},
    {247, u"CRSEL"},
    {248, u"EXSEL"},
    {249, u"EREOF"},
    {250, u"PLAY"},
    {251, u"ZOOM"},
    {252, u"NONAME"},
    {253, u"PA1"},
    {254, u"OEM_CLEAR"},
};

constexpr const WCHAR* kDigitNames[] = {u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9"};
constexpr const WCHAR* kLetterNames[] = {u"A", u"B", u"C", u"D", u"E", u"F", u"G", u"H", u"I",
                                         u"J", u"K", u"L", u"M", u"N", u"O", u"P", u"Q", u"R",
                                         u"S", u"T", u"U", u"V", u"W", u"X", u"Y", u"Z"};
constexpr const WCHAR* kFunctionNames[] = {u"F1",  u"F2",  u"F3",  u"F4",  u"F5",  u"F6",  u"F7",  u"F8",
                                           u"F9",  u"F10", u"F11", u"F12", u"F13", u"F14", u"F15", u"F16",
                                           u"F17", u"F18", u"F19", u"F20", u"F21", u"F22", u"F23", u"F24"};

std::array<const WCHAR*, 256> BuildKeyNameTable() {
    std::array<const WCHAR*, 256> table;
    // Filling first means that no slot is null, so callers may read the first character of any
    // name.
    table.fill(kEmptyText);
    for (const KeyName& key : kKeyNames) table[key.vk] = key.name;
    // Digits start at 48, letters at 65 and F1 at 112; the ranges do not overlap the listed keys,
    // so no name is overwritten.
    for (int i = 0; i < 10; ++i) table[48 + i] = kDigitNames[i];
    for (int i = 0; i < 26; ++i) table[65 + i] = kLetterNames[i];
    for (int i = 0; i < 24; ++i) table[112 + i] = kFunctionNames[i];
    return table;
}

// Toolkit key codes and their virtual keys. Letters and digits are the same in both and not listed;
// punctuation is listed in its plain and shifted forms (US layout), as the toolkit reports either.
struct WxKey {
    int wx;
    std::uint8_t vk;
};

// The order matters where a virtual key occurs more than once, since VirtualKeyToWxKey takes the
// first row: 13 gives WXK_RETURN rather than WXK_NUMPAD_ENTER, and 186 gives ';' rather than ':'.
// Keep the main or unshifted form first.
const WxKey kWxKeys[] = {
    {WXK_BACK, 8},
    {WXK_TAB, 9},
    {WXK_RETURN, 13},
    {WXK_ESCAPE, 27},
    {WXK_SPACE, 32},
    {WXK_DELETE, 46},
    {WXK_LBUTTON, 1},
    {WXK_RBUTTON, 2},
    {WXK_CANCEL, 3},
    {WXK_MBUTTON, 4},
    {WXK_CLEAR, 12},
    {WXK_SHIFT, 16},
    {WXK_CONTROL, 17},
    {WXK_RAW_CONTROL, 17},
    {WXK_ALT, 18},
    {WXK_PAUSE, 19},
    {WXK_CAPITAL, 20},
    {WXK_PAGEUP, 33},
    {WXK_PAGEDOWN, 34},
    {WXK_END, 35},
    {WXK_HOME, 36},
    {WXK_LEFT, 37},
    {WXK_UP, 38},
    {WXK_RIGHT, 39},
    {WXK_DOWN, 40},
    {WXK_SELECT, 41},
    {WXK_PRINT, 42},
    {WXK_EXECUTE, 43},
    {WXK_SNAPSHOT, 44},
    {WXK_INSERT, 45},
    {WXK_HELP, 47},
    {WXK_WINDOWS_LEFT, 91},
    {WXK_WINDOWS_RIGHT, 92},
    {WXK_WINDOWS_MENU, 93},
    {WXK_NUMPAD0, 96},
    {WXK_NUMPAD1, 97},
    {WXK_NUMPAD2, 98},
    {WXK_NUMPAD3, 99},
    {WXK_NUMPAD4, 100},
    {WXK_NUMPAD5, 101},
    {WXK_NUMPAD6, 102},
    {WXK_NUMPAD7, 103},
    {WXK_NUMPAD8, 104},
    {WXK_NUMPAD9, 105},
    {WXK_MULTIPLY, 106},
    {WXK_NUMPAD_MULTIPLY, 106},
    {WXK_ADD, 107},
    {WXK_NUMPAD_ADD, 107},
    {WXK_SEPARATOR, 108},
    {WXK_NUMPAD_SEPARATOR, 108},
    {WXK_SUBTRACT, 109},
    {WXK_NUMPAD_SUBTRACT, 109},
    {WXK_DECIMAL, 110},
    {WXK_NUMPAD_DECIMAL, 110},
    {WXK_DIVIDE, 111},
    {WXK_NUMPAD_DIVIDE, 111},
    {WXK_NUMPAD_SPACE, 32},
    {WXK_NUMPAD_TAB, 9},
    {WXK_NUMPAD_ENTER, 13},
    {WXK_NUMPAD_F1, 112},
    {WXK_NUMPAD_F2, 113},
    {WXK_NUMPAD_F3, 114},
    {WXK_NUMPAD_F4, 115},
    {WXK_NUMPAD_HOME, 36},
    {WXK_NUMPAD_LEFT, 37},
    {WXK_NUMPAD_UP, 38},
    {WXK_NUMPAD_RIGHT, 39},
    {WXK_NUMPAD_DOWN, 40},
    {WXK_NUMPAD_PAGEUP, 33},
    {WXK_NUMPAD_PAGEDOWN, 34},
    {WXK_NUMPAD_END, 35},
    {WXK_NUMPAD_BEGIN, 12},
    {WXK_NUMPAD_INSERT, 45},
    {WXK_NUMPAD_DELETE, 46},
    {WXK_NUMLOCK, 144},
    {WXK_SCROLL, 145},
    {';', 186},
    {':', 186},
    {'=', 187},
    {'+', 187},
    {',', 188},
    {'<', 188},
    {'-', 189},
    {'_', 189},
    {'.', 190},
    {'>', 190},
    {'/', 191},
    {'?', 191},
    {'`', 192},
    {'~', 192},
    {'[', 219},
    {'{', 219},
    {'\\', 220},
    {'|', 220},
    {']', 221},
    {'}', 221},
    {'\'', 222},
    {'"', 222},
};

bool IsDigitOrLetter(int code) { return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z'); }

// Both the stored entries and the key sought by FindCommand are made here, so their flags can be
// compared for equality. The command is cut to 16 bits.
ACCEL MakeAccel(int command, int code) {
    BYTE flags = kAccelVirtKey | kAccelNoInvert;
    if (code & kHotKeyShift) flags |= kAccelShift;
    if (code & kHotKeyCtrl) flags |= kAccelControl;
    if (code & kHotKeyAlt) flags |= kAccelAlt;
    return ACCEL{flags, static_cast<WORD>(code & 0xFF), static_cast<WORD>(command & 0xFFFF)};
}

// Compares the characters, not the pointers; neither argument may be null, which AddAccelEntry
// ensures by storing an empty text for null.
bool SameTypeText(const WCHAR* a, const WCHAR* b) { return std::u16string_view(a) == std::u16string_view(b); }

wxAcceleratorEntry ToWxEntry(const ACCEL& accel) {
    int flags = wxACCEL_NORMAL;
    if (accel.fVirt & kAccelShift) flags |= wxACCEL_SHIFT;
    if (accel.fVirt & kAccelControl) flags |= wxACCEL_CTRL;
    if (accel.fVirt & kAccelAlt) flags |= wxACCEL_ALT;
    return wxAcceleratorEntry(flags, VirtualKeyToWxKey(accel.key), accel.cmd);
}

}  // namespace

const WCHAR* GetKeyName(std::uint32_t vk) {
    // Built once, on the first call.
    static const std::array<const WCHAR*, 256> table = BuildKeyNameTable();
    // The mask keeps the index within the 256 slots, so 0x141 gives the name of 0x41, "A".
    return table[vk & 0xFF];
}

int MakeHotKeyCodeWith(std::uint32_t vk, bool ctrl, bool shift, bool alt) {
    std::uint32_t c = vk & 0xFF;
    if (c >= 96 && c <= 105) {
        // Keypad digits become the main digits: 97 (keypad 1) becomes 49, so Ctrl with either key
        // gives the same code.
        c -= 96 - 48;
    } else if (c >= 109 && c <= 111) {
        // Keypad minus, point and slash (109 to 111) become 189 to 191. This and the digit case
        // must come before the name test, as the keypad keys have no names of their own.
        c += 189 - 109;
    } else if (c == 0 || !*GetKeyName(c)) {
        return 0;
    }
    int code = static_cast<int>(c);
    // A modifier key pressed alone does not carry its own flag: Ctrl gives its plain key code, not
    // Ctrl+Ctrl.
    if (ctrl && c != kVkCtrl) code |= kHotKeyCtrl;
    if (shift && c != kVkShift) code |= kHotKeyShift;
    if (alt && c != kVkAlt) code |= kHotKeyAlt;
    return code;
}

int MakeHotKeyCode(std::uint32_t vk) {
    // The modifiers are read from the keyboard at the moment of the call, so this belongs in the
    // handling of the key press itself.
    return MakeHotKeyCodeWith(vk, wxGetKeyState(WXK_CONTROL), wxGetKeyState(WXK_SHIFT),
                              wxGetKeyState(WXK_ALT));
}

const WCHAR* FormatHotKeyText(int code, CWString& out, int key, const WCHAR* keyName) {
    // Without modifiers the name itself is returned and out is left untouched, so callers must use
    // the returned text, not out.
    if (code == key) return keyName;
    if (code & kHotKeyCtrl) {
        out.Assign(u"Ctrl");
    } else {
        out.Free();
    }
    // The plus sign is written only after an earlier modifier, which gives "Shift+A" but
    // "Ctrl+Shift+A".
    if (code & kHotKeyShift) out.Append(out.IsEmpty() ? u"Shift" : u"+Shift");
    if (code & kHotKeyAlt) out.Append(out.IsEmpty() ? u"Alt" : u"+Alt");
    if (!out.IsEmpty()) out.Append(u"+");
    out.Append(keyName);
    return out.GetText();
}

std::uint32_t WxKeyToVirtualKey(int wxKeyCode) {
    // Lower case is folded first because the numbers clash: 'a' is 97, which as a virtual key
    // means keypad 1.
    if (wxKeyCode >= 'a' && wxKeyCode <= 'z') return static_cast<std::uint32_t>(wxKeyCode - 'a' + 'A');
    if (IsDigitOrLetter(wxKeyCode)) return static_cast<std::uint32_t>(wxKeyCode);
    if (wxKeyCode >= WXK_F1 && wxKeyCode <= WXK_F24)
        return static_cast<std::uint32_t>(112 + wxKeyCode - WXK_F1);
    for (const WxKey& key : kWxKeys) {
        if (key.wx == wxKeyCode) return key.vk;
    }
    return 0;
}

int VirtualKeyToWxKey(std::uint32_t vk) {
    if (IsDigitOrLetter(static_cast<int>(vk))) return static_cast<int>(vk);
    if (vk >= 112 && vk <= 135) return WXK_F1 + static_cast<int>(vk - 112);
    for (const WxKey& key : kWxKeys) {
        // The first matching row wins, so converting a toolkit code to a virtual key and back may
        // give a different code: '+' goes to 187 and comes back as '='.
        if (key.vk == vk) return key.wx;
    }
    return 0;
}

WCHAR GetKeyCharacter(std::uint32_t vk) {
    static constexpr char kKeypadOperators[] = "*+\0-./";  // virtual keys 106 to 111
    // Taken from the string because the toolkit codes of these keys are not characters; 108, the
    // separator, gives 0.
    if (vk >= 106 && vk <= 111) return WCHAR(kKeypadOperators[vk - 106]);
    // Below 127 the toolkit's key codes are the characters themselves (127 is Delete).
    const int key = VirtualKeyToWxKey(vk);
    // Tab and Enter come back as the control characters 9 and 13, while keypad digits and function
    // keys give 0.
    return key > 0 && key < 127 ? WCHAR(key) : 0;
}

bool AddAccelEntry(CMMem& list, int command, int code, const WCHAR* typeText) {
    // The entry is appended as raw bytes, so only the pointer to the type text is kept; the text
    // must stay valid for as long as the list is read.
    const CAccelEntry entry{typeText ? typeText : kEmptyText, MakeAccel(command, code)};
    const auto* entries = reinterpret_cast<const CAccelEntry*>(list.GetBlock());
    const std::int64_t count = list.GetSize() / std::int64_t(sizeof(CAccelEntry));
    for (std::int64_t i = 0; i < count; ++i) {
        const CAccelEntry& other = entries[i];
        // Clashes count only within one type text; the same key or command may appear again under
        // another.
        if (!SameTypeText(other.typeText, entry.typeText)) continue;
        // Within a type, a command has one key and a key has one command; the first entry added
        // stays and the later one is refused.
        if (other.accel.cmd == entry.accel.cmd ||
            (other.accel.fVirt == entry.accel.fVirt && other.accel.key == entry.accel.key)) {
            return false;
        }
    }
    list.Append(&entry, sizeof entry);
    return true;
}

CAccelTableSet::CAccelTableSet() = default;

CAccelTableSet::~CAccelTableSet() { DestroyTables(); }

void CAccelTableSet::Build(const CMMem& list, const std::vector<std::u16string>& projectTypes) {
    // Tables handed out by FindTable before this point are gone afterwards, so windows must be
    // given the new ones.
    DestroyTables();
    const auto* entries = reinterpret_cast<const CAccelEntry*>(list.GetBlock());
    const std::int64_t count = list.GetSize() / std::int64_t(sizeof(CAccelEntry));
    // The empty type stands for the common commands and comes first, so their table, if there is
    // one, has index 0.
    std::vector<std::u16string> types{u""};
    types.insert(types.end(), projectTypes.begin(), projectTypes.end());
    for (const std::u16string& type : types) {
        std::vector<wxAcceleratorEntry> collected;
        std::vector<ACCEL> accels;
        for (std::int64_t i = 0; i < count; ++i) {
            const WCHAR* t = entries[i].typeText;
            // Common entries go into every table, so a single table serves a project window: with
            // three common entries and two accepted for a type, the common table holds three and
            // the type's table five. The test for an empty type keeps typed entries out of the
            // common table.
            if (IsEmptyText(t) || (!type.empty() && IsNewerOrSameVersionName(type.c_str(), t))) {
                accels.push_back(entries[i].accel);
                collected.push_back(ToWxEntry(entries[i].accel));
            }
        }
        // Skipping happens before any of the three vectors grows, so one index always means the
        // same table, type and entries in all of them.
        if (collected.empty()) continue;
        auto table =
            std::make_unique<wxAcceleratorTable>(static_cast<int>(collected.size()), collected.data());
        if (!table->IsOk()) continue;
        m_tables.push_back(std::move(table));
        m_typeTexts.push_back(type);
        m_entries.push_back(std::move(accels));
    }
}

std::int64_t CAccelTableSet::FindTableIndex(const WCHAR* typeText) const {
    for (std::size_t i = 0; i < m_tables.size(); ++i) {
        const std::u16string& t = m_typeTexts[i];
        // Null or empty text asks for the common table. Otherwise the first table that passes
        // wins, so the order of the project types given to Build decides between several that
        // would.
        if (IsEmptyText(typeText) ? t.empty() : IsNewerOrSameVersionName(t.c_str(), typeText)) {
            return static_cast<std::int64_t>(i);
        }
    }
    return -1;
}

const wxAcceleratorTable* CAccelTableSet::FindTable(const WCHAR* typeText) const {
    const std::int64_t index = FindTableIndex(typeText);
    return index < 0 ? nullptr : m_tables[index].get();
}

int CAccelTableSet::GetEntryCount(std::int64_t index) const {
    // The index is not checked: it must come from a successful FindTableIndex, not the -1 of a
    // failed one.
    return static_cast<int>(m_entries[index].size());
}

int CAccelTableSet::FindCommand(const WCHAR* typeText, int code) const {
    const std::int64_t index = FindTableIndex(typeText);
    if (index < 0 || code == 0) return 0;
    const ACCEL wanted = MakeAccel(0, code);
    // Entries are tried in list order, so if a common command and a typed one share a key, the one
    // added earlier is returned. Modifiers must match exactly: Ctrl+Shift+A does not find Ctrl+A.
    for (const ACCEL& accel : m_entries[index])
        if (accel.fVirt == wanted.fVirt && accel.key == wanted.key) return accel.cmd;
    return 0;
}

void CAccelTableSet::DestroyTables() {
    // The three vectors are parallel and must be emptied together.
    m_tables.clear();
    m_typeTexts.clear();
    m_entries.clear();
}
