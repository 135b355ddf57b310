// CIdlePass: the IDE's periodic work, done once per idle period (after a burst of events) on the
// user-interface thread: releasing unused cached documents, writing queued debug output, ending a
// command-line build, the libraries' idle ticks, the end of a debug session, draining the compile
// queue, expiring the sample cache and the mark-margin redraw request. Intervals run on a 64-bit monotonic
// millisecond clock that tests replace. Each pass tells when it wants the next idle period: soon while
// work is pending, at the next due time of a cache, or never, so that an idle window is not woken.
#pragma once

#include <cstdint>
#include <optional>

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

// What brought an idle period: events of the user or the system, or the wake the last pass asked for.
enum class IdleCause { kEvents, kWake };

class CIdlePass {
public:
    static constexpr std::uint64_t kDocCacheSweepMs = 5000;
    static constexpr std::uint64_t kDebugFlushMs = 500;
    static constexpr std::uint64_t kOutputRefreshMs = 200;
    // The wake while work is pending, and how long after the last events the pass keeps waking, for
    // what the editor and the libraries do a little after the user acted (their follow-ups are due
    // 200 ms after a caret move).
    static constexpr std::uint64_t kPendingWakeMs = 100;
    static constexpr std::uint64_t kSettleMs = 1000;

    CIdlePass(CQuarrDevHost& host, CIdeStartup& startup, IIdleClock& clock)
        : m_host(host), m_startup(startup), m_clock(clock) {}

    // One idle call: the work runs only for a counter of 0 or less, the first call of an idle period.
    // Returns the milliseconds after which the next idle period is wanted: kPendingWakeMs while a build,
    // a command-line build or a debug session runs, output waits to be shown, or within kSettleMs of
    // the last events; else the time to the next cache sweep or sample-cache expiry; none when nothing
    // is pending (and for a call that does no work), so that no timer need run.
    std::optional<std::uint64_t> OnIdle(int counter, IdleCause cause = IdleCause::kEvents);

private:
    void SweepDocCache();
    void FlushDebugOutput();
    void TickLibraries();
    void EndFinishedDebugSession();
    void ExpireSampleCache();
    void RedrawMarkMargins();
    void TickActiveViewer();
    void RefreshOutputPanes();
    bool IsWorkPending();
    std::optional<std::uint64_t> NextWake(std::uint64_t now);

    CQuarrDevHost& m_host;
    CIdeStartup& m_startup;
    IIdleClock& m_clock;
    std::uint64_t m_nextFlush = 0;
    std::uint64_t m_lastEvents = 0;
};
