// What the Linux starts of a program share: argument and environment lists for execve and posix_spawn,
// and the reason of a failed start.
#pragma once

#include <string>
#include <vector>

// Pointers to the texts, ended by a null pointer; valid while the texts are.
inline std::vector<char*> PointerList(const std::vector<std::string>& texts) {
    std::vector<char*> list;
    for (const std::string& text : texts) list.push_back(const_cast<char*>(text.c_str()));
    list.push_back(nullptr);
    return list;
}

inline void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}
