// Running the IDE without windows: on a system without a display, and for the console build
// ("@compile"). The start-up is the same; what it would show goes to standard output and error.
#pragma once

#include <chrono>
#include <string>
#include <vector>

// The whole run; the process's exit code.
int RunWithoutWindows(const std::vector<std::string>& arguments, bool hasDisplay,
                      std::chrono::steady_clock::time_point startTime);
