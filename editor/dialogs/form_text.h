// Small text helpers of the dialogs' forms, whose inputs are std::u16string.
#pragma once

#include <string>
#include <cstdint>
#include <string_view>

// The text without units up to 0x20 at both ends.
std::u16string TrimBlanks(std::u16string_view text);
// Equal ignoring ASCII case.
bool EqualsNoCase(std::u16string_view a, std::u16string_view b);
// The leading signed decimal number (after blanks), as the C library's integer readers take it,
// saturated far beyond any count the dialogs use; 0 for none.
std::int64_t LeadingInteger(std::u16string_view text);
// The text as a quoted text literal.
std::u16string QuotedText(const std::u16string& text);
