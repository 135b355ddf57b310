// CQSolutionSetting: the options of one solution (its active project and its folder for intermediate
// build data), stored in the solution file under "property.settings.".
#pragma once

#include <cstdint>

#include "base/prop_catalogue.h"

class CQSolution;

class CQSolutionSetting : public CPropCatalogue<CQSolutionSetting> {
public:
    static constexpr char kClassName[] = "CQSolutionSetting";
    enum ItemArg : std::int32_t { kActiveProjectName, kIntermediatePath };

    // Without an owner: the defaults, as a clone holds them.
    explicit CQSolutionSetting(CQSolution* owner = nullptr) : CPropCatalogue(u"settings", nullptr), m_owner(owner) {}

    // The values, then the owner of other.
    void CopyFrom(const CEditingPropTable& other) override;
    static const EDITING_PROP_ITEM* Items();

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
