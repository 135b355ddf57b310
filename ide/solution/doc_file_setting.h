// CQDocFileSetting: the options of one document entry of a project (whether it is compiled), stored
// in the project file under "settings.".
#pragma once

#include <cstdint>

#include "base/prop_catalogue.h"

class CQDocFileSetting : public CPropCatalogue<CQDocFileSetting> {
public:
    static constexpr char kClassName[] = "CQDocFileSetting";
    enum ItemArg : std::int32_t { kNeedCompile };

    CQDocFileSetting() : CPropCatalogue(u"settings", nullptr) {}

    static const EDITING_PROP_ITEM* Items();

    void GetItem(std::int32_t arg, CPropValue& value, CTextPropertyTable* table) const;
    void SetItem(std::int32_t arg, const CPropValue& value);

    bool needCompile = true;
};
