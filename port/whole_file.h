// A whole file read by system path in one go, for readers that take a file's bytes at once.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

// The bytes of the regular file at the path (a link is followed); false when it cannot be opened or
// read to the size it had when opened, is not a regular file (a folder, a device, a pipe: never waited
// for) or holds more than limit bytes.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::size_t limit);
// The same into the block that place gives for the file's size, for callers with buffers of their own;
// place may give null for a size of 0, and null for any other size fails the read.
bool ReadWholeFile(const std::string& path, std::size_t limit, const std::function<void*(std::size_t)>& place);
