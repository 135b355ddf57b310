// Small operations on texts, pooled texts and text arrays that the program tools use: blanks, single
// characters, line counting, indented appends, cut copies and case-insensitive merging of text lists.
#pragma once

#include <cstdint>

#include "base/text_array.h"
#include "base/wstring.h"

// Appends count blanks as raw units (no terminator); nothing for a count of 0 or less.
void AppendBlanks(CWString& text, std::int64_t count);
// A new text of one character.
CWString TextFromChar(WCHAR c);
// 1 plus the number of line feeds.
std::int64_t CountTextLines(const WCHAR* text);
// Appends text cut into lines at CR, LF or CR LF and joined by "\r\n": each non-empty line gets indent
// blanks in front (indent > 0) or loses up to -indent leading blanks or tabs (indent < 0). Indent 0
// appends the text unchanged.
void AppendLinesIndented(CWString& out, const WCHAR* text, std::int64_t indent);
// A copy of the first 128 characters of a longer text, else of the whole text.
CWString LeftCopy128(const CWString& text);
// Cuts the text after a carriage return (and a line feed right behind it) that directly follows the last
// character above 0x20; other texts stay as they are.
void TrimTrailingLineBreaks(CWString& text);
// The text followed by a dot: the key prefix of a settings group.
CWString MakeDottedPrefix(const WCHAR* text);
// Trims blanks at both ends of the pooled text in the slot; when that changes it, the slot takes the
// trimmed text from the constant-text pool and the old one is released (true); else false.
bool TrimPooledText(const WCHAR** slot);
// Appends a copy of each text of other (null items as the empty text) that array does not hold yet,
// compared without case, in other's order.
void AddMissingNoCase(CMTextArray& array, const CMTextArray& other);
