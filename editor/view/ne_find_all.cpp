/*
 * Counts the matches of a pattern in one text or in a whole program. FindAllInProgram lets the
 * find walk stop at each text with a match, counts the rest of that text itself and reports the
 * text once.
 */
#include "editor/view/ne_find_all.h"

#include <string>

#include "base/wstring.h"

namespace {

// Each search resumes n characters after the last match, so "aa" in "aaaa" counts 2, at 0 and 2.
// The pattern must not be empty, as n is what moves the search forward.
std::int64_t CountOccurrencesFrom(const NEFindRequest& request, const WCHAR* text, std::int64_t length,
                                  std::int64_t from) {
    const std::int64_t n = std::int64_t(std::char_traits<WCHAR>::length(request.pattern));
    std::int64_t count = 0;
    for (std::int64_t at = FindPatternIn(request, text, length, from, length, false); at >= 0;
         at = FindPatternIn(request, text, length, at + n, length, false))
        ++count;
    return count;
}

}  // namespace

std::int64_t CountOccurrences(const NEFindRequest& request, const WCHAR* text, std::int64_t length) {
    return CountOccurrencesFrom(request, text, length, 0);
}

const WCHAR* GetSearchedText(const NEFoundText& found, CWString& scratch) {
    // A terminator at the searched length means nothing was cut, so no copy is needed. Otherwise
    // the result lives in scratch and lasts only as long as it does.
    if (found.text[found.length] == 0) return found.text;
    scratch.AssignN(found.text, found.length);
    return scratch.GetText();
}

std::int64_t FindAllInProgram(const CPrgElementGroup& top, const NEFindRequest& request, const NEFindTextFound& found) {
    if (IsEmptyText(request.pattern)) return 0;
    std::int64_t total = 0;
    CNEFindWalk walk(request, false, nullptr);
    const std::int64_t n = std::int64_t(std::char_traits<WCHAR>::length(request.pattern));
    walk.Run(top, [&](const NEFoundText& t) {
        // The walk found the first occurrence at t.offset; the count goes on after it.
        total += 1 + CountOccurrencesFrom(request, t.text, t.length, t.offset + n);
        CWString scratch;
        found(*t.element, t.kind, GetSearchedText(t, scratch));
        return true;
    });
    return total;
}
