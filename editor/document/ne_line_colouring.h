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

// The cell of a comment or statement row: column kind 8, its own text (source -1) and its runs.
struct NELineCell {
    int columnKind = 8;
    int textSource = -1;
    int style = 48;
    CWString text;
    NERunList runs;
};

// Fills the cell from a comment line or statement; coloured false gives one run in the normal style.
void BuildLineCell(const CPrgElement& element, NELineCell& cell, bool coloured, const NEReservedWord* reserved);

// Statement text: names, literals, numbers, "@" words, brackets, operators and a trailing comment.
void ColourStatementText(const WCHAR* text, std::int64_t length, const NEReservedWord* reserved, NERunList& runs);
// Comment text from scan to end, offsets counted from text: words in the remark style, links apart.
void ColourCommentText(const WCHAR* text, const WCHAR* end, const WCHAR* scan, NERunList& runs);
// Words from start in one style up to a "//", after which the rest is a comment.
void ColourWords(const WCHAR* text, std::int64_t length, std::int64_t start, std::int32_t style, NERunList& runs);
