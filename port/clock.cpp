// The tick count and the wall clock over std::chrono.
#include "port/clock.h"

#include <chrono>

// Both ticks truncate the same steady clock to milliseconds, so setting the system time does not
// disturb them; the file time follows the system clock.
std::uint32_t GetTickCount() {
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

std::uint64_t GetTickCount64() {
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

std::int64_t GetSystemFileTime() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
    // 1.5 s after 1970 splits into 1 and 500000000, adding 15000000 units.
    return UnixTimeToFileTime(ns / 1000000000LL, ns % 1000000000LL);
}
