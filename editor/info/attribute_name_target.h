// What an attribute name of an element names, for the links of attribute tables: a property member that
// the attribute sets, or a special attribute of the built-in or the project's table.
#pragma once

#include <cstdint>

#include "port/win_types.h"

class CPrgElement;
struct DocInfoContext;

struct AttributeNameTarget {
    const CPrgElement* member = nullptr;
    std::uint32_t specialAttrId = 0;  // non-zero for a special attribute
    const WCHAR* specialAttrText = nullptr;
};

// A name beginning with "@": the row of the built-in table, then of the project's, that applies to the
// element. Any other name: the property member the name (or dotted path) sets, seen from the element.
AttributeNameTarget ResolveAttributeName(const DocInfoContext& context, const CPrgElement& element,
                                         const WCHAR* name);
