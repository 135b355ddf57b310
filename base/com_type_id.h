// Class identity records: an ASCII class name with its length and 31-bit hash, so that "is this object
// of that class" is answered without the language's run-time type information, across libraries.
#pragma once

#include <cstdint>

struct CComTypeId {
    const char* name;
    std::int64_t length;
    std::uint32_t hash;
};

// h = 5h + c over the 8-bit characters with 32-bit wrap-around, then (h | 1) & 0x7FFFFFFF.
constexpr CComTypeId MakeComTypeId(const char* name) {
    std::int64_t n = 0;
    std::uint32_t h = 0;
    for (; name[n]; ++n) h = h * 5u + static_cast<unsigned char>(name[n]);
    return CComTypeId{name, n, (h | 1u) & 0x7FFFFFFFu};
}

// Hash, then length, then the name bytes.
bool IsSameComTypeId(const CComTypeId& a, const CComTypeId& b);
