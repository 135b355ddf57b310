// The editor's syntax colouring of comment and statement lines: a line's text cut into styled runs, each
// token with the blanks after it, in the colour items of the "ne_doc" group.
#pragma once

#include <cstdint>
#include <vector>

#include "base/wstring.h"
#include "port/win_types.h"

class CPrgElement;

struct NEStyledRun {
    std::int64_t start;   // in the cell text
    std::int64_t length;
    std::int32_t style;   // a colour item
    std::int32_t reserved;
};
using NERunList = std::vector<NEStyledRun>;

// A reserved word of the target language; a list ends with an empty text.
struct NEReservedWord {
    const WCHAR* text;
    std::uint32_t hash;
};

// One cell of a display row: its column kind, its text (source -1: its own text, else the 1-based number
// of a fixed label text), its style and the styled runs of its own text. A comment or statement row has
// one cell of column kind 8.
struct NERowCell {
    int columnKind = 8;
    int textSource = -1;
    int style = 48;
    CWString text;
    NERunList runs;
};

// Where the remark of a statement's or embedded line's text starts: just after its first "//" outside
// quotes; -1 without one.
std::int64_t FindLineRemarkStart(const WCHAR* text, std::int64_t length);

// A statement's text as its row shows it: a raw-text statement as typed, a rendered one without the
// rendering's outer blanks (text's storage is reused).
void BuildStatementRowText(const CPrgElement& statement, CWString& text);
// Fills the cell from a comment line or statement; coloured false gives one run in the normal style.
void BuildLineCell(const CPrgElement& element, NERowCell& cell, bool coloured, const NEReservedWord* reserved);

// Statement text: names, literals, numbers, "@" words, brackets, operators and a trailing comment.
void ColourStatementText(const WCHAR* text, std::int64_t length, const NEReservedWord* reserved, NERunList& runs);
// Comment text from scan to end, offsets counted from text: words in the remark style, links apart.
void ColourCommentText(const WCHAR* text, const WCHAR* end, const WCHAR* scan, NERunList& runs);
// Words from start in one style up to a "//", after which the rest is a comment.
void ColourWords(const WCHAR* text, std::int64_t length, std::int64_t start, std::int32_t style, NERunList& runs);
