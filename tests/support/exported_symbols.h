// The names a shared library exports (nm -D --defined-only), for tests that check what a library lets
// out.
#pragma once

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// One name per defined dynamic symbol, in nm's order; empty when nm cannot run.
inline std::vector<std::string> ExportedSymbols(const std::string& library) {
    const std::string command = "nm -D --defined-only '" + library + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::vector<std::string> symbols;
    if (!pipe) return symbols;
    std::array<char, 512> line{};
    while (fgets(line.data(), line.size(), pipe.get())) {
        std::string text(line.data());
        if (!text.empty() && text.back() == '\n') text.pop_back();
        symbols.push_back(text.substr(text.rfind(' ') + 1));
    }
    return symbols;
}
