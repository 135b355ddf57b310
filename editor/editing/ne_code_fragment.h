// Code fragments: the rewriting of the copies' data types from the fragment class to the class they
// are inserted into.
#pragma once

#include <string>

#include "port/win_types.h"

class CPrgElement;
class CPrgElementGroup;

// Every type below the group (both child groups, at every level) that names the fragment class, bare
// or qualified with the fragment's package, names the target class instead, unqualified, keeping its
// dimensions; types qualified with another package stay.
void RetargetFragmentTypes(CPrgElementGroup* group, const std::u16string& packageName, const CPrgElement& fragment,
                           const WCHAR* targetName);
