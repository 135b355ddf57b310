// Small helpers of the Android build over the project's tables: the version number setting and the
// name translation table.
#pragma once

#include "base/text_property_table.h"

// The integer of "project.app_ver_number" in the project's table, else in its parent: its leading
// decimal digits (0 for a text that is no number); 1 when neither table has the key.
int GetAppVersionNumber(const CTextPropertyTable* projectTable);

// Empties the table and loads the text table file; then drops every row whose key is not one dotted
// name, or whose value is neither empty nor ASCII identifiers joined by dots. False when the file
// cannot be loaded.
bool LoadNameTable(CTextPropertyTable& table, const WCHAR* path);
