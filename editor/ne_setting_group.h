// The editor's option groups are catalogues of plain fields (base/field_prop_table.h).
#pragma once

#include "base/field_prop_table.h"

using CNESettingGroup = CFieldPropTable;
template <class Group>
using CNESettingItems = CFieldPropItems<Group>;
