// What the number dialog accepts: the value kinds with their ranges and hints, and the check of a typed
// text that gives either the result text or the message that refuses it. Window-free.
#pragma once

#include <cstdint>
#include <string>

#include "base/wstring.h"

// Value kinds of the number dialog; any other kind is a 64-bit signed integer.
enum NumberInputKind : int {
    kNumberKindInt8 = 0,
    kNumberKindInt16 = 1,
    kNumberKindInt32 = 2,
    kNumberKindNonNegativeInt32 = 3,
    kNumberKindChar = 5,
    kNumberKindDecimal = 6,
};

// Flag bits of the number dialog.
inline constexpr unsigned kNumberInputEmptyAccepted = 1;
inline constexpr unsigned kNumberInputReadOnly = 2;

struct NumberRange {
    std::int64_t low;
    std::int64_t high;
};
// The bounds of an integer kind.
NumberRange IntegerKindRange(int kind);
// The message under the value: the escape hint for characters, none for decimals, the hexadecimal hint
// for integers; 0 for none.
int NumberKindHint(int kind);

struct NumberInputCheck {
    int error = 0;             // the refusing message, 0 when accepted
    std::u16string low, high;  // the bounds in decimal, for 438
    std::u16string result;     // the accepted value: decimal integer, the character, or the decimal as typed
};

// Checks the text (blanks at both ends trimmed) for the kind: 434 empty (unless flags has
// kNumberInputEmptyAccepted), 437 not exactly one character, 435 not a decimal number, 436 not an
// integer, 438 outside the kind's range (also an integer beyond 64 bits, never wrapped).
NumberInputCheck CheckNumberInput(const WCHAR* text, int kind, unsigned flags);

// An integer: decimal with an optional sign, or hexadecimal after "0x"/"0X". overflow is set (and false
// returned) for a well-formed integer whose magnitude needs more than 64 bits.
bool ParseInputInteger(const std::u16string& text, bool& negative, std::uint64_t& magnitude, bool& overflow);
// A decimal number: an optional sign, digits with at most one point (at least one digit), and an optional
// exponent "e" or "E" with an optional sign and digits.
bool IsDecimalNumberText(const std::u16string& text);
