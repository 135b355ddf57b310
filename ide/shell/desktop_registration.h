// CDesktopRegistration: the IDE's file types registered with the desktop on a worker thread, so that a
// start never waits for the desktop's tools; a set that is registered already writes nothing and
// starts no tool. Failures are ignored, as the registration is silent.
#pragma once

#include <thread>
#include <vector>

#include "port/file_types.h"

class CDesktopRegistration {
public:
    CDesktopRegistration() = default;
    ~CDesktopRegistration() { Wait(); }
    CDesktopRegistration(const CDesktopRegistration&) = delete;
    CDesktopRegistration& operator=(const CDesktopRegistration&) = delete;

    // Registers the types on the worker; a registration still running is waited for first.
    void Start(std::vector<FileTypeRegistration> types);
    // Returns once the registration has ended; at once when none runs.
    void Wait();

private:
    std::thread m_worker;
};
