// Windows command-line quoting rules, applied without any shell.
#include "port/command_line.h"

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

const char16_t* SkipBlanks(const char16_t* p) {
    while (IsBlank(*p)) ++p;
    return p;
}

// The program name: double quotes open and close runs in which blanks count; backslashes are plain.
const char16_t* ReadProgram(const char16_t* p, std::u16string& out) {
    bool quoted = false;
    // A blank ends the name only outside quotes; an unclosed quote runs on to the terminator.
    for (; *p && (quoted || !IsBlank(*p)); ++p) {
        if (*p == u'"')
            quoted = !quoted;
        else
            out += *p;
    }
    return p;
}

const char16_t* ReadArgument(const char16_t* p, std::u16string& out) {
    bool quoted = false;
    while (*p && (quoted || !IsBlank(*p))) {
        if (*p == u'\\') {
            std::size_t n = 0;
            while (*p == u'\\') ++n, ++p;
            // Backslashes count as escapes only before a quote, so the whole run is measured
            // first.
            if (*p != u'"') {
                out.append(n, u'\\');
                continue;
            }
            // Three backslashes and a quote give one backslash and a literal quote; after two, the
            // quote stays at p for the code below to open or close a run.
            out.append(n / 2, u'\\');
            if (n % 2) {
                out += u'"';
                ++p;
                continue;
            }
        }
        if (*p != u'"') {
            out += *p++;
        } else if (quoted && p[1] == u'"') {
            // The run stays open after the pair.
            out += u'"';
            p += 2;
        } else {
            quoted = !quoted;
            ++p;
        }
    }
    return p;
}

}  // namespace

std::vector<std::u16string> SplitCommandLine(const char16_t* commandLine) {
    std::vector<std::u16string> args;
    if (!commandLine) return args;
    const char16_t* p = SkipBlanks(commandLine);
    if (!*p) return args;
    args.emplace_back();
    p = ReadProgram(p, args.back());
    // Blanks are skipped before the end test, so trailing ones add no empty argument.
    for (p = SkipBlanks(p); *p; p = SkipBlanks(p)) {
        // Added before reading, so a bare pair of quotes still yields an empty argument.
        args.emplace_back();
        p = ReadArgument(p, args.back());
    }
    return args;
}
