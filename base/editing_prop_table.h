// CEditingPropTable: the option catalogue under every setting group of the IDE and the plug-ins (its
// base interface: flags, names, item tables), and the transfer of item values to and from text tables.
#pragma once

#include <cstdint>

#include "base/common_base.h"
#include "base/prop_value.h"
#include "base/wstring.h"

class CEditingPropTable;
class CTextPropertyTable;

// Value kinds of items and the integer style of a colour.
enum PropItemKind : std::int32_t {
    kPropItemInt = 0,
    kPropItemReal = 1,
    kPropItemBool = 2,
    kPropItemText = 3
};
inline constexpr std::int32_t kPropIntStyleColour = 2;

// An item's getter fills an empty value; its setter takes one over.
using PropItemGetter = void (CEditingPropTable::*)(std::int32_t id, CPropValue& value,
                                                   CTextPropertyTable* table) const;
using PropItemSetter = void (CEditingPropTable::*)(std::int32_t id, const CPropValue& value);

// Member functions of a catalogue class as item accessors (item tables are therefore initialised at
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

// One option of a catalogue. An item table is an array of them ended by one with a null or empty key.
struct CEditingPropItem {
    std::int32_t id;
    const WCHAR* key;
    std::int32_t valueKind;  // PropItemKind
    std::int32_t intStyle;   // kPropIntStyleColour for a colour (0x00BBGGRR, -1 not set)
    PropItemGetter getter;
    PropItemSetter setter;
};

// The item tables of a catalogue's class chain, base class first.
class CPropItemTables {
public:
    static constexpr int kMaxTables = 16;

    // Tables past the sixteenth are left out.
    void Add(const CEditingPropItem* table) {
        if (m_count < kMaxTables) m_tables[m_count++] = table;
    }
    int GetCount() const { return m_count; }
    const CEditingPropItem* GetAt(int index) const { return m_tables[index]; }

private:
    const CEditingPropItem* m_tables[kMaxTables] = {};
    int m_count = 0;
};

class CEditingPropTable : public CCommonBaseWithDestroyer {
public:
    static constexpr std::uint64_t kFlagModified = 1;

    // A null or empty text leaves a name empty.
    CEditingPropTable(const WCHAR* groupName, const WCHAR* caption);
    CEditingPropTable(const CEditingPropTable&) = delete;
    CEditingPropTable& operator=(const CEditingPropTable&) = delete;

    // A new catalogue of the same class and names with every item at its default; destroyed by the caller.
    virtual CEditingPropTable* Clone() const = 0;
    // Every item value of other, through a temporary table: only between catalogues of one group name.
    virtual void CopyFrom(const CEditingPropTable& other);
    // Each class of the chain calls its base, then adds its own table.
    virtual void GetItemTables(CPropItemTables& tables) const {}

    void SetModified() { m_flags |= kFlagModified; }
    void ClearModified() { m_flags &= ~kFlagModified; }
    std::uint64_t GetFlags() const { return m_flags; }
    const WCHAR* GetGroupName() const { return m_groupName.GetText(); }
    const WCHAR* GetCaption() const { return m_caption.GetText(); }

    // Writes every item (with onlyChanged, those that differ from a fresh clone) under
    // "outer.group.key"; false when an item's key cannot be held by a text table (that item is left out).
    bool SaveToTable(const WCHAR* outerPrefix, CTextPropertyTable& table, bool onlyChanged) const;
    bool WriteItemValue(const CEditingPropItem& item, const WCHAR* key, CTextPropertyTable& table) const;
    // Reads every item found under the prefix; absent items keep their values. Ends not modified.
    bool LoadFromTable(const WCHAR* outerPrefix, const CTextPropertyTable& table);
    // Hands the item's value under key (the table, then its parents) to its setter; false when absent.
    bool ParseValueText(const CEditingPropItem& item, const WCHAR* key, const CTextPropertyTable& table);
    // True when no item table holds an item.
    bool HasNoItems() const;

private:
    void BuildKeyPrefix(const WCHAR* outerPrefix, CWString& prefix) const;
    bool HoldsSameValue(const CEditingPropItem& item, const CEditingPropTable& other,
                        CTextPropertyTable* table) const;

    std::uint64_t m_flags = 0;
    CWString m_groupName;
    CWString m_caption;
};

// The text of a colour option: "#RRGGBB", or "-1" for a colour that is not set.
const WCHAR* ColourOptionText(std::int32_t colour, WCHAR (&buffer)[CPropValue::kTextBufferUnits]);
// Reads either form back; the "#" is optional before the hexadecimal digits.
std::int32_t ParseColourOptionText(const WCHAR* text);
