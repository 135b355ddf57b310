// Running external tools as child processes: start and forget, or run with captured output, an
// optional periodic watch callback and time-out, and collect the output as wide text with the exit
// code. Command lines are Windows-style and split by its quoting rules; no shell reads them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/wstring.h"

class CPipeReader;

// Exit codes the runner reports besides the child's own.
inline constexpr std::uint32_t kExitCodeNone = 0xFFFFFFFFu;  // not started, or stopped on a time-out
inline constexpr std::uint32_t kExitCodeStillActive = 259;   // read while the child still ran

// Code pages of a child's output.
inline constexpr int kOutputSystemCodePage = 0;  // the system's narrow character set
inline constexpr int kOutputUtf8 = 1;

// What a watch callback sees during a run; valid during one call.
struct ProcessWatchInfo {
    std::uint32_t elapsed;   // ms since the child was started
    std::intptr_t finished;  // 1 in the single call made after all output was read
    const WCHAR* commandLine;
    // The runner's collecting texts: everything received so far. The callback may read, shorten or
    // empty them (for example after passing complete lines on).
    CWString* stdoutText;
    CWString* stderrText;
    std::int64_t callerValue1;
    std::int64_t callerValue2;
};

// Answers of a watch callback.
enum ProcessWatchAnswer { kWatchGoOn = 0, kWatchStop = 1, kWatchTimedOut = 2 };
using ProcessWatchCallback = int (*)(ProcessWatchInfo* info);

struct ProcessWatch {
    ProcessWatchCallback callback;  // null: no watch
    std::uint32_t interval;         // ms between two calls; the runner polls every 10 to 100 ms
    std::int64_t callerValue1;
    std::int64_t callerValue2;
};

// Starts the program of a command line and forgets it. False for a null or empty command line or a
// program that cannot be started.
bool StartProcess(const WCHAR* commandLine);

// Runs a command line and collects its output. environment: a block of "name=value" texts ended by an
// empty text, or null for the caller's. folder: the working folder; null keeps the caller's, an empty
// text means the program's own folder (GetCommandProgramFolder). stdoutText / stderrText: where each
// stream goes, null for a stream not captured; one object for both receives standard output, "\r\n"
// when it holds text, then standard error. With dropBlankLines the blank lines are removed. exitCode:
// the child's exit code (kExitCodeStillActive after a stop answer, kExitCodeNone after a time-out
// answer or when the child could not start). A stop answer of the watch (1 or 2) ends the child: SIGINT,
// 2000 ms, then SIGKILL. Returns 0 when the child ran (also after answer 1), -2 after answer 2, -1 when
// it could not be started.
int RunProcessCaptureOutput(const WCHAR* environment, const WCHAR* commandLine, const WCHAR* folder,
                            int codePage, CWString* stdoutText, CWString* stderrText, bool dropBlankLines,
                            std::uint32_t* exitCode, const ProcessWatch* watch);

// RunProcessCaptureOutput for arguments already split: args[0] names the program (a stored path), the
// others reach it exactly as given. With an empty folder text the working folder is the program's.
int RunArgsCaptureOutput(const WCHAR* environment, const std::vector<std::u16string>& args,
                         const WCHAR* folder, int codePage, CWString* stdoutText, CWString* stderrText,
                         bool dropBlankLines, std::uint32_t* exitCode, const ProcessWatch* watch);

// The most output a collecting text keeps, in bytes (about; see ReadPipeOutput).
inline constexpr std::int64_t kPipeOutputKeepLimit = 0xFFFF;

// A pipe of a child's output with what its reader keeps between reads.
struct CapturedPipe {
    CPipeReader* pipe = nullptr;
    // Bytes of text kept in the collecting text; 0 keeps everything.
    std::int64_t keepLimit = 0;
    // The start of a character whose remaining bytes have not arrived yet.
    std::string heldBytes;
    // Where output was left out: the units kept before the note, and the note itself.
    std::int64_t headUnits = 0;
    std::u16string note;
    std::int64_t leftOutUnits = 0;
};

// Appends what the pipe holds now to text, converted from the code page; the start of a character
// whose other bytes are still to come is held back for the next call (and converted as it is once the
// stream has ended). Zero bytes become blanks. Before reading, a text larger than the keep limit is
// cut in the middle: its first lines (a quarter of the limit) stay, a note says how many characters
// were left out, and the most recent whole lines fill the rest. grownBy receives the bytes the text
// grew by. False when reading failed.
bool ReadPipeOutput(CapturedPipe& pipe, int codePage, CWString& text, std::int64_t* grownBy);

// Converts bytes still held back (a character that never got its other bytes) as they are.
void FlushPipeOutput(CapturedPipe& pipe, int codePage, CWString& text);

// The line that stands where output was left out, with its line feed.
std::u16string LeftOutNote(std::int64_t units);

// Cuts a text larger than the pipe's keep limit as ReadPipeOutput does before reading.
void KeepPipeOutputWithinLimit(CapturedPipe& pipe, CWString& text);

// The standard watch callback: a time-out of callerValue1 ms. Finished gives 1, an elapsed time below
// the time-out 0, else 2.
int TimeoutWatchCallback(ProcessWatchInfo* info);

// The folder part of a command line's program: the first token (in double quotes, or up to the first
// blank), trimmed, up to and including its last backslash. text holds the result; the shared empty
// text when there is none (also for an unclosed quote).
const WCHAR* GetCommandProgramFolder(const WCHAR* commandLine, CWString& text);
