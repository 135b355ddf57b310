// Writing project and solution files: their tables are filled in tree order, then sorted once so the
// files list their keys in ascending order, and saved through the IDE's save with backups.
#pragma once

#include "base/text_property_table.h"

// The entries of from in ascending key order (code unit by code unit; equal keys keep their order).
void SortTableInto(const CTableStore& from, CSortedTextPropertyTable& to);
// Sorts the table and saves it through the solution host; false without one or when saving fails.
bool SaveSortedTableFile(const CTextPropertyTable& table, const WCHAR* path);
// Reads a project or solution file; when the reader refuses it for what its references cost, the
// reason is appended to *error as a line.
bool LoadTableFile(CTextPropertyTable& table, const WCHAR* path, CWString* error);
// True when a file is at path and may not be written.
bool IsReadOnlyTargetFile(const WCHAR* path);
