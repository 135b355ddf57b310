// The library's two C entry points: ParseModFile reads one go.mod (at most 16 MiB) into the calling
// thread's result text; Cleanup releases that text.
#include <cstdio>
#include <memory>
#include <string>

#include "tools/modscan32/mod_parser.h"
#include "tools/modscan32/mod_result_writer.h"

namespace {

constexpr std::size_t kMaxModFileSize = 16u << 20;

thread_local std::string t_result;

// The file's bytes; false with a message when it cannot be read or is larger than the limit.
bool ReadModFile(const char* path, std::string& content, std::string& error) {
    if (!path || !*path) {
        error = "no go.mod path was given";
        return false;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "rb"), std::fclose);
    if (!file) {
        error = std::string("cannot open ") + path;
        return false;
    }
    content.clear();
    char buffer[65536];
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
        if (n == 0) break;
        if (content.size() + n > kMaxModFileSize) {
            error = "the file is larger than 16 MiB";
            return false;
        }
        content.append(buffer, n);
    }
    if (std::ferror(file.get())) {
        error = std::string("cannot read ") + path;
        return false;
    }
    return true;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const char* ParseModFile(const char* goModPath) {
    try {
        std::string content, error;
        modscan::ModFileInfo info;
        if (ReadModFile(goModPath, content, error) && modscan::ParseModText(content, info, error))
            modscan::WriteModResult(info, t_result);
        else
            modscan::WriteModError(error, t_result);
    } catch (...) {  // out of memory: never let an exception cross the C boundary
        t_result.assign("0\nout of memory");
    }
    return t_result.c_str();
}

extern "C" __attribute__((visibility("default"))) void Cleanup() { std::string().swap(t_result); }
