// The common ground of the server plug-in's three option catalogues: items bound to integer, boolean
// or text fields through one getter and one setter; CPSCatalogue, the catalogue class over them.
#pragma once

#include <cstdint>

#include "base/editing_prop_table.h"
#include "base/prop_catalogue.h"

class CPSSettingTable : public CEditingPropTable {
public:
    using CEditingPropTable::CEditingPropTable;

    // Integers give their number, booleans 0 or 1, texts the stored text.
    void GetItem(std::int32_t arg, CPropValue& value, CTextPropertyTable* table) const;
    // Integers take an integer, a real (truncated) or a decimal text; each field is written only when
    // the value differs.
    void SetItem(std::int32_t arg, const CPropValue& value);

protected:
    // The field of an item: a number (an integer or, with boolean set, a boolean) or a text.
    struct Field {
        std::int32_t* number = nullptr;
        bool boolean = false;
        CWString* text = nullptr;
    };
    virtual Field FieldOf(std::int32_t arg) = 0;
};

// Derived names its class (kClassName) and its item array (Items()).
template <class Derived>
class CPSCatalogue : public CPropCatalogue<Derived, CPSSettingTable> {
public:
    using CPropCatalogue<Derived, CPSSettingTable>::CPropCatalogue;
};
