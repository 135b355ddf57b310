#include "editor/view/enclosing_brackets.h"

#include <vector>

#include "editor/ne_colour_table.h"
#include "editor/view/styled_text.h"
#include "model/text_scan.h"

namespace {

bool IsOpener(WCHAR c) { return c == u'(' || c == u'[' || c == u'{'; }
bool IsCloser(WCHAR c) { return c == u')' || c == u']' || c == u'}'; }
WCHAR OpenerOf(WCHAR closer) { return closer == u')' ? u'(' : closer == u']' ? u'[' : u'{'; }

// The opener that the closer at index closes, scanning forward from the start so that quoted texts are
// read the same way as by the forward search.
std::int64_t FindOpener(const WCHAR* text, std::int64_t index) {
    std::vector<std::int64_t> open;
    for (std::int64_t i = 0; i < index; ++i) {
        const WCHAR c = text[i];
        if (c == u'"' || c == u'\'') {
            const WCHAR* after = SkipQuotedLiteral(text + i, text + index);
            if (!after) return -1;  // the closer lies inside an open quoted text
            i = after - text - 1;
        } else if (IsOpener(c)) {
            open.push_back(i);
        } else if (IsCloser(c) && !open.empty()) {
            open.pop_back();
        }
    }
    return !open.empty() && text[open.back()] == OpenerOf(text[index]) ? open.back() : -1;
}

}  // namespace

std::int64_t MarkEnclosingBrackets(StyledText& text, std::int64_t index) {
    const WCHAR* chars = text.GetText();
    const std::int64_t length = text.GetLength();
    if (index < 0 || index >= length) return -1;
    std::int64_t partner = -1;
    if (IsOpener(chars[index])) {
        const WCHAR* after = SkipBracketedText(chars + index, chars + length);
        if (after) partner = after - chars - 1;
    } else if (IsCloser(chars[index])) {
        partner = FindOpener(chars, index);
    }
    if (partner < 0) return -1;
    text.SetRange(index, index + 1, DRC_T_ENCLOSE_BRACK, false, DRC_B_ENCLOSE_BRACK);
    text.SetRange(partner, partner + 1, DRC_T_ENCLOSE_BRACK, false, DRC_B_ENCLOSE_BRACK);
    return partner;
}
