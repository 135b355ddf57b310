// Runs the quarrdev program as a child process for the tests (of the IDE and of the platforms' end-to-end
// builds) and collects its output.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "port/process.h"

extern char** environ;

// The test's environment for the program: this process's, with HOME and the XDG folders moved below root
// (made here) so nothing of the user's changes, Go's own settings left out, and the display kept only
// when asked for.
inline std::vector<std::string> IsolatedProgramEnvironment(const std::filesystem::path& root, bool keepDisplay) {
    namespace fs = std::filesystem;
    fs::create_directories(root / "run");
    fs::permissions(root / "run", fs::perms::owner_all, fs::perm_options::replace);
    fs::create_directories(root / "home");
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        const std::string name = variable.substr(0, variable.find('='));
        const bool display = name == "DISPLAY" || name == "WAYLAND_DISPLAY";
        if ((keepDisplay || !display) && name != "XDG_DATA_HOME" && name != "XDG_RUNTIME_DIR" &&
            name != "XDG_CONFIG_HOME" && name != "HOME" && name != "GOENV" && !name.starts_with("GOFLAGS"))
            environment.push_back(variable);
    }
    environment.push_back("XDG_DATA_HOME=" + (root / "data").string());
    environment.push_back("XDG_RUNTIME_DIR=" + (root / "run").string());
    environment.push_back("HOME=" + (root / "home").string());
    return environment;
}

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
