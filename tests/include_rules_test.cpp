// The layer order port <- base <- model <- compiler, ui above base, and where system and toolkit headers
// may appear.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Folders each layer may include from (besides its own and the standard library).
const std::map<std::string, std::set<std::string>> kAllowedLayers = {
    {"port", {"port"}},
    {"base", {"port", "base"}},
    {"model", {"port", "base", "model"}},
    {"compiler", {"port", "base", "model", "compiler"}},
    {"ui", {"port", "base", "ui"}},
    {"plugin_api", {"port", "base", "model", "plugin_api"}},
    {"ide", {"port", "base", "model", "ui", "plugin_api", "ide"}},
    {"pinyin", {"port", "base", "model", "plugin_api", "pinyin"}},
    {"tools", {"port", "base", "pinyin", "tools"}},
};

// Layers that may use the toolkit.
const std::set<std::string> kToolkitLayers = {"ui", "ide"};

// System headers that belong in port/ only.
const std::set<std::string> kSystemHeaders = {"unistd.h", "dlfcn.h",  "pthread.h", "fcntl.h",    "signal.h",
                                              "spawn.h",  "poll.h",   "dirent.h",  "iconv.h",    "langinfo.h",
                                              "termios.h", "pwd.h"};

bool IsSystemHeader(const std::string& include) {
    return kSystemHeaders.count(include) || include.starts_with("sys/") || include.starts_with("linux/");
}

// The file named by an #include line, or "" for any other line.
std::string IncludedFile(const std::string& line) {
    std::size_t p = line.find_first_not_of(" \t");
    if (p == std::string::npos || line[p] != '#') return "";
    p = line.find_first_not_of(" \t", p + 1);
    if (p == std::string::npos || line.compare(p, 7, "include") != 0) return "";
    p = line.find_first_of("<\"", p + 7);
    if (p == std::string::npos) return "";
    std::size_t end = line.find_first_of(">\"", p + 1);
    return end == std::string::npos ? "" : line.substr(p + 1, end - p - 1);
}

struct Violation {
    std::string file;
    std::string include;
};

std::vector<Violation> FindViolations() {
    std::vector<Violation> found;
    const fs::path root(QUARR_SOURCE_DIR);
    for (const auto& [layer, allowed] : kAllowedLayers) {
        if (!fs::exists(root / layer)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / layer)) {
            const fs::path& path = entry.path();
            if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp")) continue;
            const std::string rel = fs::relative(path, root).string();
            const bool linuxFile = path.stem().string().ends_with("_linux") || rel.starts_with("port/heapkit/");
            const bool testFile = rel.find("/tests/") != std::string::npos;
            std::ifstream in(path);
            std::string line;
            while (std::getline(in, line)) {
                const std::string include = IncludedFile(line);
                if (include.empty()) continue;
                const std::string top = include.substr(0, include.find('/'));
                if (include.starts_with("wx/") && !kToolkitLayers.count(layer)) found.push_back({rel, include});
                // Tests may use the system directly to set up what they check.
                if (IsSystemHeader(include) && !linuxFile && !testFile)
                    found.push_back({rel, include});
                bool projectFolder = fs::is_directory(root / top) && include.find('/') != std::string::npos;
                bool testSupport = testFile && include.starts_with("tests/support/");
                if (projectFolder && !testSupport && !allowed.count(top)) found.push_back({rel, include});
            }
        }
    }
    return found;
}

}  // namespace

TEST(IncludeRules, LayersIncludeOnlyWhatLiesBelowThem) {
    for (const Violation& v : FindViolations()) ADD_FAILURE() << v.file << " includes " << v.include;
}
