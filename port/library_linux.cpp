// Libraries over dlopen, dlsym, dlinfo and dladdr.
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "port/library.h"

// Loads shared libraries, looks up their symbols and finds the file that a module or an address
// comes from. A null module is skipped when freeing and gives no symbol, but in the path lookup it
// stands for the running program.
HMODULE LoadModule(const std::string& path, std::string* error) {
    if (path.empty()) {
        if (error) *error = "no library path given";
        return nullptr;
    }
    HMODULE module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module && error) {
        const char* reason = dlerror();
        *error = reason ? reason : "cannot load " + path;
    }
    return module;
}

void FreeModule(HMODULE module) {
    if (module) dlclose(module);
}

void* GetModuleSymbol(HMODULE module, const char* name) {
    if (!module || !name) return nullptr;
    return dlsym(module, name);
}

std::string GetModuleFilePath(HMODULE module) {
    if (!module) {
        char path[PATH_MAX];
        // readlink writes no terminating zero, so the text is built from the returned length.
        ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
        return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
    }
    link_map* map = nullptr;
    if (dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) return {};
    return map->l_name;
}

std::string GetModuleFilePathOfAddress(const void* address) {
    Dl_info info;
    if (!address || dladdr(address, &info) == 0 || !info.dli_fname) return {};
    std::string path = info.dli_fname;
    if (!path.empty() && path[0] == '/') return path;
    // A library loaded by a relative path keeps that path; the program is named as it was started.
    char resolved[PATH_MAX];
    // Only a name with a '/' is resolved, against the current folder; a bare name such as "tool",
    // or a failed resolution, falls back to the program's own path.
    if (path.find('/') != std::string::npos && realpath(path.c_str(), resolved)) return resolved;
    return GetModuleFilePath(nullptr);
}
