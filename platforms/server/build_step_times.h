// CBuildStepTimes: how long each step of a server build took, by the build's own steady clock. When the
// environment variable QUARR_BUILD_TIMES is set, the build writes one line per step to standard error
// at its end ("build step <name>: <ms> ms", steps in the order they first ran, a step that ran more
// than once summed); otherwise nothing is measured.
#pragma once

#include <chrono>
#include <string>
#include <vector>

class CBuildStepTimes {
public:
    using Clock = std::chrono::steady_clock;

    // The time from its making to its end goes to its step (nothing when the times are off).
    class CStep {
    public:
        CStep(CBuildStepTimes& times, const char* name);
        ~CStep();
        CStep(const CStep&) = delete;
        CStep& operator=(const CStep&) = delete;

    private:
        CBuildStepTimes& m_times;
        const char* m_name;
        Clock::time_point m_start;
    };

    // Forgets the steps of the last build and reads QUARR_BUILD_TIMES again.
    void Reset();
    bool IsOn() const { return m_on; }
    void Add(const char* name, Clock::duration duration);
    // The lines of the steps so far, each ending with a line break.
    std::string Report() const;
    // Writes the report to standard error when the times are on.
    void Print() const;

private:
    struct Entry {
        std::string name;
        Clock::duration total{};
    };
    bool m_on = false;
    std::vector<Entry> m_entries;
};
