#include "base/bracket_group.h"

#include <string>

const WCHAR* SkipBracketedGroup(const WCHAR* p, WCHAR rawQuote) {
    std::u16string open;
    for (; *p; ++p) {
        const WCHAR c = *p;
        if (c == u'"' || c == u'\'' || (rawQuote && c == rawQuote)) {
            const bool escapes = c != rawQuote;
            const WCHAR* q = p + 1;
            while (*q && *q != c) q += (escapes && *q == u'\\' && q[1]) ? 2 : 1;
            if (!*q) return nullptr;
            p = q;
        } else if (c == u'(' || c == u'[' || c == u'{') {
            open.push_back(c == u'(' ? u')' : c == u'[' ? u']' : u'}');
        } else if (c == u')' || c == u']' || c == u'}') {
            if (open.empty() || open.back() != c) return nullptr;
            open.pop_back();
            if (open.empty()) return p + 1;
        }
    }
    return nullptr;
}
