// Events over a mutex and a condition variable.
#include "port/sync.h"

#include <chrono>

// Passes a flag between threads: Set and Reset change it under the mutex that Wait holds while
// testing it, so no signal is lost between a waiter's test and its sleep.
void CMEvent::Set() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_signalled = true;
    }
    if (m_manualReset)
        m_changed.notify_all();
    else
        m_changed.notify_one();
}

void CMEvent::Reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_signalled = false;
}

bool CMEvent::Wait(std::uint32_t ms) {
    std::unique_lock<std::mutex> lock(m_mutex);
    auto signalled = [this] { return m_signalled; };
    if (ms == kWaitForever)
        m_changed.wait(lock, signalled);
    else if (!m_changed.wait_for(lock, std::chrono::milliseconds(ms), signalled))
        return false;
    // Cleared while the lock is still held, so one Set lets one waiter through.
    if (!m_manualReset) m_signalled = false;
    return true;
}
