// Literal texts shared by the program model, the text form and the code generators: quoting a text,
// reading a 32-bit integer or character literal, and the value-detail words of property attributes.
// Ranges given with a count are trimmed of units up to 0x20 at both ends first.
#pragma once

#include <cstdint>

#include "base/wstring.h"

// out becomes the text escaped as a C-like literal between double quotes; returns out's text.
const WCHAR* QuoteTextLiteral(const WCHAR* text, CWString& out);
// A character literal ('a', '\n', '\x41') or an integer text (decimal, or 0x hexadecimal, of which the
// low 32 bits count). out is 0 on failure.
bool ParseInt32LiteralText(const WCHAR* text, std::int64_t count, std::int32_t& out);
// Exactly one character literal; its character goes to outChar.
bool IsCharLiteralText(const WCHAR* text, std::int64_t count, WCHAR& outChar);
// The number 0 to 9 of a value-detail word ("" 颜色 ... 自定义整数), or of a number 0 to 9 written as an
// integer literal; 0 for anything else.
int ParseValueDetailType(const WCHAR* text);
// The word of a value-detail number 0 to 9; the empty text for any other number.
const WCHAR* GetValueDetailWord(int detail);

// The range [*first, *last) without units up to 0x20 at both ends.
void TrimRange(const WCHAR*& first, const WCHAR*& last);
// The character of a literal that runs from an apostrophe at first to one at last - 1, holding exactly
// one character or escape; false when the range is not such a literal.
bool DecodeCharLiteral(const WCHAR* first, const WCHAR* last, WCHAR& out);

// The units of a range as a zero-terminated text for the number readers: in a buffer of its own when the
// range fits (a literal nearly always does), else in a heap copy, so that reading a literal allocates
// nothing.
class CTerminatedRange {
public:
    CTerminatedRange(const WCHAR* first, const WCHAR* last);
    CTerminatedRange(const CTerminatedRange&) = delete;
    CTerminatedRange& operator=(const CTerminatedRange&) = delete;
    const WCHAR* GetText() const { return m_text; }

private:
    static constexpr std::int64_t kInPlaceUnits = 64;  // with the terminator
    WCHAR m_inPlace[kInPlaceUnits];
    CWString m_copy;
    const WCHAR* m_text;
};
