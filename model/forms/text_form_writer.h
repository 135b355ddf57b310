// The writer of the program text form: the pieces that build a document's text line by line, the items
// of an element's attribute list, and the line counter kept while writing.
#pragma once

#include <cstdint>

#include "base/text_array.h"
#include "base/wstring.h"

// Column limit of an attribute list: items that would pass it continue on the next line.
inline constexpr std::int64_t kTextFormLineWidth = 120;

class CPrgElement;

// A statement's line: its rendered text, then its comment after "  //" (out's storage is reused).
void BuildStatementLine(const CPrgElement& statement, CWString& out);

// Appends the text with its terminator (replacing out's) and adds its line feeds to the counter.
void AppendSourceText(CWString& out, std::int64_t& lineCounter, const WCHAR* text);
// The same with a printf-style wide format; a format that cannot be filled appends nothing.
template <typename... A>
void AppendSourceTextFormat(CWString& out, std::int64_t& lineCounter, const WCHAR* format, const A&... args) {
    CWString piece;
    piece.Format(format, args...);
    AppendSourceText(out, lineCounter, piece.GetText());
}

// How a value is written after "name = ".
enum class TextFormValueMode {
    kPlain,    // a dotted name or a number as it is, anything else quoted
    kLiteral,  // a dotted name (after one "@"), a braced run or a literal as it is, else "@" and quoted
};
// Appends the item "name", or "name = value" when the value is not empty.
void WriteAttributeAssignment(const WCHAR* name, const WCHAR* value, CMTextArray& items,
                              TextFormValueMode mode);
// Appends one "name = "...."" item per line of an explanation (none for an empty text or one that holds
// only the attribution line).
void WriteExplainAttribute(const WCHAR* name, const WCHAR* text, CMTextArray& items);
// A name as the text form writes it: a dotted name as it is, anything else quoted ("" when empty).
const WCHAR* FormatTextFormName(const WCHAR* name, CWString& out);
