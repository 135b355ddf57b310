// Converting the language's quoted literals to Go literals.
#include "platforms/server/go_literal.h"

#include "base/text_escape.h"
#include "model/text_scan.h"

namespace {

bool IsHighSurrogate(unsigned c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(unsigned c) { return c >= 0xDC00 && c <= 0xDFFF; }

// A character that was not written as a kept escape.
void AppendByValue(CWString& out, WCHAR c, WCHAR quote) {
    switch (c) {
        case 7:
            return out.Append(u"\\a");
        case 8:
            return out.Append(u"\\b");
        case 9:
            return out.Append(u"\\t");
        case 10:
            return out.Append(u"\\n");
        case 11:
            return out.Append(u"\\v");
        case 12:
            return out.Append(u"\\f");
        case 13:
            return out.Append(u"\\r");
        case u'\\':
            return out.Append(u"\\\\");
        default:
            break;
    }
    if (c == quote) {
        out.AddChar(u'\\');
        out.AddChar(c);
    } else if (c >= 32) {
        out.AddChar(c);  // from 0x80 up the character itself: Go writes it as UTF-8
    } else {
        out.AppendFormat(u"\\x%02X", static_cast<unsigned>(c));
    }
}

// One escape written in the literal (escape: the unit after the backslash); surrogates never come here.
void AppendEscape(CWString& out, WCHAR escape, WCHAR value, WCHAR quote) {
    const bool octal = escape >= u'0' && escape <= u'7';
    if (escape == u'"' || escape == u'\'') {
        if (escape == quote) {
            out.AddChar(u'\\');
            out.AddChar(escape);
        } else {
            out.AddChar(escape);
        }
    } else if (escape == u'\\' || escape == u'b' || escape == u'f' || escape == u'n' || escape == u'r' ||
               escape == u't') {
        out.AddChar(u'\\');
        out.AddChar(escape);
    } else if ((octal || escape == u'x') && value < 0x80) {
        // Go reads \NNN and \xNN as bytes: only ASCII values keep that form.
        if (octal)
            out.AppendFormat(u"\\%03o", static_cast<unsigned>(value));
        else
            out.AppendFormat(u"\\x%02X", static_cast<unsigned>(value));
    } else if (escape == u'u' || value >= 0x80) {
        out.AppendFormat(u"\\u%04X", static_cast<unsigned>(value));
    } else {
        AppendByValue(out, value, quote);
    }
}

}  // namespace

const WCHAR* ToGoStringLiteral(const WCHAR* text, CWString& out) {
    if (!text || (text[0] != u'"' && text[0] != u'\'') || !text[1]) return nullptr;
    const WCHAR* end = text;
    while (*end) ++end;
    if (SkipQuotedLiteral(text, end) != end) return nullptr;
    const WCHAR quote = text[0];
    out.Free();
    out.AddChar(quote);
    for (const WCHAR* p = text + 1; p < end - 1;) {
        WCHAR value = 0;
        const WCHAR* next = ParseEscapedChar(p, end - 1, value);
        const bool escaped = *p == u'\\' && next - p > 1;
        if (escaped && (IsHighSurrogate(value) || IsLowSurrogate(value))) {
            // Go refuses surrogate escapes: a pair is written as its character (as UTF-16 units here),
            // a lone half as the replacement character.
            WCHAR low = 0;
            const WCHAR* after = next;
            if (IsHighSurrogate(value) && next < end - 1 && *next == u'\\')
                after = ParseEscapedChar(next, end - 1, low);
            if (IsHighSurrogate(value) && IsLowSurrogate(low)) {
                out.AddChar(value);
                out.AddChar(low);
                next = after;
            } else {
                out.Append(u"\\uFFFD");
            }
        } else if (escaped) {
            AppendEscape(out, p[1], value, quote);
        } else {
            AppendByValue(out, value, quote);
        }
        p = next;
    }
    out.AddChar(quote);
    return out.GetText();
}
