// CWString: indenting lines and inserting multi-line fragments at the current indentation, as the
// code writers do.
#include "base/wstring.h"

#include "port/wide_crt.h"

namespace {

bool LineHasInk(const WCHAR* line, const WCHAR* end) {
    for (; line < end; ++line)
        if (*line > 32) return true;
    return false;
}

}  // namespace

void CWString::IndentLines(std::int64_t n) {
    if (GetSize() <= 2) return;
    CWString rebuilt;
    const WCHAR* p = GetText();
    while (*p) {
        const WCHAR* lf = wcschr(p, u'\n');
        const WCHAR* end = lf ? lf + 1 : p + wcslen(p);
        // A blank line gets no spaces but is still copied with its line feed.
        if (LineHasInk(p, end)) rebuilt.AppendSpaces(n);
        rebuilt.AppendText(p, end - p);
        p = end;
    }
    // p walks the old block, so the rebuilt text takes its place only after the loop.
    SwapBlock(rebuilt);
}

void CWString::AppendIndentedText(const WCHAR* text) {
    if (IsEmptyText(text)) return;
    if (!wcschr(text, u'\n')) return Append(text);
    // This is measured before anything is appended, as the first append changes the last line.
    std::int64_t a = GetLastLineIndent();

    const WCHAR* p = text;
    while (*p == u' ' || *p == u'\t' || *p == u'\r' || *p == u'\n') ++p;
    const WCHAR* lineStart = p;
    while (lineStart > text && lineStart[-1] != u'\n') --lineStart;
    // The fragment's base indentation is that of its first line with ink; blank lines before it
    // are passed over.
    std::int64_t count = p - lineStart;

    // The first line loses up to its base indentation and is appended through its line feed.
    const WCHAR* q = text;
    for (std::int64_t k = 0; k < count && *q && *q <= 32 && *q != u'\r' && *q != u'\n'; ++k) ++q;
    const WCHAR* lf = wcschr(q, u'\n');
    // lf cannot be null: the text holds a line feed, and q stops before the first one.
    AppendText(q, lf + 1 - q);

    // Later lines shift by the difference, which keeps their relative indentation: 4 here and 2 in
    // the fragment add 2 spaces, while 0 and 2 remove up to 2 blanks.
    std::int64_t d = a - count;
    const WCHAR* rest = lf + 1;
    if (d == 0) return Append(rest);
    while (true) {
        if (*rest && *rest != u'\r' && *rest != u'\n') {
            if (d > 0) {
                AppendSpaces(d);
            } else {
                for (std::int64_t k = 0; k < -d && (*rest == u' ' || *rest == u'\t'); ++k) ++rest;
            }
        }
        const WCHAR* end = rest;
        while (*end && *end != u'\r' && *end != u'\n') ++end;
        AppendText(rest, end - rest);
        if (!*end) break;
        // A CR LF pair counts as one line end, a lone CR or LF also as one, and each is written
        // back as CR LF.
        rest = end + (end[0] == u'\r' && end[1] == u'\n' ? 2 : 1);
        AppendNewLine();
    }
}
