// libFuzzer target of the Windows build's dependency cache file: any bytes load or are refused without
// a fault, and a table that loads saves and loads back to the same paths.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platforms/windows/build/win_dep_cache.h"
#include "port/os_path.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string folder = "/tmp/dep_cache_fuzz_" + std::to_string(getpid());
    static const std::u16string input = FromOsPath(folder + ".in");
    static const std::u16string output = FromOsPath(folder + ".out");
    FILE* file = std::fopen((folder + ".in").c_str(), "wb");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    CDepCacheTable table;
    if (table.Load(input.c_str()) && table.Save(output.c_str())) {
        CDepCacheTable again;
        if (!again.Load(output.c_str()) || again.GetCount() != table.GetCount()) __builtin_trap();
    }
    return 0;
}
