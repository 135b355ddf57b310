// CQSolutionSetting: the options of one solution (its active project and its folder for intermediate
// build data), stored in the solution file under "property.settings.".
#pragma once

#include <cstdint>

#include "base/editing_prop_table.h"

class CQSolution;

class CQSolutionSetting : public CEditingPropTable {
public:
    enum ItemArg : std::int32_t { kActiveProjectName, kIntermediatePath };

    explicit CQSolutionSetting(CQSolution* owner) : CEditingPropTable(u"settings", nullptr), m_owner(owner) {}

    static const CComTypeId& ClassIdentity();
    const CComTypeId* GetClassId() const override { return &ClassIdentity(); }
    bool IsKindOf(const CComTypeId* id) const override;
    // The defaults: empty texts and no owner.
    CEditingPropTable* Clone() const override { return new CQSolutionSetting(nullptr); }
    // The values, then the owner of other.
    void CopyFrom(const CEditingPropTable& other) override;
    void GetItemTables(CPropItemTables& tables) const override;

    void GetItem(std::int32_t arg, CPropValue& value, CTextPropertyTable* table) const;
    void SetItem(std::int32_t arg, const CPropValue& value);
    // The owner's project names: the root's own projects, then each root child's in tree order.
    void GetProjectChoices(std::int32_t arg, CWString& choices) const;

    CQSolution* GetOwner() const { return m_owner; }
    // The active project becomes the owner's project of that name, or else its first project; returns
    // the corrected name, or null (the name emptied) when the owner has no project.
    const WCHAR* ValidateActiveProject();

    CWString activeProjectName;
    CWString intermediatePath;

private:
    CQSolution* m_owner;
};
