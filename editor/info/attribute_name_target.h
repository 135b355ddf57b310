// What an attribute name of an element names, for the links of attribute tables: a member (an attribute
// set through a property of the element's class) or a special attribute of the built-in or the project's
// table.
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

// A name beginning with "@" names a row of the built-in table, then of the project's; any other names
// a member variable of the class whose properties the element sets (a class itself, a variable's class
// type, else the class it belongs to), found along that class's base chain.
AttributeNameTarget ResolveAttributeName(const DocInfoContext& context, const CPrgElement& element,
                                         const WCHAR* name);
