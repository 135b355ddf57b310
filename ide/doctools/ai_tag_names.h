// The tags of a sample in the AI knowledge base: its project's name and the names of the folder nodes
// in the project's module folders that are not basic modules.
#pragma once

#include "base/string_sort_array.h"
#include "base/wstring.h"

class CQFilter;

// Adds the tags of the node and its subtree: a project its name; a folder its name when it or an
// ancestor is a module folder and it is not a basic module. Only one-token names of at most 64
// characters count.
void CollectFilterTagNames(const CQFilter& node, CUniqueStringArray& names);
// The project's tags in ordinal order joined with ", ".
const WCHAR* GetTagText(const CQFilter& project, CWString& out);
