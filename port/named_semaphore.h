// Named counting semaphores that processes of one user share. A name such as
// "ZelkanSoftware.QuarrDev.Sem.CompileFailed" becomes the system name "/" + prefix + name + "." + the
// user id (any '/' in it replaced by '_'), so the semaphores of different users never meet; they are
// created with mode 0600. The prefix, empty unless QUARRDEV_SEMAPHORE_PREFIX is set, keeps the
// semaphores of a test run apart from those of the user's own programs.
#pragma once

#include <cstdint>
#include <string>

inline constexpr char kSemaphorePrefixVariable[] = "QUARRDEV_SEMAPHORE_PREFIX";

class CNamedSemaphore {
public:
    CNamedSemaphore() = default;
    ~CNamedSemaphore() { Close(); }
    CNamedSemaphore(const CNamedSemaphore&) = delete;
    CNamedSemaphore& operator=(const CNamedSemaphore&) = delete;

    // Opens the semaphore of the name, creating it with the initial count when it does not exist.
    bool Open(const char* name, std::uint32_t initialCount);
    // Raises the count by one; false when nothing is open or the count is at its limit.
    bool Release();
    // Takes one from the count, waiting up to ms for it; true when taken.
    bool Wait(std::uint32_t ms);
    void Close();
    bool IsOpen() const { return m_semaphore != nullptr; }

    // Takes the name away: processes that have the semaphore open keep using it, later opens make a
    // new one.
    static bool Remove(const char* name);
    // The system name of a name (see above).
    static std::string SystemName(const char* name);

private:
    void* m_semaphore = nullptr;
};
