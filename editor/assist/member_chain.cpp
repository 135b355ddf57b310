/*
 * Reads a chain of member accesses from right to left out of raw text, beginning at the caret.
 * ParseMemberChain takes off one segment per turn, subscripts first, then a call, then the name,
 * and uses the bracket and quote scanners to jump over nested text. Whether the caret lies in a
 * string is tested going forward from the start, because a quote met going backward does not tell
 * if it opens or closes. SplitSegmentMarks undoes the marks that the parser puts before a name.
 */
#include "editor/assist/member_chain.h"

#include "base/lang_table.h"
#include "base/name_rules.h"
#include "model/editor_text_helpers.h"

namespace {

bool IsBlankUnit(WCHAR c) { return c == u' ' || c == u'\t' || c == 0x3000 || c < 32; }
bool IsQuote(WCHAR c) { return c == u'"' || c == u'\''; }
bool IsOpening(WCHAR c) { return c == u'(' || c == u'[' || c == u'{'; }
bool IsClosing(WCHAR c) { return c == u')' || c == u']' || c == u'}'; }

// Index of the opening bracket that matches the closing one at close, nested pairs of every kind and
// strings skipped; -1 when there is none.
std::int64_t MatchOpeningBackward(const WCHAR* text, std::int64_t close) {
    // One counter serves the three bracket kinds. In f(a[1]) with close at 6 it goes 1, 2, 1 and
    // reaches 0 at index 1, which is returned.
    std::int64_t depth = 0;
    for (std::int64_t i = close; i >= 0; --i) {
        const WCHAR c = text[i];
        if (IsQuote(c)) {
            // i lands on the opening quote, so brackets inside the string are not counted.
            i = QuoteStartBackward(text, i);
            if (i < 0) return -1;
        } else if (IsClosing(c)) {
            ++depth;
        } else if (IsOpening(c) && --depth == 0) {
            return i;
        }
    }
    return -1;
}

std::u16string Trimmed(std::u16string_view text) {
    std::size_t a = 0, b = text.size();
    while (a < b && IsBlankUnit(text[a])) ++a;
    while (b > a && IsBlankUnit(text[b - 1])) --b;
    return std::u16string(text.substr(a, b - a));
}

bool IsOneDottedName(const std::u16string& text) {
    const WCHAR* begin = text.c_str();
    const WCHAR* end = begin + text.size();
    return !text.empty() && SkipDottedNameInRange(begin, end) == end;
}

// The arguments split at top-level commas, each trimmed; one that is not a dotted name is left empty.
std::u16string ArgumentText(std::u16string_view inside) {
    // For "x, a.b, 1+2" the result is "x,a.b,": the commas stay even where an argument is dropped,
    // so the resolver can still find an argument by its position.
    std::u16string out;
    std::size_t from = 0;
    std::int64_t depth = 0;
    auto take = [&](std::size_t to) {
        const std::u16string argument = Trimmed(inside.substr(from, to - from));
        if (IsOneDottedName(argument)) out += argument;
    };
    for (std::size_t i = 0; i < inside.size(); ++i) {
        const WCHAR c = inside[i];
        if (IsQuote(c)) {
            // The scan ends on the closing quote and the outer ++i steps past it. An unclosed
            // string runs to the end of the text, so commas after its quote do not split.
            for (++i; i < inside.size() && inside[i] != c; ++i)
                if (inside[i] == u'\\') ++i;
        } else if (IsOpening(c)) {
            ++depth;
        } else if (IsClosing(c)) {
            --depth;
        } else if (c == u',' && depth == 0) {
            take(i);
            out += u',';
            from = i + 1;
        }
    }
    take(inside.size());
    return out;
}

std::int64_t SkipBlanksLeft(const WCHAR* text, std::int64_t i) {
    while (i >= 0 && IsBlankUnit(text[i])) --i;
    return i;
}

}  // namespace

std::int64_t QuoteStartBackward(const WCHAR* text, std::int64_t end) {
    for (std::int64_t i = end - 1; i >= 0; --i) {
        if (text[i] != text[end]) continue;
        // An odd run of backslashes means this quote is itself escaped and the search goes on;
        // with an even run the backslashes escape each other and the quote is the opening one.
        std::int64_t slashes = 0;
        while (i - 1 - slashes >= 0 && text[i - 1 - slashes] == u'\\') ++slashes;
        if (slashes % 2 == 0) return i;
    }
    return -1;
}

// The name is a view into segment, so the string must outlive the result. "([b" gives called,
// indexed and the name "b"; the marks are recognised in that order.
ChainSegment SplitSegmentMarks(const std::u16string& segment) {
    ChainSegment out;
    std::u16string_view rest(segment);
    if (!rest.empty() && rest[0] == u'(') {
        out.called = true;
        rest.remove_prefix(1);
    }
    if (!rest.empty() && rest[0] == u'[') {
        out.indexed = true;
        rest.remove_prefix(1);
    }
    out.name = rest;
    return out;
}

bool EndsInsideString(const WCHAR* start, const WCHAR* end) {
    // start has to lie outside a string, since the first quote met is taken as an opening one.
    for (const WCHAR* p = start; p < end; ++p) {
        if (!IsQuote(*p)) continue;
        const WCHAR quote = *p;
        for (++p; p < end && *p != quote; ++p)
            if (*p == u'\\') ++p;
        if (p >= end) return true;
    }
    return false;
}

bool ParseMemberChain(const WCHAR* start, const WCHAR* last, MemberChain& chain, std::int64_t* left,
                      bool skipQuoteCheck) {
    // Cleared first and filled at the very end, so a failed read leaves an empty chain and does
    // not touch left.
    chain = MemberChain{};
    if (!start || !last || last < start) return false;
    if (!skipQuoteCheck && EndsInsideString(start, last + 1)) return false;
    std::int64_t p = last - start;
    const bool trailingDot = start[p] == u'.';
    // For a lone "." this makes p -1, the loop never runs and the empty segment list is reported
    // as failure.
    if (trailingDot) --p;
    std::vector<std::u16string> segments;
    std::vector<std::optional<std::u16string>> arguments;
    while (p >= 0) {
        bool indexed = false, called = false;
        std::int64_t open = -1, close = -1;
        // In b(x)[i] the subscript stands right of the call, so going left it is met first.
        // Several subscripts, as in b[i][j], set the one flag.
        while (p >= 0 && start[p] == u']') {
            const std::int64_t at = MatchOpeningBackward(start, p);
            if (at < 0) return false;
            p = SkipBlanksLeft(start, at - 1);
            indexed = true;
        }
        std::optional<std::u16string> argumentText;
        if (p >= 0 && start[p] == u')') {
            close = p;
            open = MatchOpeningBackward(start, p);
            if (open < 0) return false;
            argumentText = ArgumentText(std::u16string_view(start + open + 1, std::size_t(p - open - 1)));
            p = SkipBlanksLeft(start, open - 1);
            called = true;
        }
        const WCHAR* before = p >= 0 ? ScanNameBackward(start + p, start) : nullptr;
        if (!before) {
            // "(包.类)." : a type in parentheses whose members are listed as those of an object.
            if (!called) return false;
            const std::u16string type = Trimmed(std::u16string_view(start + open + 1, std::size_t(close - open - 1)));
            // A keyword in parentheses is refused as a type, as is an expression such as (a+b).
            if (!IsOneDottedName(type) || LookupLangTableEntry(type.c_str(), std::int64_t(type.size()), 0, kLangIdLast))
                return false;
            std::size_t from = 0;
            std::vector<std::u16string> parts;
            for (std::size_t dot; (dot = type.find(u'.', from)) != std::u16string::npos; from = dot + 1)
                parts.push_back(type.substr(from, dot - from));
            parts.push_back(type.substr(from));
            segments.insert(segments.begin(), parts.begin(), parts.end());
            // Both lists grow at the front together, because the resolver reads arguments by
            // segment index.
            arguments.insert(arguments.begin(), parts.size(), std::nullopt);
            chain.castForm = true;
            p = SkipBlanksLeft(start, open - 1);
            break;
        }
        const std::int64_t nameStart = before - start + 1;
        std::u16string segment = called ? u"(" : u"";
        if (indexed) segment += u'[';
        segment.append(start + nameStart, std::size_t(p - nameStart + 1));
        segments.insert(segments.begin(), std::move(segment));
        arguments.insert(arguments.begin(), std::move(argumentText));
        p = nameStart - 1;
        // The dot must touch the name on its right, and what it belongs to must end directly left
        // of it; any other character ends the chain here.
        if (p < 0 || start[p] != u'.') break;
        --p;
    }
    if (segments.empty()) return false;
    if (trailingDot) {
        segments.emplace_back();
        arguments.emplace_back(std::nullopt);
    }
    chain.segments = std::move(segments);
    chain.arguments = std::move(arguments);
    p = SkipBlanksLeft(start, p);
    chain.precededByParenthesis = p >= 0 && start[p] == u'(';
    if (left) *left = p;
    return true;
}
