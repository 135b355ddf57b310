// The printf conversions of a message text, for tests that check a message table against what each
// entry declares.
#pragma once

#include <string>

#include "port/win_types.h"

// The conversion letters of a text in order ("s", "d", "X" ...); "%%" is left out and "%I64d" (a 64-bit
// integer) gives "L".
inline std::string FormatConversions(const WCHAR* text) {
    std::string found;
    for (const WCHAR* p = text; *p; ++p) {
        if (*p != u'%') continue;
        ++p;
        if (*p == u'%') continue;
        while (*p && !(*p >= u'a' && *p <= u'z') && !(*p >= u'A' && *p <= u'Z')) ++p;
        const bool wide = p[0] == u'I' && p[1] == u'6' && p[2] == u'4';
        if (wide) p += 3;
        if (!*p) break;
        found += wide && *p == u'd' ? 'L' : static_cast<char>(*p);
    }
    return found;
}
