// CMThread over std::thread, with atomic running and stop flags.
#include "system/m_thread.h"

#include <chrono>
#include <system_error>

#include "base/build_console.h"

namespace {

constexpr std::uint32_t kPollMs = 10;

}  // namespace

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
    m_running.store(false, std::memory_order_release);
    OnFinished();
}

int CMThread::Stop(std::uint32_t waitMs) {
    if (m_running.load(std::memory_order_acquire) || IsCalledFromBody()) {
        m_stopEvent.Set();
        m_stopRequested.store(1, std::memory_order_release);
        if (IsCalledFromBody()) return kCalledFromBody;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        while (m_running.load(std::memory_order_acquire)) {
            if (std::chrono::steady_clock::now() >= deadline) return kStillRunning;
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        }
    }
    if (m_thread.joinable()) m_thread.join();
    m_bodyThread.store(std::thread::id());
    m_stopRequested.store(0, std::memory_order_release);
    return kStopped;
}
