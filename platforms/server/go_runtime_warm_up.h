// GoRuntimeWarmUp: the runtime module compiled into the Go cache while the front end runs. Every
// program of a build imports it, and the program's go build compiles it before the program's own
// package, which waits for it; compiled beforehand, that go build finds it in the cache. The run is a
// go build of the runtime package in a scratch module of its own (a temporary folder that holds only
// its go.mod), so no folder of the build is touched; what it prints is not looked at, and the folder
// goes when the run ends.
#pragma once

#include <string>
#include <thread>

class GoSdkInfo;

class GoRuntimeWarmUp {
public:
    GoRuntimeWarmUp() = default;
    GoRuntimeWarmUp(const GoRuntimeWarmUp&) = delete;
    GoRuntimeWarmUp& operator=(const GoRuntimeWarmUp&) = delete;
    ~GoRuntimeWarmUp() { Wait(); }

    // Starts "go build <flags> <package>" with the child environment block (EnvTable's form) in a
    // module whose go.mod holds the text, after waiting for an earlier run. The SDK must stay as it is
    // until Wait.
    void Start(const GoSdkInfo& sdk, std::u16string environmentBlock, std::string goModText,
               const std::u16string& flags, const std::u16string& package);
    // Waits for a run still going.
    void Wait();

private:
    std::thread m_thread;
};
