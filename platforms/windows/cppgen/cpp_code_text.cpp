// Token spacing and the parenthesis scanners of C++ expression text.
#include "platforms/windows/cppgen/cpp_code_text.h"

#include <string_view>

#include "base/bracket_group.h"
#include "base/name_rules.h"
#include "model/literal_classify.h"

namespace {

// Builds C++ expression text token by token and judges finished text by its shape, without a real
// parser. The scanners take zero-terminated text and return the position after what they
// recognised, mostly with null for no match, so one can be fed to the next once null is ruled out.
// SkipCppTypeName and SkipTemplateArguments call each other to follow nested template types.
// NeedsParentheses combines the scanners and answers true for whatever shape it does not
// recognise.
bool IsBlank(WCHAR c) { return c == u' ' || c == u'\t'; }

const WCHAR* SkipBlanks(const WCHAR* p) {
    while (IsBlank(*p)) ++p;
    return p;
}

bool IsAsciiNameStart(WCHAR c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'; }

const WCHAR* SkipAsciiName(const WCHAR* p) {
    if (!IsAsciiNameStart(*p)) return nullptr;
    while (IsAsciiNameStart(*p) || (*p >= u'0' && *p <= u'9')) ++p;
    return p;
}

bool IsMemberAccess(WCHAR next, WCHAR following) { return next == u'.' || (next == u'-' && following == u'>'); }

// "<" types separated by "," ">" at p, or p itself when there is none.
const WCHAR* SkipTemplateArguments(const WCHAR* p) {
    // A failed match gives back p, not null, so "a < 5" leaves the caller right after "a". In "<A,
    // B<C>>" the inner call takes the first ">" and this one the second. An empty "<>" does not
    // match, since a type is required.
    const WCHAR* q = SkipBlanks(p);
    if (*q != u'<') return p;
    for (++q;;) {
        q = SkipCppTypeName(q);
        if (!q) return p;
        q = SkipBlanks(q);
        if (*q == u'>') return q + 1;
        if (*q != u',') return p;
        ++q;
    }
}

// A whole literal: one the literal classifier knows, or an integer with "ll" or a real with "f".
bool IsLiteral(const WCHAR* text) {
    std::u16string_view view(text);
    while (!view.empty() && IsBlank(view.back())) view.remove_suffix(1);
    if (view.empty()) return false;
    std::int32_t v32 = 0;
    std::int64_t v64 = 0;
    auto kind = [&](std::u16string_view t) {
        return ClassifyLiteralText(t.data(), static_cast<std::int64_t>(t.size()), 0, &v32, &v64, nullptr);
    };
    // The suffix is cut off before classifying, so "5ll" is judged as "5" and "1.5f" below as
    // "1.5". Only the fitting kind of number is accepted with each suffix.
    if (view.size() > 2 && view.substr(view.size() - 2) == u"ll") {
        const int k = kind(view.substr(0, view.size() - 2));
        if (k == kLiteralInt || k == kLiteralInt64) return true;
    }
    if (view.size() > 1 && view.back() == u'f' && kind(view.substr(0, view.size() - 1)) == kLiteralDouble)
        return true;
    return kind(view) != kLiteralNone;
}

// One call group and any subscript groups at p; the position after them, or null when malformed.
const WCHAR* SkipCallAndSubscripts(const WCHAR* p) {
    // Takes at most one call group: "f (a)[1][2]" is passed whole, while "f (a)(b)" stops at the
    // second "(".
    p = SkipBlanks(p);
    if (*p == u'(') p = SkipBracketedGroup(p);
    while (p && *SkipBlanks(p) == u'[') p = SkipBracketedGroup(SkipBlanks(p));
    return p;
}

// Names each with an optional call and subscripts, joined by ".", "::" or "->", up to the text's end.
bool IsNamePath(const WCHAR* p) {
    for (;;) {
        p = SkipNameToken(SkipBlanks(p));
        if (!p) return false;
        p = SkipCallAndSubscripts(SkipTemplateArguments(p));
        if (!p) return false;
        p = SkipBlanks(p);
        // The path must reach the end of the text. In "a + b" the "+" is no joiner, so the whole
        // is not a path.
        if (!*p) return true;
        if (*p == u'.') {
            ++p;
        } else if ((p[0] == u':' && p[1] == u':') || (p[0] == u'-' && p[1] == u'>')) {
            p += 2;
        } else {
            return false;
        }
    }
}

}  // namespace

void AppendCodeToken(CWString& out, const WCHAR* token, std::int64_t count) {
    if (count <= 0) return;
    const std::int64_t length = out.GetLength();
    // The first token never gets a blank before it. Later ones are judged by the last units
    // already written and the first two of the new token.
    if (length > 0) {
        const WCHAR* text = out.GetText();
        const WCHAR last = text[length - 1];
        const WCHAR prior = length > 1 ? text[length - 2] : 0;
        const WCHAR c = token[0];
        const WCHAR d = count > 1 ? token[1] : 0;
        // These cases rule out a blank whatever else holds, and an existing blank on either side
        // is not doubled.
        bool blank = !IsBlank(last) && !IsBlank(c) && last != u'(' && last != u'.' && last != u'[';
        // After "{" and "," the exceptions below are skipped, so even a closing bracket gets its
        // blank there.
        if (blank && last != u'{' && last != u',') {
            // A "&" after a blank that follows an operand is the binary operator, not an address-of.
            const WCHAR beforeBlank = length > 2 ? text[length - 3] : 0;
            // Example: after "a &" the unit before the blank is "a", so the next token gives "a &
            // b". After "= &" it is "=", the "&" is an address-of, and the result is "= &b".
            const bool binaryAfterBlank =
                prior == u' ' && (IsIdentifierChar(beforeBlank) || beforeBlank == u')' || beforeBlank == u']');
            // The test on prior keeps "&&" out: its second "&" is preceded by "&" and so still
            // gets a blank after it.
            const bool unaryAddress = last == u'&' && prior != u'&' && !IsIdentifierChar(prior) && !binaryAfterBlank;
            blank = c != u'.' && c != u')' && c != u',' && c != u']' && !(c == u'-' && d == u'>') &&
                    !(c == u':' && d == u':') && !(c == u'[' && last == u']') && !unaryAddress &&
                    !(prior == u':' && last == u':') && !(prior == u'-' && last == u'>');
        }
        if (blank) out.AddChar(u' ');
    }
    out.AppendN(token, count);
}

// A single unit has no second one to look at, so "::" and "->" must be appended whole; written
// unit by unit they would be split by blanks.
void AppendCodeChar(CWString& out, WCHAR c) { AppendCodeToken(out, &c, 1); }

void AppendCodeText(CWString& out, const WCHAR* text) {
    AppendCodeToken(out, text, static_cast<std::int64_t>(std::char_traits<char16_t>::length(text)));
}

const WCHAR* SkipCppTypeName(const WCHAR* p) {
    p = SkipBlanks(p);
    if (p[0] == u':' && p[1] == u':') p += 2;
    p = SkipAsciiName(p);
    while (p && p[0] == u':' && p[1] == u':') p = SkipAsciiName(p + 2);
    if (!p) return nullptr;
    p = SkipTemplateArguments(p);
    // p moves only past a "*" or "&", so blanks after the last mark are left to the caller.
    for (const WCHAR* q = SkipBlanks(p); *q == u'*' || *q == u'&'; q = SkipBlanks(q + 1)) p = q + 1;
    return p;
}

// A joiner is taken only if a name follows directly, with no blanks between. "a.b + c" ends after
// "b", and a trailing "." is left unread.
const WCHAR* SkipCppNamePath(const WCHAR* p) {
    p = SkipNameToken(SkipBlanks(p));
    while (p) {
        if (p[0] == u'.' && SkipNameToken(p + 1)) {
            p = SkipNameToken(p + 1);
        } else if (((p[0] == u':' && p[1] == u':') || (p[0] == u'-' && p[1] == u'>')) && SkipNameToken(p + 2)) {
            p = SkipNameToken(p + 2);
        } else {
            return SkipTemplateArguments(p);
        }
    }
    return nullptr;
}

bool NeedsParentheses(const WCHAR* text, WCHAR next, WCHAR following) {
    if (next == u':' && following == u':') return false;
    const WCHAR* p = SkipBlanks(text);
    if (!*p) return false;
    if (*p == u'(' || *p == u'[' || *p == u'{') {
        const WCHAR* end = SkipBracketedGroup(p);
        // An unclosed bracket cannot be judged, so the answer is the cautious one.
        if (!end) return true;
        const WCHAR* rest = SkipBlanks(end);
        if (!*rest) return false;
        // A "(" group that holds nothing but a type name counts as a cast, and the rest decides.
        // "(int) x" is judged by "x"; "(a) - b" is judged by "- b" and gets parentheses. "(a).b"
        // is kept out because a member access follows the group.
        const WCHAR* type = *p == u'(' ? SkipCppTypeName(p + 1) : nullptr;
        if (type && SkipBlanks(type) == end - 1 && !IsMemberAccess(rest[0], rest[1]))
            return NeedsParentheses(rest, next, following);
    }
    if (IsLiteral(p)) return false;
    // A "new" expression may stand bare unless a member access follows, which would not bind to
    // its result. It must be nothing more than the type with an optional call and subscripts.
    if (p[0] == u'n' && p[1] == u'e' && p[2] == u'w' && IsBlank(p[3]) && !IsMemberAccess(next, following)) {
        const WCHAR* after = SkipCppTypeName(p + 3);
        if (after) {
            after = SkipCallAndSubscripts(after);
            if (after && !*SkipBlanks(after)) return false;
        }
    }
    return !IsNamePath(p);
}

// Removes one cast at most and returns a position inside the given text. "(int) f (x)" yields " f
// (x)", with the blank kept; text that does not begin with such a group comes back unchanged.
const WCHAR* StripStatementCast(const WCHAR* text) {
    const WCHAR* p = SkipBlanks(text);
    if (*p != u'(') return text;
    const WCHAR* type = SkipCppTypeName(p + 1);
    if (!type) return text;
    type = SkipBlanks(type);
    return *type == u')' ? type + 1 : text;
}
