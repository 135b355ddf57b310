// The server build's step times.
#include "platforms/server/build_step_times.h"

#include <cstdio>
#include <cstdlib>

// Measures build steps by scope: a CStep notes the clock when made, and its destructor adds the
// elapsed time to the entry of its name. Reset has to run before the first step, since it alone
// turns measuring on and it drops the entries that Report and Print later read.
CBuildStepTimes::CStep::CStep(CBuildStepTimes& times, const char* name)
    : m_times(times), m_name(name), m_start(times.IsOn() ? Clock::now() : Clock::time_point{}) {}

CBuildStepTimes::CStep::~CStep() {
    if (m_times.IsOn()) m_times.Add(m_name, Clock::now() - m_start);
}

void CBuildStepTimes::Reset() {
    const char* value = std::getenv("QUARR_BUILD_TIMES");
    m_on = value && *value;
    m_entries.clear();
}

void CBuildStepTimes::Add(const char* name, Clock::duration duration) {
    // The search by name keeps entries in first-run order: steps a, b, a give two entries, with
    // a's durations summed.
    for (Entry& entry : m_entries)
        if (entry.name == name) {
            entry.total += duration;
            return;
        }
    m_entries.push_back({name, duration});
}

std::string CBuildStepTimes::Report() const {
    std::string report;
    for (const Entry& entry : m_entries) {
        char ms[32];
        std::snprintf(ms, sizeof ms, "%.1f", std::chrono::duration<double, std::milli>(entry.total).count());
        report += "build step " + entry.name + ": " + ms + " ms\n";
    }
    return report;
}

void CBuildStepTimes::Print() const {
    if (!m_on || m_entries.empty()) return;
    const std::string report = Report();
    std::fwrite(report.data(), 1, report.size(), stderr);
    std::fflush(stderr);
}
