// Value ranges of the integer types, shared by the value-conversion check and the initial-value checks,
// and the conversion call that converting checks and casts put in place of a value.
#pragma once

#include <cstdint>

#include "base/wstring.h"

// An inclusive range of integer values.
struct INTEGER_RANGE {
    std::int64_t min;
    std::int64_t max;
    bool Holds(std::int64_t value) const { return value >= min && value <= max; }
    bool Holds(const INTEGER_RANGE& inner) const { return inner.min >= min && inner.max <= max; }
};

// The range of basic type 字节 (unsigned with unsignedBytes), 短整数, 字符 or 整数; the 64-bit range for
// any other type id.
INTEGER_RANGE GetBasicIntegerRange(int typeId, bool unsignedBytes);

class CPrgElement;
class CPrgElementGroup;
struct CDataTypeRef;

// A class type whose values are references: a class other than constant classes and value aliases.
bool IsReferenceClassType(const CPrgElement* node);
// The name a class reference written in the element's document uses: bare when both documents have
// packages of one name or the class's package is unnamed, else package, "." and class.
const WCHAR* ClassReferenceText(const CPrgElement* cls, const CPrgElement* from, CWString& buffer);
// A new leaf at the index of the group naming the class (as written from the element) as a class
// reference.
CPrgElement* InsertClassReference(CPrgElementGroup* group, std::int64_t index, CPrgElement* cls,
                                  const CPrgElement* from);
// Puts a "." node typed as target where the value stands: for a static conversion method a reference
// to its class and a call with the value as argument, for an instance method the value and a call
// without arguments. The new node keeps the value's bound parameter and is returned.
CPrgElement* ReplaceByConversionCall(CPrgElement* value, CPrgElement* method, const CDataTypeRef& target);
