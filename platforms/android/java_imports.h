// Java import names: the items of an import attribute, the names a Java import statement may carry,
// and the import lines of a Java file.
#pragma once

#include <string>
#include <vector>

#include "base/string_sort_array.h"
#include "base/wstring.h"

// The items of an import attribute's value: split at "," and line breaks, blanks trimmed, empty items
// dropped.
std::vector<std::u16string> SplitImportItems(const WCHAR* value);
// A dotted name, optionally ending in ".*".
bool IsJavaImportName(const std::u16string& name);
// "import " + name + ";" CR LF for each name of the set in order, appended to out.
void WriteImportLines(const CUniqueStringArray& imports, CWString& out);
