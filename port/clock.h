// Clocks as the callers count time: a millisecond tick that wraps at 32 bits, and the system's wall
// clock as a file time (100-nanosecond units since 1601-01-01 UTC).
#pragma once

#include <cstdint>

// Milliseconds of a steady clock, modulo 2^32; differences in unsigned 32-bit arithmetic stay right
// across the wrap.
std::uint32_t GetTickCount();
// Milliseconds of the same steady clock, in 64 bits: intervals measured with it never wrap.
std::uint64_t GetTickCount64();

// 100-ns units between 1601-01-01 and 1970-01-01.
inline constexpr std::int64_t kFileTimeUnixEpoch = 116444736000000000LL;

// The current wall-clock time as a file time.
std::int64_t GetSystemFileTime();
// A file time from seconds and nanoseconds since 1970.
constexpr std::int64_t UnixTimeToFileTime(std::int64_t seconds, std::int64_t nanoseconds) {
    return kFileTimeUnixEpoch + seconds * 10000000LL + nanoseconds / 100;
}
