// The thread build's race reports: the toolkit's libraries are suppressed, our own code never is. A
// deliberate race in our worker thread (race_probe) must still be reported and fail its process.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct ProbeResult {
    int status = -1;
    std::string output;
};

// Runs the race probe under the test environment's sanitizer options and keeps what it prints.
ProbeResult RunRaceProbe() {
    ProbeResult result;
    FILE* pipe = popen(QUARR_RACE_PROBE " 2>&1", "r");
    if (!pipe) return result;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) result.output.append(buffer, n);
    result.status = pclose(pipe);
    return result;
}

TEST(ThreadSanitizer, RaceInOurWorkerThreadIsReportedAndFails) {
    const ProbeResult probe = RunRaceProbe();
    ASSERT_TRUE(WIFEXITED(probe.status)) << probe.output;
    EXPECT_NE(WEXITSTATUS(probe.status), 0) << probe.output;
    EXPECT_NE(probe.output.find("WARNING: ThreadSanitizer: data race"), std::string::npos) << probe.output;
    // The report names our frames: the racing body, called on the worker by CMThread.
    EXPECT_NE(probe.output.find("RacingBody"), std::string::npos) << probe.output;
    EXPECT_NE(probe.output.find("CMThread::ThreadMain"), std::string::npos) << probe.output;
}

}  // namespace
