// The plug-ins' setting values: the catalogue transfer with no outer prefix and no only-changed save.
#include "model/setting_values.h"

#include "base/editing_prop_table.h"

bool SaveValuesToTable(const CEditingPropTable& group, CTextPropertyTable& table) {
    return group.SaveToTable(nullptr, table, false);
}

bool LoadValuesFromTable(CEditingPropTable& group, const CTextPropertyTable& table) {
    return group.LoadFromTable(nullptr, table);
}
