// The text-table writer: the keys under an entry that follow it go into its indented block, values are
// written bare when the reader takes them back as they are and quoted otherwise; the text reads back to
// the same entries in the same order.
#include "base/name_rules.h"
#include "base/table_store.h"
#include "base/text_table_lex.h"
#include "port/wide_crt.h"

namespace {

constexpr std::int64_t kMaxBareNameLength = 64;
constexpr WCHAR kLineEnd[] = u"\r\n";

bool IsBareValue(const WCHAR* value) {
    const WCHAR* end = value + wcslen(value);
    const WCHAR* nameEnd = SkipNameTokenInRange(value, end);
    if (nameEnd == end && end - value <= kMaxBareNameLength) return true;
    const WCHAR* p = value;
    return SkipNumberText(p, end) && p == end;
}

void AppendQuoted(CWString& out, const WCHAR* value) {
    out.AddChar(u'"');
    const WCHAR* run = value;
    for (const WCHAR* p = value; *p; ++p) {
        const WCHAR* escape = *p == u'\\'   ? u"\\\\"
                              : *p == u'"'  ? u"\\\""
                              : *p == u'\r' ? u"\\r"
                              : *p == u'\n' ? u"\\n"
                                            : nullptr;
        if (!escape) continue;
        out.AppendText(run, p - run);
        out.Append(escape);
        run = p + 1;
    }
    out.Append(run);
    out.AddChar(u'"');
}

void AppendValuePart(CWString& out, const WCHAR* value) {
    if (!*value) return;
    out.Append(u" = ");
    if (IsBareValue(value))
        out.Append(value);
    else
        AppendQuoted(out, value);
}

void AppendBlankLineUnlessAfter(CWString& out, const WCHAR* lineEnd) {
    if (!out.EndsWith(lineEnd)) out.Append(kLineEnd);
}

// The first n units of a and b are equal and b has a '.' at unit n.
bool IsUnder(const WCHAR* a, const WCHAR* b, std::int64_t n) {
    return wcsncmp(a, b, static_cast<std::size_t>(n)) == 0 && b[n] == u'.';
}

}  // namespace

bool CTableStore::WriteText(CWString& out, std::int64_t first, std::int64_t count, const WCHAR* prefix,
                            std::int64_t depth, std::int64_t* pBadIndex) const {
    if (!prefix) prefix = kEmptyText;
    std::size_t prefixLength = wcslen(prefix);
    for (std::int64_t i = first; i < first + count; ++i) {
        const WCHAR* key = GetKeyAt(i);
        if (wcsncmp(key, prefix, prefixLength) != 0 || !IsWritableTableKey(key + prefixLength)) {
            if (pBadIndex) *pBadIndex = i;
            return false;
        }
    }
    WriteRun(out, first, count, static_cast<std::int64_t>(prefixLength), depth);
    return true;
}

void CTableStore::WriteRun(CWString& out, std::int64_t first, std::int64_t count, std::int64_t prefixLength,
                           std::int64_t depth) const {
    for (std::int64_t i = 0; i < count;) {
        const WCHAR* key = GetKeyAt(first + i);
        const WCHAR* rest = key + prefixLength;
        // Only an entry of its own opens a block for the keys under it that follow: a head written
        // alone would read back as one more entry, with an empty value. Other dotted keys are written
        // whole.
        const auto keyLength = static_cast<std::int64_t>(wcslen(key));
        std::int64_t j = i + 1;
        if (!wcschr(rest, u'.'))
            while (j < count && IsUnder(key, GetKeyAt(first + j), keyLength)) ++j;
        if (j - i >= 2)
            AppendBlankLineUnlessAfter(out, u"{\r\n");
        else if (out.EndsWith(u"}\r\n"))
            out.Append(kLineEnd);
        out.AppendSpaces(4 * depth);
        out.Append(rest);
        AppendValuePart(out, GetValueAt(first + i));
        out.Append(kLineEnd);
        out.GrowStepWithSize();
        if (j - i >= 2) WriteBlock(out, first + i + 1, j - i - 1, keyLength + 1, depth);
        i = j;
    }
}

void CTableStore::WriteBlock(CWString& out, std::int64_t first, std::int64_t count, std::int64_t prefixLength,
                             std::int64_t depth) const {
    out.AppendSpaces(4 * depth);
    out.Append(u"{\r\n");
    WriteRun(out, first, count, prefixLength, depth + 1);
    out.AppendSpaces(4 * depth);
    out.Append(u"}\r\n");
}
