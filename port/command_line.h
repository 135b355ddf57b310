// Splitting a Windows-style command line into its arguments, by the quoting rules that the
// program's callers (and the tools they name) write command lines with. No shell is involved.
#pragma once

#include <string>
#include <vector>

// The arguments of a command line. The first (the program) ends at a blank outside double quotes, the
// quotes dropped and backslashes taken literally. The others: blanks
// and tabs separate arguments outside quotes; 2n backslashes before a double quote give n backslashes
// and the quote opens or closes a quoted run, 2n+1 give n backslashes and a literal quote; two double
// quotes inside a quoted run give one literal quote; other backslashes are literal.
std::vector<std::u16string> SplitCommandLine(const char16_t* commandLine);
