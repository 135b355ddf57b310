// The small text pieces of the Windows build's makefile and module-definition file.
#pragma once

#include <string>
#include <string_view>

// The text as a makefile value: "$" not followed by "(" doubled; "#", a carriage return, a line feed
// and a final backslash each preceded by "^" (a carriage return with its line feed by one "^").
std::u16string EscapeMakeValue(std::u16string_view text);
// Appends the name, " = ", the escaped value and CR LF.
void AppendMakeVariable(std::u16string& makefile, std::u16string_view name, std::u16string_view value);
// The text between double quotes.
std::u16string QuoteText(std::u16string_view text);
// An export name of the module-definition file with its ordinal: "Func_3_" as "Func @3", "Func_12n_"
// as "Func @12 NONAME"; other names unchanged.
std::u16string DecorateExportName(std::u16string_view name);
