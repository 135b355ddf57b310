// A whole file read by system path in one go, for readers that take a file's bytes at once.
#pragma once

#include <cstddef>
#include <string>

// The bytes of the regular file at the path (a link is followed); false when it cannot be opened or
// read to the size it had when opened, is not a regular file (a folder, a device) or holds more than
// limit bytes.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::size_t limit);
