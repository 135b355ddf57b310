// The orders in which generated classes are written: by instance-dependence number (larger first), by
// the output name of their package, and base classes before the classes derived from them.
#pragma once

#include <cstddef>
#include <vector>

#include "base/sort_array.h"

class CPrgElement;

class CClassElementArraySortByInstanceDependenceNumber : public CSortArray<CPrgElement*> {
public:
    int Compare(CPrgElement* const* a, CPrgElement* const* b) const override;
};

// A class of a document without a package sorts as the empty name.
class CClassElementArraySortByPackageOutName : public CSortArray<CPrgElement*> {
public:
    int Compare(CPrgElement* const* a, CPrgElement* const* b) const override;
};

// The output name of the package heading the element's document; the empty text without one.
const WCHAR* PackageOutNameOf(const CPrgElement* element);

// The place before the first listed class that is the class or derives from it, else the end.
std::size_t ClassBaseFirstPlace(const CPrgElement* cls, const std::vector<CPrgElement*>& list);
// Inserts the class at that place; a class already listed is inserted again.
void InsertClassBaseFirst(CPrgElement* cls, std::vector<CPrgElement*>& list);
