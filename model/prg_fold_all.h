// The fold of a whole tree of elements, shared by a group's expand or collapse all and the document's
// numbering walk that folds as it numbers.
#pragma once

#include <cstdint>

class CPrgElement;
class CPrgElementGroup;

// The flags an expand or collapse of everything gives the element: expanding clears bits 1 and 2 of a
// statement and bits 0 to 3 of any other element; collapsing folds classes and methods with children and
// gives declarations with several attribute records or a multi-line remark one row; statements and text
// lines keep their bits on collapse.
std::uint32_t ExpandedOrCollapsedFlags(const CPrgElement& element, bool expand);
// Gives every element of the group and below it those flags; whether any element's flags changed.
bool ExpandOrCollapseGroup(CPrgElementGroup& group, bool expand);
