// The length of a terminated text that may be null.
#pragma once

#include <cstdint>

#include "port/wide_crt.h"

// The number of units before the terminator; 0 for a null text.
inline std::int64_t TextLength(const char16_t* text) {
    return text ? static_cast<std::int64_t>(wcslen(text)) : 0;
}
