// Console output through stdio, with the terminal test by isatty.
#include <unistd.h>

#include <clocale>
#include <cstdio>

#include "port/console.h"

// Output goes through stdio and is flushed on each write; colour codes surround only error text on
// a terminal, so redirected errors keep their plain bytes.
void PrepareBuildConsole() { std::setlocale(LC_CTYPE, ""); }

bool IsConsoleTerminal(bool error) { return isatty(error ? STDERR_FILENO : STDOUT_FILENO) == 1; }

std::size_t WriteConsoleBytes(bool error, const char* data, std::size_t n) {
    std::FILE* stream = error ? stderr : stdout;
    bool colour = error && IsConsoleTerminal(true);
    if (colour) std::fputs("\x1b[33m", stream);
    // The colour codes are not counted in the result.
    std::size_t written = n ? std::fwrite(data, 1, n, stream) : 0;
    if (colour) std::fputs("\x1b[0m", stream);
    std::fflush(stream);
    return written;
}
