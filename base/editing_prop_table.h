// CEditingPropTable: the option catalogue under every setting group of the IDE and the plug-ins (its
// base interface: flags, names, item tables), and the transfer of item values to and from text tables.
#pragma once

#include <cstdint>

#include "base/com_type_id.h"
#include "base/common_base.h"
#include "base/hashed_text.h"
#include "base/prop_value.h"
#include "base/wstring.h"

class CEditingPropTable;
class CTextPropertyTable;
class wxWindow;

// Value kinds of items: how a value is written to and read from text tables.
enum PropItemKind : std::int32_t {
    kPropItemInt = 0,
    kPropItemReal = 1,
    kPropItemBool = 2,
    kPropItemText = 3
};

// Editor kinds: which property-grid item edits a value (with its value kind).
enum PropEditorKind : std::int32_t {
    kPropEditPlain = 0,
    kPropEditPickInt = 1,    // integer: index into the choice list
    kPropEditColour = 2,     // integer: colour 0x00BBGGRR, written "#RRGGBB"
    kPropEditIntensity = 3,  // real: 3 or 4
    kPropEditPickText = 5,   // text: 5 or 6, a choice list that allows typed text
    kPropEditFileName = 7,   // text: 7 to 10
    kPropEditFolder = 11,    // text: 11 or 12
    kPropEditFont = 13,      // text: the base library's font text
};

// Item flags.
inline constexpr std::int32_t kPropItemReadOnly = 1;             // the grid item is created disabled
inline constexpr std::int32_t kPropItemHidden = 2;               // no grid item at all
inline constexpr std::int32_t kPropItemChoicesFromMinusOne = 4;  // integer choices are numbered from -1
inline constexpr std::int32_t kPropItemFixedPitchFonts = 8;      // the font dialog offers fixed pitch only

// The scheme tag of options that belong to the user-interface scheme.
inline constexpr WCHAR kUiSchemeTag[] = u"quarr_ui";

struct EDITING_PROP_ITEM;

// The operations an item binds to its catalogue: the getter fills an empty value, the setter converts,
// clamps and stores one; the others serve the settings dialog and may be null.
using PropItemGetter = void (CEditingPropTable::*)(std::int32_t arg, CPropValue& value,
                                                   CTextPropertyTable* table) const;
using PropItemSetter = void (CEditingPropTable::*)(std::int32_t arg, const CPropValue& value);
using PropItemIsEnabled = bool (CEditingPropTable::*)(std::int32_t arg, const EDITING_PROP_ITEM* item) const;
// Builds a choice list (texts one after another, each zero-terminated, ended by an empty text).
using PropItemChoices = void (CEditingPropTable::*)(std::int32_t arg, CWString& choices) const;
// The "..." button of a text item: edits text in place; true stores it.
using PropItemEditButton = bool (CEditingPropTable::*)(std::int32_t arg, CWString& text, wxWindow* owner);

// Member functions of a catalogue class as item operations (item arrays are therefore initialised at
// start-up, not at compile time).
template <class Catalogue>
PropItemGetter MakePropGetter(void (Catalogue::*getter)(std::int32_t, CPropValue&, CTextPropertyTable*)
                                  const) {
    return static_cast<PropItemGetter>(getter);
}
template <class Catalogue>
PropItemSetter MakePropSetter(void (Catalogue::*setter)(std::int32_t, const CPropValue&)) {
    return static_cast<PropItemSetter>(setter);
}
template <class Catalogue>
PropItemIsEnabled MakePropIsEnabled(bool (Catalogue::*isEnabled)(std::int32_t, const EDITING_PROP_ITEM*)
                                        const) {
    return static_cast<PropItemIsEnabled>(isEnabled);
}
template <class Catalogue>
PropItemChoices MakePropChoices(void (Catalogue::*choices)(std::int32_t, CWString&) const) {
    return static_cast<PropItemChoices>(choices);
}
template <class Catalogue>
PropItemEditButton MakePropEditButton(bool (Catalogue::*editButton)(std::int32_t, CWString&, wxWindow*)) {
    return static_cast<PropItemEditButton>(editButton);
}

// The description of one option. An item array is ended by a record whose key is null or empty; write
// each record through PropItem so that its key hash is filled in.
struct EDITING_PROP_ITEM {
    std::int32_t arg = -1;  // handed to every operation; -1 when the item needs none
    const WCHAR* key = nullptr;
    std::uint32_t keyHash = 0;
    const WCHAR* caption = kEmptyText;
    const WCHAR* description = kEmptyText;
    std::int32_t valueKind = kPropItemInt;     // PropItemKind
    std::int32_t editorKind = kPropEditPlain;  // PropEditorKind
    std::int32_t flags = 0;                    // the kPropItem... flags above
    PropItemGetter getter = nullptr;
    PropItemSetter setter = nullptr;
    PropItemIsEnabled isEnabled = nullptr;
    PropItemChoices intChoices = nullptr;   // null: the static choices
    PropItemChoices textChoices = nullptr;  // null: the static choices
    PropItemEditButton editButton = nullptr;
    const WCHAR* choices = kEmptyText;    // texts, each zero-terminated, ended by an empty text
    const WCHAR* category = kEmptyText;   // not empty: this item opens a group of the grid
    const WCHAR* schemeTag = kEmptyText;  // empty or kUiSchemeTag
};

// An item record with its key hash filled in.
constexpr EDITING_PROP_ITEM PropItem(EDITING_PROP_ITEM item) {
    if (item.key) item.keyHash = HashWideText(item.key);
    return item;
}

// The item tables of a catalogue's class chain, base class first.
class CPropItemTables {
public:
    static constexpr int kMaxTables = 16;

    // Tables past the sixteenth are left out.
    void Add(const EDITING_PROP_ITEM* table) {
        if (m_count < kMaxTables) m_tables[m_count++] = table;
    }
    int GetCount() const { return m_count; }
    const EDITING_PROP_ITEM* GetAt(int index) const { return m_tables[index]; }

private:
    const EDITING_PROP_ITEM* m_tables[kMaxTables] = {};
    int m_count = 0;
};

class CEditingPropTable : public CCommonBaseWithDestroyer {
public:
    // State bits: modified; changed by a direct user action outside the settings dialog (forces the
    // main option file to be rewritten).
    static constexpr std::uint64_t kFlagModified = 1;
    static constexpr std::uint64_t kFlagChangedByUser = 2;

    // A null or empty text leaves a name empty.
    CEditingPropTable(const WCHAR* groupName, const WCHAR* caption);
    CEditingPropTable(const CEditingPropTable&) = delete;
    CEditingPropTable& operator=(const CEditingPropTable&) = delete;

    static const CComTypeId& ClassIdentity();
    virtual const CComTypeId* GetClassId() const { return &ClassIdentity(); }
    // A subclass tests its own identity, then its base's.
    virtual bool IsKindOf(const CComTypeId* id) const;
    // A new catalogue of the same class and names with every item at its default; destroyed by the caller.
    virtual CEditingPropTable* Clone() const = 0;
    // Every item value of other, through a temporary table and the setters: only between catalogues of
    // one group name.
    virtual void CopyFrom(const CEditingPropTable& other);
    virtual void SetModified() { m_flags |= kFlagModified; }
    // A subclass that applies new values (fonts, colours) does so after calling the base.
    virtual bool ClearModified();
    // Each class of the chain calls its base, then adds its own item array.
    virtual void GetItemTables(CPropItemTables& tables) const {}

    std::uint64_t GetFlags() const { return m_flags; }
    void SetChangedByUser() { m_flags |= kFlagChangedByUser; }
    const WCHAR* GetGroupName() const { return m_groupName.GetText(); }
    const WCHAR* GetCaption() const { return m_caption.GetText(); }

    // Writes every item (with onlyChanged, those that differ from a fresh clone) under
    // "outer.group.key"; false when an item's key cannot be held by a text table (that item is left out).
    bool SaveToTable(const WCHAR* outerPrefix, CTextPropertyTable& table, bool onlyChanged) const;
    bool WriteItemValue(const EDITING_PROP_ITEM& item, const WCHAR* key, CTextPropertyTable& table) const;
    // Reads every item found under the prefix; absent items keep their values. Ends not modified and
    // returns what ClearModified returns.
    bool LoadFromTable(const WCHAR* outerPrefix, const CTextPropertyTable& table);
    // Hands the item's value under key (the table, then its parents) to its setter; false when absent.
    bool ParseValueText(const EDITING_PROP_ITEM& item, const WCHAR* key, const CTextPropertyTable& table);
    // Every item back to its default, through the setters.
    void ResetToDefaults();
    // True when no item array holds an item.
    bool HasNoItems() const;

private:
    void BuildKeyPrefix(const WCHAR* outerPrefix, CWString& prefix) const;
    bool HoldsSameValue(const EDITING_PROP_ITEM& item, const CEditingPropTable& other,
                        CTextPropertyTable* table) const;

    std::uint64_t m_flags = 0;
    CWString m_groupName;
    CWString m_caption;
};

// The text of a colour option: "#RRGGBB", or "-1" for a colour that is not set.
const WCHAR* ColourOptionText(std::int32_t colour, WCHAR (&buffer)[CPropValue::kTextBufferUnits]);
// Reads either form back; the "#" is optional before the hexadecimal digits.
std::int32_t ParseColourOptionText(const WCHAR* text);
