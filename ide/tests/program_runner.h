// Runs the quarrdev program as a child process for the tests and collects its output.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "port/process.h"

// Starts program with the arguments in the environment, capturing standard output and error.
inline std::unique_ptr<CChildProcess> StartProgram(const std::string& program,
                                                   const std::vector<std::string>& arguments,
                                                   const std::vector<std::string>* environment) {
    ProcessStartInfo info;
    info.argv = {program};
    info.argv.insert(info.argv.end(), arguments.begin(), arguments.end());
    info.environment = environment;
    info.captureOutput = info.captureError = true;
    auto child = std::make_unique<CChildProcess>();
    std::string error;
    EXPECT_TRUE(child->Start(info, &error)) << error;
    return child;
}

// Waits up to ms for the child to end, collecting its output; true when it ended.
inline bool WaitAndReadProgram(CChildProcess& child, std::uint32_t ms, std::string& out, std::string& err) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const bool ended = child.WaitForEnd(50);
        child.GetOutputPipe()->ReadAvailable(out);
        child.GetErrorPipe()->ReadAvailable(err);
        if (ended && child.GetOutputPipe()->IsAtEnd() && child.GetErrorPipe()->IsAtEnd()) return true;
        if (std::chrono::steady_clock::now() >= end) return ended;
    }
}
