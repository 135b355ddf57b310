// The layer order of the folders (port <- base <- system, model <- compiler; ui over base; the program and
// the plug-ins on top) and where system and toolkit headers may appear.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::set<std::string> kPluginFolders = {"editor", "pinyin", "platforms"};

// What a plug-in may include besides its own folder.
const std::set<std::string> kPluginAllowed = {"port",     "base", "system",    "model",
                                              "compiler", "ui",   "plugin_api"};

// Folders each layer may include from (besides its own and the standard library).
const std::map<std::string, std::set<std::string>> kAllowedLayers = {
    {"port", {"port"}},
    {"base", {"port", "base"}},
    {"system", {"port", "base", "system"}},
    {"model", {"port", "base", "system", "model"}},
    {"compiler", {"port", "base", "system", "model", "compiler"}},
    {"ui", {"port", "base", "ui"}},
    {"plugin_api", {"port", "base", "model", "plugin_api"}},
    {"ide", {"port", "base", "system", "model", "compiler", "ui", "plugin_api", "ide"}},
    {"tools", {"port", "base", "pinyin", "tools"}},
};

// Layers that may use the toolkit.
const std::set<std::string> kToolkitLayers = {"ui", "ide", "editor", "pinyin", "platforms"};

// System headers that belong in port/ only.
const std::set<std::string> kSystemHeaders = {"unistd.h", "dlfcn.h",    "pthread.h", "fcntl.h",
                                              "signal.h", "spawn.h",    "poll.h",    "dirent.h",
                                              "iconv.h",  "langinfo.h", "termios.h", "pwd.h"};

bool IsSystemHeader(const std::string& include) {
    return kSystemHeaders.count(include) || include.starts_with("sys/") || include.starts_with("linux/");
}

// The first folder of a path, and for platforms/<name>/... the platform's own folder.
std::string LayerOf(const std::string& path) {
    const std::size_t slash = path.find('/');
    if (slash == std::string::npos) return "";
    std::string top = path.substr(0, slash);
    if (top == "platforms") {
        const std::size_t next = path.find('/', slash + 1);
        if (next != std::string::npos) return path.substr(0, next);
    }
    return top;
}

std::string TopFolder(const std::string& layer) { return layer.substr(0, layer.find('/')); }

bool IsProjectLayer(const std::string& top) { return kAllowedLayers.count(top) || kPluginFolders.count(top); }

// Whether a file (path relative to the checkout) breaks a rule by including `include`.
bool IsBreach(const std::string& file, const std::string& include) {
    const std::string layer = LayerOf(file);
    const std::string top = TopFolder(layer);
    const bool linuxFile = file.ends_with("_linux.cpp") || file.starts_with("port/heapkit/");
    const bool testFile = file.find("/tests/") != std::string::npos;
    if (include.starts_with("wx/")) return !kToolkitLayers.count(top);
    // Tests may use the system directly to set up what they check.
    if (IsSystemHeader(include)) return !linuxFile && !testFile;
    const std::string target = LayerOf(include);
    const std::string targetTop = TopFolder(target);
    if (testFile && include.starts_with("tests/support/")) return false;
    // A plug-in's tests may set up the real input method's comparator that its lists meet at run time.
    if (testFile && kPluginFolders.count(top) && targetTop == "pinyin") return false;
    // A plug-in's tests may read back, with the IDE's own readers, the files the plug-in writes for the IDE.
    if (testFile && kPluginFolders.count(top) && targetTop == "ide") return false;
    if (!IsProjectLayer(targetTop) && targetTop != "tests") return false;  // a library's header
    if (target == layer) return false;
    if (kPluginFolders.count(top)) return !kPluginAllowed.count(targetTop);
    const auto allowed = kAllowedLayers.find(top);
    return allowed != kAllowedLayers.end() && !allowed->second.count(targetTop);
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
    std::set<std::string> tops;
    for (const auto& [layer, allowed] : kAllowedLayers) tops.insert(layer);
    tops.insert(kPluginFolders.begin(), kPluginFolders.end());
    for (const std::string& top : tops) {
        if (!fs::exists(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const fs::path& path = entry.path();
            if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp"))
                continue;
            const std::string rel = fs::relative(path, root).string();
            std::ifstream in(path);
            std::string line;
            while (std::getline(in, line)) {
                const std::string include = IncludedFile(line);
                if (!include.empty() && IsBreach(rel, include)) found.push_back({rel, include});
            }
        }
    }
    return found;
}

}  // namespace

TEST(IncludeRules, LayersIncludeOnlyWhatLiesBelowThem) {
    for (const Violation& v : FindViolations()) ADD_FAILURE() << v.file << " includes " << v.include;
}

TEST(IncludeRules, RuleTable) {
    struct Case {
        const char* file;
        const char* include;
        bool breach;
    };
    const Case cases[] = {
        {"model/prg_element.cpp", "system/m_thread.h", false},
        {"model/forms/text_form_reader.cpp", "model/statements/statement_tokens.h", false},
        {"system/m_thread.cpp", "model/prg_element.h", true},
        {"system/child_process.cpp", "base/wstring.h", false},
        {"base/mem.cpp", "system/m_thread.h", true},
        {"compiler/walker.cpp", "system/child_process.h", false},
        {"compiler/walker.cpp", "ui/draw_surface.h", true},
        {"editor/ne_document.cpp", "ide/shell/quarrdev_host.h", true},
        {"pinyin/pinyin_table.cpp", "ide/solution/q_solution.h", true},
        {"platforms/server/ps_compiler.cpp", "ide/shell/ide_messages.h", true},
        {"platforms/windows/tests/component_dll/dll_test.cpp", "ide/packages/package_maker.h", false},
        {"platforms/server/ps_compiler.cpp", "compiler/compile_context.h", false},
        {"platforms/server/ps_compiler.cpp", "plugin_api/edition.h", false},
        {"platforms/server/ps_compiler.cpp", "platforms/server/ps_options.h", false},
        {"platforms/server/ps_compiler.cpp", "platforms/android/pa_options.h", true},
        {"editor/ne_document.cpp", "pinyin/pinyin_table.h", true},
        {"ide/shell/quarrdev_host.cpp", "editor/ne_document.h", true},
        {"ide/shell/quarrdev_host.cpp", "platforms/server/ps_compiler.h", true},
        {"model/prg_element.cpp", "ide/shell/quarrdev_host.h", true},
        {"model/prg_element.cpp", "wx/window.h", true},
        {"editor/ne_view.cpp", "wx/window.h", false},
        {"model/prg_element.cpp", "unistd.h", true},
        {"port/process_linux.cpp", "unistd.h", false},
        {"model/tests/prg_element_test.cpp", "tests/support/golden_file.h", false},
        {"model/prg_element.cpp", "tests/support/golden_file.h", true},
        {"model/prg_element.cpp", "openssl/evp.h", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsBreach(c.file, c.include), c.breach) << c.file << " -> " << c.include;
}
