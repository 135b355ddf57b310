// A project's translation dictionary file: program names and the ASCII names a build gives them.
#pragma once

#include "base/text_property_table.h"

// Empties the table and loads the text table file; then drops every row whose key is not one dotted
// name, or whose value is neither empty nor ASCII identifiers joined by dots. False when the file
// cannot be loaded.
bool LoadNameTable(CTextPropertyTable& table, const WCHAR* path);
