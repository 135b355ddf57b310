// Where a stored path meets the operating system: stored paths use '\' as separator, the system '/'.
#pragma once

#include <string>

// The system form of a stored path: '\' becomes '/', UTF-16 becomes UTF-8. Null gives "".
std::string ToOsPath(const char16_t* path);
// The system form of a stored path as UTF-16, as messages show it.
std::u16string ToOsPathText(const char16_t* path);
// The stored form of a system path: '/' becomes '\', UTF-8 becomes UTF-16.
std::u16string FromOsPath(const std::string& path);
// ToOsPathText of a folder without its final separator (a lone "/" stays); empty for null or empty.
std::u16string ToOsFolderText(const char16_t* folder);
