// Anchor names of the AI knowledge-base files.
#include "ide/doctools/ai_anchor_names.h"

namespace {

// The range test up to '@' takes in spaces, controls and the digits too, so the caller has to keep
// '-' and digits before asking. '_' is not listed and therefore survives.
bool IsDroppedSign(WCHAR tested) {
    if (tested <= u'@') return true;
    switch (tested) {
        case u'[':
        case u'\\':
        case u']':
        case u'^':
        case u'`':
        case u'{':
        case u'|':
        case u'}':
        case u'~':
        case 0x7F:
            return true;
        default:
            return false;
    }
}

}  // namespace

const WCHAR* MakeAIAnchorName(const WCHAR* text, CWString& out) {
    out.Assign(u"");
    for (const WCHAR* p = text ? text : u""; *p; ++p) {
        const WCHAR c = *p;
        if (c == u'-' || (c >= u'0' && c <= u'9')) {
            out.AddChar(c);
            continue;
        }
        if (c == 0x3000) continue;
        // Folding serves the test only: U+FF01 becomes 0x21 '!' and is dropped, while U+FF21 tests
        // as 'A' but is written unchanged.
        const WCHAR tested = c >= 0xFF01 && c <= 0xFF5E ? WCHAR(c - 0xFEE0) : c;
        if (IsDroppedSign(tested)) continue;
        out.AddChar(c >= u'A' && c <= u'Z' ? WCHAR(c - u'A' + u'a') : c);
    }
    if (out.IsEmpty()) out.Assign(u"unknown");
    return out.GetText();
}
