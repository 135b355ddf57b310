// CIdlePass: the IDE's periodic work, done once per idle period (after a burst of events) on the
// user-interface thread: releasing unused cached documents, writing queued debug output, ending a
// command-line build, the libraries' idle ticks, the end of a debug session, draining the compile
// queue, expiring the sample cache and the mark-margin redraw request. Intervals run on a 64-bit monotonic
// millisecond clock that tests replace.
#pragma once

#include <cstdint>

class CIdeStartup;
class CQuarrDevHost;

class IIdleClock {
public:
    virtual std::uint64_t GetTickCount64() = 0;

protected:
    ~IIdleClock() = default;
};

// The steady clock of the system.
class CSteadyIdleClock : public IIdleClock {
public:
    std::uint64_t GetTickCount64() override;
};

class CIdlePass {
public:
    static constexpr std::uint64_t kDocCacheSweepMs = 5000;
    static constexpr std::uint64_t kDebugFlushMs = 500;
    static constexpr std::uint64_t kOutputRefreshMs = 200;

    CIdlePass(CQuarrDevHost& host, CIdeStartup& startup, IIdleClock& clock)
        : m_host(host), m_startup(startup), m_clock(clock) {}

    // One idle call: the work runs only for a counter of 0 or less, the first call of an idle period.
    void OnIdle(int counter);

private:
    void SweepDocCache();
    void FlushDebugOutput();
    void TickLibraries();
    void EndFinishedDebugSession();
    void ExpireSampleCache();
    void RedrawMarkMargins();
    void TickActiveViewer();
    void RefreshOutputPanes();

    CQuarrDevHost& m_host;
    CIdeStartup& m_startup;
    IIdleClock& m_clock;
    std::uint64_t m_nextFlush = 0;
};
