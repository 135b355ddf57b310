// Child processes: start from an argument list, pipes, exit codes, and the stop that asks and forces.
#include "port/process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>

#include "tests/support/scratch_folder.h"

namespace {

// The unnamed stream closes at the end of its statement, so the script is complete and no longer
// open for writing when a test runs it; Linux refuses to execute a file that is open for writing.
// The mode matters because tests put the path straight into argv.
std::string WriteScript(const ScratchFolder& folder, const std::string& name, const std::string& body) {
    std::string path = folder.OsFile(name).string();
    std::ofstream(path) << "#!/bin/sh\n" << body;
    chmod(path.c_str(), 0755);
    return path;
}

// Reads both pipes until the child has ended and both are at their end.
void Drain(CChildProcess& child, std::string& out, std::string& err) {
    // Reading goes on while the child runs: one that fills a pipe blocks in its write, so waiting
    // for the end first could hang. The 100 ms wait also paces the loop.
    for (;;) {
        bool ended = child.WaitForEnd(100);
        if (child.GetOutputPipe()) {
            ASSERT_TRUE(child.GetOutputPipe()->ReadAvailable(out));
        }
        if (child.GetErrorPipe()) {
            ASSERT_TRUE(child.GetErrorPipe()->ReadAvailable(err));
        }
        // A stream that was not captured has no pipe and counts as at its end. The child's end
        // alone is not enough, as bytes may still be in a pipe.
        bool atEnd = (!child.GetOutputPipe() || child.GetOutputPipe()->IsAtEnd()) &&
                     (!child.GetErrorPipe() || child.GetErrorPipe()->IsAtEnd());
        if (ended && atEnd) return;
    }
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

TEST(ChildProcess, PassesArgumentsAsTheyAreAndCapturesBothStreams) {
    ScratchFolder folder;
    // The brackets show where one argument ends and the next begins, so an argument that was
    // split, joined or dropped changes the output; the empty one prints as [].
    std::string script = WriteScript(folder, "args.sh",
                                     "for a in \"$@\"; do printf '[%s]' \"$a\"; done\n"
                                     "echo; pwd; echo \"e=$QUARR_X\" >&2; exit 7\n");
    std::vector<std::string> environment = {"QUARR_X=1 2", "PATH=/usr/bin:/bin"};
    ProcessStartInfo info;
    info.argv = {script, "a b", "\"q\" $(echo x) `id`", ""};
    info.environment = &environment;
    info.folder = folder.OsFile("").string();
    info.captureOutput = info.captureError = true;
    CChildProcess child;
    ASSERT_TRUE(child.Start(info));
    std::string out, err;
    Drain(child, out, err);
    // Links are resolved here because pwd may print the resolved path when the scratch folder is
    // reached through a symbolic link.
    std::string expectedFolder = std::filesystem::canonical(folder.OsFile("")).string();
    EXPECT_EQ(out, "[a b][\"q\" $(echo x) `id`][]\n" + expectedFolder + "\n");
    EXPECT_EQ(err, "e=1 2\n");
    EXPECT_EQ(child.GetExitCode(), 7u);
}

// A passed descriptor is the child's descriptor 3, whatever its number here (3 itself too); no other
// descriptor of the caller's reaches the child.
TEST(ChildProcess, GivesThePassedDescriptorAsDescriptorThree) {
    ScratchFolder folder;
    std::string script = WriteScript(folder, "fd3.sh",
                                     "echo \"to 3\" >&3\n"
                                     "for fd in 3 4 5 6 7 8 9; do [ -e /proc/$$/fd/$fd ] && printf '%s ' $fd; done\n");
    // The second round tries to have the write end at 3 already. That is a case of its own: dup2
    // of a descriptor onto itself does nothing and leaves close-on-exec set, so the child would
    // lose it.
    for (bool atThree : {false, true}) {
        int ends[2];
        ASSERT_TRUE(MakePipe(ends));
        // F_GETFD fails on a closed descriptor, so 3 is taken over only when it is free; otherwise
        // the round runs with the number the pipe got.
        if (atThree && ends[1] != 3 && fcntl(3, F_GETFD) == -1) {
            ASSERT_EQ(dup3(ends[1], 3, O_CLOEXEC), 3);
            CloseFd(ends[1]);
            ends[1] = 3;
        }
        ProcessStartInfo info;
        info.argv = {script};
        info.passedFd = ends[1];
        info.captureOutput = true;
        CChildProcess child;
        ASSERT_TRUE(child.Start(info));
        // Closed once the child has started, so that this process no longer keeps the pipe open
        // for writing.
        CloseFd(ends[1]);
        std::string out, err;
        Drain(child, out, err);
        // The script lists its own open descriptors from 3 to 9, so "3 " alone means that 4 to 9
        // are closed, the caller's pipe ends among them.
        EXPECT_EQ(out, "3 ") << atThree;
        std::string passed;
        CPipeReader reader(ends[0]);
        ASSERT_TRUE(reader.ReadAvailable(passed));
        EXPECT_EQ(passed, "to 3\n") << atThree;
    }
}

TEST(ChildProcess, ReportsWhatCannotStartAndHowAChildEnded) {
    CChildProcess missing;
    std::string error;
    ProcessStartInfo info;
    info.argv = {"no-such-program-quarr"};
    // A program that is not found makes Start itself fail, with the name in the message, rather
    // than showing up later as an exit code.
    EXPECT_FALSE(missing.Start(info, &error));
    EXPECT_NE(error.find("no-such-program-quarr"), std::string::npos);

    CChildProcess killed;
    info.argv = {"sh", "-c", "kill -TERM $$"};
    ASSERT_TRUE(killed.Start(info));
    EXPECT_TRUE(killed.WaitForEnd(10000));
    // Death by a signal is reported as the shell does it, 128 plus the signal number: SIGTERM is
    // 15, giving 143.
    EXPECT_EQ(killed.GetExitCode(), 128u + 15u);
    EXPECT_EQ(killed.GetOutputPipe(), nullptr);  // nothing asked, nothing captured
}

TEST(ChildProcess, StopAsksFirstAndForcesAfterTheGraceTime) {
    struct Case {
        const char* command;
        // The bounds are in seconds around the 500 ms grace time. 0.45 leaves room for timer
        // slack, and both upper bounds are far below the 30 s of the sleep, so simply waiting for
        // it to finish cannot pass.
        double atLeast;
        double atMost;
    } cases[] = {
        {"exec sleep 30", 0.0, 1.5},                  // ends on SIGINT at once
        {"trap '' INT; sleep 30 & wait", 0.45, 3.0},  // ignores it: killed with its own child
    };
    for (const Case& c : cases) {
        CChildProcess child;
        ProcessStartInfo info;
        info.argv = {"sh", "-c", c.command};
        info.captureOutput = true;
        ASSERT_TRUE(child.Start(info));
        // These 200 ms also give the shell time to set its trap; a SIGINT arriving earlier would
        // end it at once and miss the lower bound.
        EXPECT_FALSE(child.WaitForEnd(200));
        EXPECT_EQ(child.GetExitCode(), CChildProcess::kStillActive);
        auto start = std::chrono::steady_clock::now();
        child.Stop(500);
        double seconds = SecondsSince(start);
        EXPECT_GE(seconds, c.atLeast) << c.command;
        EXPECT_LE(seconds, c.atMost) << c.command;
        EXPECT_TRUE(child.HasEnded());
        // The whole group is gone: the pipe's last writer (the background sleep too) has closed it.
        std::string rest;
        // Killed processes may take a moment to close their pipe ends, so this polls for about a
        // second, 50 rounds of 20 ms.
        for (int i = 0; i < 50 && !child.GetOutputPipe()->IsAtEnd(); ++i) {
            child.GetOutputPipe()->ReadAvailable(rest);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_TRUE(child.GetOutputPipe()->IsAtEnd()) << c.command;
    }
}

TEST(FindProgram, LooksUpBareNamesOnThePathAndMakesPathsAbsolute) {
    EXPECT_EQ(FindProgram("sh").front(), '/');
    // An absolute path comes back as written, even where /bin/sh is a symbolic link.
    EXPECT_EQ(FindProgram("/bin/sh"), "/bin/sh");
    EXPECT_EQ(FindProgram("no-such-program-quarr"), "");
    EXPECT_EQ(FindProgram(""), "");
    ScratchFolder folder;
    std::string plain = folder.OsFile("plain").string();
    std::ofstream(plain) << "x";
    chmod(plain.c_str(), 0644);
    EXPECT_EQ(FindProgram(plain), "");  // not executable
}

TEST(ProcessEnvironment, ListsTheEntriesOfThisProcess) {
    setenv("QUARR_PROCESS_ENV_TEST", "a=b c", 1);
    // The entries are searched after unsetenv, so they have to be copies. The second call must
    // read the environment anew and not return a kept list.
    const std::vector<std::string> entries = GetProcessEnvironment();
    unsetenv("QUARR_PROCESS_ENV_TEST");
    EXPECT_NE(std::find(entries.begin(), entries.end(), "QUARR_PROCESS_ENV_TEST=a=b c"), entries.end());
    const std::vector<std::string> after = GetProcessEnvironment();
    EXPECT_EQ(std::find(after.begin(), after.end(), "QUARR_PROCESS_ENV_TEST=a=b c"), after.end());
}
