// Whether an attribute of an attribute table may be set on a program element: the row's applicability
// test and element kind, and for platform rows tied to a class output name, the element's class chain.
#pragma once

#include <cstdint>

#include "port/win_types.h"

struct CPrgAttrDef;
class CPrgElement;

// An entry of the compiler's list of class output names; entries may carry more after the name.
struct CLASS_OUTPUT_NAME {
    const WCHAR* name;
};
struct CLASS_OUTPUT_NAME_LIST {
    std::int64_t count;
    const CLASS_OUTPUT_NAME* const* entries;
};

// The row's test (given kind, method type, member category and user data) and element kind must admit
// the element. With a name list and a row whose fourth reserved field indexes it, the element's class
// (the element itself, or the plain class of its compiled data type) or one of its base classes must
// also carry "@输出名" equal to that name.
bool AttrDefAppliesToElement(const CPrgAttrDef& row, const CPrgElement* element,
                             const CLASS_OUTPUT_NAME_LIST* names);
