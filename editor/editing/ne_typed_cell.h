// The cell or line a typed text or edit code goes to, and the text path's steps on it: inserting text
// with automatic closing, removing a character or joining lines, breaking a line, and pasting several
// lines into a line row.
#pragma once

#include <cstdint>
#include <string>

#include "editor/document/ne_row_model.h"
#include "port/win_types.h"

class CNEPrgViewerWnd;

struct NETypedCell {
    CNEPrgViewerWnd& view;
    ElementRowPos pos;
    int kind;            // NERowCellKind
    std::int64_t cell;   // index in the row
    std::u16string text; // the cell's text (multi-line cells padded to the sub-row's line)
    std::int64_t offset; // insertion offset in text
};

// Inserts printable text at the offset (tabs as blanks, other controls dropped except kept line feeds),
// with the closing bracket or quote after a single typed opener when autoClose is on.
void InsertTypedText(NETypedCell& cell, const WCHAR* typed, bool autoClose);
// Backspace or delete forward: one character (a CR LF pair or a surrogate pair whole); at a line row's
// end, joins it with the line above or below, or removes an empty line.
void RemoveCharacter(NETypedCell& cell, bool backspace);
// Enter (13) or code 4 in a line row: a new line above, below, first in the statement's block, or with
// the statement moved out of its block.
void BreakLine(NETypedCell& cell, int code);
// Text with line feeds into a line row: one new line per piece before the row's element.
void InsertLinesBefore(CNEPrgViewerWnd& view, const ElementRowPos& pos, const WCHAR* text);

// The closing character of a typed opener ("(" ")", "[" "]", "{" "}", quotes themselves); 0 for others.
WCHAR ClosingCharacterOf(WCHAR opener);
// Start of the first quoted literal (single or double quotes; a backslash escapes the next character)
// that starts before limit and is not closed within the text's length units; -1 when there is none.
std::int64_t FindOpenLiteral(const WCHAR* text, std::int64_t length, std::int64_t limit);
