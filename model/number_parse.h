// Number texts of program text: testing and parsing integers, 64-bit integers, reals and comma lists,
// and writing hexadecimal digit texts. Every parser sets its out value to 0 first.
#pragma once

#include <cstdint>

#include "base/mem.h"

// One or more ASCII digits and nothing else.
bool IsDigitsText(const WCHAR* text);
// "0x" or "0X" and one or more hexadecimal digits; or an optional sign and one or more decimal digits.
bool IsIntegerText(const WCHAR* text);
// As IsIntegerText. Decimal texts are read as 32-bit (saturated) and sign-extended; hexadecimal digits
// fill 64 bits (beyond 16 digits the first ones shift out).
bool ParseIntegerText(const WCHAR* text, std::int64_t& out);
// As ParseIntegerText with decimal texts read as 64-bit, saturated; *outHex (when given) becomes 1 for a
// hexadecimal text, else 0.
bool ParseInt64Text(const WCHAR* text, std::int64_t& out, int* outHex);
// As ParseInt64Text without the hexadecimal flag, but false for a value that does not fit 64 bits (a
// decimal value past the signed range, more than 16 significant hexadecimal digits): for rewrites of
// program text, which must keep the value written.
bool ParseExactInt64Text(const WCHAR* text, std::int64_t& out);
// An optional sign, a digit, more digits with at most one decimal point, then optionally E or e, an
// optional sign and one or more digits ending the text.
bool ParseDoubleText(const WCHAR* text, double& out);
// Comma-separated parts, each trimmed and read as a 32-bit integer (an empty part gives 0), into out as
// int32 entries (out is emptied first). Returns the number of entries; 0 for a null or empty text.
std::int64_t ParseIntListText(const WCHAR* text, CMMem& out);

// Upper-case hexadecimal digits without prefix, copied into the caller's buffer, which is returned. The
// digits start at the first non-zero one, or at least width digits before the end. A zero value gives the
// shared text "0"; a buffer shorter than 17 (or 9) units gives the shared empty text and stays untouched.
const WCHAR* FormatHex64Text(std::uint64_t value, int width, WCHAR* buf, std::int64_t bufUnits);
const WCHAR* FormatHex32Digits(std::uint32_t value, int width, WCHAR* buf, std::int64_t bufUnits);
// The low 16 (8) bits; the buffer holds at least 5 (3) units.
const WCHAR* FormatHex16Digits(std::uint32_t value, WCHAR* buf);
const WCHAR* FormatHex8Digits(std::uint32_t value, WCHAR* buf);
