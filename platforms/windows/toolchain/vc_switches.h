// Reading the switches of the stand-in Visual C++ tools.
#pragma once

#include <string>
#include <vector>

// Whether the argument is a switch ("/" or "-" first) rather than a file: a system path that exists
// is a file.
bool IsSwitch(const std::string& argument);

// With the switch's name (case ignored with ignoreCase), what follows it: in the same argument, or
// the next argument when nothing does (index then moves on). False when the argument is not that switch.
bool TakeSwitchValue(const std::vector<std::string>& arguments, std::size_t& index, const char* name,
                     bool ignoreCase, std::string& value);

// Whether the switch (without its "/") is one of the names, compared without case; a name ending
// with ':' matches every switch that starts with it.
bool IsOneOf(const std::string& switchText, const std::vector<const char*>& names);

// The name without folder and extension.
std::string FileStem(const std::string& path);
std::string FileExtensionLower(const std::string& path);
std::string FolderOf(const std::string& path);
