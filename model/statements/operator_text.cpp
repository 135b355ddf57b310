// Typed operator symbols and full-width characters rewritten in the language's ASCII forms.
#include "model/statements/operator_text.h"

#include "model/unit_search.h"

namespace {

struct OperatorReplacement {
    WCHAR unit;
    const WCHAR* replacement;
    bool betweenBlanks;  // matches only " unit "
};

constexpr OperatorReplacement kReplacements[] = {
    {u'×', u"*", false},  {u'÷', u"/", false},  {u'％', u"%", false}, {u'＋', u"+", false},
    {u'－', u"-", false}, {u'≠', u"!=", false}, {u'＜', u"<", false}, {u'＞', u">", false},
    {u'≤', u"<=", false}, {u'≥', u">=", false}, {u'“', u"\"", false}, {u'”', u"\"", false},
    {u'＝', u"=", false}, {u'且', u"&&", true}, {u'或', u"||", true},
};

// The replacement of the unit at index i, or null.
const WCHAR* ReplacementAt(const WCHAR* units, std::int64_t i, std::int64_t length) {
    for (const OperatorReplacement& r : kReplacements) {
        if (units[i] != r.unit) continue;
        if (r.betweenBlanks && (i == 0 || i + 1 >= length || units[i - 1] != u' ' || units[i + 1] != u' '))
            return nullptr;
        return r.replacement;
    }
    return nullptr;
}

WCHAR FoldedUnit(WCHAR c) {
    if (c == 0x3000) return u' ';
    if (c == u'。') return u'.';
    if (c >= 0xFF01 && c <= 0xFF5E) return static_cast<WCHAR>(c - 0xFEE0);
    return c;
}

// The index after the quoted run that opens at i, or -1 when it meets a line feed or the end first.
std::int64_t SkipQuotedRun(const WCHAR* units, std::int64_t i, std::int64_t length) {
    const WCHAR quote = units[i];
    for (++i; i < length; ++i) {
        if (units[i] == u'\\')
            ++i;  // the escaped unit is taken as it is
        else if (units[i] == quote)
            return i + 1;
        else if (units[i] == u'\n')
            return -1;
    }
    return -1;
}

// The units the search looks at: quotes, "/" and those that may be rewritten; it passes over the rest.
using LookedAt = UNITS<u'"', u'\'', u'/', u'且', u'或'>;
using MayBeRewritten = UNIT_RANGES<UNIT_RANGE{0x80, 0x33FF}, UNIT_RANGE{0xFF01, 0xFFFF}>;
using RewrittenIdeographs = UNITS<u'且', u'或'>;

}  // namespace

std::int64_t FindOperatorRewrite(const WCHAR* units, std::int64_t from, std::int64_t length) {
    // Most lines hold no unit that could be rewritten: one pass over them answers, quotes and all.
    const WCHAR* const end = units + length;
    if (from < length && FindFirstUnitOf<RewrittenIdeographs, MayBeRewritten>(units + from, end) == end)
        return length;
    for (std::int64_t i = from; i < length; ++i) {
        i = FindFirstUnitOf<LookedAt, MayBeRewritten>(units + i, units + length) - units;
        if (i >= length) break;
        const WCHAR c = units[i];
        if (c < 0x80) {  // no ASCII unit is rewritten; quotes and "//" are looked at
            if (c == u'"' || c == u'\'') {
                const std::int64_t after = SkipQuotedRun(units, i, length);
                if (after < 0) return length;
                i = after - 1;
            } else if (c == u'/' && i + 1 < length && units[i + 1] == u'/') {
                return length;
            }
        } else if ((c < 0x3400 || c >= 0xFF01 || c == u'且' || c == u'或') &&
                   (ReplacementAt(units, i, length) || FoldedUnit(c) != c)) {
            // Between U+3400 and the full-width forms only 且 and 或 are rewritten.
            return i;
        }
    }
    return length;
}

void NormalizeOperatorText(CWString& text) {
    for (std::int64_t i = FindOperatorRewrite(text.GetText(), 0, text.GetLength()); i < text.GetLength();
         i = FindOperatorRewrite(text.GetText(), i, text.GetLength())) {
        WCHAR* units = text.GetBuffer();
        if (const WCHAR* replacement = ReplacementAt(units, i, text.GetLength())) {
            units[i] = replacement[0];
            if (replacement[1]) text.Insert((i + 1) * 2, &replacement[1], 2);
            i += replacement[1] ? 2 : 1;
        } else {
            units[i] = FoldedUnit(units[i]);
            ++i;
        }
    }
}
