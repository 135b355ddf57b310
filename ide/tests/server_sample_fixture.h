// The server sample built by the real quarrdev program without a display, offline: the server plug-in
// of the build tree with Debian's go, the samples copied into a temporary per-user plugins folder below
// a temporary HOME, and the build tree's Go cache.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/wstring.h"
#include "ide/shell/ide_command_line.h"
#include "port/text_codec.h"
#include "tests/support/program_runner.h"
#include "tests/support/scratch_folder.h"

class ServerSampleFixture : public ::testing::Test {
protected:
    static constexpr const char* kPluginsFolder = "data/QuarrDev/视窗+安卓+服务器/简体中文/测试版/plugins/";

    void SetUp() override {
        namespace fs = std::filesystem;
        environment = IsolatedProgramEnvironment(folder.OsFile(""), false);
        fs::create_directories(folder.OsFile(kPluginsFolder));
        fs::copy(QUARR_SERVER_SAMPLES, Sample(), fs::copy_options::recursive);
        // The build tree's Go cache keeps the standard library compiled between tests.
        environment.push_back(std::string("GOCACHE=") + QUARR_GO_CACHE);
    }

    std::filesystem::path Sample() const { return folder.OsFile(std::string(kPluginsFolder) + "s"); }
    std::filesystem::path Hello() const { return Sample() / "hello"; }

    // Starts quarrdev with the arguments in the test's environment.
    std::unique_ptr<CChildProcess> Start(const std::vector<std::string>& arguments) {
        return StartProgram(QUARR_PROGRAM_PATH, arguments, &environment);
    }

    // Runs quarrdev to its end, its output in out and err; the exit code.
    unsigned Run(const std::vector<std::string>& arguments) {
        out.clear();
        err.clear();
        auto child = Start(arguments);
        EXPECT_TRUE(WaitAndReadProgram(*child, 600000, out, err)) << out << err;
        return child->GetExitCode();
    }

    // Builds the sample solution through "@compile_sln:"; the exit code.
    unsigned Build() {
        CWString encoded;
        EXPECT_TRUE(EncodeCommandLinePath(u"s\\samples.qsln", encoded));
        return Run({"@compile_sln:" +
                    Utf16ToUtf8(encoded.GetText(), static_cast<std::size_t>(encoded.GetLength()))});
    }

    void AppendTo(const std::filesystem::path& file, const std::string& text) {
        std::ofstream(file, std::ios::app | std::ios::binary) << text;
    }

    ScratchFolder folder;
    std::vector<std::string> environment;
    std::string out;
    std::string err;
};
