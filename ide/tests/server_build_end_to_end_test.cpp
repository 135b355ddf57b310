// A server solution built end to end, offline: the real quarrdev program without a display, the server
// plug-in of the build tree with Debian's go, the hello sample copied into a temporary per-user plugins
// folder below a temporary HOME. Checks the built program, a second build, an error in embedded Go,
// a second output type and that no Go environment file appears.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/wstring.h"
#include "ide/shell/ide_command_line.h"
#include "ide/tests/program_runner.h"
#include "port/text_codec.h"
#include "tests/support/scratch_folder.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

const std::string kPluginsFolder = "d/QuarrDev/视窗+安卓+服务器/简体中文/测试版/plugins/";

class ServerBuildEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder.OsFile("run"));
        fs::permissions(folder.OsFile("run"), fs::perms::owner_all, fs::perm_options::replace);
        fs::create_directories(folder.OsFile("home"));
        fs::create_directories(folder.OsFile(kPluginsFolder));
        fs::copy(QUARR_SERVER_SAMPLES, Sample(), fs::copy_options::recursive);
        for (char** entry = environ; *entry; ++entry) {
            const std::string variable = *entry;
            const std::string name = variable.substr(0, variable.find('='));
            if (name != "XDG_DATA_HOME" && name != "XDG_RUNTIME_DIR" && name != "XDG_CONFIG_HOME" &&
                name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "HOME" && name != "GOENV" &&
                !name.starts_with("GOFLAGS"))
                environment.push_back(variable);
        }
        environment.push_back("XDG_DATA_HOME=" + folder.OsFile("d").string());
        environment.push_back("XDG_RUNTIME_DIR=" + folder.OsFile("run").string());
        environment.push_back("HOME=" + folder.OsFile("home").string());
        // The build tree's Go cache keeps the standard library compiled between tests.
        environment.push_back(std::string("GOCACHE=") + QUARR_GO_CACHE);
    }

    fs::path Sample() const { return folder.OsFile(kPluginsFolder + "s"); }
    fs::path Hello() const { return Sample() / "hello"; }

    // Builds the sample solution; the exit code.
    unsigned Build() {
        out.clear();
        err.clear();
        CWString encoded;
        EXPECT_TRUE(EncodeCommandLinePath(u"s\\samples.qsln", encoded));
        auto child = StartProgram(
            QUARR_PROGRAM_PATH,
            {"@compile_sln:" + Utf16ToUtf8(encoded.GetText(), static_cast<std::size_t>(encoded.GetLength()))},
            &environment);
        EXPECT_TRUE(WaitAndReadProgram(*child, 600000, out, err)) << out << err;
        return child->GetExitCode();
    }

    // The Go sources' folder of the build: the one folder holding a go.mod below the temporary tree,
    // outside the plug-in's data.
    fs::path SourceFolder() const {
        for (const auto& entry : fs::recursive_directory_iterator(folder.OsFile("")))
            if (entry.path().filename() == "go.mod" &&
                entry.path().string().find("classlib") == std::string::npos)
                return entry.path().parent_path();
        return {};
    }

    void AppendTo(const fs::path& file, const std::string& text) {
        std::ofstream(file, std::ios::app | std::ios::binary) << text;
    }

    ScratchFolder folder;
    std::vector<std::string> environment;
    std::string out;
    std::string err;
};

TEST_F(ServerBuildEndToEnd, BuildsTheHelloSampleAndRebuildsOnlyWhatChanged) {
    ASSERT_EQ(Build(), 0u) << out << err;
    auto program = StartProgram((Hello() / "bin/hello").string(), {}, nullptr);
    std::string programOut, programErr;
    ASSERT_TRUE(WaitAndReadProgram(*program, 60000, programOut, programErr));
    EXPECT_EQ(programOut, "你好, Quarr\n") << programErr;
    EXPECT_EQ(program->GetExitCode(), 7u) << "the startup method's value";

    const fs::path sources = SourceFolder();
    ASSERT_FALSE(sources.empty());
    const auto goModStamp = fs::last_write_time(sources / "go.mod");
    std::vector<std::pair<fs::path, fs::file_time_type>> goStamps;
    for (const auto& entry : fs::recursive_directory_iterator(sources))
        if (entry.path().extension() == ".go") goStamps.emplace_back(entry.path(), entry.last_write_time());
    ASSERT_FALSE(goStamps.empty());
    const fs::path stray = sources / "main" / "stray.go";
    std::ofstream(stray) << "package main\n";
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // a rewrite would show in the stamp
    ASSERT_EQ(Build(), 0u) << out << err;
    EXPECT_EQ(fs::last_write_time(sources / "go.mod"), goModStamp);
    for (const auto& [path, stamp] : goStamps) EXPECT_EQ(fs::last_write_time(path), stamp) << path;
    EXPECT_FALSE(fs::exists(stray));
    EXPECT_FALSE(fs::exists(folder.OsFile("home/.config/go/env"))) << "no Go environment file";
}

TEST_F(ServerBuildEndToEnd, AnUndefinedNameInEmbeddedGoFailsAtItsElement) {
    AppendTo(Hello() / "main.tsq", "\n# @ var _ = quarrUndefinedName\n");
    EXPECT_EQ(Build(), 255u) << out << err;
    std::istringstream lines(err);
    std::string line, found;
    while (std::getline(lines, line))
        if (line.find("quarrUndefinedName") != std::string::npos) found = line;
    EXPECT_NE(found.find("main.tsq>, "), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(folder.OsFile("home/.config/go/env")));
}

TEST_F(ServerBuildEndToEnd, EveryOutputTypeGetsItsProgram) {
    AppendTo(Hello() / "hello.qprj", "settings.project.out_types = \"linux/amd64;windows/amd64\"\n");
    ASSERT_EQ(Build(), 0u) << out << err;
    EXPECT_TRUE(fs::exists(Hello() / "bin/hello")) << "the host's type keeps the bare name";
    EXPECT_TRUE(fs::exists(Hello() / "bin/hello_windows_amd64.exe"));
}

}  // namespace
