// Documentation texts: joining the wrapped lines of comments written as prose.
#include "base/doc_text.h"

#include "port/wide_crt.h"

namespace {

// What library classes carry at the head of their comments; it is not shown.
constexpr WCHAR kAttributionPrefix[] = u"★ 本类由\"Tolmi\"封装.";
constexpr std::size_t kAttributionLength = sizeof kAttributionPrefix / sizeof(WCHAR) - 1;

// Asked of every unit of a comment: a switch, not a search of the marks' text.
bool IsSentenceMark(WCHAR c) {
    switch (c) {
        case u'.': case u';': case u':': case u'!': case u'?':
        case u'。': case u'！': case u'．': case u'：': case u'；': case u'？': return true;
        default: return false;
    }
}
bool IsComma(WCHAR c) { return c == u',' || c == u'，'; }
bool IsLineBreak(WCHAR c) { return c == u'\r' || c == u'\n'; }
bool IsBlank(WCHAR c) { return c >= 1 && c <= 32; }

// Appends the lines from line on until bodyEnd, joining where a line of prose runs on.
void AppendUnwrappedLines(const WCHAR* line, const WCHAR* bodyEnd, CWString& out) {
    bool carry = false;  // the text so far reads as prose
    for (;;) {
        const WCHAR* p = line;
        while (IsBlank(*p) && !IsLineBreak(*p)) ++p;
        const bool indented = p > line;
        WCHAR last = 0;
        for (; *p && !IsLineBreak(*p); ++p) {
            if (*p > 32) last = *p;
            if (!carry && (IsComma(*p) || IsSentenceMark(*p))) carry = true;
        }
        if (bodyEnd <= p) return out.AppendText(line, bodyEnd - line);
        const WCHAR* next = p + (p[0] == u'\r' && p[1] == u'\n' ? 2 : 1);
        // Indented lines (code, lists) and lines before one or before an empty line keep their break.
        const bool join = !indented && carry && !IsSentenceMark(last) && *next > 32;
        out.AppendText(line, (join ? p : next) - line);
        carry = join;
        line = next;
    }
}

}  // namespace

const WCHAR* FormatMarkdownLink(const WCHAR* text, const WCHAR* anchor, CWString& out) {
    if (IsEmptyText(text) || IsEmptyText(anchor)) return kEmptyText;
    CWString lowered(anchor);
    for (WCHAR* p = lowered.GetBuffer(); *p; ++p) *p = AsciiToLower(*p);
    out.Format(u"[%s](#%s)", text, lowered.GetText());
    return out.GetText();
}

const WCHAR* UnwrapDocText(const WCHAR* text, CWString& out) {
    if (!text) return kEmptyText;
    const WCHAR* start = text;  // where the search for the first line's start stops
    const WCHAR* p = text;
    while (IsBlank(*p)) ++p;
    if (wcsncmp(p, kAttributionPrefix, kAttributionLength) == 0) start = p += kAttributionLength;
    if (!*p) return kEmptyText;
    out.EmptyKeepingBlock();
    while (IsBlank(*p)) ++p;
    if (!*p) return kEmptyText;
    const WCHAR* bodyEnd = p + wcslen(p);
    while (IsBlank(bodyEnd[-1])) --bodyEnd;
    const WCHAR* line = p;
    while (line > start && !IsLineBreak(line[-1])) --line;
    CWString result;  // text may live in out
    AppendUnwrappedLines(line, bodyEnd, result);
    out.SwapBlock(result);
    return out.GetText();
}
