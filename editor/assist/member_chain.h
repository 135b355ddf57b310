// The member-access chain that ends at the caret, read backwards from the text left of it: a.b(x, y)[i].c
// becomes the segments "a", "([b" style marks per segment and the argument texts of its calls, so the
// candidates of the last, partly typed segment can be looked up in the class the earlier ones lead to.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "port/win_types.h"

struct MemberChain {
    // A name with its marks: "(" when it was called, then "[" when it was subscripted. An empty last
    // segment stands for every name after a trailing dot.
    std::vector<std::u16string> segments;
    // Per segment: a call's arguments, each trimmed, joined with ','; an argument that is not one dotted
    // name is left empty between its commas. No value for a segment that is not called.
    std::vector<std::optional<std::u16string>> arguments;
    bool precededByParenthesis = false;  // the first non-blank character left of the chain is '('
    bool castForm = false;               // written as "(包.类)." : the chain's first segments name a type
};

// A segment's parts: its marks and its bare name.
struct ChainSegment {
    bool called = false, indexed = false;
    std::u16string_view name;
};
ChainSegment SplitSegmentMarks(const std::u16string& segment);

// The index of the quote that opens the string whose closing quote is at end (a backslash escapes the
// next unit), or -1.
std::int64_t QuoteStartBackward(const WCHAR* text, std::int64_t end);
// True when the text [start, end) ends inside a '"' or '\'' string (a backslash escapes the next unit).
bool EndsInsideString(const WCHAR* start, const WCHAR* end);

// Reads the chain that ends at last (the character left of the caret), not beyond start. Returns false
// when no chain can be read; left (optional) gets the index, relative to start, of the first non-blank
// character left of the chain (-1 when there is none). skipQuoteCheck reads even inside a string.
bool ParseMemberChain(const WCHAR* start, const WCHAR* last, MemberChain& chain, std::int64_t* left = nullptr,
                      bool skipQuoteCheck = false);
