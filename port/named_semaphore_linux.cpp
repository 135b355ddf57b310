// Named semaphores over sem_open.
#include <fcntl.h>
#include <semaphore.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "port/named_semaphore.h"

// Wraps a POSIX named semaphore: Open creates or joins it, Release and Wait change its count, and
// Close drops only this object's handle, leaving the name until Remove. Open and Remove both build
// the system name here, so they meet only under the same prefix variable and effective user.
std::string CNamedSemaphore::SystemName(const char* name) {
    const char* prefix = std::getenv(kSemaphorePrefixVariable);
    std::string result = "/";
    for (const char* part : {prefix, name})
        for (const char* p = part ? part : ""; *p; ++p) result += *p == '/' ? '_' : *p;
    return result + "." + std::to_string(geteuid());
}

bool CNamedSemaphore::Open(const char* name, std::uint32_t initialCount) {
    Close();
    if (!name || !*name) return false;
    sem_t* semaphore = sem_open(SystemName(name).c_str(), O_CREAT, 0600, initialCount);
    if (semaphore == SEM_FAILED) return false;
    m_semaphore = semaphore;
    return true;
}

bool CNamedSemaphore::Release() { return m_semaphore && sem_post(static_cast<sem_t*>(m_semaphore)) == 0; }

bool CNamedSemaphore::Wait(std::uint32_t ms) {
    if (!m_semaphore) return false;
    timespec until;
    // sem_timedwait takes an absolute CLOCK_REALTIME time, so a retry after a signal keeps the
    // same deadline. For 1500 ms from 10.7 s the sum is 11 s and 1200000000 ns, carried to 12 s
    // and 200000000 ns.
    clock_gettime(CLOCK_REALTIME, &until);
    until.tv_sec += ms / 1000;
    until.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
    if (until.tv_nsec >= 1000000000L) {
        until.tv_sec += 1;
        until.tv_nsec -= 1000000000L;
    }
    int result;
    do result = sem_timedwait(static_cast<sem_t*>(m_semaphore), &until);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

void CNamedSemaphore::Close() {
    if (m_semaphore) sem_close(static_cast<sem_t*>(m_semaphore));
    m_semaphore = nullptr;
}

bool CNamedSemaphore::Remove(const char* name) {
    return name && *name && sem_unlink(SystemName(name).c_str()) == 0;
}
