// An exclusive lock on a file, held by an open file of this process: the system drops it when the
// process ends in any way, so a crashed holder never keeps others waiting.
#pragma once

#include <cstdint>
#include <string>

class CFileLock {
public:
    CFileLock() = default;
    ~CFileLock() { Close(); }
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;

    // Opens (creating with mode 0600) the lock file; a link is refused. False when it cannot be opened.
    bool Open(const std::string& path);
    // Takes the lock when nobody holds it; true when this object holds it afterwards.
    bool TryLock();
    // Tries every 10 ms until the lock is taken or ms have passed; true when it was taken.
    bool Lock(std::uint32_t ms);
    void Unlock();
    // Unlocks and closes the file; the file itself stays.
    void Close();

    bool IsOpen() const { return m_fd >= 0; }
    bool IsLocked() const { return m_locked; }

private:
    int m_fd = -1;
    bool m_locked = false;
};
