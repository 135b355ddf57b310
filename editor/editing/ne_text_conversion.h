// The conversions of a selected piece of one cell's text (editor commands 43 to 49): a string literal,
// upper and lower case, decimal and hexadecimal numbers, full-width and half-width forms.
#pragma once

#include <string>

enum NETextConversion : int {
    kConvertToString = 43,
    kConvertToUpper = 44,
    kConvertToLower = 45,
    kConvertToHex = 46,
    kConvertToDecimal = 47,
    kConvertToFullWidth = 48,
    kConvertToHalfWidth = 49,
};

// The converted text; false (out untouched) when a number conversion's input is no valid number or
// lies outside the 64-bit range.
bool ConvertSelectedText(int command, const std::u16string& in, std::u16string& out);
// The status text of a refused number conversion (with a leading U+0007).
std::u16string ConversionErrorText(int command, const std::u16string& in);
