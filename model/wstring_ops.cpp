// Small operations on texts, pooled texts and text arrays that the program tools use.
#include "model/wstring_ops.h"

#include "port/heapkit/heapkit.h"
#include "port/wide_crt.h"

namespace {

// Builds, cuts and merges texts for callers, either in place or as a new text handed back. The
// functions do not depend on one another. TrimPooledText alone deals with state shared beyond its
// arguments, the constant-text pool, where each text taken has to be matched by a release.
bool IsBlank(WCHAR c) { return c <= 0x20; }

}  // namespace

void AppendBlanks(CWString& text, std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i) text.AppendChar(u' ');
}

CWString TextFromChar(WCHAR c) {
    CWString text;
    text.AssignChar(c);
    return text;
}

std::int64_t CountTextLines(const WCHAR* text) {
    std::int64_t lines = 1;
    // Null and empty texts count as one line, and a final line feed opens another: "a\nb\n" gives
    // 3.
    for (; text && *text; ++text) lines += *text == u'\n';
    return lines;
}

void AppendLinesIndented(CWString& out, const WCHAR* text, std::int64_t indent) {
    if (indent == 0) return out.Append(text);
    if (IsEmptyText(text)) return;
    for (const WCHAR* p = text;;) {
        const WCHAR* end = p;
        while (*end && *end != u'\r' && *end != u'\n') ++end;
        const WCHAR* line = p;
        if (line < end) {
            if (indent > 0) out.AppendSpaces(indent);
            // Stops at the first other unit, so with an indent of -4 a line that starts with two
            // blanks loses just those two.
            for (std::int64_t k = 0; k < -indent && line < end && (*line == u' ' || *line == u'\t'); ++k)
                ++line;
            out.AppendN(line, end - line);
        }
        if (!*end) break;
        // CR LF counts as one break. Reading end[1] stays within the text because end[0] is not
        // the terminator here.
        p = end + (end[0] == u'\r' && end[1] == u'\n' ? 2 : 1);
        out.Append(u"\r\n");
    }
}

CWString LeftCopy128(const CWString& text) {
    CWString copy;
    copy.AssignN(text.GetText(), text.GetLength() > 128 ? 128 : text.GetLength());
    return copy;
}

void TrimTrailingLineBreaks(CWString& text) {
    const WCHAR* units = text.GetText();
    std::int64_t last = text.GetLength() - 1;
    while (last >= 0 && IsBlank(units[last])) --last;
    if (last < 0 || units[last + 1] != u'\r') return;
    // For "ab\r\n\r\n" last is 1, so keep starts at 3 and the line feed makes it 4: one break
    // stays and the second is cut.
    std::int64_t keep = last + 2;
    if (units[keep] == u'\n') ++keep;
    if (keep < text.GetLength()) text.SetLengthPadded(keep);
}

CWString MakeDottedPrefix(const WCHAR* text) {
    CWString prefix(text);
    prefix.AddChar(u'.');
    return prefix;
}

bool TrimPooledText(const WCHAR** slot) {
    const WCHAR* old = *slot;
    if (!old) return false;
    CWString trimmed(old);
    if (!trimmed.Trim()) return false;
    *slot = gAddIntoConstTextPool(trimmed.GetText());
    // Released last, when the slot no longer points at the old text.
    gRemoveFromConstTextPool(old);
    return true;
}

void AddMissingNoCase(CMTextArray& array, const CMTextArray& other) {
    // The array is searched again before each Add, so of two items in other that differ only in
    // case just the first is added.
    for (std::int64_t i = 0, n = other.GetCount(); i < n; ++i)
        if (array.FindNoCase(other.GetAt(i)) < 0) array.Add(other.GetAt(i));
}
