// Value ranges of the integer types, shared by the value-conversion check and the initial-value checks.
#pragma once

#include <cstdint>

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
