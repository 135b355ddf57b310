// The literal syntax of program texts: recognising and classifying integers, characters, reals, 真/假
// and quoted texts, checking a literal against a basic data type, and decoding quoted texts. Texts given
// with a length are trimmed of units up to 0x20 at both ends first.
#pragma once

#include <cstdint>

#include "base/wstring.h"

// Literal kinds; the attribute table's value kinds use the same numbers.
inline constexpr int kLiteralNone = 0;
inline constexpr int kLiteralInt = 1;  // 32-bit integer or character
inline constexpr int kLiteralInt64 = 2;
inline constexpr int kLiteralDouble = 3;
inline constexpr int kLiteralBool = 4;
inline constexpr int kLiteralText = 5;

// The basic data type (keyword-table id) that stands for a literal kind; kind 0 gives 整数.
int BasicTypeOfLiteralKind(int kind);

// The kind of a literal; a numeric literal's value goes to each out given (reals are cut towards zero
// for the integer forms, saturating at the limits). The outs are zeroed first.
int ClassifyLiteralText(const WCHAR* text, std::int64_t length, std::intptr_t reserved, std::int32_t* outInt,
                        std::int64_t* outInt64, double* outDouble);
// Whether a literal suits the basic type (ids 0 to 9). *outOverflow becomes 1 when the value does not fit
// the type; *outKind the literal kind; outText the decimal form of a hexadecimal integer that had to be
// read as negative (or, with unsignedBytes, as an unsigned byte). Any out may be null.
bool ParseTypedLiteral(int typeId, const WCHAR* text, std::int64_t length, std::intptr_t reserved,
                       std::int64_t* outOverflow, int* outKind, CWString* outText, int unsignedBytes);
// Exactly 真 (out 1) or 假 (out 0); anything else gives out 0 and false.
bool ParseBoolText(const WCHAR* text, std::int64_t count, int* out);
// A null, empty or blank text, or exactly two double quotes with blanks around.
bool IsEmptyOrEmptyQuotes(const WCHAR* text);
// Decodes the double-quoted literal at start into outText; *outNext (when given) is set after the
// closing quote. Returns outText's text, or null when the run does not close.
const WCHAR* ParseQuotedTextLiteral(const WCHAR* start, const WCHAR* end, CWString& outText,
                                    const WCHAR** outNext);
// outText becomes the decoded content of a double-quoted literal, or the trimmed text when it is not
// one; returns outText's text.
const WCHAR* UnquoteTextLiteral(const WCHAR* text, std::int64_t length, CWString& outText);
// A 64-bit integer or a character literal.
bool ParseInt64LiteralText(const WCHAR* text, std::int64_t count, std::int64_t& out);
// An integer text that needs 64 bits: hexadecimal above 32 unsigned bits, decimal outside int32.
bool IsInt64LiteralText(const WCHAR* text, std::int64_t count);
bool ParseDoubleLiteralText(const WCHAR* text, std::int64_t count, double& out);

// Step shared with array constants: a 32-bit value written in hexadecimal, reread for the basic type
// (a signed or unsigned byte, a short integer, a negative integer). True when the value changed meaning
// and its decimal form should replace the text; value is updated.
bool ReinterpretHexValue(int typeId, bool unsignedBytes, std::int32_t& value);
// Whether a trimmed literal text is written in hexadecimal.
bool IsHexLiteralText(const WCHAR* first, const WCHAR* last);
