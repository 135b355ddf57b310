// Hot keys: codes from keys and modifiers, display texts, the toolkit's key codes, duplicate entries,
// and which accelerator table serves which project type.
#include "ui/hot_key.h"

#include <gtest/gtest.h>
#include <wx/defs.h>

#include <string>

// A code keeps the key in its low byte and the modifiers above it: 0x2000 Ctrl, 0x4000 Alt, 0x8000
// Shift. Keypad keys first become the main key of the same meaning, so 101 with Ctrl gives 0x2000
// | 0x35. A modifier pressed as the key itself does not set its own flag, and a key without a name
// yields 0 even with a modifier down.
TEST(HotKey, MakeHotKeyCodeWith) {
    const struct {
        std::uint32_t vk;
        bool ctrl, shift, alt;
        int code;
    } cases[] = {
        {101, true, false, false, 0x2035},        // keypad 5 reads as 5
        {96, false, false, false, '0'},           // keypad 0
        {109, false, true, false, 0x8000 | 189},  // keypad minus
        {110, false, false, false, 190},          // keypad point
        {111, false, false, true, 0x4000 | 191},  // keypad slash
        {17, true, false, false, 17},             // Ctrl alone
        {16, true, true, false, 0x2000 | 16},     // Shift with Ctrl down
        {18, false, false, true, 18},             // Alt alone
        {7, true, false, false, 0},               // no name
        {108, false, false, false, 0},            // keypad separator has no name
        {0, true, false, false, 0},               //
        {116, true, true, false, 0xA000 | 116},   // Ctrl+Shift+F5
        {0x141, false, false, false, 'A'},        // only the low byte counts
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MakeHotKeyCodeWith(c.vk, c.ctrl, c.shift, c.alt), c.code) << c.vk;
    }
}

// A key without a name gives an empty text, not null; building the strings below relies on that.
TEST(HotKey, KeyNames) {
    const struct {
        std::uint32_t vk;
        const WCHAR* name;
    } cases[] = {
        {8, u"Backspace"},      {48, u"0"},          {90, u"Z"}, {112, u"F1"}, {135, u"F24"}, {188, u"comma"},
        {192, u"grave accent"}, {254, u"OEM_CLEAR"}, {96, u""},  {255, u""},   {232, u""}};
    for (const auto& c : cases) EXPECT_EQ(std::u16string(GetKeyName(c.vk)), c.name) << c.vk;
}

// The modifiers are written as Ctrl, Shift, Alt, whatever the order of their bits: Shift is the
// highest bit of 0xE000 and still stands in the middle.
TEST(HotKey, FormatHotKeyText) {
    const struct {
        int code;
        const WCHAR* text;
    } cases[] = {
        {0xA000 | 116, u"Ctrl+Shift+F5"},
        {0x4000 | 'X', u"Alt+X"},
        {0x8000 | 'A', u"Shift+A"},
        {0xE000 | 'Q', u"Ctrl+Shift+Alt+Q"},
        {0x2000 | 0x4000 | 46, u"Ctrl+Alt+Del"},
    };
    for (const auto& c : cases) {
        // Old content in the buffer would show up if the text were appended instead of replaced.
        CWString out(u"stale");
        const int key = c.code & 0xFF;
        EXPECT_EQ(std::u16string(FormatHotKeyText(c.code, out, key, GetKeyName(key))), c.text);
    }
    // Without a modifier there is nothing to put together: the key's name comes back as the very
    // same pointer and the buffer stays as it was. A caller must therefore use the returned
    // pointer, not the buffer.
    CWString untouched(u"kept");
    const WCHAR* f1 = GetKeyName(112);
    EXPECT_EQ(FormatHotKeyText(112, untouched, 112, f1), f1);
    EXPECT_EQ(std::u16string(untouched.GetText()), u"kept");
}

TEST(HotKey, ToolkitKeyCodes) {
    const struct {
        int wx;
        std::uint32_t vk;
    } cases[] = {
        {'a', 'A'},
        {'Q', 'Q'},
        {'7', '7'},
        {WXK_F1, 112},
        {WXK_F24, 135},
        {WXK_NUMPAD5, 101},
        {WXK_NUMPAD_BEGIN, 12},
        {WXK_NUMPAD_SUBTRACT, 109},
        {WXK_NUMPAD_ENTER, 13},
        {';', 186},
        {':', 186},
        {'\'', 222},
        {'-', 189},
        {'`', 192},
        {WXK_CONTROL, 17},
        {WXK_SHIFT, 16},
        {WXK_ALT, 18},
        {WXK_DELETE, 46},
        {WXK_BACK, 8},
        {WXK_PAGEDOWN, 34},
        {WXK_NUMLOCK, 144},
        {WXK_WINDOWS_MENU, 93},
        {0x4E00, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(WxKeyToVirtualKey(c.wx), c.vk) << c.wx;
    // The round trip starts from virtual keys because several toolkit codes fall on one key: ':'
    // and ';' both become 186 and cannot be told apart afterwards.
    for (std::uint32_t vk : {65u, 53u, 112u, 135u, 46u, 188u, 13u}) {
        EXPECT_EQ(WxKeyToVirtualKey(VirtualKeyToWxKey(vk)), vk) << vk;
    }
}

// The character each key types without Shift: printable keys, the control keys that type a control
// character, and none for moves, modifiers, function keys and the keypad's digits (their codes are the
// main digits).
TEST(HotKey, KeyCharacters) {
    const struct {
        std::uint32_t vk;
        WCHAR character;
    } cases[] = {
        {'A', u'A'}, {'Z', u'Z'}, {'0', u'0'}, {'9', u'9'}, {32, u' '},   {186, u';'}, {187, u'='},
        {188, u','}, {191, u'/'}, {192, u'`'}, {219, u'['}, {220, u'\\'}, {222, u'\''}, {106, u'*'},
        {107, u'+'}, {109, u'-'}, {110, u'.'}, {111, u'/'}, {8, 8},       {9, 9},      {13, 13},
        {27, 27},    {108, 0},    {46, 0},     {16, 0},     {17, 0},      {20, 0},     {37, 0},
        {112, 0},    {96, 0},     {144, 0},    {229, 0},    {0, 0},
    };
    // Virtual keys and character codes overlap, so a number cannot pass as its own character: 46
    // is Del and gives 0, although it is also the code of the point that 110 types.
    for (const auto& c : cases) EXPECT_EQ(GetKeyCharacter(c.vk), c.character) << c.vk;
}

// Within one project type, neither a key combination nor a command may occur twice; across types
// both may.
TEST(HotKey, DuplicateEntriesAreRefused) {
    CMMem list;
    EXPECT_TRUE(AddAccelEntry(list, 100, 0x2000 | 'S', nullptr));
    EXPECT_TRUE(AddAccelEntry(list, 101, 0x2000 | 'S', u"type.x.2"));   // another project type
    EXPECT_FALSE(AddAccelEntry(list, 102, 0x2000 | 'S', u"type.x.2"));  // same keys, same type
    EXPECT_FALSE(AddAccelEntry(list, 101, 0x8000 | 'T', u"type.x.2"));  // same command, same type
    EXPECT_FALSE(AddAccelEntry(list, 103, 0x2000 | 'S', u""));          // empty equals null
    EXPECT_TRUE(AddAccelEntry(list, 0x10000 + 104, 0x2000 | 0x8000 | 'S', u""));
    // The list is one block of entries laid end to end, its size counted in bytes. Six calls with
    // three refusals leave three entries, so a refused one adds nothing.
    ASSERT_EQ(list.GetSize(), 3 * std::int64_t(sizeof(CAccelEntry)));
    const auto* entries = reinterpret_cast<const CAccelEntry*>(list.GetBlock());
    EXPECT_EQ(std::u16string(entries[0].typeText), u"");
    EXPECT_EQ(entries[0].accel.fVirt, kAccelVirtKey | kAccelNoInvert | kAccelControl);
    EXPECT_EQ(entries[2].accel.fVirt, kAccelVirtKey | kAccelNoInvert | kAccelControl | kAccelShift);
    EXPECT_EQ(entries[2].accel.key, 'S');
    EXPECT_EQ(entries[2].accel.cmd, 104);  // the command's low 16 bits
}

// Table 0 holds the entries without a type. Each listed type then gets its own table, in order,
// with those entries plus the ones for its name. The last part of a type acts as a version: the
// entry for type.x.2 also goes into the table of type.x.3, which makes 1 + 1 = 2.
TEST(HotKey, TablesPerProjectType) {
    CMMem list;
    AddAccelEntry(list, 1, 0x2000 | 'A', nullptr);
    AddAccelEntry(list, 2, 0x2000 | 'B', u"type.x.2");
    AddAccelEntry(list, 3, 0x2000 | 'C', u"type.y.1");
    CAccelTableSet set;
    set.Build(list, {u"type.x.3", u"type.z.1", u"type.y.1"});
    ASSERT_EQ(set.GetTableCount(), 4);
    const struct {
        const WCHAR* type;
        int entries;
    } tables[] = {{u"", 1}, {u"type.x.3", 2}, {u"type.z.1", 1}, {u"type.y.1", 2}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(set.GetTypeText(i), tables[i].type);
        EXPECT_EQ(set.GetEntryCount(i), tables[i].entries);
    }
    // A table also serves earlier versions of its name, so type.x.2 finds the one of type.x.3. A
    // type that no table serves gives -1 and does not fall back to table 0.
    const struct {
        const WCHAR* asked;
        std::int64_t index;
    } finds[] = {{nullptr, 0},      {u"", 0},         {u"type.x.2", 1}, {u"type.x.3", 1},
                 {u"type.x.4", -1}, {u"type.y.1", 3}, {u"type.w.1", -1}};
    for (const auto& f : finds) EXPECT_EQ(set.FindTableIndex(f.asked), f.index);
    EXPECT_NE(set.FindTable(u"type.x.2"), nullptr);
    EXPECT_EQ(set.FindTable(u"type.x.4"), nullptr);

    CAccelTableSet older;
    older.Build(list, {u"type.x.2"});
    EXPECT_EQ(older.FindTableIndex(u"type.x.3"), -1);  // a table for x.2 does not serve x.3

    // A key runs the command of the chosen table only, with exactly its modifiers.
    const struct {
        const WCHAR* type;
        int code, command;
    } keys[] = {
        {u"", 0x2000 | 'A', 1},         {u"", 0x2000 | 'B', 0},         {u"type.x.2", 0x2000 | 'B', 2},
        {u"type.x.2", 0x2000 | 'A', 1}, {u"type.x.2", 0xA000 | 'B', 0}, {u"type.x.2", 'B', 0},
        {u"type.x.4", 0x2000 | 'A', 0}, {u"type.y.1", 0x2000 | 'C', 3}, {u"", 0, 0}};
    // A result of 0 means no command. Ctrl+A runs under type.x.2 because that table has the
    // untyped entries too, but not under type.x.4, which has no table.
    for (const auto& k : keys) EXPECT_EQ(set.FindCommand(k.type, k.code), k.command) << k.code;

    CMMem empty;
    // Building again replaces the earlier tables. With no entries, not even the untyped table is
    // made.
    set.Build(empty, {u"type.x.3"});
    EXPECT_EQ(set.GetTableCount(), 0);
    EXPECT_EQ(set.FindTable(u""), nullptr);
}
