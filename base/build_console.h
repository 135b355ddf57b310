// The console of a command-line build: UTF-8 text on standard output, error text on standard error,
// coloured when that is a terminal.
#pragma once

#include <cstdint>

#include "base/wstring.h"

// Prepares the console: the narrow character set follows the user's locale. A process here always has
// the console it was started with, so allocated becomes 0 and the result is true.
bool AttachBuildConsole(int* allocated);
// Writes the text as UTF-8 to standard error (error) or output, yellow on a terminal's standard
// error; the banner, when one is waiting, goes to standard error before the first text written there.
// Returns the bytes written.
std::int64_t WriteConsoleText(bool error, const WCHAR* text);
// Sets the banner that says what standard error carries: written only once something goes there.
void SetConsoleErrorBanner(const WCHAR* banner);
// Formats printf-style, appends "\r\n" and writes the line with WriteConsoleText.
template <typename... A>
std::int64_t WriteConsoleLine(bool error, const WCHAR* format, const A&... args) {
    CWString line;
    line.Format(format, args...);
    line.Append(u"\r\n");
    return WriteConsoleText(error, line.GetText());
}
