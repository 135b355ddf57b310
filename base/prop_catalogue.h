// CPropCatalogue: what every option catalogue class adds to its table base, written once: its class
// identity (from Derived::kClassName), its clone and its item array (Derived::Items()). Each catalogue
// class keeps only its fields and its table.
#pragma once

#include <type_traits>

#include "base/editing_prop_table.h"

template <class Derived, class Base = CEditingPropTable>
class CPropCatalogue : public Base {
public:
    using Base::Base;

    static const CComTypeId& ClassIdentity() {
        static constexpr CComTypeId identity = MakeComTypeId(Derived::kClassName);
        return identity;
    }
    const CComTypeId* GetClassId() const override { return &ClassIdentity(); }
    bool IsKindOf(const CComTypeId* id) const override {
        return id && (IsSameComTypeId(*id, ClassIdentity()) || Base::IsKindOf(id));
    }
    // A new catalogue holding the defaults, not the current values; a class made with a group name and
    // caption gets this one's.
    CEditingPropTable* Clone() const override {
        if constexpr (std::is_constructible_v<Derived, const WCHAR*, const WCHAR*>)
            return new Derived(this->GetGroupName(), this->GetCaption());
        else
            return new Derived();
    }
    void GetItemTables(CPropItemTables& tables) const override { tables.Add(Derived::Items()); }
};
