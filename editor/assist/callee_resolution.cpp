/*
 * Works on the plain text of a line and a character position in it. One half scans left from the
 * caret for the parenthesis or "=" it belongs to and counts the arguments passed on the way. The
 * other takes the name at a position, parses the member chain that leads up to it, notes what
 * follows the name and lets MemberChainResolver look it up; anything but a single match counts as
 * unresolved.
 */
#include "editor/assist/callee_resolution.h"

#include "base/name_rules.h"
#include "editor/assist/member_chain.h"
#include "model/prg_element.h"

namespace {

bool IsBlank(WCHAR c) { return c == u' ' || c == u'\t' || c == 0x3000; }

std::int64_t SkipBlanksRight(std::u16string_view text, std::int64_t i) {
    while (i < std::int64_t(text.size()) && IsBlank(text[std::size_t(i)])) ++i;
    return i;
}

// The bracket closing the one at open, strings skipped; -1 when none.
std::int64_t ClosingBracket(std::u16string_view text, std::int64_t open) {
    // One counter serves all three kinds of bracket: "(a[1])" counts 1, 2, 1, 0 and returns index
    // 5.
    std::int64_t depth = 0;
    for (std::int64_t i = open; i < std::int64_t(text.size()); ++i) {
        const WCHAR c = text[std::size_t(i)];
        if (c == u'"' || c == u'\'') {
            // i stops on the closing quote, which the outer loop then passes. A backslash also
            // skips the character after it, so an escaped quote does not end the string.
            for (++i; i < std::int64_t(text.size()) && text[std::size_t(i)] != c; ++i)
                if (text[std::size_t(i)] == u'\\') ++i;
        } else if (c == u'(' || c == u'[' || c == u'{') {
            ++depth;
        } else if ((c == u')' || c == u']' || c == u'}') && --depth == 0) {
            return i;
        }
    }
    return -1;
}

}  // namespace

bool FindCallPosition(std::u16string_view text, std::int64_t caret, CallPosition& out) {
    out = CallPosition{};
    if (caret < 0 || caret > std::int64_t(text.size())) return false;
    if (EndsInsideString(text.data(), text.data() + caret)) return false;
    std::int64_t last = caret - 1;
    while (last >= 0 && IsBlank(text[std::size_t(last)])) --last;
    // An "=" counts only when nothing but blanks separate it from the caret, and it is taken
    // before any enclosing parenthesis is looked for.
    if (last >= 0 && text[std::size_t(last)] == u'=') {
        const WCHAR before = last > 0 ? text[std::size_t(last - 1)] : 0;
        if (before == u'=' || before == u'!' || before == u'<' || before == u'>') return false;
        out.opener = last;
        out.assignment = true;
        return true;
    }
    // Going left, a closing bracket starts a nested group whose commas are not counted: with the
    // caret after "f(a, g(b), " the opener is 1 and the commas are 2.
    std::int64_t depth = 0;
    for (std::int64_t i = caret - 1; i >= 0; --i) {
        const WCHAR c = text[std::size_t(i)];
        if (c == u'"' || c == u'\'') {
            i = QuoteStartBackward(text.data(), i);
            if (i < 0) return false;
        } else if (c == u')' || c == u']' || c == u'}') {
            ++depth;
        } else if (c == u'(' || c == u'[' || c == u'{') {
            if (depth > 0) --depth;
            else if (c == u'(') {
                out.opener = i;
                return true;
            }
        } else if (c == u',' && depth == 0) {
            ++out.commas;
        }
    }
    return false;
}

bool ResolveCalleeExpression(std::u16string_view text, std::int64_t position, CPrgElement* context, int contextKind,
                             const CPrgDocDataGroup* group, const KeywordAvailability& keywords, ChainMatch& out,
                             bool* noDot) {
    if (position < 0 || position > std::int64_t(text.size()) || text.empty()) return false;
    // A position just past the name, at the end of the text or on the "(", is moved back onto the
    // name. From position 0 this gives -1, which the next line rejects.
    if (position == std::int64_t(text.size()) || !IsIdentifierChar(text[std::size_t(position)])) --position;
    if (position < 0 || !IsIdentifierChar(text[std::size_t(position)])) return false;
    std::int64_t nameStart = position;
    while (nameStart > 0 && IsIdentifierChar(text[std::size_t(nameStart - 1)])) --nameStart;
    // Written only from here on: after an earlier false return the caller's value is unchanged.
    if (noDot) *noDot = nameStart == 0 || text[std::size_t(nameStart - 1)] != u'.';
    MemberChainResolver resolver;
    // The end pointer is inclusive, so position must be the last character of the name; the search
    // for what follows also starts right after it.
    if (!ParseMemberChain(text.data(), text.data() + position, resolver.chain)) return false;
    const std::int64_t after = SkipBlanksRight(text, position + 1);
    const WCHAR next = after < std::int64_t(text.size()) ? text[std::size_t(after)] : 0;
    const WCHAR afterNext = after + 1 < std::int64_t(text.size()) ? text[std::size_t(after + 1)] : 0;
    resolver.assignment = next == u'=' && afterNext != u'=' ? 1 : -1;
    if (contextKind == kChainStatementLine) {
        // The resolver gets what follows the name as marks in front of the last segment: b[0]
        // becomes "[b", b(1) becomes "(b" and b(1)[0] becomes "([b". An unclosed "(" still gives
        // the plain "(" mark.
        std::u16string& last = resolver.chain.segments.back();
        if (next == u'[') {
            last.insert(0, u"[");
        } else if (next == u'(') {
            const std::int64_t close = ClosingBracket(text, after);
            const std::int64_t beyond = close < 0 ? close : SkipBlanksRight(text, close + 1);
            const bool indexed = beyond >= 0 && beyond < std::int64_t(text.size()) && text[std::size_t(beyond)] == u'[';
            last.insert(0, indexed ? u"([" : u"(");
        }
    }
    resolver.context = context;
    resolver.contextKind = contextKind;
    resolver.group = group;
    resolver.keywords = keywords;
    resolver.limit = 1;
    resolver.Resolve();
    if (resolver.results.size() != 1) return false;
    out = resolver.results[0];
    return true;
}

bool ResolveCallee(std::u16string_view text, std::int64_t position, CPrgElement* context, int contextKind,
                   const CPrgDocDataGroup* group, const KeywordAvailability& keywords, ElementDescription& out,
                   bool* noDot) {
    ChainMatch match;
    out = ElementDescription{};
    if (!ResolveCalleeExpression(text, position, context, contextKind, group, keywords, match, noDot)) return false;
    if (match.element) {
        out.kind = kDescribeElement;
        out.element = match.element;
        out.staticAccess = match.qualified != 0;
    } else {
        out.kind = kDescribeKeyword;
        out.keyword = match.key;
    }
    return true;
}
