// The spacing and parenthesis rules of generated Java expressions.
#include "platforms/android/java_text_rules.h"

#include <string>

#include "base/bracket_group.h"
#include "base/name_rules.h"
#include "model/literal_classify.h"

namespace {

// Decides where blanks and parentheses go when Java expression text is put together, working on
// raw characters instead of a parsed tree. The appenders choose the blank from the last character
// of the output and the first of the new text. The operand test chains the scanners, each of which
// moves a pointer past what it recognises, and in the end asks whether anything is left over.
const WCHAR* SkipBlanks(const WCHAR* p) {
    while (*p == u' ' || *p == u'\t') ++p;
    return p;
}

bool BlankBefore(const CWString& out, WCHAR first) {
    if (out.IsEmpty()) return false;
    const WCHAR last = out.GetText()[out.GetLength() - 1];
    // Tested ahead of the closing characters, so "," and "{" get their blank even before ")" or
    // "]".
    if (last == u',' || last == u'{') return first != u' ';
    if (last == u' ' || last == u'(' || last == u'.' || last == u'[') return false;
    if (first == u')' || first == u',' || first == u'.' || first == u']') return false;
    return !(first == u'[' && last == u']');
}

const WCHAR* SkipDottedName(const WCHAR* p) {
    if (!IsIdentifierStartChar(*p)) return nullptr;
    for (;;) {
        while (IsIdentifierChar(*p)) ++p;
        if (*p != u'.' || !IsIdentifierStartChar(p[1])) return p;
        ++p;
    }
}

}  // namespace

void AppendSpaced(CWString& out, const WCHAR* text) {
    if (!text || !*text) return;
    if (BlankBefore(out, text[0])) out.AddChar(u' ');
    out.Append(text);
}

void AppendCharSpaced(CWString& out, WCHAR ch) {
    const WCHAR text[2] = {ch, 0};
    AppendSpaced(out, text);
}

const WCHAR* SkipJavaTypeName(const WCHAR* text) {
    const WCHAR* p = SkipDottedName(SkipBlanks(text));
    if (!p) return nullptr;
    const WCHAR* after = SkipBlanks(p);
    if (*after != u'<') return p;
    for (p = after + 1;;) {
        // The recursion lets each level consume its own ">": in "Map<K, List<V>>" the inner call
        // takes the first and this loop the second.
        p = SkipJavaTypeName(p);
        if (!p) return nullptr;
        p = SkipBlanks(p);
        if (*p == u'>') return p + 1;
        if (*p != u',') return nullptr;
        ++p;
    }
}

bool IsJavaTypeText(const WCHAR* text) {
    const WCHAR* p = SkipJavaTypeName(text);
    if (!p) return false;
    for (p = SkipBlanks(p); *p == u'['; p = SkipBlanks(p)) {
        p = SkipBlanks(p + 1);
        if (*p != u']') return false;
        ++p;
    }
    return !*p;
}

bool NeedsOperandParens(const WCHAR* text, WCHAR followingOperator) {
    const WCHAR* p = SkipBlanks(text);
    if (!*p) return false;
    if (*p == u'(' || *p == u'[' || *p == u'{') {
        const WCHAR* close = SkipBracketedGroup(p);
        if (!close) return true;
        if (!*SkipBlanks(close)) return false;
        // Before "." a cast needs parentheses, because the member access would otherwise bind to
        // the cast's operand.
        if (*p != u'(' || followingOperator == u'.') return true;
        const std::u16string inside(p + 1, close - 1);
        // "(int) a" passes, as "int" reads as a type and "a" is a plain name; in "(a) * b" the
        // rest starts with no name, so parentheses are needed.
        return !IsJavaTypeText(inside.c_str()) || NeedsOperandParens(close, followingOperator);
    }
    const std::u16string trimmed(p);
    if (ClassifyLiteralText(trimmed.c_str(), static_cast<std::int64_t>(trimmed.size()), 0, nullptr, nullptr,
                            nullptr) != kLiteralNone)
        return false;
    if (p[0] == u'n' && p[1] == u'e' && p[2] == u'w' && (p[3] == u' ' || p[3] == u'\t')) p += 4;
    p = SkipJavaTypeName(p);
    if (!p) return true;
    p = SkipBlanks(p);
    if (*p == u'(') {
        p = SkipBracketedGroup(p);
        if (!p) return true;
        p = SkipBlanks(p);
    }
    while (*p == u'[') {
        p = SkipBracketedGroup(p);
        if (!p) return true;
        p = SkipBlanks(p);
    }
    // "f(x)[0]" is used up here, while "a + b" stops at "+" and needs parentheses.
    return *p != 0;
}
