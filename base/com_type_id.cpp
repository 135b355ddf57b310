// Comparison of class identity records.
#include "base/com_type_id.h"

#include <cstring>

bool IsSameComTypeId(const CComTypeId& a, const CComTypeId& b) {
    if (&a == &b) return true;
    return a.hash == b.hash && a.length == b.length &&
           std::memcmp(a.name, b.name, static_cast<std::size_t>(a.length)) == 0;
}
