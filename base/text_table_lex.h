// The lexical elements of the text-table format shared by its reader and writer: numbers, expression
// names, brace matching, item texts split at their block, and the keys a file can hold.
#pragma once

#include <cstdint>

#include "port/win_types.h"

// How deeply blocks and function calls may nest in a text the reader accepts.
inline constexpr int kMaxTextTableNesting = 1024;
// How many dotted parts a key may have to be written (well inside the reader's nesting bound).
inline constexpr int kMaxTableKeyParts = 256;
// What "#" references (and function results, which copy values too) may cost: one value grows to at
// most kMaxReferencedValueBytes through them, and one text copies at most kMaxTextReferenceBytes in
// all. Real files stay far below; without them a few hundred bytes of doubling references fill memory.
inline constexpr std::int64_t kMaxReferencedValueBytes = std::int64_t{1} << 20;
inline constexpr std::int64_t kMaxTextReferenceBytes = std::int64_t{64} << 20;

// An optional sign, a digit, then digits with at most one '.' that a digit follows. True with p after
// the number; false (p possibly past the sign) when no digit follows.
bool SkipNumberText(const WCHAR*& p, const WCHAR* end);
// The end of a dotted name of an expression (parts start with an ASCII letter, '_' or a unit from 128
// up and go on with those and digits), or null.
const WCHAR* SkipExpressionName(const WCHAR* from, const WCHAR* end);
// From inside a block: true with p on the '}' that closes it (nested pairs counted, double-quoted texts
// skipped); false at the end of the range.
bool SkipToClosingBrace(const WCHAR*& p, const WCHAR* end);
// Blanks (units up to 32) and ';' comments that run to the next line feed.
const WCHAR* SkipTableBlanks(const WCHAR* p, const WCHAR* end);
const WCHAR* SkipTableBlanksAndComments(const WCHAR* p, const WCHAR* end);

// An item text split into the head and the body of its trailing "{ ... }" block, blanks trimmed.
struct TextTableItemParts {
    const WCHAR* headBegin;
    const WCHAR* headEnd;
    const WCHAR* bodyBegin;  // null when the item has no block
    const WCHAR* bodyEnd;
};
TextTableItemParts SplitTextTableItem(const WCHAR* text);

// True when the units first ... end form a key the reader reads back: a dotted name of at most
// kMaxTableKeyParts parts, with no leading '.'.
bool IsTableKeyName(const WCHAR* first, const WCHAR* end);
bool IsWritableTableKey(const WCHAR* key);
