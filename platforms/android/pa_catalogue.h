// CPACatalogue: what the Android plug-in's option catalogues share: items over plain fields, the class
// identity a catalogue class names (kClassName), its clone with the defaults and its item array (Items()).
#pragma once

#include "base/field_prop_table.h"

template <class Derived>
class CPACatalogue : public CFieldPropTable {
public:
    using CFieldPropTable::CFieldPropTable;

    static const CComTypeId& ClassIdentity() {
        static constexpr CComTypeId identity = MakeComTypeId(Derived::kClassName);
        return identity;
    }
    const CComTypeId* GetClassId() const override { return &ClassIdentity(); }
    bool IsKindOf(const CComTypeId* id) const override {
        return id && (IsSameComTypeId(*id, ClassIdentity()) || CEditingPropTable::IsKindOf(id));
    }
    // A new catalogue of the same names holding the defaults, not the current values.
    CEditingPropTable* Clone() const override { return new Derived(); }
    void GetItemTables(CPropItemTables& tables) const override { tables.Add(Derived::Items()); }
};
