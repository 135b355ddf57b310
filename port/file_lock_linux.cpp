// File locks over flock on a descriptor opened without following links.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "port/file_lock.h"

// Keeps one descriptor and a flag telling whether flock was granted on it; Lock repeats the
// non-blocking TryLock, and Close unlocks before giving the descriptor up. Opening again first
// drops the earlier lock.
bool CFileLock::Open(const std::string& path) {
    Close();
    if (path.empty()) return false;
    m_fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    return m_fd >= 0;
}

bool CFileLock::TryLock() {
    if (m_locked) return true;
    if (m_fd < 0) return false;
    int result;
    do result = flock(m_fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    m_locked = result == 0;
    return m_locked;
}

bool CFileLock::Lock(std::uint32_t ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!TryLock()) {
        // Tested after an attempt, so ms of 0 still tries once; an unopened file fails without
        // waiting.
        if (m_fd < 0 || std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

void CFileLock::Unlock() {
    if (m_locked) flock(m_fd, LOCK_UN);
    m_locked = false;
}

void CFileLock::Close() {
    Unlock();
    if (m_fd >= 0) close(m_fd);
    // Makes a repeated Close harmless.
    m_fd = -1;
}
