// The child-process runner: captured output, exit codes, watches, time-outs and real tool chains.
#include "system/child_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <vector>

#include "port/os_path.h"
#include "port/process.h"
#include "tests/support/scratch_folder.h"

namespace {

std::u16string Text(const CWString& text) { return text.GetText(); }

// Decimal digits are plain ASCII, so widening each char to char16_t gives the right UTF-16 text
// without any conversion.
std::u16string Digits(std::size_t n) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

// A shell script in the scratch folder; returns its stored path.
std::u16string Script(const ScratchFolder& folder, const std::string& name, const std::string& body) {
    // Two forms of one path are in play: the operating system's form for writing the file here,
    // and the stored form returned for building command lines.
    std::string path = folder.OsFile(name).string();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement.
    // Linux refuses to execute a file that is still open for writing.
    std::ofstream(path) << "#!/bin/sh\n" << body;
    // The runner starts the script directly, so it needs the execute bit; the "#!/bin/sh" line
    // then picks the shell.
    chmod(path.c_str(), 0755);
    return folder.File(name);
}

// Gives 0 when the file is missing or holds no number. Callers must check for a positive value
// before passing it to kill, since 0 there means the caller's own process group.
int ReadPid(const ScratchFolder& folder) {
    std::ifstream in(folder.OsFile("pid"));
    int pid = 0;
    in >> pid;
    return pid;
}

std::u16string Repeat(const std::u16string& piece, int n) {
    std::u16string all;
    for (int i = 0; i < n; ++i) all += piece;
    return all;
}

// Lives on the test's stack and reaches the watch as an integer in callerValue1, so it must
// outlive the run.
struct WatchLog {
    int calls = 0;
    int finishedCalls = 0;
    std::u16string drained;
};

// Collects the output piece by piece: each call appends what has arrived since the last one and
// then empties the runner's text. The pieces joined in call order must give the full output.
int DrainingWatch(ProcessWatchInfo* info) {
    auto* log = reinterpret_cast<WatchLog*>(info->callerValue1);
    ++log->calls;
    log->finishedCalls += info->finished ? 1 : 0;
    log->drained += info->stdoutText->GetText();
    info->stdoutText->Free();  // taken: the runner must not hand it over again
    return kWatchGoOn;
}

// Stops the child once it has said it is ready.
int StopWhenReady(ProcessWatchInfo* info) {
    // Searches all the text on hand and leaves it in place, unlike DrainingWatch, so the word is
    // found wherever it stands.
    return std::u16string(info->stdoutText->GetText()).find(u"ready") != std::u16string::npos ? kWatchStop
                                                                                              : kWatchGoOn;
}

}  // namespace

TEST(RunProcessCaptureOutput, KeepsMultiByteTextWholeOnBothStreamsAndReportsTheExitCode) {
    ScratchFolder folder;
    // 中 is E4 B8 AD; the script writes it split across writes with pauses between them too.
    std::u16string command = Script(folder, "zh.sh",
                                    "i=0; while [ $i -lt 100 ]; do printf '中文输出测试'; printf '错误' >&2;"
                                    " i=$((i+1)); done\n"
                                    "printf '\\344'; sleep 0.2; printf '\\270\\255\\n'\n"
                                    "printf '\\351\\224' >&2; sleep 0.2; printf '\\231\\n' >&2; exit 3\n");
    // Separate texts keep the streams apart. The script cuts 中 after its first byte (octal 344,
    // then 270 255) and 错 after its second (351 224, then 231), so a decoder that treated each
    // read as complete text would damage both.
    CWString out, err;
    std::uint32_t exitCode = 0;
    ASSERT_EQ(RunProcessCaptureOutput(nullptr, command.c_str(), nullptr, kOutputUtf8, &out, &err, false,
                                      &exitCode, nullptr),
              0);
    EXPECT_EQ(exitCode, 3u);
    EXPECT_EQ(Text(out), Repeat(u"中文输出测试", 100) + u"中\n");  // 1 803 bytes of UTF-8
    EXPECT_EQ(Text(err), Repeat(u"错误", 100) + u"错\n");

    // One text for both streams: output, a line break, then error output.
    CWString both;
    // Passing the same object twice is what asks for the joined form. The null exit code pointer
    // shows that the code is optional.
    ASSERT_EQ(RunProcessCaptureOutput(nullptr, command.c_str(), nullptr, kOutputUtf8, &both, &both, false,
                                      nullptr, nullptr),
              0);
    // The joining line break is added even though the output already ends in one, hence \n
    // followed by \r\n.
    EXPECT_EQ(Text(both), Repeat(u"中文输出测试", 100) + u"中\n\r\n" + Repeat(u"错误", 100) + u"错\n");
}

TEST(RunProcessCaptureOutput, OneTextForBothStreamsAndBlankLines) {
    struct Case {
        // The joining \r\n depends on the output alone: "a" with no error output still gives
        // "a\r\n", while "b" on the error stream alone gets nothing in front of it.
        const char* script;
        // When set, lines of only spaces, tabs or a carriage return vanish from both streams, and
        // so does an empty line made by the join. In the fourth case only "a" and "c" are left.
        bool dropBlank;
        const char16_t* expected;
    } cases[] = {
        {"printf a; printf b >&2", false, u"a\r\nb"},
        {"printf a", false, u"a\r\n"},
        {"printf b >&2", false, u"b"},
        {"printf 'a\\n\\n  \\t\\r\\nc\\n'; printf ' \\n' >&2", true, u"a\nc\n"},
        {"printf ' \\n\\t\\n'", true, u""},
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        std::u16string command = Script(folder, "s.sh", std::string(c.script) + "\n");
        // The old content must be replaced, not added to. The last case shows this best, as it
        // expects an empty text.
        CWString both(u"old text");
        EXPECT_EQ(RunProcessCaptureOutput(nullptr, command.c_str(), nullptr, kOutputUtf8, &both, &both,
                                          c.dropBlank, nullptr, nullptr),
                  0);
        EXPECT_EQ(Text(both), c.expected) << c.script;
    }
}

TEST(RunProcessCaptureOutput, ArgumentsFolderAndEnvironmentReachTheChildAsGiven) {
    ScratchFolder folder;
    // Opening a file for writing does not create its folder, so this must come before the script
    // is written.
    std::filesystem::create_directory(folder.OsFile("bin"));
    std::u16string script = Script(
        folder, "bin/show.sh", "for a in \"$@\"; do printf '[%s]' \"$a\"; done; echo; pwd; echo \"$QX\"\n");
    // Double quotes group words and \" stands for a quote inside them, but single quotes are
    // ordinary characters: 'x y' arrives as the two arguments 'x and y'. The $(...) and backquotes
    // must arrive unexpanded, which shows that no shell reads the command line.
    std::u16string command = script + u" \"a b \\\"q\\\" $(echo hi) `id`\" 'x y'";
    // Each entry ends with a null character, and the literal's own terminator adds the empty entry
    // that closes the block. Only the first = separates name and value, so QX holds "a=b c".
    const char16_t environment[] = u"QX=a=b c\0PATH=/usr/bin:/bin\0";
    CWString out;
    std::uint32_t exitCode = 1;
    // With an empty folder text the child runs in the folder of its program, so pwd is expected to
    // print bin and not the test's own working folder.
    ASSERT_EQ(RunProcessCaptureOutput(environment, command.c_str(), u"", kOutputUtf8, &out, nullptr, false,
                                      &exitCode, nullptr),
              0);
    // Symbolic links in the scratch path are resolved first, so that the text can match the path
    // pwd prints.
    std::u16string binFolder = FromOsPath(std::filesystem::canonical(folder.OsFile("bin")).string());
    std::u16string expected = u"[a b \"q\" $(echo hi) `id`]['x][y']\n" + binFolder + u"\na=b c\n";
    // The stored path form may hold backslashes while the child prints slashes. Converting the
    // whole text is fine because nothing else in it contains a backslash.
    for (char16_t& c : expected)
        if (c == u'\\') c = u'/';
    EXPECT_EQ(Text(out), expected);
    EXPECT_EQ(exitCode, 0u);
}

TEST(RunArgsCaptureOutput, ArgumentsReachTheChildUnsplitAndUnquoted) {
    ScratchFolder folder;
    std::u16string script =
        Script(folder, "show.sh", "for a in \"$@\"; do printf '[%s]' \"$a\"; done; echo; echo \"$QX\"\n");
    // The first element is the program itself. The rest would change if they were joined and split
    // again: blanks and quotes, an empty argument that must survive as [], and a trailing
    // backslash.
    const std::vector<std::u16string> args = {script, u"a b \"q\" $(echo hi)", u"", u"\\x\\"};
    const char16_t environment[] = u"QX=v w\0";
    CWString out;
    std::uint32_t exitCode = 1;
    ASSERT_EQ(RunArgsCaptureOutput(environment, args, folder.File("").c_str(), kOutputUtf8, &out, nullptr,
                                   false, &exitCode, nullptr),
              0);
    EXPECT_EQ(Text(out), u"[a b \"q\" $(echo hi)][][\\x\\]\nv w\n");
    EXPECT_EQ(exitCode, 0u);
    // An empty list names no program, so the call fails and the exit code left by the run above is
    // overwritten.
    EXPECT_EQ(
        RunArgsCaptureOutput(nullptr, {}, nullptr, kOutputUtf8, &out, nullptr, false, &exitCode, nullptr),
        -1);
    EXPECT_EQ(exitCode, kExitCodeNone);
}

TEST(RunProcessCaptureOutput, FailsToStartWithMinusOne) {
    // Filled beforehand to show that a failed start clears both texts, so a caller can't mistake
    // earlier output for new.
    CWString out(u"old"), err(u"old");
    std::uint32_t exitCode = 0;
    for (const char16_t* command : {u"", u"no-such-program-quarr -v"}) {
        EXPECT_EQ(RunProcessCaptureOutput(nullptr, command, nullptr, kOutputUtf8, &out, &err, false,
                                          &exitCode, nullptr),
                  -1);
        EXPECT_EQ(exitCode, kExitCodeNone);
        EXPECT_TRUE(out.IsEmpty());
        EXPECT_TRUE(err.IsEmpty());
    }
    // Every pointer may be null at once; the answer is still -1.
    EXPECT_EQ(
        RunProcessCaptureOutput(nullptr, nullptr, nullptr, 0, nullptr, nullptr, false, nullptr, nullptr), -1);
}

TEST(RunProcessCaptureOutput, WatchSeesTheOutputAndIsCalledOnceMoreWhenFinished) {
    ScratchFolder folder;
    // The pause keeps the child alive for about 300 ms, or some 30 passes of the watch, so the
    // bound of 10 below leaves room for a slow machine.
    std::u16string command = Script(folder, "w.sh", "echo one; sleep 0.3; echo two\n");
    WatchLog log;
    ProcessWatch watch{DrainingWatch, 0, reinterpret_cast<std::int64_t>(&log), 0};
    CWString out;
    ASSERT_EQ(RunProcessCaptureOutput(nullptr, command.c_str(), nullptr, kOutputUtf8, &out, nullptr, false,
                                      nullptr, &watch),
              0);
    EXPECT_GE(log.calls, 10);  // every pass of about 10 ms
    EXPECT_EQ(log.finishedCalls, 1);
    EXPECT_EQ(log.drained, u"one\ntwo\n");
    // What the watch has taken is not returned a second time at the end.
    EXPECT_TRUE(out.IsEmpty());

    // A stop answer: result 0, the exit code of a child that still ran, and the child is ended.
    std::u16string sleeper = Script(folder, "s.sh", "echo $$ > pid; echo ready; exec sleep 30\n");
    ProcessWatch stop{StopWhenReady, 0, 0, 0};
    std::uint32_t exitCode = 0;
    // The script writes "pid" by a relative name, so the child must run in the scratch folder,
    // where ReadPid looks for it.
    ASSERT_EQ(RunProcessCaptureOutput(nullptr, sleeper.c_str(), (folder.File("") + u"\\").c_str(),
                                      kOutputUtf8, &out, nullptr, false, &exitCode, &stop),
              0);
    EXPECT_EQ(exitCode, kExitCodeStillActive);
    int pid = ReadPid(folder);
    // Without this check a pid of 0 would make the probe below ask about the test's own process
    // group.
    ASSERT_GT(pid, 0);
    // Signal 0 sends nothing and only asks whether the process exists. A child that has ended but
    // was not waited for would still be found.
    EXPECT_NE(kill(pid, 0), 0);  // ended and reaped
}

TEST(RunProcessCaptureOutput, TimeOutStopsAChildThatIgnoresSigintAndReportsMinusTwo) {
    ScratchFolder folder;
    std::u16string command =
        Script(folder, "t.sh", "echo started; echo $$ > pid; trap '' INT; exec sleep 30\n");
    // The 2000 is the limit in milliseconds, which TimeoutWatchCallback reads from callerValue1.
    ProcessWatch watch{TimeoutWatchCallback, 100, 2000, 0};
    CWString out;
    std::uint32_t exitCode = 0;
    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(RunProcessCaptureOutput(nullptr, command.c_str(), (folder.File("") + u"\\").c_str(),
                                      kOutputUtf8, &out, nullptr, false, &exitCode, &watch),
              -2);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // An ignored signal stays ignored across exec, so sleep also survives SIGINT and the full 2 +
    // 2 s pass. The bound is slightly below 4 s to allow for timer rounding.
    EXPECT_GE(seconds, 3.9);  // 2 s of time-out, then 2 s for SIGINT before SIGKILL
    EXPECT_LT(seconds, 8.0);
    // A time-out reports no exit code, whereas a stop by the watch gives kExitCodeStillActive.
    EXPECT_EQ(exitCode, kExitCodeNone);
    EXPECT_EQ(Text(out), u"started\n");  // what came before the time-out is handed over
    int pid = ReadPid(folder);
    ASSERT_GT(pid, 0);
    EXPECT_NE(kill(pid, 0), 0);  // ended and reaped
}

TEST(RunProcessCaptureOutput, RealToolChainsAnswer) {
    struct Case {
        const char16_t* command;
        const char16_t* expectedStart;
    } cases[] = {
        {u"go version", u"go version go1."},
        {u"javac -version", u"javac "},
    };
    for (const Case& c : cases) {
        std::string program = ToOsPath(c.command);
        // Only the first word is looked up: "go version" gives "go".
        if (FindProgram(program.substr(0, program.find(' '))).empty()) {
            // A missing tool fails the test without ending it, so the other tool is still checked.
            ADD_FAILURE() << program << " is not installed (scripts/install-deps)";
            continue;
        }
        // One text for both streams, so it doesn't matter which of them a tool prints its version
        // to.
        CWString both;
        std::uint32_t exitCode = 1;
        ASSERT_EQ(RunProcessCaptureOutput(nullptr, c.command, nullptr, kOutputUtf8, &both, &both, true,
                                          &exitCode, nullptr),
                  0);
        EXPECT_EQ(exitCode, 0u) << program;
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test.
        EXPECT_EQ(Text(both).rfind(c.expectedStart, 0), 0u) << program;
    }
}

TEST(RunProcessCaptureOutput, KeptOutputIsBoundedWithOrWithoutAWatchButNeverSilentlyCut) {
    ScratchFolder folder;
    // 3 000 numbered lines of 40 characters: about 240 KB of text.
    std::u16string command =
        Script(folder, "long.sh",
               "i=0; while [ $i -lt 3000 ]; do printf 'line %05d ..............................\\n' $i;"
               " i=$((i+1)); done\n");
    ProcessWatch idle{[](ProcessWatchInfo*) { return static_cast<int>(kWatchGoOn); }, 10, 0, 0};
    // The null entry runs the script with no watch at all; the limit must hold on both paths.
    const ProcessWatch* const watches[] = {nullptr, &idle};
    for (const ProcessWatch* watch : watches) {
        SCOPED_TRACE(watch ? "with a watch" : "without a watch");
        CWString kept;
        ASSERT_EQ(RunProcessCaptureOutput(nullptr, command.c_str(), nullptr, kOutputUtf8, &kept, nullptr,
                                          false, nullptr, watch),
                  0);
        std::u16string text = Text(kept);
        EXPECT_LE(kept.GetSize(), kPipeOutputKeepLimit);
        EXPECT_EQ(text.rfind(u"line 00000 ", 0), 0u);                    // the first lines stay
        EXPECT_NE(text.find(u"line 02999 ...."), std::u16string::npos);  // and so do the latest
        std::size_t note = text.find(u"[... ");
        ASSERT_NE(note, std::u16string::npos);
        EXPECT_NE(text.find(u" characters of output left out ...]\n"), std::u16string::npos);
        EXPECT_EQ(text.find(u"[... ", note + 1), std::u16string::npos);  // one note, kept up to date
        EXPECT_EQ(text[note - 1], u'\n');                                // whole lines around it
        // Every line is whole: the text is the first lines, the note, and a run of the last lines,
        // and the note counts exactly what is missing.
        std::size_t noteEnd = text.find(u'\n', note) + 1;
        // A line is 42 characters with its line break: "line " 5, the number 5, a space, 30 dots
        // and \n. A remainder would mean that a line had been cut.
        EXPECT_EQ((text.size() - noteEnd) % 42, 0u);
        EXPECT_EQ(note % 42, 0u);
        // The total is 3000 * 42 = 126000 characters. If 420 were kept before the note and 840
        // after it, the note would have to say 124740.
        const std::u16string expectedNote = u"[... " + Digits(3000 * 42 - note - (text.size() - noteEnd)) +
                                            u" characters of output left out ...]\n";
        EXPECT_EQ(text.substr(note, noteEnd - note), expectedNote);
    }
}

TEST(ChildProcessHelpers, ProgramFolderAndTimeOutAnswers) {
    struct FolderCase {
        // Only the program part counts: leading blanks are skipped, as are blanks just inside the
        // quotes, and a path among the arguments gives no folder.
        const char16_t* command;
        const char16_t* folder;
    } folders[] = {
        {u"C:\\t\\x.exe -v", u"C:\\t\\"},
        {u"  \"C:\\Program Files\\q\\x.exe\" a", u"C:\\Program Files\\q\\"},
        {u"\"  C:\\t\\x.exe  \"", u"C:\\t\\"},
        {u"x.exe C:\\a\\b", u""},
        {u"\"C:\\t\\x.exe", u""},  // no closing quote
        {u"", u""},
    };
    for (const FolderCase& c : folders) {
        CWString text;
        EXPECT_EQ(std::u16string(GetCommandProgramFolder(c.command, text)), c.folder);
    }
    struct TimeCase {
        std::uint32_t elapsed;
        std::intptr_t finished;
        // The limit is 5000 ms and counts as reached at exactly 5000. A finished child gives
        // kWatchStop at 10 ms, well before it.
        int answer;
    } times[] = {{4999, 0, kWatchGoOn}, {5000, 0, kWatchTimedOut}, {10, 1, kWatchStop}};
    for (const TimeCase& c : times) {
        // The null pointers show that the callback answers from the elapsed time, the finished
        // flag and the limit alone.
        ProcessWatchInfo info{c.elapsed, c.finished, u"", nullptr, nullptr, 5000, 0};
        EXPECT_EQ(TimeoutWatchCallback(&info), c.answer) << c.elapsed;
    }
}
