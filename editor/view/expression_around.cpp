/*
 * Extracts the dotted name chain at a position by scanning characters, without parsing.
 * GetExpressionAround settles on a name, widens it both ways, then takes index parts on its right
 * and whole name steps on its left. Later steps are left out: in a.b[2].c a position on b gives
 * a.b[2].
 */
#include "editor/view/expression_around.h"

#include "model/text_scan.h"

namespace {

bool IsName(WCHAR c) { return GetNameCharClass(c) == 1; }
bool IsDigit(WCHAR c) { return c >= u'0' && c <= u'9'; }
bool IsBlank(WCHAR c) { return c == u' ' || c == u'\t' || c == 0x3000; }

// A single or double quote opened and not closed before the end (a backslash escapes the next unit).
bool HasOpenQuote(const WCHAR* text, std::int64_t length) {
    WCHAR quote = 0;
    for (std::int64_t i = 0; i < length; ++i) {
        const WCHAR c = text[i];
        // A backslash escapes only inside a quote; outside one it is an ordinary character.
        if (quote && c == u'\\') ++i;
        else if (quote && c == quote) quote = 0;
        else if (!quote && (c == u'"' || c == u'\'')) quote = c;
    }
    return quote != 0;
}

// "[ digits ]" (blanks allowed inside) starting at open: the position after it, or -1.
std::int64_t IndexPartEnd(const WCHAR* text, std::int64_t length, std::int64_t open) {
    if (open >= length || text[open] != u'[') return -1;
    std::int64_t i = open + 1;
    bool digits = false;
    for (; i < length && (IsDigit(text[i]) || IsBlank(text[i])); ++i) digits |= IsDigit(text[i]);
    // At least one digit is required, so "[ 12 ]" passes while "[ ]" and "[i]" do not.
    return digits && i < length && text[i] == u']' ? i + 1 : -1;
}

// The same ending at close (a ']'): the position of its '[', or -1.
std::int64_t IndexPartStart(const WCHAR* text, std::int64_t close) {
    if (close < 0 || text[close] != u']') return -1;
    std::int64_t i = close - 1;
    bool digits = false;
    for (; i >= 0 && (IsDigit(text[i]) || IsBlank(text[i])); --i) digits |= IsDigit(text[i]);
    return digits && i >= 0 && text[i] == u'[' ? i : -1;
}

}  // namespace

bool GetExpressionAround(const WCHAR* text, std::int64_t length, std::int64_t position, CWString& out) {
    // Emptied first, so out holds no old text when false is returned.
    out.Free();
    if (!text || length <= 0 || HasOpenQuote(text, length)) return false;
    if (position > length) position = length;
    // A position just behind a name counts as on it: in "ab+c", 2 moves back to b. Testing for
    // length first avoids reading past the text.
    if ((position == length || !IsName(text[position])) && position > 0 && IsName(text[position - 1])) --position;
    if (position >= length || !IsName(text[position])) return false;
    std::int64_t start = position, end = position + 1;
    while (start > 0 && IsName(text[start - 1])) --start;
    while (end < length && IsName(text[end])) ++end;
    // Repeats for adjacent indexes such as m[1][2].
    for (std::int64_t next; (next = IndexPartEnd(text, length, end)) >= 0;) end = next;
    // Leftwards over "name[i]." steps.
    while (start > 1 && text[start - 1] == u'.') {
        std::int64_t left = start - 1;
        // left starts at the dot and moves to the '[' of each index before it, so the name is
        // sought in front of them all.
        for (std::int64_t open; (open = IndexPartStart(text, left - 1)) >= 0;) left = open;
        std::int64_t nameStart = left;
        while (nameStart > 0 && IsName(text[nameStart - 1])) --nameStart;
        // No name before the dot, as in "f().x": the chain starts after the dot and gives x.
        if (nameStart == left) break;
        start = nameStart;
    }
    out.AssignN(text + start, end - start);
    return true;
}
