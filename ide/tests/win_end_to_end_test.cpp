// The Windows sample solution built end to end: the real quarrdev program without a display, the Windows
// plug-in of the build tree with its stand-in tools over Debian's mingw-w64, the samples copied into a
// temporary per-user plugins folder below a temporary HOME; the programs run under wine in a prefix of
// that HOME. Checks the programs, a second build, an error in embedded C++ and the component DLL pair.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/wstring.h"
#include "ide/shell/ide_command_line.h"
#include "port/text_codec.h"
#include "tests/support/program_runner.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kPluginsFolder = "data/QuarrDev/视窗+安卓+服务器/简体中文/测试版/plugins/";
// Wine's first start in a new prefix makes the prefix: minutes on a busy machine.
constexpr std::uint32_t kWineTimeoutMs = 600000;

// The program's full path found on PATH; empty when it is not installed.
fs::path FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && fs::exists(fs::path(folder) / name)) return fs::path(folder) / name;
    return {};
}

struct ProgramResult {
    bool ended = false;
    unsigned exitCode = 0;
    std::string out, err;
};

class WinEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        wine = FindOnPath("wine");
        if (wine.empty())
            GTEST_SKIP() << "wine is not installed: scripts/install-deps installs wine64 and wine";
        if (FindOnPath("x86_64-w64-mingw32-g++").empty())
            GTEST_SKIP() << "mingw-w64 is not installed: scripts/install-deps installs g++-mingw-w64-x86-64";
        environment = IsolatedProgramEnvironment(folder.OsFile(""), false);
        fs::create_directories(folder.OsFile(kPluginsFolder));
        fs::copy(QUARR_WIN_SAMPLES, Sample(), fs::copy_options::recursive);
        // Wine keeps its prefix, configuration and caches inside the temporary HOME and makes no menu
        // entries.
        const fs::path home = folder.OsFile("home");
        wineEnvironment = IsolatedProgramEnvironment(folder.OsFile(""), true);
        for (const std::string& variable :
             {"WINEPREFIX=" + (home / "wine").string(), "XDG_CONFIG_HOME=" + (home / ".config").string(),
              "XDG_CACHE_HOME=" + (home / ".cache").string(), std::string("WINEDEBUG=-all"),
              std::string("WINEDLLOVERRIDES=winemenubuilder.exe=d")})
            wineEnvironment.push_back(variable);
    }

    fs::path Sample() const { return folder.OsFile(std::string(kPluginsFolder) + "s"); }

    // Builds the sample solution through "@compile_sln:"; the exit code.
    unsigned Build() {
        CWString encoded;
        EXPECT_TRUE(EncodeCommandLinePath(u"s\\samples.qsln", encoded));
        out.clear();
        err.clear();
        auto child = StartProgram(
            QUARR_PROGRAM_PATH,
            {"@compile_sln:" + Utf16ToUtf8(encoded.GetText(), static_cast<std::size_t>(encoded.GetLength()))},
            &environment);
        EXPECT_TRUE(WaitAndReadProgram(*child, 900000, out, err)) << out << err;
        return child->GetExitCode();
    }

    std::unique_ptr<CChildProcess> StartUnderWine(const fs::path& program) {
        return StartProgram(wine.string(), {program.string()}, &wineEnvironment);
    }
    ProgramResult RunUnderWine(const fs::path& program) {
        ProgramResult result;
        auto child = StartUnderWine(program);
        result.ended = WaitAndReadProgram(*child, kWineTimeoutMs, result.out, result.err);
        result.exitCode = child->GetExitCode();
        return result;
    }

    // xdotool with the arguments; its standard output.
    std::string XdoTool(const std::vector<std::string>& arguments) {
        std::string toolOut, toolErr;
        auto child = StartProgram(FindOnPath("xdotool").string(), arguments, &wineEnvironment);
        WaitAndReadProgram(*child, 30000, toolOut, toolErr);
        return toolOut;
    }
    // The X window of the title, waited for up to the time; empty when it does not show.
    std::string WaitForWindow(const std::string& title, std::chrono::seconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            const std::string found = XdoTool({"search", "--onlyvisible", "--name", "^" + title + "$"});
            if (!found.empty()) return found.substr(0, found.find('\n'));
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return {};
    }

    // The last-write time of every file below the folder, by path.
    static std::map<fs::path, fs::file_time_type> FileTimes(const fs::path& root) {
        std::map<fs::path, fs::file_time_type> times;
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_regular_file()) times[entry.path()] = entry.last_write_time();
        return times;
    }

    ScratchFolder folder;
    fs::path wine;
    std::vector<std::string> environment, wineEnvironment;
    std::string out, err;
};

// The programs run and a second build of the unchanged solution rewrites and compiles nothing.
TEST_F(WinEndToEnd, BuildsTheSampleAndRebuildsNothingUnchanged) {
    ASSERT_EQ(Build(), 0u) << out << err;
    const fs::path console = Sample() / "hello_console/bin/hello_console.exe";
    ASSERT_TRUE(fs::exists(console)) << out << err;
    ASSERT_TRUE(fs::exists(Sample() / "hello_window/bin/hello_window.exe")) << out << err;
    const ProgramResult run = RunUnderWine(console);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.out, "你好, Quarr\r\n") << run.err;
    EXPECT_EQ(run.exitCode, 7u) << "the startup method's value";

    // The component DLL, copied into its interface folder, is copied beside the program that uses it,
    // which calls into it.
    EXPECT_TRUE(fs::exists(Sample() / "hello_parts/bin/_interface/src/hello_parts.dll")) << out;
    const ProgramResult user = RunUnderWine(Sample() / "use_parts/bin/use_parts.exe");
    ASSERT_TRUE(user.ended);
    EXPECT_EQ(user.out, "2 + 40 = 42\r\n") << user.err;
    EXPECT_EQ(user.exitCode, 0u);

    // Every file of the solution's folder: the sources, the generated C++, makefiles, parameters and
    // dependency caches, the objects and the programs.
    const auto before = FileTimes(Sample());
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // a rewrite would show in the time
    ASSERT_EQ(Build(), 0u) << out << err;
    const auto after = FileTimes(Sample());
    for (const auto& [path, time] : before) {
        const auto again = after.find(path);
        ASSERT_NE(again, after.end()) << path;
        EXPECT_EQ(again->second, time) << path;
    }
    for (const auto& [path, time] : after)
        EXPECT_TRUE(before.count(path)) << "made by the second build: " << path;
}

// The window program under the display: its window is found by its title, a click on its button ends it
// with 5, and Alt+F4 on a second run with 0.
TEST_F(WinEndToEnd, HelloWindowClosesByItsButtonAndBySystem) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    ASSERT_FALSE(FindOnPath("xdotool").empty()) << "scripts/install-deps installs xdotool";
    ASSERT_EQ(Build(), 0u) << out << err;
    const fs::path program = Sample() / "hello_window/bin/hello_window.exe";
    const struct {
        const char* how;
        std::vector<std::vector<std::string>> actions;  // xdotool commands; "W" stands for the window
        unsigned exitCode;
    } cases[] = {
        // The button fills the window's lower part: this place is on it whether or not the X window
        // holds the caption.
        {"button", {{"mousemove", "--window", "W", "150", "100"}, {"click", "1"}}, 5},
        {"Alt+F4", {{"windowfocus", "--sync", "W"}, {"key", "alt+F4"}}, 0},
    };
    for (const auto& c : cases) {
        auto child = StartUnderWine(program);
        const std::string window = WaitForWindow("你好, 窗口", std::chrono::seconds(kWineTimeoutMs / 1000));
        ASSERT_FALSE(window.empty()) << c.how;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        for (std::vector<std::string> action : c.actions) {
            for (std::string& argument : action)
                if (argument == "W") argument = window;
            XdoTool(action);
        }
        std::string programOut, programErr;
        ASSERT_TRUE(WaitAndReadProgram(*child, 60000, programOut, programErr)) << c.how;
        EXPECT_EQ(child->GetExitCode(), c.exitCode) << c.how << programErr;
    }
}

// An undefined name in an embedded C++ line fails the build with the compiler's error on standard error.
TEST_F(WinEndToEnd, AnUndefinedNameInEmbeddedCppFails) {
    std::ofstream(Sample() / "hello_console/main.tsq", std::ios::app | std::ios::binary)
        << "\n# @ <global>\n# @ static INT s_nBroken = quarrUndefinedName;\n# @ </global>\n";
    EXPECT_EQ(Build(), 255u) << out << err;
    std::istringstream lines(err);
    std::string line, found;
    // The compiler's message line, the first that names it (the source line it quotes follows).
    while (found.empty() && std::getline(lines, line))
        if (line.find("quarrUndefinedName") != std::string::npos) found = line;
    EXPECT_NE(found.find("error: "), std::string::npos) << err;
    // It lands at the embedded line's element: the program's place comes first, the compiler's text after.
    const std::size_t place = err.rfind("main.tsq>, ", err.find("quarrUndefinedName"));
    EXPECT_NE(place, std::string::npos) << err;
}

}  // namespace
