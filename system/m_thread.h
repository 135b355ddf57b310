// CMThread: the one worker-thread object of the plug-ins, stopped cooperatively: the body watches a
// stop flag (or waits on a stop event) and returns; the owner's Stop asks and waits, with a bound.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "port/sync.h"

// A thread body given to Start: it ends when the stop flag is set or the stop event is signalled.
using ThreadCallback = void (*)(void* data, const std::atomic<std::intptr_t>* stopRequested,
                                CMEvent* stopEvent);

class CMThread {
public:
    // How long Stop waits for the body to return by default.
    static constexpr std::uint32_t kStopWaitMs = 10000;
    // Stop's answers.
    static constexpr int kStopped = 0;
    static constexpr int kStillRunning = -1;    // the body did not return in time; stop stays requested
    static constexpr int kCalledFromBody = -2;  // the body cannot wait for its own end; stop is requested

    CMThread() = default;
    // Stops the thread; a body that does not return in time is reported and then waited for, since it
    // still uses this object. A class that overrides Run or OnFinished stops the thread in its own
    // destructor, before its part of the object is gone.
    virtual ~CMThread();
    CMThread(const CMThread&) = delete;
    CMThread& operator=(const CMThread&) = delete;

    // The body when Start is given no callback; the base does nothing.
    virtual void Run(void* data) {}
    // Called on the worker after the body has returned and the running flag is clear.
    virtual void OnFinished() {}

    // Starts a thread running callback(data, stop flag, stop event), or Run(data) without a callback.
    // True when a thread was started or one is running already (which keeps its callback and data).
    // False when no thread could be made, or when called from the body itself.
    bool Start(ThreadCallback callback, void* data);
    // Signals the stop event, sets the stop flag and waits up to waitMs for the body to return; then
    // the thread is joined and the object is idle again. Returns kStopped, or kStillRunning /
    // kCalledFromBody without waiting further.
    int Stop(std::uint32_t waitMs = kStopWaitMs);

    // Whether a body is running; owners read it to learn whether the worker is busy.
    bool IsRunning() const { return m_running.load(std::memory_order_acquire); }

protected:
    // For bodies that derive from CMThread and put their loop into Run.
    bool IsStopRequested() const { return m_stopRequested.load(std::memory_order_acquire) != 0; }
    CMEvent& GetStopEvent() { return m_stopEvent; }

private:
    void ThreadMain();
    bool IsCalledFromBody() const { return m_bodyThread.load() == std::this_thread::get_id(); }

    std::thread m_thread;
    std::atomic<std::thread::id> m_bodyThread{};  // set by the worker itself, so it never races Start
    CMEvent m_stopEvent;                          // auto-reset, reset by every Start
    std::atomic<std::intptr_t> m_stopRequested{0};
    std::atomic<bool> m_running{false};
    std::mutex m_finishLock;               // the running flag's clearing, which Stop waits for
    std::condition_variable m_finished;
    ThreadCallback m_callback = nullptr;
    void* m_data = nullptr;
};
