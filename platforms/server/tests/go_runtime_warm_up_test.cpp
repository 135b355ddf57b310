// The runtime module compiled beside the front end: once warmed up with the build's flags, the go build
// of a program that imports the runtime compiles the program's package alone; without the warm-up, or
// warmed up with other compile flags, it compiles the runtime too. The warm-up writes nothing into the
// program's folder and leaves no folder of its own behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platforms/server/go_runtime_warm_up.h"
#include "platforms/server/go_sdk_info.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "tests/support/env_var.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr char16_t kReleaseFlags[] = u" -ldflags=\"all=-s -w\"";

std::u16string Wide(const std::string& text) { return Utf8ToUtf16(text.data(), text.size()); }

// The block of a go child that works only in the scratch folder: an empty cache, no network.
std::u16string ScratchEnvironment(const ScratchFolder& folder) {
    std::u16string block;
    for (const std::string& entry :
         {"GOCACHE=" + folder.OsFile("gocache").string(), "GOPATH=" + folder.OsFile("gopath").string(),
          "HOME=" + folder.OsFile("home").string(), std::string("GOPROXY=off"), std::string("GOFLAGS=-mod=mod"),
          std::string("CGO_ENABLED=0")}) {
        block += Wide(entry);
        block += u'\0';
    }
    return block + u'\0';
}

// A go.mod in which the runtime module is the one of the plug-in's data folder.
std::string RuntimeGoMod(const char* module) {
    return std::string("module ") + module + "\r\n\r\ngo 1.16\r\n\r\nreplace example.com/quarr => \"" +
           QUARR_GO_RUNTIME_DIR + "\"\r\n\r\nrequire example.com/quarr v0.0.0-00010101000000-000000000000\r\n";
}

std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(GoRuntimeWarmUp, TheProgramsGoBuildFindsTheRuntimeCompiled) {
    const struct {
        const char* name;
        bool warmUp;
        const char16_t* warmUpFlags;
        bool runtimeCompiledByTheBuild;
    } cases[] = {
        {"warmed up with the build's flags", true, kReleaseFlags, false},
        {"not warmed up", false, kReleaseFlags, true},
        {"warmed up with other compile flags", true, u" -gcflags=\"all=-N -l\"", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        fs::create_directories(folder.OsFile("tmp"));
        const ScopedEnvVar tmpdir("TMPDIR", folder.OsFile("tmp").string());
        GoSdkInfo sdk;
        ASSERT_TRUE(sdk.Locate(FromOsPath(folder.OsFile("data").string()).c_str(), u"", false));
        const std::u16string environment = ScratchEnvironment(folder);
        const fs::path program = folder.OsFile("program");
        fs::create_directories(program / "main");
        std::ofstream(program / "go.mod", std::ios::binary) << RuntimeGoMod("quarrdev.test/program");
        std::ofstream(program / "main" / "main.go")
            << "package main\n\nimport \"example.com/quarr\"\n\nvar _ quarr.CObject\n\nfunc main() {}\n";

        if (c.warmUp) {
            GoRuntimeWarmUp warmUp;
            warmUp.Start(sdk, environment, RuntimeGoMod("quarrdev.warm"), c.warmUpFlags, u"example.com/quarr");
            warmUp.Wait();
        }
        EXPECT_EQ(Entries(program), (std::vector<std::string>{"go.mod", "main"}));
        EXPECT_EQ(Entries(folder.OsFile("tmp")), std::vector<std::string>{});

        CWString output;
        const std::u16string arguments = std::u16string(u"build -x -o program") + kReleaseFlags + u" ./main";
        ASSERT_TRUE(sdk.RunTool(environment.c_str(), kGoToolGo, arguments.c_str(),
                                FromOsPath(program.string()).c_str(), &output))
            << Utf16ToUtf8(output.GetText(), output.GetLength());
        const std::string commands = Utf16ToUtf8(output.GetText(), output.GetLength());
        EXPECT_NE(commands.find("-p main "), std::string::npos) << commands;
        EXPECT_EQ(commands.find("-p example.com/quarr ") != std::string::npos, c.runtimeCompiledByTheBuild)
            << commands;
    }
}
