// Reading embedded C++ lines as the generator sorts them: the "<include>" and "<global>" block markers,
// block comments and quotes, and the declarations of the special methods a class may define in its
// embedded text.
#pragma once

#include <string_view>

// A line that is "<include>", "</include>", "<global>" or "</global>" after leading characters up to
// U+0020, followed only by blanks or a "//" comment: the depth is raised or lowered and true returned.
bool CountBlockMarker(std::u16string_view line, int& includeDepth, int& globalDepth);

enum class QuoteFault { kNone, kDoubleQuote, kSingleQuote };
// Follows the line's block comments: "/*" raises commentDepth, "*/" inside a comment lowers it; outside
// comments "//" ends the scan and quoted text is skipped (a backslash escapes the next character). An
// unterminated quote ends the scan and is returned.
QuoteFault ScanComments(std::u16string_view line, int& commentDepth);

// The special method (a WinHook) the line declares: an optional "inline", "inline_" or "virtual", then
// "static" exactly for the three static hooks, the return type ("BOOL" or "BOOL_P" for the comparison
// hook, "void" for the others) and the method's name before "("; -1 for any other line.
int FindDeclaredHook(std::u16string_view line);
