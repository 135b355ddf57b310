// The real program's main window left alone on the test's display: its user-interface thread sleeps
// instead of waking ten times a second.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/program_runner.h"
#include "tests/support/scratch_folder.h"

namespace {

// The times the process's main thread gave up the processor to sleep so far: each is one time it slept and
// woke. Switches forced on a running thread by a busy machine are not wakes and are not counted.
long long MainThreadSwitches(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("voluntary_ctxt_switches:")) return std::stoll(line.substr(line.find(':') + 1));
    return 0;
}

}  // namespace

TEST(IdleWithoutTimer, AnIdleMainWindowBarelyWakes) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
    ScratchFolder folder;
    const std::vector<std::string> environment = IsolatedProgramEnvironment(folder.OsFile(""), true);
    auto child = StartProgram(QUARR_PROGRAM_PATH, {}, &environment);
    // The desktop registration ends after the window has shown.
    const std::filesystem::path registered = folder.OsFile("data/applications/quarrdev.desktop");
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!std::filesystem::exists(registered) && std::chrono::steady_clock::now() < limit &&
           !child->WaitForEnd(50)) {
    }
    ASSERT_TRUE(std::filesystem::exists(registered)) << "the program did not start";
    // The welcome page and the plug-ins finish their start first.
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const long long before = MainThreadSwitches(child->GetPid());
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const long long woken = MainThreadSwitches(child->GetPid()) - before;
    child->Stop();
    // A 10 Hz timer woke it about 30 times in these 3 s.
    EXPECT_LE(woken, 6);
}
