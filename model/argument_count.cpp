// Counting the top-level items of a parenthesised argument text.
#include "model/argument_count.h"

#include <string>

#include "model/text_scan.h"

namespace {

// Counts items by keeping a stack of open brackets, so a comma counts only at the outermost level:
// (a, f(b, c), [d]) gives 3, and text after the final closer is not looked at.
WCHAR CloserOf(WCHAR opener) { return opener == u'(' ? u')' : opener == u'[' ? u']' : u'}'; }

}  // namespace

std::int64_t CountParenthesizedItems(const WCHAR* text, bool backquoteRaw) {
    if (!text || *text != u'(') return -1;
    const WCHAR* p = text + 1;
    while (*p && *p <= 0x20) ++p;
    if (*p == u')') return 0;
    // At least one item is taken as present from here on, and each top-level comma adds one, so
    // (a,) gives 2.
    std::int64_t count = 1;
    std::u16string open(1, u'(');
    while (*p) {
        const WCHAR c = *p;
        if (c == u'"' || c == u'\'') {
            p = SkipQuotedRunInLine(p);
            if (!p) return -1;
            continue;
        }
        if (c == u'`' && backquoteRaw) {
            // Steps over the opening backquote before looking for the closing one; a backslash has
            // no special meaning in between.
            do ++p;
            while (*p && *p != u'`');
            if (!*p) return -1;
            ++p;
            continue;
        }
        ++p;
        if (c == u';') return -1;
        if (c == u'(' || c == u'[' || c == u'{') {
            open.push_back(c);
        } else if (c == u')' || c == u']' || c == u'}') {
            // The stack is never empty here, since popping the outermost bracket returns at once.
            if (CloserOf(open.back()) != c) return -1;
            open.pop_back();
            if (open.empty()) return count;
        } else if (c == u',' && open.size() == 1) {
            ++count;
        }
    }
    return -1;
}
