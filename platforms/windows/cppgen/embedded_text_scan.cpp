// Block markers, comments and special-method declarations of embedded C++ lines.
#include "platforms/windows/cppgen/embedded_text_scan.h"

#include "platforms/windows/cppgen/win_build_flags.h"
#include "platforms/windows/cppgen/win_name_tables.h"

namespace {

// Recognises three things in embedded C++ lines: block markers, comment and quote state, and
// declarations of special methods. CountBlockMarker and ScanComments carry their state from line
// to line through depths the caller owns, so lines must be passed in order, while FindDeclaredHook
// judges a line by itself. The helpers work by shortening a view from the front, so no text is
// copied.
void SkipBlanks(std::u16string_view& text) {
    while (!text.empty() && (text.front() == u' ' || text.front() == u'\t')) text.remove_prefix(1);
}

// The identifier-like word at the start of the text (letters, digits and "_").
std::u16string_view FirstWord(std::u16string_view text) {
    std::size_t n = 0;
    while (n < text.size() && (text[n] == u'_' || (text[n] >= u'0' && text[n] <= u'9') ||
                               (text[n] >= u'a' && text[n] <= u'z') || (text[n] >= u'A' && text[n] <= u'Z')))
        ++n;
    return text.substr(0, n);
}

// Compares the whole first word, so "inline_" is not taken for "inline". On a mismatch the text
// stays untouched, which lets a caller try one word after another.
bool TakeWord(std::u16string_view& text, std::u16string_view word) {
    if (FirstWord(text) != word) return false;
    text.remove_prefix(word.size());
    SkipBlanks(text);
    return true;
}

}  // namespace

bool CountBlockMarker(std::u16string_view line, int& includeDepth, int& globalDepth) {
    while (!line.empty() && line.front() <= u' ') line.remove_prefix(1);
    struct Marker {
        std::u16string_view text;
        int* depth;
        int step;
    };
    const Marker markers[] = {{u"<include>", &includeDepth, 1}, {u"</include>", &includeDepth, -1},
                              {u"<global>", &globalDepth, 1}, {u"</global>", &globalDepth, -1}};
    for (const Marker& marker : markers) {
        if (!line.starts_with(marker.text)) continue;
        std::u16string_view rest = line.substr(marker.text.size());
        SkipBlanks(rest);
        if (!rest.empty() && !rest.starts_with(u"//")) return false;
        *marker.depth += marker.step;
        return true;
    }
    return false;
}

QuoteFault ScanComments(std::u16string_view line, int& commentDepth) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char16_t c = line[i];
        const bool pair = i + 1 < line.size();
        if (commentDepth > 0) {
            if (c == u'*' && pair && line[i + 1] == u'/') {
                --commentDepth;
                ++i;
            } else if (c == u'/' && pair && line[i + 1] == u'*') {
                ++commentDepth;
                ++i;
            }
            continue;
        }
        if (c == u'/' && pair && line[i + 1] == u'/') return QuoteFault::kNone;
        if (c == u'/' && pair && line[i + 1] == u'*') {
            ++commentDepth;
            ++i;
            continue;
        }
        if (c != u'"' && c != u'\'') continue;
        for (++i; i < line.size() && line[i] != c; ++i)
            if (line[i] == u'\\') ++i;
        // A backslash as the last character pushes i past the end, hence >= and not ==.
        if (i >= line.size()) return c == u'"' ? QuoteFault::kDoubleQuote : QuoteFault::kSingleQuote;
    }
    return QuoteFault::kNone;
}

int FindDeclaredHook(std::u16string_view line) {
    SkipBlanks(line);
    // The chain stops at its first match, so at most one of these words is consumed, and "static"
    // is accepted only after it.
    TakeWord(line, u"inline") || TakeWord(line, u"inline_") || TakeWord(line, u"virtual");
    const bool isStatic = TakeWord(line, u"static");
    const bool isVoid = TakeWord(line, u"void");
    const bool isBool = !isVoid && (TakeWord(line, u"BOOL") || TakeWord(line, u"BOOL_P"));
    if (!isVoid && !isBool) return -1;
    const std::u16string_view name = FirstWord(line);
    std::u16string_view rest = line.substr(name.size());
    SkipBlanks(rest);
    if (name.empty() || !rest.starts_with(u"(")) return -1;
    for (int hook = 0; hook < kHookCount; ++hook) {
        // The loop index doubles as the table offset, so the names from kRtStaticInitExtra on must
        // stand in hook order.
        if (name != RuntimeNameTable[kRtStaticInitExtra + hook].text) continue;
        const bool wantsStatic = hook <= kHookAfterAppExit;
        const bool wantsBool = hook == kHookIsSelfEqualExtra;
        return isStatic == wantsStatic && isBool == wantsBool ? hook : -1;
    }
    return -1;
}
