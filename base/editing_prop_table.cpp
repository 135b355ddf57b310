// Option catalogues: item values written to and read from text tables, by item kind.
#include "base/editing_prop_table.h"

#include "base/number_text.h"
#include "base/text_property_table.h"
#include "base/text_table_lex.h"
#include "port/wide_crt.h"

namespace {
// Carries option values between a catalogue object and a flat text table, guided by the item
// records that GetItemTables supplies. Saving reads each item through its getter and writes text
// chosen by value kind; loading finds the text under the same dotted key, parses it by the same
// kind and hands it to the setter. Resetting and copying run through both paths, so a new value
// kind needs a branch in each direction.
constexpr WCHAR kColourNotSetText[] = u"-1";
}  // namespace

// The lowest byte is red, so 0x00332211 becomes "#112233". -1 is tested first because its three
// low bytes would print as "#FFFFFF", the text of white. The result may point into buffer, which
// must then outlive it.
const WCHAR* ColourOptionText(std::int32_t colour, WCHAR (&buffer)[CPropValue::kTextBufferUnits]) {
    if (colour == -1) return kColourNotSetText;
    FormatTextTo(buffer, CPropValue::kTextBufferUnits, u"#%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF,
                 (colour >> 16) & 0xFF);
    return buffer;
}

std::int32_t ParseColourOptionText(const WCHAR* text) {
    if (wcscmp(text, kColourNotSetText) == 0) return -1;
    if (*text == u'#') ++text;
    std::uint64_t rgb = HexTextToUInt64(text);
    // Swaps red and blue back: "#112233" is read as 0x112233 and becomes 0x00332211. The masks
    // drop higher bits, so hexadecimal digits never produce -1.
    return static_cast<std::int32_t>((rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16);
}

CEditingPropTable::CEditingPropTable(const WCHAR* groupName, const WCHAR* caption) {
    m_groupName.Assign(groupName);
    m_caption.Assign(caption);
}

const CComTypeId& CEditingPropTable::ClassIdentity() {
    static constexpr CComTypeId kIdentity = MakeComTypeId("CEditingPropTable");
    return kIdentity;
}

bool CEditingPropTable::IsKindOf(const CComTypeId* id) const {
    return id && IsSameComTypeId(*id, ClassIdentity());
}

// Only the modified bit is cleared; kFlagChangedByUser survives a load.
bool CEditingPropTable::ClearModified() {
    m_flags &= ~kFlagModified;
    return true;
}

// Outer "a" and group "b" give "a.b."; when one of them is empty its dot goes too, leaving "b." or
// "a.".
void CEditingPropTable::BuildKeyPrefix(const WCHAR* outerPrefix, CWString& prefix) const {
    prefix.Assign(outerPrefix);
    if (!prefix.IsEmpty()) prefix.AddChar(u'.');
    if (m_groupName.IsEmpty()) return;
    prefix.Append(m_groupName.GetText());
    prefix.AddChar(u'.');
}

bool CEditingPropTable::HoldsSameValue(const EDITING_PROP_ITEM& item, const CEditingPropTable& other,
                                       CTextPropertyTable* table) const {
    CPropValue mine, theirs;
    (this->*item.getter)(item.arg, mine, table);
    (other.*item.getter)(item.arg, theirs, table);
    return mine.GetKind() == theirs.GetKind() && mine.Equals(theirs);
}

bool CEditingPropTable::SaveToTable(const WCHAR* outerPrefix, CTextPropertyTable& table,
                                    bool onlyChanged) const {
    CEditingPropTable* reference = onlyChanged ? Clone() : nullptr;
    CWString prefix, key;
    BuildKeyPrefix(outerPrefix, prefix);
    CPropItemTables tables;
    GetItemTables(tables);
    bool allWritten = true;
    for (int t = 0; t < tables.GetCount(); ++t) {
        for (const EDITING_PROP_ITEM* item = tables.GetAt(t); item && !IsEmptyText(item->key); ++item) {
            // An item without a getter is skipped here and so does not turn the result false. An
            // item at its default is left out, so a table saved with onlyChanged restores the full
            // state only in an object whose items are at their defaults.
            if (!item->getter || (reference && HoldsSameValue(*item, *reference, &table))) continue;
            key.Assign(prefix.GetText());
            key.Append(item->key);
            // The call stands before && so that one failed item does not keep later ones from
            // being written.
            allWritten = WriteItemValue(*item, key.GetText(), table) && allWritten;
        }
    }
    if (reference) reference->Destroy();
    return allWritten;
}

bool CEditingPropTable::WriteItemValue(const EDITING_PROP_ITEM& item, const WCHAR* key,
                                       CTextPropertyTable& table) const {
    // An option without a getter has no value to write.
    if (!item.getter || !IsWritableTableKey(key)) return false;
    CPropValue value;
    (this->*item.getter)(item.arg, value, &table);
    // Declared outside the switch because text may still point into it when Set runs below.
    WCHAR buffer[CPropValue::kTextBufferUnits];
    const WCHAR* text = kEmptyText;
    switch (item.valueKind) {
        case kPropItemInt:
            if (item.editorKind != kPropEditColour)
                return table.SetInt(key, static_cast<std::int32_t>(value.ToInt64()));
            text = ColourOptionText(static_cast<std::int32_t>(value.ToInt64()), buffer);
            break;
        case kPropItemReal:
            // Fifteen significant digits keep 0.1 as "0.1", but a value such as 1/3 comes back
            // slightly different.
            FormatTextTo(buffer, CPropValue::kTextBufferUnits, u"%.15G", value.ToDouble());
            text = buffer;
            break;
        case kPropItemBool:
            text = value.ToBool() ? u"true" : u"false";
            break;
        case kPropItemText:
            text = value.ToText(buffer);
            break;
        default:
            return false;
    }
    table.GetStore()->Set(key, text);
    return true;
}

bool CEditingPropTable::LoadFromTable(const WCHAR* outerPrefix, const CTextPropertyTable& table) {
    CWString prefix, key;
    BuildKeyPrefix(outerPrefix, prefix);
    // The flag stays up while the setters run; ClearModified comes last so that a subclass applies
    // its new values once all items are in.
    SetModified();
    CPropItemTables tables;
    GetItemTables(tables);
    for (int t = 0; t < tables.GetCount(); ++t) {
        for (const EDITING_PROP_ITEM* item = tables.GetAt(t); item && !IsEmptyText(item->key); ++item) {
            key.Assign(prefix.GetText());
            key.Append(item->key);
            ParseValueText(*item, key.GetText(), table);
        }
    }
    return ClearModified();
}

bool CEditingPropTable::ParseValueText(const EDITING_PROP_ITEM& item, const WCHAR* key,
                                       const CTextPropertyTable& table) {
    // An option without a setter takes no value.
    const WCHAR* text = item.setter ? CTextPropertyTable::FindInParents(&table, key) : nullptr;
    if (!text) return false;
    CPropValue value;
    bool truth = false;
    switch (item.valueKind) {
        case kPropItemInt:
            value.SetInt(item.editorKind == kPropEditColour ? ParseColourOptionText(text) : _wtoi(text));
            break;
        case kPropItemReal:
            value.SetReal(_wtof(text));
            break;
        case kPropItemBool:
            ParseBoolWord(text, truth);
            value.SetBool(truth);
            break;
        case kPropItemText:
            value.SetText(text);
            break;
        default:
            return false;
    }
    (this->*item.setter)(item.arg, value);
    return true;
}

void CEditingPropTable::ResetToDefaults() {
    CEditingPropTable* defaults = Clone();
    CopyFrom(*defaults);
    defaults->Destroy();
}

bool CEditingPropTable::HasNoItems() const {
    CPropItemTables tables;
    GetItemTables(tables);
    // Testing the first record is enough, as an empty key there already ends the array.
    for (int t = 0; t < tables.GetCount(); ++t)
        if (tables.GetAt(t) && !IsEmptyText(tables.GetAt(t)->key)) return false;
    return true;
}

void CEditingPropTable::CopyFrom(const CEditingPropTable& other) {
    CUniqueTextPropertyTable transfer;
    // Defaults must be written too: an omitted one would leave this object's differing value in
    // place.
    other.SaveToTable(nullptr, transfer, false);
    LoadFromTable(nullptr, transfer);
}
