// Compile-time command lines: expansion, argument forms and the watched run.
#include "system/compile_command_line.h"

#include "port/command_line.h"
#include "system/child_process.h"
#include "system/env_table.h"

namespace {

constexpr WCHAR kShell[] = u"/bin/sh";

// Letters of ASCII only, and no digit first, so a text such as %1% is not taken for a reference.
bool IsIdentifierStart(WCHAR ch) {
    return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || ch == u'_';
}
bool IsIdentifierPart(WCHAR ch) { return IsIdentifierStart(ch) || (ch >= u'0' && ch <= u'9'); }

// Inside single quotes the shell takes every character literally except the quote itself, which is
// written by closing, escaping and reopening: it's becomes 'it'\''s'.
void AppendShellQuoted(std::u16string& out, const WCHAR* value) {
    out += u'\'';
    for (const WCHAR* p = value; *p; ++p) {
        if (*p == u'\'')
            out += u"'\\''";
        else
            out += *p;
    }
    out += u'\'';
}

}  // namespace

// Replaces each %NAME% by its value in one pass from left to right. With CC set to gcc, "%CC% -O2
// 100%" gives "gcc -O2 100%": a percent sign that opens no complete reference stays.
std::u16string ExpandCommandReferences(const WCHAR* text, const EnvTable& variables, bool shellQuote) {
    std::u16string out;
    if (!text) return out;
    const std::u16string source(text);
    std::size_t pos = 0;
    while (pos < source.size()) {
        const std::size_t percent = source.find(u'%', pos);
        if (percent == std::u16string::npos) break;
        out.append(source, pos, percent - pos);
        std::size_t end = percent + 1;
        if (end < source.size() && IsIdentifierStart(source[end]))
            while (end < source.size() && IsIdentifierPart(source[end])) ++end;
        if (end == percent + 1 || end >= source.size() || source[end] != u'%') {
            out += u'%';
            // Steps over this one sign only, so the next one can still open a reference: in
            // "5%%CC%" the first stays and %CC% is expanded.
            pos = percent + 1;
            continue;
        }
        const std::u16string name = source.substr(percent + 1, end - percent - 1);
        const WCHAR* value = variables.Find(name.c_str());
        // An unknown or empty variable leaves nothing at all, not even a pair of quotes for the
        // shell.
        if (value && *value) {
            if (shellQuote)
                AppendShellQuoted(out, value);
            else
                out += value;
        }
        // Continues after the closing sign in the source, so percent signs within an inserted
        // value are not expanded again.
        pos = end + 1;
    }
    if (pos < source.size()) out.append(source, pos, std::u16string::npos);
    return out;
}

std::vector<std::u16string> BuildCompileCommandArgs(const WCHAR* commandLine, const EnvTable& variables,
                                                    std::u16string& shown) {
    std::vector<std::u16string> args;
    shown.clear();
    if (IsEmptyText(commandLine)) return args;
    if (*commandLine == u'@') {
        // The rest of the line is one argument and the shell does the splitting, hence the quoting
        // of the values put in.
        args = {kShell, u"-c", ExpandCommandReferences(commandLine + 1, variables, true)};
        shown = std::u16string(kShell) + u" -c " + args[2];
        return args;
    }
    // Split first and expanded afterwards, so a value with blanks stays within its one argument
    // and needs no quotes.
    for (const std::u16string& arg : SplitCommandLine(commandLine)) {
        args.push_back(ExpandCommandReferences(arg.c_str(), variables, false));
        if (!shown.empty()) shown += u' ';
        shown += args.back();
    }
    return args;
}

namespace {

// Ends a command line's run when the build is stopped.
int StopWatch(ProcessWatchInfo* info) {
    // callerValue1 carries the flag's address, so the flag must outlive the run; a null one never
    // stops it. Relaxed order is enough, as only the flag's own value is used.
    const auto* stop = reinterpret_cast<const std::atomic<std::intptr_t>*>(info->callerValue1);
    return !info->finished && stop && stop->load(std::memory_order_relaxed) != 0 ? kWatchStop : kWatchGoOn;
}

}  // namespace

bool RunCompileCommandArgs(const std::vector<std::u16string>& args, const EnvTable& variables,
                           const WCHAR* folder, const std::atomic<std::intptr_t>* stopFlag,
                           CWString& output, int outputEncoding) {
    // Kept in a local because the run reads the block through a bare pointer.
    const std::u16string environment = variables.BuildEnvironmentBlock();
    const ProcessWatch watch{StopWatch, kCommandWatchMs, reinterpret_cast<std::int64_t>(stopFlag), 0};
    std::uint32_t exitCode = kExitCodeNone;
    const int result = RunArgsCaptureOutput(environment.c_str(), args, folder, outputEncoding, &output,
                                            &output, false, &exitCode, &watch);
    // A stopped run also returns 0, but its exit code is then kExitCodeStillActive, so it counts
    // as failed.
    return result == 0 && exitCode == 0;
}
