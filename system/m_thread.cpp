// CMThread over std::thread, with atomic running and stop flags.
#include "system/m_thread.h"

#include <chrono>
#include <system_error>

#include "base/build_console.h"

// Runs one body at a time on a std::thread and ends it by request, not by force. Start resets the
// stop signals and launches ThreadMain, which runs the body, clears the running flag and wakes
// Stop; Stop then joins. The flag clears before OnFinished runs, so an idle-looking object may
// still own a thread to join. No lock guards the thread handle, so outside callers must not
// overlap Start and Stop.
CMThread::~CMThread() {
    switch (Stop()) {
        case kStillRunning:
            WriteConsoleLine(true, u"worker thread did not stop within %u ms; waiting for it", kStopWaitMs);
            m_thread.join();
            break;
        case kCalledFromBody:  // the object ends on its own thread, which is gone with it
            m_thread.detach();
            break;
        default:
            break;
    }
}

bool CMThread::Start(ThreadCallback callback, void* data) {
    if (IsCalledFromBody()) return false;
    if (m_running.load(std::memory_order_acquire)) return true;
    m_running.store(true, std::memory_order_release);
    if (m_thread.joinable()) m_thread.join();  // a finished body's thread
    // An ended thread's id may be reused by the system, so a stale one could make another thread
    // look like the body.
    m_bodyThread.store(std::thread::id());
    m_stopEvent.Reset();
    m_stopRequested.store(0, std::memory_order_release);
    m_callback = callback;
    m_data = data;
    try {
        m_thread = std::thread(&CMThread::ThreadMain, this);
    } catch (const std::system_error&) {
        m_running.store(false, std::memory_order_release);
        return false;
    }
    return true;
}

void CMThread::ThreadMain() {
    m_bodyThread.store(std::this_thread::get_id());
    if (m_callback)
        m_callback(m_data, &m_stopRequested, &m_stopEvent);
    else
        Run(m_data);
    {
        // Without the lock, the change and its notification could fall between Stop's test of the
        // flag and its sleep, and the wake-up would be lost.
        std::lock_guard<std::mutex> guard(m_finishLock);
        m_running.store(false, std::memory_order_release);
    }
    m_finished.notify_all();
    OnFinished();
}

int CMThread::Stop(std::uint32_t waitMs) {
    if (m_running.load(std::memory_order_acquire) || IsCalledFromBody()) {
        m_stopEvent.Set();
        m_stopRequested.store(1, std::memory_order_release);
        if (IsCalledFromBody()) return kCalledFromBody;
        std::unique_lock<std::mutex> guard(m_finishLock);
        if (!m_finished.wait_for(guard, std::chrono::milliseconds(waitMs),
                                 [this] { return !m_running.load(std::memory_order_acquire); }))
            return kStillRunning;
    }
    // The join also waits for OnFinished, which waitMs does not bound.
    if (m_thread.joinable()) m_thread.join();
    m_bodyThread.store(std::thread::id());
    m_stopRequested.store(0, std::memory_order_release);
    return kStopped;
}
