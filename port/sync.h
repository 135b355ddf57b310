// Events and critical sections for threads that hand work to each other, over the std:: primitives.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

// A signalled/unsignalled flag that threads wait for. An auto-reset event lets one waiter through
// and becomes unsignalled again; a manual-reset one stays signalled until Reset.
class CMEvent {
public:
    explicit CMEvent(bool manualReset = false, bool signalled = false)
        : m_manualReset(manualReset), m_signalled(signalled) {}
    CMEvent(const CMEvent&) = delete;
    CMEvent& operator=(const CMEvent&) = delete;

    void Set();
    void Reset();
    // True when the event was signalled within ms milliseconds (kWaitForever: no limit).
    bool Wait(std::uint32_t ms);
    static constexpr std::uint32_t kWaitForever = 0xFFFFFFFFu;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    const bool m_manualReset;
    bool m_signalled;
};

// A lock that the same thread may take again while it holds it.
class CMCriticalSection {
public:
    void Lock() { m_mutex.lock(); }
    void Unlock() { m_mutex.unlock(); }
    bool TryLock() { return m_mutex.try_lock(); }

private:
    std::recursive_mutex m_mutex;
};

// Holds a critical section for the lifetime of a scope.
class CMSectionLock {
public:
    explicit CMSectionLock(CMCriticalSection& section) : m_section(section) { m_section.Lock(); }
    ~CMSectionLock() { m_section.Unlock(); }
    CMSectionLock(const CMSectionLock&) = delete;
    CMSectionLock& operator=(const CMSectionLock&) = delete;

private:
    CMCriticalSection& m_section;
};
