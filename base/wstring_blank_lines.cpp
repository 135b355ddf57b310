// CWString: dropping the blank lines of a tool's output.
#include "base/wstring.h"

void CWString::RemoveBlankLines() {
    if (GetSize() <= 2) return;
    const WCHAR* text = GetText();
    std::int64_t length = GetLength();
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
