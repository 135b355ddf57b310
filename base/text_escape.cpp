// Reading and writing escape sequences. Every escaper runs one loop that asks a rule for the
// replacement of each unit.
#include "base/text_escape.h"

#include "base/wstring.h"

namespace {

int DigitValue(WCHAR c, int radix) {
    int v = c >= u'0' && c <= u'9'   ? c - u'0'
            : c >= u'a' && c <= u'f' ? c - u'a' + 10
            : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                     : radix;
    return v < radix ? v : -1;
}

// Reads up to maxDigits digits of radix at p into value, moving p past them; returns how many.
int ReadDigits(const WCHAR*& p, const WCHAR* end, int radix, int maxDigits, WCHAR& value) {
    unsigned v = 0;
    int n = 0;
    for (; n < maxDigits && p < end && DigitValue(*p, radix) >= 0; ++n, ++p)
        v = v * static_cast<unsigned>(radix) + static_cast<unsigned>(DigitValue(*p, radix));
    value = static_cast<WCHAR>(v);
    return n;
}

WCHAR NamedEscapeValue(WCHAR c) {
    switch (c) {
        case u'"':
            return 34;
        case u'\'':
            return 39;
        case u'\\':
            return 92;
        case u'b':
            return 8;
        case u'f':
            return 12;
        case u'n':
            return 10;
        case u'r':
            return 13;
        case u't':
            return 9;
        default:
            return 0;
    }
}

// The letter of the short escape of a control unit, or 0.
char NamedEscapeLetter(WCHAR c) {
    switch (c) {
        case 8:
            return 'b';
        case 9:
            return 't';
        case 10:
            return 'n';
        case 12:
            return 'f';
        case 13:
            return 'r';
        default:
            return 0;
    }
}

// A rule writes the replacement of unit c (next is the unit after it, 0 at the end) into out and
// returns its length; a unit that stays as it is returns 0, a unit to drop -1.
using EscapeRule = int (*)(WCHAR c, WCHAR next, WCHAR* out);

int PutAscii(WCHAR* out, const char* text) {
    int n = 0;
    for (; text[n]; ++n) out[n] = static_cast<WCHAR>(text[n]);
    return n;
}

int PutNumber(WCHAR* out, const char* prefix, unsigned value, unsigned radix, int digits) {
    int n = PutAscii(out, prefix);
    for (int i = digits - 1; i >= 0; --i, value /= radix)
        out[n + i] = static_cast<WCHAR>("0123456789ABCDEF"[value % radix]);
    return n + digits;
}

int PutNamedOrQuoted(WCHAR c, WCHAR* out, bool quoteApostrophe) {
    if (char letter = NamedEscapeLetter(c)) {
        out[0] = u'\\';
        out[1] = static_cast<WCHAR>(letter);
        return 2;
    }
    if (c == u'"' || c == u'\\' || (quoteApostrophe && c == u'\'')) {
        out[0] = u'\\';
        out[1] = c;
        return 2;
    }
    return 0;
}

bool IsOctalDigit(WCHAR c) { return c >= u'0' && c <= u'7'; }

int CRule(WCHAR c, WCHAR next, WCHAR* out) {
    if (int n = PutNamedOrQuoted(c, out, true)) return n;
    // "\0" before an octal digit would read back as one longer octal escape.
    if (c == 0) return PutAscii(out, IsOctalDigit(next) ? "\\000" : "\\0");
    return c < 32 ? PutNumber(out, "\\x", c, 16, 2) : 0;
}

int JsonRule(WCHAR c, WCHAR, WCHAR* out) {
    if (int n = PutNamedOrQuoted(c, out, false)) return n;
    return c < 32 ? PutNumber(out, "\\u", c, 16, 4) : 0;
}

int CppRule(WCHAR c, WCHAR, WCHAR* out) {
    if (int n = PutNamedOrQuoted(c, out, true)) return n;
    return c < 32 ? PutNumber(out, "\\", c, 8, 3) : 0;
}

int HtmlRule(WCHAR c, WCHAR, WCHAR* out) {
    switch (c) {
        case u'\n':
            return PutAscii(out, "<br />");
        case u'\r':
            return -1;
        case u'"':
            return PutAscii(out, "&quot;");
        case u'&':
            return PutAscii(out, "&amp;");
        case u'\'':
            return PutAscii(out, "&#39;");
        case u'<':
            return PutAscii(out, "&lt;");
        case u'>':
            return PutAscii(out, "&gt;");
        case u'`':
            return PutAscii(out, "&#96;");
        default:
            return 0;
    }
}

// bytesPerUnit and the same again as slack size the storage for the longest replacement.
const WCHAR* EscapeRange(const WCHAR* first, const WCHAR* last, CMMem& buf, std::int64_t bytesPerUnit,
                         EscapeRule rule) {
    if (!first || first >= last) return kEmptyText;
    WCHAR* out = reinterpret_cast<WCHAR*>(buf.SetSize((last - first) * bytesPerUnit + bytesPerUnit));
    WCHAR* w = out;
    for (const WCHAR* p = first; p < last; ++p) {
        int n = rule(*p, p + 1 < last ? p[1] : 0, w);
        if (n == 0)
            *w++ = *p;
        else if (n > 0)
            w += n;  // n < 0: the unit is dropped
    }
    *w = 0;
    return out;
}

}  // namespace

const WCHAR* ParseEscapedChar(const WCHAR* p, const WCHAR* end, WCHAR& out) {
    if (p >= end) {
        out = 0;
        return p;
    }
    if (*p != u'\\' || p + 1 >= end) {
        out = *p;
        return p + 1;
    }
    const WCHAR c = p[1];
    if (WCHAR named = NamedEscapeValue(c)) {
        out = named;
        return p + 2;
    }
    const WCHAR* after = p + 2;
    if (c == u'x' || c == u'u') {
        if (ReadDigits(after, end, 16, c == u'x' ? 2 : 4, out) == 0)
            out = c;  // the letter, backslash dropped
        return after;
    }
    after = p + 1;
    if (ReadDigits(after, end, 8, 3, out) > 0) return after;
    out = u'\\';  // not an escape: the backslash alone, c is read on the next call
    return p + 1;
}

const WCHAR* EscapeCText(const WCHAR* first, const WCHAR* last, CMMem& buf) {
    return EscapeRange(first, last, buf, 12, CRule);
}

const WCHAR* EscapeJsonText(const WCHAR* first, const WCHAR* last, CMMem& buf) {
    return EscapeRange(first, last, buf, 12, JsonRule);
}

const WCHAR* EscapeHtmlText(const WCHAR* first, const WCHAR* last, CMMem& buf) {
    return EscapeRange(first, last, buf, 16, HtmlRule);
}

const WCHAR* EscapeCppLiteralText(const WCHAR* first, const WCHAR* last, CMMem& buf) {
    return EscapeRange(first, last, buf, 12, CppRule);
}

// Java and Go accept exactly the escapes JSON uses.
const WCHAR* EscapeJavaLiteralText(const WCHAR* first, const WCHAR* last, CMMem& buf) {
    return EscapeRange(first, last, buf, 12, JsonRule);
}
