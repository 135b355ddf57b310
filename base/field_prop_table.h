// CFieldPropTable: an option catalogue whose options are plain fields: accessors of integer, real,
// boolean and text fields (one instance per field, so that every item keeps the argument -1) and the item
// records built on them; CFieldCatalogue, the catalogue class over them.
#pragma once

#include <algorithm>
#include <cstdint>

#include "base/editing_prop_table.h"
#include "base/prop_catalogue.h"

class CFieldPropTable : public CEditingPropTable {
public:
    using CEditingPropTable::CEditingPropTable;

    // Integer and index fields: the setter takes the value's integer reading (clamped into min ... max).
    template <class Group, std::int32_t Group::*Field>
    void GetIntField(std::int32_t, CPropValue& value, CTextPropertyTable*) const {
        value.SetInt(static_cast<const Group*>(this)->*Field);
    }
    template <class Group, std::int32_t Group::*Field, std::int32_t Min = INT32_MIN,
              std::int32_t Max = INT32_MAX>
    void SetIntField(std::int32_t, const CPropValue& value) {
        const auto read = static_cast<std::int32_t>(value.ToInt64());
        static_cast<Group*>(this)->*Field = std::clamp(read, Min, Max);
    }
    template <class Group, double Group::*Field>
    void GetRealField(std::int32_t, CPropValue& value, CTextPropertyTable*) const {
        value.SetReal(static_cast<const Group*>(this)->*Field);
    }
    template <class Group, double Group::*Field>
    void SetRealField(std::int32_t, const CPropValue& value) {
        static_cast<Group*>(this)->*Field = value.ToDouble();
    }
    // Boolean fields hold 0 or 1; any non-zero field reads as true.
    template <class Group, std::int32_t Group::*Field>
    void GetBoolField(std::int32_t, CPropValue& value, CTextPropertyTable*) const {
        value.SetBool(static_cast<const Group*>(this)->*Field != 0);
    }
    template <class Group, std::int32_t Group::*Field>
    void SetBoolField(std::int32_t, const CPropValue& value) {
        static_cast<Group*>(this)->*Field = value.ToBool() ? 1 : 0;
    }
    // Text fields: the value's text form replaces the field (an 8-bit text or an empty value clears it).
    template <class Group, CWString Group::*Field>
    void GetTextField(std::int32_t, CPropValue& value, CTextPropertyTable*) const {
        value.SetText((static_cast<const Group*>(this)->*Field).GetText());
    }
    template <class Group, CWString Group::*Field>
    void SetTextField(std::int32_t, const CPropValue& value) {
        WCHAR buffer[CPropValue::kTextBufferUnits];
        (static_cast<Group*>(this)->*Field).Assign(value.ToText(buffer));
    }
};

// Item records of a group's fields: the caller names key, caption, description, and where it applies,
// choices, category and scheme tag; these fill in the kinds and the accessors.
template <class Group>
struct CFieldPropItems {
    template <std::int32_t Group::*Field, std::int32_t Min = INT32_MIN, std::int32_t Max = INT32_MAX>
    static EDITING_PROP_ITEM Int(EDITING_PROP_ITEM item) {
        item.valueKind = kPropItemInt;
        item.getter = MakePropGetter(&CFieldPropTable::GetIntField<Group, Field>);
        item.setter = MakePropSetter(&CFieldPropTable::SetIntField<Group, Field, Min, Max>);
        return PropItem(item);
    }
    // An index into item.choices.
    template <std::int32_t Group::*Field>
    static EDITING_PROP_ITEM Pick(EDITING_PROP_ITEM item) {
        item = Int<Field>(item);
        item.editorKind = kPropEditPickInt;
        return item;
    }
    template <double Group::*Field>
    static EDITING_PROP_ITEM Real(EDITING_PROP_ITEM item) {
        item.valueKind = kPropItemReal;
        item.getter = MakePropGetter(&CFieldPropTable::GetRealField<Group, Field>);
        item.setter = MakePropSetter(&CFieldPropTable::SetRealField<Group, Field>);
        return PropItem(item);
    }
    template <std::int32_t Group::*Field>
    static EDITING_PROP_ITEM Bool(EDITING_PROP_ITEM item) {
        item.valueKind = kPropItemBool;
        item.getter = MakePropGetter(&CFieldPropTable::GetBoolField<Group, Field>);
        item.setter = MakePropSetter(&CFieldPropTable::SetBoolField<Group, Field>);
        return PropItem(item);
    }
    template <CWString Group::*Field>
    static EDITING_PROP_ITEM Text(EDITING_PROP_ITEM item) {
        item.valueKind = kPropItemText;
        item.getter = MakePropGetter(&CFieldPropTable::GetTextField<Group, Field>);
        item.setter = MakePropSetter(&CFieldPropTable::SetTextField<Group, Field>);
        return PropItem(item);
    }
};

// A catalogue class over plain fields: Derived names its class (kClassName) and its item array (Items()).
template <class Derived>
class CFieldCatalogue : public CPropCatalogue<Derived, CFieldPropTable> {
public:
    using CPropCatalogue<Derived, CFieldPropTable>::CPropCatalogue;
};
