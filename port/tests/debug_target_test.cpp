// The ptrace debug target on a small C program: start, events and their time-out, signal details,
// continuing with and without the signal, kill from another thread, detach, and untraced children.
#include "port/debug_target.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "port/process.h"
#include "tests/support/scratch_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

// Starts the test program with the arguments after its own name; fails the test when it cannot.
std::unique_ptr<IDebugTarget> StartDebuggee(std::vector<std::string> arguments) {
    DebugStartInfo info;
    info.argv = {QUARR_DEBUGGEE};
    info.argv.insert(info.argv.end(), arguments.begin(), arguments.end());
    info.environment = GetProcessEnvironment();
    // The target comes back even when Start fails: gtest's ASSERT macros need a function returning
    // void, so this helper can only record the failure with EXPECT.
    auto target = CreateProcessDebugTarget();
    std::string error;
    EXPECT_TRUE(target->Start(info, &error)) << error;
    return target;
}

// The next event within ten seconds.
DebugEvent NextEvent(IDebugTarget& target) {
    // Waits in slices of 100 ms until something other than kNone arrives. After the deadline the
    // kNone event itself is returned, so a caller's check of the kind fails instead of the test
    // hanging.
    const auto end = Clock::now() + std::chrono::seconds(10);
    DebugEvent event;
    while (event.kind == DebugEventKind::kNone && Clock::now() < end) event = target.WaitForEvent(100, {});
    return event;
}

// The tracer of a process from its status file; -1 when it is gone.
int TracerOf(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    // "TracerPid:" is 10 characters long, so substr(10) leaves a tab and the number, and stoi
    // skips the tab. The number is 0 for a process that nobody traces, which differs from the -1
    // for a missing file.
    while (std::getline(status, line))
        if (line.rfind("TracerPid:", 0) == 0) return std::stoi(line.substr(10));
    return -1;
}

// Whether the process is gone, zombie included: nobody has to collect it any more.
bool IsCollected(int pid) { return waitpid(pid, nullptr, WNOHANG) < 0 && errno == ECHILD; }

}  // namespace

TEST(DebugTarget, StartsStoppedUnderTraceAndRunsToItsExitCode) {
    auto target = StartDebuggee({"exit", "3"});
    const int pid = target->GetProcessId();
    EXPECT_EQ(TracerOf(pid), getpid()) << "traced by this process";
    // Had the program been running, "exit 3" would have ended it within these 50 ms and the wait
    // would have brought kExited.
    EXPECT_EQ(target->WaitForEvent(50, {}).kind, DebugEventKind::kNone) << "stays stopped until continued";
    ASSERT_TRUE(target->Continue(false));
    const DebugEvent end = NextEvent(*target);
    EXPECT_EQ(end.kind, DebugEventKind::kExited);
    EXPECT_EQ(end.exitCode, 3);
    // The target has already waited for the process, so the waitpid in IsCollected finds no such
    // child.
    EXPECT_TRUE(IsCollected(pid));
    // After the end has been reported a wait gives kFailed, not kNone, so a caller can tell an
    // ended program from one that is merely quiet.
    EXPECT_EQ(target->WaitForEvent(10, {}).kind, DebugEventKind::kFailed) << "nothing left to wait for";
    EXPECT_FALSE(target->Continue(false));
}

TEST(DebugTarget, AWaitEndsAfterItsTimeOrWhenADescriptorHasData) {
    auto target = StartDebuggee({"sleep"});
    ASSERT_TRUE(target->Continue(false));
    auto start = Clock::now();
    EXPECT_EQ(target->WaitForEvent(120, {}).kind, DebugEventKind::kNone);
    const auto waited = Clock::now() - start;
    // The lower bound is exact, as a wait must not end early; the upper one leaves room for a busy
    // machine.
    EXPECT_GE(waited, std::chrono::milliseconds(120));
    EXPECT_LT(waited, std::chrono::milliseconds(1000));

    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_EQ(write(ends[1], "x", 1), 1);
    });
    start = Clock::now();
    // Data on a descriptor also gives kNone, just like a time-out, so only the elapsed time tells
    // them apart: the byte comes after about 50 ms, well below the limit of 5000.
    EXPECT_EQ(target->WaitForEvent(5000, {ends[0]}).kind, DebugEventKind::kNone);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2000)) << "woken by the descriptor";
    // The thread writes to ends[1], so it has to finish before the descriptors are closed.
    writer.join();
    close(ends[0]);
    close(ends[1]);
}

// A fault stops the program first with the signal's details; passed on, it ends the program.
TEST(DebugTarget, AFaultStopsWithItsDetailsAndEndsTheProgramWhenPassedOn) {
    // The debuggee writes to the unmapped address 0, divides 10 by a zero integer, and executes
    // the compiler's trap instruction. The codes are those x86-64 Linux gives for these three
    // faults.
    const struct {
        const char* what;
        int signal;
        int code;
    } cases[] = {{"segv", SIGSEGV, SEGV_MAPERR}, {"fpe", SIGFPE, FPE_INTDIV}, {"ill", SIGILL, ILL_ILLOPN}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto target = StartDebuggee({c.what});
        ASSERT_TRUE(target->Continue(false));
        const DebugEvent stop = NextEvent(*target);
        ASSERT_EQ(stop.kind, DebugEventKind::kStopped);
        EXPECT_EQ(stop.signal, c.signal);
        DebugSignalInfo info;
        ASSERT_TRUE(target->GetSignalInfo(info));
        EXPECT_EQ(info.signal, c.signal);
        EXPECT_EQ(info.code, c.code);
        // The fault address is known in advance just for the null write; for the other two it
        // depends on where the program was loaded.
        if (c.signal == SIGSEGV) {
            EXPECT_EQ(info.address, 0u);
        }
        // Passing the signal on lets its default action end the program, so the next event is
        // kKilled with the same signal and not kExited.
        ASSERT_TRUE(target->Continue(true));
        const DebugEvent end = NextEvent(*target);
        EXPECT_EQ(end.kind, DebugEventKind::kKilled);
        EXPECT_EQ(end.signal, c.signal);
    }
}

// A signal the program handles reaches its handler only when passed on.
TEST(DebugTarget, ASignalReachesTheProgramOnlyWhenPassedOn) {
    // The debuggee raises SIGUSR1 and returns 5 if its handler ran, else 6. A dropped signal
    // leaves its flag at 0, so Continue(false) leads to 6 and Continue(true) to 5.
    for (const bool pass : {true, false}) {
        SCOPED_TRACE(pass ? "passed" : "dropped");
        auto target = StartDebuggee({"handled"});
        ASSERT_TRUE(target->Continue(false));
        const DebugEvent stop = NextEvent(*target);
        ASSERT_EQ(stop.kind, DebugEventKind::kStopped);
        EXPECT_EQ(stop.signal, SIGUSR1);
        ASSERT_TRUE(target->Continue(pass));
        const DebugEvent end = NextEvent(*target);
        EXPECT_EQ(end.kind, DebugEventKind::kExited);
        EXPECT_EQ(end.exitCode, pass ? 5 : 6);
    }
}

TEST(DebugTarget, KillFromAnotherThreadEndsAWaitingProgramAndCollectsIt) {
    auto target = StartDebuggee({"sleep"});
    const int pid = target->GetProcessId();
    ASSERT_TRUE(target->Continue(false));
    std::thread killer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        target->Kill();
    });
    // This thread is inside WaitForEvent when Kill comes from the other one, so the target has to
    // allow that overlap. SIGKILL causes no signal stop under ptrace, hence the first event is
    // already the end.
    const DebugEvent end = NextEvent(*target);
    // The killer thread uses target through a reference, so it is joined before target can go out
    // of scope.
    killer.join();
    EXPECT_EQ(end.kind, DebugEventKind::kKilled);
    EXPECT_EQ(end.signal, SIGKILL);
    EXPECT_TRUE(IsCollected(pid));
    target->Kill();  // nothing once it has ended
}

TEST(DebugTarget, DestroyingTheTargetEndsAndCollectsItsProgram) {
    // Kept outside the inner scope because the target is gone by the time the process is checked.
    int pid;
    {
        auto target = StartDebuggee({"sleep"});
        pid = target->GetProcessId();
        ASSERT_TRUE(target->Continue(false));
    }
    // The destructor has to kill and also wait: for a running child the waitpid in IsCollected
    // would return 0, and for a zombie its pid, and both count as not collected.
    EXPECT_TRUE(IsCollected(pid));
}

TEST(DebugTarget, ADetachedProgramRunsOnUntraced) {
    auto target = StartDebuggee({"sleep"});
    const int pid = target->GetProcessId();
    // Detached while still in its first stop, without a Continue before; detaching is what sets
    // the program running.
    ASSERT_TRUE(target->Detach(false));
    // 0 means that the process exists without a tracer; -1 would mean that it is gone.
    EXPECT_EQ(TracerOf(pid), 0);
    EXPECT_EQ(target->WaitForEvent(50, {}).kind, DebugEventKind::kNone) << "it runs";
    // Continue applies to a traced, stopped program and is refused after Detach, while waiting for
    // the end, Kill and collecting still work.
    EXPECT_FALSE(target->Continue(false));
    target->Kill();
    const DebugEvent end = NextEvent(*target);
    EXPECT_EQ(end.kind, DebugEventKind::kKilled);
    EXPECT_TRUE(IsCollected(pid));
}

TEST(DebugTarget, TheProgramsChildrenAreNotTraced) {
    auto target = StartDebuggee({"child"});
    ASSERT_TRUE(target->Continue(false));
    DebugEvent end = NextEvent(*target);
    // The end of its child sends SIGCHLD to the traced program, which stops it before the signal
    // is delivered. Each such stop is passed on until the program itself ends.
    for (; end.kind == DebugEventKind::kStopped; end = NextEvent(*target)) {
        EXPECT_EQ(end.signal, SIGCHLD) << "the child's end, not the child itself";
        ASSERT_TRUE(target->Continue(true));
    }
    EXPECT_EQ(end.kind, DebugEventKind::kExited);
    // The debuggee looks up its own tracer, then forks a child that does the same. If tracing had
    // followed the fork, the child would exit with 3 and its parent would hand that on.
    EXPECT_EQ(end.exitCode, 0) << "2: not traced itself, 3: its child traced";
}

TEST(DebugTarget, TheProgramGetsItsFolderEnvironmentAndOutputAndNothingElse) {
    ScratchFolder folder;
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    DebugStartInfo info;
    info.argv = {QUARR_DEBUGGEE, "where"};
    // This is the whole environment of the program, not an addition to the one of the test.
    info.environment = {"QUARR_X=a b"};
    info.folder = folder.OsFile("").string();
    info.outputFd = out[1];
    auto target = CreateProcessDebugTarget();
    std::string error;
    ASSERT_TRUE(target->Start(info, &error)) << error;
    // With this end closed, the test itself does not keep the pipe open, which would leave the
    // read below waiting if nothing had been written.
    close(out[1]);
    ASSERT_TRUE(target->Continue(false));
    // The program is waited for before its output is read. That cannot lock up here, as one short
    // line fits into the pipe's buffer.
    EXPECT_EQ(NextEvent(*target).exitCode, 0);
    std::string text(4096, '\0');
    text.resize(static_cast<std::size_t>(read(out[0], text.data(), text.size())));
    close(out[0]);
    // getcwd gives a path with its links resolved, so the expected folder is made canonical too.
    // The program also writes "e" to standard error, which would show up in this text if it shared
    // the pipe.
    EXPECT_EQ(text, std::filesystem::canonical(folder.OsFile("")).string() + "|a b\n")
        << "standard error went to /dev/null";
}

TEST(DebugTarget, AProgramThatCannotStartIsRefusedWithTheReason) {
    ScratchFolder folder;
    // The second program is an existing folder, which cannot be executed. The last case has a good
    // program, so its refusal can come from the working folder alone.
    const struct {
        const char* name;
        std::string program;
        std::string folder;
        const char* reason;
    } cases[] = {
        {"missing program", folder.OsFile("none").string(), "", "cannot start"},
        {"not executable", folder.OsFile("").string(), "", "cannot start"},
        {"missing folder", QUARR_DEBUGGEE, folder.OsFile("none").string(), "cannot enter the folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DebugStartInfo info;
        info.argv = {c.program};
        info.folder = c.folder;
        auto target = CreateProcessDebugTarget();
        std::string error;
        // The failure is reported by Start itself with its reason, not later as an event of a
        // program that ended early.
        EXPECT_FALSE(target->Start(info, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // A target whose Start failed has nothing to wait for and says so at once, as one whose
        // program has ended does.
        EXPECT_EQ(target->WaitForEvent(10, {}).kind, DebugEventKind::kFailed);
    }
}
