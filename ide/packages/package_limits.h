// The bounds every package reader and the maker hold to: what a package may declare or contain. The
// maker refuses at counting time what the installer would refuse.
#pragma once

#include <cstdint>

// The signed data of a content signature block (the serialised content) and its packed payload.
inline constexpr std::int64_t kMaxPackageContentBytes = std::int64_t{512} << 20;
// The signed data of a certificate block (its text table).
inline constexpr std::int64_t kMaxCertificateDataBytes = std::int64_t{64} << 10;
// A package file, checked against the file's size before it is read.
inline constexpr std::int64_t kMaxPackageFileBytes = std::int64_t{513} << 20;
// A declared inflated length may be at most this many times the compressed bytes (zlib's own ceiling).
inline constexpr std::int64_t kMaxInflateRatio = 1032;
// Folder levels below the installation folder, and files and folders in one package.
inline constexpr int kMaxPackageDepth = 64;
inline constexpr std::int64_t kMaxPackageNodes = 100000;
