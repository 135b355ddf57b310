// The server debugger on small programs: its refusals, the debug-line rule, console output, fatal
// signals with their descriptions, exit codes, a Go program's own panic, the stop and the idle tick.
#include "platforms/server/ps_debugger.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

#include "platforms/server/debuggee_signal_table.h"
#include "platforms/server/ps_com_lib_plugin.h"
#include "platforms/server/server_message_table.h"
#include "platforms/server/tests/go_generator_fixture.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "tests/support/fake_plugin_owner.h"
#include "tests/support/scratch_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

// The exit line for status 0, shared by several tests below. The other tests spell out their own
// line, because the code in it is the program's status in hexadecimal.
constexpr char16_t kExitedZero[] = u"被调试程序已经退出,退出码为0x0.";

// Lines of the debug callback, as "kind|text", in the order they came.
class RecordingCallback : public IDebugCallBack {
public:
    // The debugger calls this while the test may be polling its state, so the list is changed
    // under a lock. The four checks pin the arguments that stay the same for plain program output.
    // They are EXPECTs, so a mismatch fails the test but the line is still recorded and later
    // comparisons stay readable.
    void QueueDebugOutput(const WCHAR* source, std::int64_t line, std::int64_t reserved, std::int64_t value,
                          int kind, const WCHAR* text) override {
        EXPECT_EQ(std::u16string(source), u"");
        EXPECT_EQ(line, -1);
        EXPECT_EQ(reserved, -1);
        EXPECT_EQ(value, 0);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(std::to_string(kind) + "|" + Utf16ToUtf8(text, std::char_traits<char16_t>::length(text)));
    }
    const WCHAR* GetActiveProjectName() override { return u""; }

    // Returns a copy taken under the lock, so the result stays steady even if more lines arrive
    // afterwards.
    std::vector<std::string> Lines() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// The lines of the debug pane, as "kind|text".
class RecordingOwner : public CFakePluginOwner {
public:
    void AddOutputMessage(CComObject*, const WCHAR*, int channel, int kind, const WCHAR* text, std::int64_t,
                          std::int64_t, std::int64_t, const WCHAR*) override {
        // Text for the pane must come on the debug channel. The list has no lock, so a test may
        // read or clear it only while no message can be arriving.
        EXPECT_EQ(channel, kChannelDebug);
        lines.push_back(std::to_string(kind) + "|" + Utf16ToUtf8(text, std::char_traits<char16_t>::length(text)));
    }
    std::vector<std::string> lines;
};

std::string Utf8(const char16_t* text) { return Utf16ToUtf8(text, std::char_traits<char16_t>::length(text)); }

// The lines among all that begin with the prefix, in order.
std::vector<std::string> LinesStartingWith(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> found;
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // prefix test that never scans the rest. An empty prefix would match every line.
    for (const std::string& line : lines)
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
}

// Writes the text and its closing zero without checking a size: the target must have room for
// text.size() + 1 characters.
void CopyText(WCHAR* target, const std::u16string& text) {
    std::copy(text.begin(), text.end(), target);
    target[text.size()] = 0;
}

class ServerDebuggerTest : public testing::Test {
protected:
    void SetUp() override {
        debugger.SetOwner(&owner);
        debugger.SetDebugCallBack(&callback);
    }

    // The start record of a program (a stored path), a command line and a working folder.
    CCompileStateInfo Record(const std::u16string& program, const std::u16string& commandLine = u"",
                             const std::u16string& folder = u"") {
        CCompileStateInfo record;
        // The record's fields by role: resultFile is the program or file to debug, text2 the
        // command line and text3 the working folder. An empty text counts as not given.
        CopyText(record.resultFile, program);
        CopyText(record.text2, commandLine);
        CopyText(record.text3, folder);
        return record;
    }

    // The record travels as an integer holding its address. Several tests pass a temporary that
    // dies when the calling statement ends, so the debugger may read the record only during
    // StartDebug.
    BOOL Start(const CCompileStateInfo& record) {
        return debugger.StartDebug(nullptr, reinterpret_cast<INT_PTR>(&record), 0);
    }

    // Waits up to ten seconds for the state.
    bool WaitForState(int state) {
        // A steady clock keeps the limit unaffected by changes to the system time. On timeout the
        // result is false rather than an endless wait.
        const auto end = Clock::now() + std::chrono::seconds(10);
        while (debugger.GetDebugState() != state && Clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Asks once more instead of relying on how the loop ended, so a state reached during the
        // last sleep still counts.
        return debugger.GetDebugState() == state;
    }

    // Runs the test program with the command line after its name to its end; the callback's lines.
    std::vector<std::string> RunDebuggee(const std::u16string& arguments) {
        // The order matters: the run must reach its ended state before StopDebug, or the stop
        // would kill the program and change its exit code. The lines are read last, once the run
        // is finished. The callback keeps lines from earlier runs, so a test that calls this twice
        // would get both sets.
        EXPECT_EQ(Start(Record(FromOsPath(QUARR_DEBUGGEE), arguments)), 1);
        EXPECT_TRUE(WaitForState(CPSDebugger::kStateEnded));
        EXPECT_EQ(debugger.StopDebug(), 1);
        return callback.Lines();
    }

    // Owner and callback stand before the debugger, which holds pointers to both. Members are
    // destroyed in reverse order, so the debugger goes first and never outlives what it points to.
    RecordingOwner owner;
    RecordingCallback callback;
    CPSDebugger debugger;
};

}  // namespace

TEST_F(ServerDebuggerTest, ShowsMarkedDebugLinesAndTheConsoleThenTheExitCode) {
    const std::vector<std::string> lines =
        RunDebuggee(u"debug \"  * hello\" \"no marker\" \"* world\" \"\t* tab\" \"*  two\" \"x * y\" \"*x\" \"* 你好\"");
    // The start notice goes to the owner's pane, not to the callback, so it is missing from the
    // lines checked below.
    EXPECT_EQ(owner.lines, std::vector<std::string>{"1|正在启动被调试程序"});
    // Console and debug lines are checked apart, so the test depends on the order within each
    // group but not on how the two interleave.
    EXPECT_EQ(LinesStartingWith(lines, "1|out"),
              (std::vector<std::string>{"1|out 1", "1|out 2", "1|out 3", "1|out 4", "1|out 5", "1|out 6", "1|out 7",
                                        "1|out 8"}));
    EXPECT_EQ(LinesStartingWith(lines, "1|err"), std::vector<std::string>{"1|err"});
    std::vector<std::string> debugLines;
    for (const std::string& line : lines)
        if (line.rfind("1|out", 0) != 0 && line != "1|err") debugLines.push_back(line);
    // A line is shown when its first non-blank text is a star followed by a space. Just those two
    // characters are removed: "  * hello" gives "  hello", and "*  two" keeps its second space as
    // " two". "no marker", "x * y" and "*x" fail the rule and are dropped. The exit line must come
    // last.
    EXPECT_EQ(debugLines, (std::vector<std::string>{"1|  hello", "1|world", "1|\ttab", "1| two", "1|你好",
                                                    "1|" + Utf8(kExitedZero)}));
    EXPECT_EQ(debugger.GetDebugState(), CPSDebugger::kStateIdle);
}

// How the program ends: a fault's description (an error) before the exit line, a signal the program
// handles or a trap it meets unreported.
TEST_F(ServerDebuggerTest, ReportsHowTheProgramEnded) {
    // A program ended by a signal reports 128 plus the signal's number: SIGSEGV is 11, giving 139
    // or 0x8B; SIGFPE is 8, giving 0x88; SIGILL is 4, giving 0x84. Kind 3 marks the error line,
    // kind 1 ordinary output.
    const struct {
        const char16_t* arguments;
        std::vector<std::string> lines;
    } cases[] = {
        {u"exit 3", {"1|被调试程序已经退出,退出码为0x3."}},
        {u"segv", {"3|被调试程序读写了非法内存地址", "1|被调试程序已经退出,退出码为0x8B."}},
        {u"fpe", {"3|被调试程序试图除以整数 0", "1|被调试程序已经退出,退出码为0x88."}},
        {u"ill", {"3|被调试程序试图执行无效指令", "1|被调试程序已经退出,退出码为0x84."}},
        {u"handled", {"1|被调试程序已经退出,退出码为0x5."}},
        {u"trap", {"1|" + Utf8(kExitedZero)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf8(c.arguments));
        // A new callback for each case keeps earlier lines out of the exact comparison. The run is
        // stopped before the callback goes out of scope.
        RecordingCallback fresh;
        debugger.SetDebugCallBack(&fresh);
        EXPECT_EQ(Start(Record(FromOsPath(QUARR_DEBUGGEE), c.arguments)), 1);
        ASSERT_TRUE(WaitForState(CPSDebugger::kStateEnded));
        EXPECT_EQ(debugger.StopDebug(), 1);
        EXPECT_EQ(fresh.Lines(), c.lines);
    }
}

TEST_F(ServerDebuggerTest, RefusesAProgramItCannotRunAndStaysIdle) {
    ScratchFolder folder;
    std::ofstream(folder.OsFile("notes.txt")) << "text";
    // The record takes the stored form of a path while messages show the system form, so both are
    // kept.
    const std::u16string text = folder.File("notes.txt");
    const std::string shownText = folder.OsFile("notes.txt").string();
    const std::string shownMissing = folder.OsFile("none").string();
    const struct {
        const char* name;
        CCompileStateInfo record;
        std::string line;
    } cases[] = {
        {"not a program, no command line", Record(text), "3|待调试文件\"" + shownText + "\"不为可执行文件,必须提供对应的非空调试命令行."},
        {"missing file", Record(folder.File("none")), "3|待调试文件\"" + shownMissing + "\"为空或不存在"},
        {"no file at all", Record(u""), "3|待调试文件\"\"为空或不存在"},
        {"missing folder", Record(FromOsPath(QUARR_DEBUGGEE), u"", folder.File("none") + u"\\"),
         "3|所指定的调试工作目录\"" + shownMissing + "\"不存在"},
    };
    // A refusal returns 0, puts one error in the owner's pane and leaves the debugger idle, so the
    // next case can start without a StopDebug. In the missing folder case the trailing separator
    // is gone from the message.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        owner.lines.clear();
        EXPECT_EQ(Start(c.record), 0);
        EXPECT_EQ(owner.lines, std::vector<std::string>{c.line});
        EXPECT_EQ(debugger.GetDebugState(), CPSDebugger::kStateIdle);
    }
    EXPECT_EQ(callback.Lines(), std::vector<std::string>{});
}

// A file that is not a program runs through the command line given for it, in the working folder
// given, or else in the file's own folder.
TEST_F(ServerDebuggerTest, RunsTheGivenCommandLineInTheWorkingFolder) {
    ScratchFolder folder;
    std::filesystem::create_directories(folder.OsFile("work"));
    std::ofstream(folder.OsFile("notes.txt")) << "text";
    const std::u16string commandLine = u"\"" + FromOsPath(QUARR_DEBUGGEE) + u"\" where";
    // A process sees its working folder with symbolic links resolved, so the expected path is
    // resolved too; otherwise a linked temporary folder would fail the comparison.
    const std::string base = std::filesystem::canonical(folder.OsFile("")).string();
    const struct {
        const char* name;
        std::u16string folder;
        std::string shown;
    } cases[] = {
        {"given folder with its separator", folder.File("work") + u"\\", base + "/work|"},
        {"the file's folder", u"", base + "|"},
        {"the root", u"\\", "/|"},
    };
    // The lone separator is the edge case: dropping it as a trailing one would leave an empty
    // text, which means the file's own folder, not the root.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingCallback fresh;
        debugger.SetDebugCallBack(&fresh);
        EXPECT_EQ(Start(Record(folder.File("notes.txt"), commandLine, c.folder)), 1);
        ASSERT_TRUE(WaitForState(CPSDebugger::kStateEnded));
        EXPECT_EQ(debugger.StopDebug(), 1);
        EXPECT_EQ(fresh.Lines(), (std::vector<std::string>{"1|" + c.shown, "1|e", "1|" + Utf8(kExitedZero)}));
    }
}

// A command line whose program cannot be started ends the run at once; the plug-in's idle tick then
// finishes it.
TEST_F(ServerDebuggerTest, AnUnstartableCommandLineEndsTheRunForTheIdleTick) {
    ScratchFolder folder;
    std::ofstream(folder.OsFile("notes.txt")) << "text";
    CPSComLibPlugin plugin;
    plugin.AttachHost(u"", &owner);
    IComServerProjectDebugger* pluginDebugger = plugin.GetDebugger();
    pluginDebugger->SetDebugCallBack(&callback);
    const CCompileStateInfo record = Record(folder.File("notes.txt"), u"no_such_program_quarr_test --x");
    // The start is accepted with 1 although the program cannot run. The failure arrives later
    // through the callback, unlike the refusals that StartDebug itself reports to the owner.
    EXPECT_EQ(pluginDebugger->StartDebug(nullptr, reinterpret_cast<INT_PTR>(&record), 0), 1);
    const auto end = Clock::now() + std::chrono::seconds(10);
    // WaitForState watches the fixture's own debugger, so the plug-in's debugger needs its own
    // loop.
    while (pluginDebugger->GetDebugState() != CPSDebugger::kStateEnded && Clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(pluginDebugger->GetDebugState(), CPSDebugger::kStateEnded);
    EXPECT_EQ(callback.Lines(),
              std::vector<std::string>{
                  "3|启动欲调试程序失败,有可能是以下原因: 1. 被调试程序需要UAC权限(请以管理员权限重启Quarr平台后再试); "
                  "2. 提供了错误的调试命令行或调试命令行中指定的启动文件不存在."});
    // The tick does here what StopDebug does in the other tests: it takes the ended run back to
    // idle.
    plugin.OnIdleTick(0);
    EXPECT_EQ(pluginDebugger->GetDebugState(), CPSDebugger::kStateIdle);
}

TEST_F(ServerDebuggerTest, StopEndsAnEndlessProgramQuicklyAndLeavesNoZombie) {
    ASSERT_EQ(Start(Record(FromOsPath(QUARR_DEBUGGEE), u"sleep")), 1);
    ASSERT_TRUE(WaitForState(CPSDebugger::kStateRunning));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto start = Clock::now();
    EXPECT_EQ(debugger.StopDebug(), 1);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(debugger.GetDebugState(), CPSDebugger::kStateIdle);
    // With WNOHANG, waitpid gives 0 while a child still runs and a process id when it reaps a
    // zombie. Only -1 with ECHILD proves that neither is left.
    EXPECT_TRUE(waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD) << "no child left, running or not";
    // SIGKILL is 9, so the code is 128 + 9 = 137, or 0x89. No kind 3 line may come before it.
    EXPECT_EQ(callback.Lines(), std::vector<std::string>{"1|被调试程序已经退出,退出码为0x89."})
        << "the stop's kill is no fault of the program";
}

// Go's runtime turns the nil dereference into a panic itself: no signal line, but its report on
// standard error and exit code 2; its debug lines come through the runtime module.
TEST_F(ServerDebuggerTest, AGoProgramsPanicIsItsOwnAndItsDebugLinesComeThrough) {
    ScratchFolder folder;
    WriteGoModule({{"main.go", u"package main\n\nimport \"example.com/quarr\"\n\ntype point struct{ x int }\n\n"
                               u"func main() {\n\tquarr.DebugOutput(\"* 来自 Go\")\n\tquarr.DebugOutput(\"hidden\")\n"
                               u"\tvar p *point\n\tprintln(p.x)\n}\n"}},
                  folder.OsFile("prog"));
    // An empty result means the build succeeded; stopping here keeps a build failure from looking
    // like a debugger failure.
    ASSERT_EQ(RunGoCommand(folder.OsFile("prog"), "go build -o prog .", nullptr), "");
    const std::vector<std::string> lines = [&] {
        EXPECT_EQ(Start(Record(folder.File("prog\\prog"))), 1);
        EXPECT_TRUE(WaitForState(CPSDebugger::kStateEnded));
        EXPECT_EQ(debugger.StopDebug(), 1);
        return callback.Lines();
    }();
    EXPECT_EQ(LinesStartingWith(lines, "3|"), std::vector<std::string>{}) << "no signal line";
    EXPECT_NE(std::find(lines.begin(), lines.end(), "1|来自 Go"), lines.end());
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "1|hidden"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "1|panic: runtime error: invalid memory address or nil pointer dereference"),
              lines.end());
    // Must be an ASSERT, since back() on an empty vector is undefined.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "1|被调试程序已经退出,退出码为0x2.");
}

// The descriptions the test programs above cannot reach: every reason of an arithmetic fault, the
// privileged instructions, a bus error, and a signal without a description of its own.
TEST(ServerDebuggerSignals, EveryEndingSignalHasItsDescription) {
    // Calls the lookup directly, so no process has to raise these signals. A SIGFPE with code 0
    // gets the same message as FPE_FLTSUB. The general message carries the signal's number as its
    // value, while signals with their own description leave it 0.
    const struct {
        int signal;
        int code;
        int id;
        unsigned value;
    } cases[] = {
        {SIGFPE, FPE_INTOVF, kPsMsgDebuggeeIntOverflow, 0},
        {SIGFPE, FPE_FLTDIV, kPsMsgDebuggeeFloatDivideByZero, 0},
        {SIGFPE, FPE_FLTOVF, kPsMsgDebuggeeFloatOverflow, 0},
        {SIGFPE, FPE_FLTUND, kPsMsgDebuggeeFloatUnderflow, 0},
        {SIGFPE, FPE_FLTRES, kPsMsgDebuggeeInexact, 0},
        {SIGFPE, FPE_FLTINV, kPsMsgDebuggeeInvalidFloat, 0},
        {SIGFPE, FPE_FLTSUB, kPsMsgDebuggeeDenormal, 0},
        {SIGFPE, 0, kPsMsgDebuggeeDenormal, 0},
        {SIGILL, ILL_PRVOPC, kPsMsgDebuggeePrivileged, 0},
        {SIGILL, ILL_PRVREG, kPsMsgDebuggeePrivileged, 0},
        {SIGILL, ILL_ILLOPC, kPsMsgDebuggeeIllegalInstruction, 0},
        {SIGBUS, BUS_ADRALN, kPsMsgDebuggeeMisalignment, 0},
        {SIGSEGV, SEGV_ACCERR, kPsMsgDebuggeeAccessViolation, 0},
        {SIGABRT, 0, kPsMsgUnhandledException, SIGABRT},
        {SIGTERM, 0, kPsMsgUnhandledException, SIGTERM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.signal) + "/" + std::to_string(c.code));
        const DebuggeeSignalMessage message = DescribeEndingSignal(c.signal, c.code);
        EXPECT_EQ(message.id, c.id);
        EXPECT_EQ(message.value, c.value);
    }
}
