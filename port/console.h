// The console of the command-line build: UTF-8 bytes to standard output or standard error, error
// text coloured when it goes to a terminal.
#pragma once

#include <cstddef>

// Takes the narrow character set from the user's locale (LC_CTYPE only: numbers stay
// locale-independent). Standard output and error need no further set-up on this system.
void PrepareBuildConsole();
// True when standard error (error) or standard output is a terminal.
bool IsConsoleTerminal(bool error);
// Writes the bytes to standard error (error) or output; text for a terminal's standard error is
// wrapped in ESC[33m ... ESC[0m (yellow). Returns the number of the given bytes written.
std::size_t WriteConsoleBytes(bool error, const char* data, std::size_t n);
