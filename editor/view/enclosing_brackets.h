// The bracket pair at the caret: the bracket at a character and its partner in the bracket-pair colours.
#pragma once

#include <cstdint>

class StyledText;

// When the character at index is a bracket with a partner (quoted texts and nested pairs skipped), both
// take the bracket-pair colours; otherwise nothing changes. Returns the partner's index, or -1.
std::int64_t MarkEnclosingBrackets(StyledText& text, std::int64_t index);
