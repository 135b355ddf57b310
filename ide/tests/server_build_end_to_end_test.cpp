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

#include "ide/tests/server_sample_fixture.h"

namespace fs = std::filesystem;

namespace {

class ServerBuildEndToEnd : public ServerSampleFixture {
protected:
    // The Go sources' folder of the build: the one folder holding a go.mod below the temporary tree,
    // outside the plug-in's data.
    fs::path SourceFolder() const {
        for (const auto& entry : fs::recursive_directory_iterator(folder.OsFile("")))
            if (entry.path().filename() == "go.mod" &&
                entry.path().string().find("classlib") == std::string::npos)
                return entry.path().parent_path();
        return {};
    }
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
