// The text unit and the handful of Windows scalar type names that the ported code uses.
#pragma once

#include <cstddef>
#include <cstdint>

using WCHAR = char16_t;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using INT64 = std::int64_t;
using UINT64 = std::uint64_t;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using BOOL = int;
using COLORREF = std::uint32_t;  // 0x00BBGGRR
using LPCWSTR = const WCHAR*;
using LPWSTR = WCHAR*;

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

// A colour that is not set.
inline constexpr COLORREF kNoColour = 0xFFFFFFFFu;
