// Hot keys: the one integer code commands carry (virtual-key number in the low byte, 0x2000 Ctrl,
// 0x8000 Shift, 0x4000 Alt), key names, display texts, the keyboard's key codes in that numbering, and
// accelerator entry lists and the accelerator tables built from them per project type.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/mem.h"
#include "base/wstring.h"

class wxAcceleratorTable;

inline constexpr int kHotKeyCtrl = 0x2000;
inline constexpr int kHotKeyShift = 0x8000;
inline constexpr int kHotKeyAlt = 0x4000;

inline constexpr std::uint32_t kVkShift = 16;
inline constexpr std::uint32_t kVkCtrl = 17;
inline constexpr std::uint32_t kVkAlt = 18;

// The name of a virtual key (its low byte); the empty text for keys without a name.
const WCHAR* GetKeyName(std::uint32_t vk);

// The hot-key code of a key pressed with the given modifiers: keypad digits, minus, point and slash
// read as the main keys; 0 for a key without a name. A modifier key alone carries no flag of its own.
int MakeHotKeyCodeWith(std::uint32_t vk, bool ctrl, bool shift, bool alt);
// The same with the keyboard's current modifier state.
int MakeHotKeyCode(std::uint32_t vk);

// The display text ("Ctrl+Shift+F5", "Alt+X"); key is code's low byte and keyName its name. A code
// without modifiers returns keyName itself and leaves out alone.
const WCHAR* FormatHotKeyText(int code, CWString& out, int key, const WCHAR* keyName);

// The virtual-key number of a toolkit key code (letters, digits, punctuation, keypad, F1-F24 ...); 0
// for a key that has none.
std::uint32_t WxKeyToVirtualKey(int wxKeyCode);
// The toolkit key code of a virtual key; 0 for none.
int VirtualKeyToWxKey(std::uint32_t vk);
// The key-character table: the character a virtual key types without Shift on the standard layout
// (letters as capitals; Backspace, Tab, Enter and Esc as their control characters; the keypad's
// operators); 0 for a key that types nothing.
WCHAR GetKeyCharacter(std::uint32_t vk);

// Accelerator record: flags, key and command.
inline constexpr BYTE kAccelVirtKey = 0x01;
inline constexpr BYTE kAccelNoInvert = 0x02;
inline constexpr BYTE kAccelShift = 0x04;
inline constexpr BYTE kAccelControl = 0x08;
inline constexpr BYTE kAccelAlt = 0x10;

struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};

// One entry of an accelerator entry list (a CMMem of these): the project type text is not copied; a
// null one is stored as the empty text.
struct CAccelEntry {
    const WCHAR* typeText;
    ACCEL accel;
};
static_assert(sizeof(CAccelEntry) == 16);

// Appends an entry; false (nothing added) when an entry of an equal project type text already has the
// command, or the same flags and key.
bool AddAccelEntry(CMMem& list, int command, int code, const WCHAR* typeText);

// One accelerator table for the commands common to all projects and one per installed project type.
class CAccelTableSet {
public:
    CAccelTableSet();
    ~CAccelTableSet();
    CAccelTableSet(const CAccelTableSet&) = delete;
    CAccelTableSet& operator=(const CAccelTableSet&) = delete;

    // Replaces all tables: the common one from the entries without a type text, then one per project
    // type (in the given order) from those entries and the entries whose type the project type is the
    // same as or newer than. A type without entries gets no table.
    void Build(const CMMem& list, const std::vector<std::u16string>& projectTypes);
    // The table of a project type: an empty type matches the common table, another the first table of a
    // type that is the same as or newer than it. Null when none matches.
    const wxAcceleratorTable* FindTable(const WCHAR* typeText) const;
    // The index of that table, -1 when none matches.
    std::int64_t FindTableIndex(const WCHAR* typeText) const;
    void DestroyTables();

    std::int64_t GetTableCount() const { return static_cast<std::int64_t>(m_tables.size()); }
    // The type text of a table: empty for the common one.
    const std::u16string& GetTypeText(std::int64_t index) const { return m_typeTexts[index]; }
    // How many entries a table holds.
    int GetEntryCount(std::int64_t index) const;
    // The command of a hot-key code in the table FindTable chooses for the type; 0 for none.
    int FindCommand(const WCHAR* typeText, int code) const;

private:
    std::vector<std::unique_ptr<wxAcceleratorTable>> m_tables;
    std::vector<std::u16string> m_typeTexts;
    std::vector<std::vector<ACCEL>> m_entries;
};
