// The plug-ins' transfer of setting values: every item of a setting group under its group name (no
// outer prefix) and every value written, whether or not it differs from its default.
#pragma once

class CEditingPropTable;
class CTextPropertyTable;

// Writes every item as "group.key"; false when an item's key cannot be held by a text table.
bool SaveValuesToTable(const CEditingPropTable& group, CTextPropertyTable& table);
// Reads every item found under "group."; absent items keep their values; the group ends not modified.
bool LoadValuesFromTable(CEditingPropTable& group, const CTextPropertyTable& table);
