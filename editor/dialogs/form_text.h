// Small text helpers of the dialogs' forms, whose inputs are std::u16string.
#pragma once

#include <string>
#include <string_view>

// The text without units up to 0x20 at both ends.
std::u16string TrimBlanks(std::u16string_view text);
// Equal ignoring ASCII case.
bool EqualsNoCase(std::u16string_view a, std::u16string_view b);
