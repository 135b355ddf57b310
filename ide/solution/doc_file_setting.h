// CQDocFileSetting: the options of one document entry of a project (whether it is compiled), stored
// in the project file under "settings.".
#pragma once

#include <cstdint>

#include "base/editing_prop_table.h"

class CQDocFileSetting : public CEditingPropTable {
public:
    enum ItemArg : std::int32_t { kNeedCompile };

    CQDocFileSetting() : CEditingPropTable(u"settings", nullptr) {}

    static const CComTypeId& ClassIdentity();
    const CComTypeId* GetClassId() const override { return &ClassIdentity(); }
    bool IsKindOf(const CComTypeId* id) const override;
    CEditingPropTable* Clone() const override { return new CQDocFileSetting; }
    void GetItemTables(CPropItemTables& tables) const override;

    void GetItem(std::int32_t arg, CPropValue& value, CTextPropertyTable* table) const;
    void SetItem(std::int32_t arg, const CPropValue& value);

    bool needCompile = true;
};
