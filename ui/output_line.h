// Finding the line of an output text that a character position lies in: its number, where it starts
// and how long its text is (without the line end). Works on the program's texts and on the toolkit's.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

struct OutputLineSpan {
    std::int64_t line = 0;
    std::int64_t start = 0;
    std::int64_t length = 0;
};

// The line of position, counted over the first min(position, length - 1) characters, so that the very
// end of a text that ends with a line feed finds the last line that holds text. False for a negative
// position and for an empty text.
template <typename C>
bool FindOutputLine(std::basic_string_view<C> text, std::int64_t position, OutputLineSpan& span) {
    const std::int64_t counted = std::min(position, static_cast<std::int64_t>(text.size()) - 1);
    if (position < 0 || counted < 0) return false;
    const auto head = text.substr(0, static_cast<std::size_t>(counted));
    span.line = std::count(head.begin(), head.end(), C('\n'));
    const std::size_t lastFeed = head.rfind(C('\n'));
    const std::size_t start = lastFeed == head.npos ? 0 : lastFeed + 1;
    std::size_t end = text.find(C('\n'), start);
    if (end == text.npos) {
        end = text.size();
    } else if (end > start && text[end - 1] == C('\r')) {
        --end;
    }
    span.start = static_cast<std::int64_t>(start);
    span.length = static_cast<std::int64_t>(end - start);
    return true;
}
