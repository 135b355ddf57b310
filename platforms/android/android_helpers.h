// Small helpers of the Android build over the project's tables: the version number setting (the name
// translation table is model/name_table_file.h).
#pragma once

#include "base/text_property_table.h"
#include "model/name_table_file.h"

// The integer of "project.app_ver_number" in the project's table, else in its parent: its leading
// decimal digits (0 for a text that is no number); 1 when neither table has the key.
int GetAppVersionNumber(const CTextPropertyTable* projectTable);

