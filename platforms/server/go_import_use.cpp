// Reading a generated Go file's use of identifiers, and choosing its imports from that.
#include "platforms/server/go_import_use.h"

namespace {

// Reads Go text without a full parser and decides from the identifiers which imports a file needs.
// Scan steps over literals, comments and numbers and sorts the remaining identifiers into
// qualifiers, which stand before a selector dot, and plain ones. ChooseGoImports must run after
// the scan, since it compares the import names with both sets and gives up by returning false when
// they leave a doubt. DefaultGoPackageName works on a path alone.
bool IsIdentifierStart(char16_t ch) {
    return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || ch == u'_' || (ch >= 0x80 && ch != 0x3000);
}
bool IsDigit(char16_t ch) { return ch >= u'0' && ch <= u'9'; }
bool IsIdentifierPart(char16_t ch) { return IsIdentifierStart(ch) || IsDigit(ch); }
bool IsBlank(char16_t ch) { return ch == u' ' || ch == u'\t'; }
bool IsSpace(char16_t ch) { return IsBlank(ch) || ch == u'\r' || ch == u'\n'; }

// The position after a string or rune literal that starts at text[at] with its quote.
std::size_t SkipQuoted(std::u16string_view text, std::size_t at) {
    const char16_t quote = text[at++];
    if (quote == u'`') {
        const std::size_t end = text.find(u'`', at);
        // Raw strings have no escapes and may span lines, so the next backquote ends them.
        return end == std::u16string_view::npos ? text.size() : end + 1;
    }
    while (at < text.size() && text[at] != quote && text[at] != u'\n') at += text[at] == u'\\' ? 2 : 1;
    // A backslash as the last character moves at beyond the end, so the result is held to
    // text.size().
    return at < text.size() ? at + 1 : text.size();
}

// The position after a number that starts at text[at]: digits, letters, "_", "." and an exponent's sign.
std::size_t SkipNumber(std::u16string_view text, std::size_t at) {
    while (++at < text.size()) {
        const char16_t ch = text[at];
        const char16_t before = text[at - 1];
        // Keeps the sign inside the number: "1e-5)" is read up to ")", while in "1-x" the "-" ends
        // it and x is still scanned as an identifier.
        const bool exponentSign = (ch == u'+' || ch == u'-') && (before == u'e' || before == u'E' ||
                                                                 before == u'p' || before == u'P');
        if (!IsIdentifierPart(ch) && ch != u'.' && !exponentSign) break;
    }
    return at;
}

// Whether a single "." (not the end of "...") comes before position at, blanks and line ends between.
bool FollowsSelectorDot(std::u16string_view text, std::size_t at) {
    while (at > 0 && IsSpace(text[at - 1])) --at;
    // The second test keeps a variadic type such as "...Option" from being taken for a selected
    // name.
    return at > 0 && text[at - 1] == u'.' && (at < 2 || text[at - 2] != u'.');
}

// Whether a single "." (not the start of "...") comes at position at, blanks between.
bool StartsSelector(std::u16string_view text, std::size_t at) {
    while (at < text.size() && IsBlank(text[at])) ++at;
    return at < text.size() && text[at] == u'.' && (at + 1 >= text.size() || text[at + 1] != u'.');
}

}  // namespace

void GoIdentifierUse::Scan(std::u16string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const char16_t ch = text[at];
        if (ch == u'"' || ch == u'\'' || ch == u'`') {
            at = SkipQuoted(text, at);
        } else if (ch == u'/' && at + 1 < text.size() && text[at + 1] == u'/') {
            const std::size_t end = text.find(u'\n', at);
            at = end == std::u16string_view::npos ? text.size() : end;
        } else if (ch == u'/' && at + 1 < text.size() && text[at + 1] == u'*') {
            const std::size_t end = text.find(u"*/", at + 2);
            at = end == std::u16string_view::npos ? text.size() : end + 2;
        } else if (IsDigit(ch) || (ch == u'.' && at + 1 < text.size() && IsDigit(text[at + 1]))) {
            at = SkipNumber(text, at);
        } else if (IsIdentifierStart(ch)) {
            std::size_t end = at + 1;
            while (end < text.size() && IsIdentifierPart(text[end])) ++end;
            // Names after a dot belong to whatever precedes them and are dropped. For
            // "fmt.Println(x)", fmt becomes a qualifier, Println is ignored and x is plain.
            if (!FollowsSelectorDot(text, at))
                (StartsSelector(text, end) ? m_qualifiers : m_plain).insert(text.substr(at, end - at));
            at = end;
        } else {
            ++at;
        }
    }
}

bool ChooseGoImports(const GoIdentifierUse& use, const std::vector<std::u16string>& names,
                     std::vector<bool>& keep) {
    keep.assign(names.size(), false);
    std::unordered_set<std::u16string_view> imported;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::u16string& name = names[i];
        // A blank import is there for its side effects and no identifier can refer to it, so it is
        // kept without looking at the use.
        keep[i] = name == u"_";
        if (keep[i]) continue;
        // A name that is also plain may be a local variable hiding the package, so its qualifier
        // use proves nothing. An empty or repeated name is equally undecidable. After false, keep
        // is only partly filled and must not be used.
        if (name.empty() || use.IsPlain(name) || !imported.insert(name).second) return false;
        keep[i] = use.IsQualifier(name);
    }
    // A qualifier that is neither imported nor plain has no visible origin: "os.Exit" without an
    // "os" import returns false. A variable declared in the text passes, because its declaration
    // makes it plain.
    for (const std::u16string_view qualifier : use.Qualifiers())
        if (!imported.contains(qualifier) && !use.IsPlain(qualifier)) return false;
    return true;
}

std::u16string DefaultGoPackageName(std::u16string_view path) {
    std::size_t slash = path.rfind(u'/');
    std::u16string_view last = path.substr(slash == std::u16string_view::npos ? 0 : slash + 1);
    // Needs "v" and at least one digit, with digits only after it, so "v" and "v2x" stay ordinary
    // names.
    const bool majorVersion =
        last.size() > 1 && last[0] == u'v' && last.find_first_not_of(u"0123456789", 1) == std::u16string_view::npos;
    // For "math/rand/v2" the last element is dropped and "rand" is returned. A path that is just
    // "v2" has nothing before it and is returned as it is.
    if (majorVersion && slash != std::u16string_view::npos) {
        path = path.substr(0, slash);
        slash = path.rfind(u'/');
        last = path.substr(slash == std::u16string_view::npos ? 0 : slash + 1);
    }
    return std::u16string(last);
}
