// CSpinGuard: holds a flag for the few instructions of a shared table's update. Uncontended, taking and
// dropping it costs a fraction of a mutex's lock and unlock calls; a holder that waits yields its turn.
#pragma once

#include <atomic>
#include <thread>

class CSpinGuard {
public:
    explicit CSpinGuard(std::atomic<bool>& held) : m_held(held) {
        while (m_held.exchange(true, std::memory_order_acquire))
            while (m_held.load(std::memory_order_relaxed)) std::this_thread::yield();
    }
    ~CSpinGuard() { m_held.store(false, std::memory_order_release); }
    CSpinGuard(const CSpinGuard&) = delete;
    CSpinGuard& operator=(const CSpinGuard&) = delete;

private:
    std::atomic<bool>& m_held;
};
