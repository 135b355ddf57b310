// CWString: dropping blank lines, and lines that hold given patterns, from a tool's output.
#include <string_view>

#include "base/wstring.h"

void CWString::RemoveBlankLines() {
    if (GetSize() <= 2) return;
    const WCHAR* text = GetText();
    std::int64_t length = GetLength();
    // The kept lines are gathered in a separate text because text points into this block; the move
    // at the end replaces it. If no line has ink, the result is empty.
    CWString kept;
    for (std::int64_t start = 0; start < length;) {
        std::int64_t end = start;
        bool ink = false;
        while (end < length && text[end] != u'\n') ink |= text[end++] > 32;
        if (end < length) ++end;  // the line feed belongs to the line
        if (ink) kept.AppendN(text + start, end - start);
        start = end;
    }
    *this = std::move(kept);
}

namespace {

bool LineHoldsAnyPattern(std::u16string_view line, const WCHAR* patterns) {
    // Each step passes a pattern and its zero, and the empty text ends the list; a missing final
    // empty text would let the walk run on.
    for (const WCHAR* p = patterns; p && *p; p += std::char_traits<WCHAR>::length(p) + 1)
        if (line.find(p) != std::u16string_view::npos) return true;
    return false;
}

}  // namespace

void CWString::RemoveLinesContaining(const WCHAR* patterns) {
    if (GetSize() <= 2 || IsEmptyText(patterns)) return;
    const std::u16string_view text(GetText(), static_cast<std::size_t>(GetLength()));
    CWString kept;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find(u'\n', start);
        // The line feed is part of the line, so "a\nb" splits into units 0 to 1 and unit 2.
        end = end == std::u16string_view::npos ? text.size() : end + 1;
        const std::u16string_view line = text.substr(start, end - start);
        if (!LineHoldsAnyPattern(line, patterns))
            kept.AppendN(line.data(), static_cast<std::int64_t>(line.size()));
        start = end;
    }
    *this = std::move(kept);
}

void CWString::LowerAscii() {
    // An empty text skips the loop, and a zero unit ends it.
    for (WCHAR* p = GetSize() > 2 ? GetBuffer() : nullptr; p && *p; ++p)
        if (*p >= u'A' && *p <= u'Z') *p = static_cast<WCHAR>(*p + (u'a' - u'A'));
}
