// The value texts of layout metadata: Boolean words, integer and decimal numbers, colours, and trimming.
#pragma once

#include <cstdint>
#include <string>

// "", "1", "true", "真" are true; "0", "false", "假" false; anything else is refused.
bool ReadDesignBoolean(const std::u16string& text, bool* value);
// "0x" or "0X" and hexadecimal digits, or decimal digits with an optional sign; refused past 64 bits.
bool ReadDesignInteger(const std::u16string& text, std::int64_t* value);
// An optional sign, a digit first, digits with at most one point and an optional exponent.
bool ReadDesignDecimal(const std::u16string& text, double* value);
// "#" and 3, 4, 6 or 8 hexadecimal digits.
bool IsDesignColorText(const std::u16string& text);
// Without the units up to U+0020 at both ends.
std::u16string TrimDesignText(const std::u16string& text);
