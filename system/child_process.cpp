// The child-process runner: start, poll with an optional watch, read both pipes, hand the output over.
#include "system/child_process.h"

#include <algorithm>
#include <vector>

#include "base/system_shell.h"
#include "port/clock.h"
#include "port/os_path.h"
#include "port/process.h"
#include "port/text_codec.h"
#include "port/wide_crt.h"

namespace {

// Without a watch each wait for the child lasts at most this long; it also caps the wait when a
// watch asks for a longer interval, so the pipes are still read often.
constexpr std::uint32_t kPollMs = 100;
constexpr std::uint32_t kShortestPollMs = 10;

// Walks texts laid end to end until an empty one: "A=1", "B=2", "" gives two entries. The block
// must end with that empty text, because nothing else stops the loop.
std::vector<std::string> EnvironmentEntries(const WCHAR* block) {
    std::vector<std::string> entries;
    for (const WCHAR* entry = block; *entry; entry += wcslen(entry) + 1)
        entries.push_back(Utf16ToUtf8(entry, wcslen(entry)));
    return entries;
}

std::string WorkingFolder(const WCHAR* folder, const WCHAR* commandLine) {
    if (!folder) return {};
    if (*folder) return ToOsPath(folder);
    // The returned folder may point into this text, so it has to live until the conversion is
    // done.
    CWString programFolder;
    return ToOsPath(GetCommandProgramFolder(commandLine, programFolder));
}

// After a callback: an odd byte size is cut down to even, and the text ends with a terminator.
void NormaliseText(CWString& text) {
    // GetSize counts bytes, terminator included, so 5 bytes become 4 and the last unit is then at
    // index 4 / 2 - 1 = 1.
    if (text.GetSize() % 2) text.SetSize(text.GetSize() - 1);
    if (text.GetSize() < 2 || text.GetText()[text.GetSize() / 2 - 1] != 0) text.AppendChar(0);
}

void HandOver(CWString* stdoutText, CWString* stderrText, CWString& collectedOut, CWString& collectedErr) {
    if (stdoutText) *stdoutText = std::move(collectedOut);
    if (!stderrText) return;
    if (stderrText != stdoutText) {
        *stderrText = std::move(collectedErr);
        return;
    }
    // Both streams go to one object, which already holds standard output from the move above. "a"
    // and "b" give "a\r\nb"; with no error text the line break still follows "a".
    if (!stdoutText->IsEmpty()) stdoutText->Append(u"\r\n");
    if (!collectedErr.IsEmpty()) stdoutText->Append(collectedErr.GetText());
}

// Reads the pipe when there is one; true when the text grew.
bool ReadInto(CapturedPipe& pipe, int codePage, CWString& text) {
    // Only growth counts here. A read that adds nothing looks the same as a drained pipe, which is
    // what lets the run loop end.
    if (!pipe.pipe) return false;
    std::int64_t grown = 0;
    ReadPipeOutput(pipe, codePage, text, &grown);
    return grown > 0;
}

// The run itself, for a split command line; commandLine is what a watch sees.
int RunCapture(const WCHAR* environment, std::vector<std::string> argv, const WCHAR* commandLine,
               const WCHAR* folder, int codePage, CWString* stdoutText, CWString* stderrText,
               bool dropBlankLines, std::uint32_t* exitCode, const ProcessWatch* watch) {
    // From here on a non-null watch is sure to have a callback.
    if (watch && !watch->callback) watch = nullptr;
    std::uint32_t start = GetTickCount();
    std::uint32_t poll = kPollMs;
    // An interval of 3 polls every 10 ms, 50 every 50 ms and 1000 every 100 ms. The callback still
    // waits for its full interval, since the loop measures that separately.
    if (watch) poll = std::clamp(watch->interval, kShortestPollMs, kPollMs);

    // Declared outside the branch because startInfo keeps only a pointer to it, which must stay
    // valid until the child has started.
    std::vector<std::string> entries;
    ProcessStartInfo startInfo;
    startInfo.argv = std::move(argv);
    if (environment) {
        entries = EnvironmentEntries(environment);
        startInfo.environment = &entries;
    }
    startInfo.folder = WorkingFolder(folder, commandLine);
    startInfo.captureOutput = stdoutText != nullptr;
    startInfo.captureError = stderrText != nullptr;
    CChildProcess child;
    if (startInfo.argv.empty() || !child.Start(startInfo)) return -1;

    // The collecting texts stay bounded, whether or not a watch takes the output as it comes.
    CapturedPipe outPipe{child.GetOutputPipe(), kPipeOutputKeepLimit},
        errPipe{child.GetErrorPipe(), kPipeOutputKeepLimit};
    CWString collectedOut, collectedErr;
    if (stdoutText || watch) collectedOut.AppendN(nullptr, 0);
    if (stderrText || watch) collectedErr.AppendN(nullptr, 0);
    ProcessWatchInfo info{0, 0, commandLine, &collectedOut, &collectedErr, 0, 0};
    if (watch) info.callerValue1 = watch->callerValue1, info.callerValue2 = watch->callerValue2;

    bool running = true;
    int answer = kWatchGoOn;
    // Counting from the start puts the first callback no earlier than one whole interval into the
    // run.
    std::uint32_t lastCall = start;
    for (;;) {
        if (running) {
            if (child.WaitForEnd(poll)) {
                // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to
                // 0x10 is 32 ms.
                running = false;
            } else if (watch && GetTickCount() - lastCall >= watch->interval) {
                // Taken before the callback runs, so the time the callback spends counts towards
                // the next interval.
                std::uint32_t now = GetTickCount();
                info.elapsed = now - start;
                answer = watch->callback(&info);
                // The callback may have edited the texts, so they are put back in order before the
                // next read appends to them.
                NormaliseText(collectedOut);
                NormaliseText(collectedErr);
                // Leaves before the pipes are read again: output that arrived since the last pass
                // is not collected after a stop or time-out.
                if (answer == kWatchStop || answer == kWatchTimedOut) break;
                lastCall = now;
            }
        }
        bool grew = ReadInto(outPipe, codePage, collectedOut);
        // The read stands first in the condition so that it also happens when standard output
        // grew; with the operands swapped, standard error would be skipped in such passes.
        grew = ReadInto(errPipe, codePage, collectedErr) || grew;
        // Once the child has ended the loop no longer waits and keeps reading until a pass adds
        // nothing, which picks up what was written just before the exit.
        if (!grew && !running) break;
    }
    bool stopped = answer == kWatchStop || answer == kWatchTimedOut;
    if (!stopped) {
        FlushPipeOutput(outPipe, codePage, collectedOut);
        FlushPipeOutput(errPipe, codePage, collectedErr);
        // Reading cuts a text only before it appends, so the last read and the flush may have left
        // it over the limit.
        KeepPipeOutputWithinLimit(outPipe, collectedOut);
        KeepPipeOutputWithinLimit(errPipe, collectedErr);
    }
    if (watch && !stopped) {
        info.finished = 1;
        info.elapsed = GetTickCount() - start;
        // The answer is ignored: the child has already ended, and the result stays that of a
        // normal run even when the callback returns a stop.
        watch->callback(&info);
        NormaliseText(collectedOut);
        NormaliseText(collectedErr);
    }
    HandOver(stdoutText, stderrText, collectedOut, collectedErr);
    // Read before Stop, so after a stop answer it tells that the child was still active rather
    // than how it was ended.
    if (exitCode) *exitCode = answer == kWatchTimedOut ? kExitCodeNone : child.GetExitCode();
    if (stopped) child.Stop();
    if (dropBlankLines) {
        if (stdoutText) stdoutText->RemoveBlankLines();
        // With one object for both streams the line above has already done the work.
        if (stderrText && stderrText != stdoutText) stderrText->RemoveBlankLines();
    }
    return answer == kWatchTimedOut ? -2 : 0;
}

// Empties the outputs and the exit code before a run.
void ClearRunResults(CWString* stdoutText, CWString* stderrText, std::uint32_t* exitCode) {
    // Done before any check of the arguments, so a run that returns -1 leaves no results of an
    // earlier one behind.
    if (stdoutText) stdoutText->Free();
    if (stderrText) stderrText->Free();
    if (exitCode) *exitCode = kExitCodeNone;
}

}  // namespace

bool StartProcess(const WCHAR* commandLine) { return RunCommandLine(commandLine); }

int RunProcessCaptureOutput(const WCHAR* environment, const WCHAR* commandLine, const WCHAR* folder,
                            int codePage, CWString* stdoutText, CWString* stderrText, bool dropBlankLines,
                            std::uint32_t* exitCode, const ProcessWatch* watch) {
    ClearRunResults(stdoutText, stderrText, exitCode);
    if (IsEmptyText(commandLine)) return -1;
    return RunCapture(environment, CommandLineToSystemArgs(commandLine), commandLine, folder, codePage,
                      stdoutText, stderrText, dropBlankLines, exitCode, watch);
}

int RunArgsCaptureOutput(const WCHAR* environment, const std::vector<std::u16string>& args,
                         const WCHAR* folder, int codePage, CWString* stdoutText, CWString* stderrText,
                         bool dropBlankLines, std::uint32_t* exitCode, const ProcessWatch* watch) {
    ClearRunResults(stdoutText, stderrText, exitCode);
    if (args.empty() || args[0].empty()) return -1;
    std::vector<std::string> argv;
    CWString shown;
    for (const std::u16string& arg : args) {
        // argv is empty only for the first argument, the program, which is converted as a path;
        // the others are plain UTF-8 and keep any backslashes.
        argv.push_back(argv.empty() ? ToOsPath(arg.c_str()) : Utf16ToUtf8(arg.data(), arg.size()));
        if (!shown.IsEmpty()) shown.AddChar(u' ');
        shown.Append(arg.c_str());
    }
    return RunCapture(environment, std::move(argv), shown.GetText(), folder, codePage, stdoutText, stderrText,
                      dropBlankLines, exitCode, watch);
}

int TimeoutWatchCallback(ProcessWatchInfo* info) {
    if (info->finished) return kWatchStop;
    // With a time-out of 5000, 4999 ms goes on and 5000 ms times out.
    return static_cast<std::int64_t>(info->elapsed) < info->callerValue1 ? kWatchGoOn : kWatchTimedOut;
}

const WCHAR* GetCommandProgramFolder(const WCHAR* commandLine, CWString& text) {
    text.Free();
    if (!commandLine) return kEmptyText;
    const WCHAR* p = commandLine;
    while (*p && *p <= 32) ++p;
    const WCHAR* begin = p;
    const WCHAR* end;
    if (*p == u'"') {
        begin = ++p;
        end = wcschr(p, u'"');
        if (!end) return kEmptyText;
    } else {
        while (*p > 32) ++p;
        end = p;
    }
    while (begin < end && *begin <= 32) ++begin;
    while (end > begin && end[-1] <= 32) --end;
    // Stops one past the last backslash, so the copied length includes it. A program named without
    // a backslash runs back to begin and gives the empty text.
    const WCHAR* slash = end;
    while (slash > begin && slash[-1] != u'\\') --slash;
    if (slash == begin) return kEmptyText;
    text.AssignN(begin, slash - begin);
    return text.GetText();
}
