// Builds per output type with Debian's go, offline: the programs of each type, the host type built
// once, the types refused before anything runs, a failing build's messages, and the record a debugger
// starts the program from. Every folder, the Go cache's user settings and the Go path lie in a scratch
// tree.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/text_property_table.h"
#include "platforms/server/ps_compiler.h"
#include "platforms/server/ps_global_setting.h"
#include "plugin_api/owner_interfaces.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "system/env_table.h"
#include "tests/support/recording_caller.h"
#include "tests/support/scratch_build_request.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

std::string Utf8(const std::u16string& text) { return Utf16ToUtf8(text.data(), text.size()); }
std::u16string Utf16(const std::string& text) { return Utf8ToUtf16(text.data(), text.size()); }

// The type the installed go builds for without being told: "system/architecture".
std::u16string HostType() {
    std::string text;
    if (FILE* pipe = popen("go env GOHOSTOS GOHOSTARCH", "r")) {
        char buffer[64];
        while (fgets(buffer, sizeof buffer, pipe)) text += buffer;
        pclose(pipe);
    }
    const std::size_t end = text.find('\n');
    return Utf16(text.substr(0, end) + "/" + text.substr(end + 1, text.find('\n', end + 1) - end - 1));
}

std::string FileStart(const fs::path& file, std::size_t n) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes(n, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(n));
    return bytes.substr(0, static_cast<std::size_t>(in.gcount()));
}

constexpr char kHelloProgram[] =
    "package main\n\nimport \"fmt\"\n\nfunc main() {\n    fmt.Println(\"hello\")\n}\n";

// A project whose target-source folder holds a module with a main package, and a compiler prepared
// with Debian's go up to the point where the output types are built; go runs offline with the build
// tree's cache, and its user settings folder lies in the scratch tree.
class GoBuildProject : public ScratchBuildRequest {
public:
    GoBuildProject() { SetOption(u"project.out_file_name", u"bin\\hello"); }

    // release, debugging: the request's flags; options are set before.
    void Prepare(bool release, bool debugging, const char* program = kHelloProgram) {
        const char* names[kBuildFolderCount] = {
            "bin",          "sln",          "prj",         "plugins",     "plugins/qprj_server", "user/data",
            "user/project", "int/compiler", "int/debuger", "int/project", "int/linker"};
        SetFolders(scratch, names);
        const fs::path tools = scratch.OsFile("plugins/qprj_server/tools");
        fs::create_directories(tools);
        fs::create_symlink("/usr/bin/true", tools / "goimports");
        const fs::path sources = scratch.OsFile("int/project");
        std::ofstream(sources / "go.mod") << "module example.com/hello\n\ngo 1.19\n";
        fs::create_directories(sources / "main");
        std::ofstream(sources / "main" / "hello.go") << program;

        SetTexts(u"演示", u"hello");
        request.firstCount = release ? 1 : 0;
        request.finalCount = 1;
        request.words[3] = debugging ? 1 : 0;
        compiler.PrepareCompile(request, &caller, &stop);
        ASSERT_TRUE(compiler.PrepareGoEnvironment()) << caller.All();
        compiler.ReadProjectOptions();
        caller.Reset();

        environment = compiler.GetEnvironment();
        const struct {
            const char16_t* name;
            std::string value;
        } offline[] = {
            {u"GOPROXY", "off"},
            {u"GOFLAGS", "-mod=mod"},
            {u"GOCACHE", QUARR_GO_CACHE},
            {u"GOPATH", scratch.OsFile("gopath").string()},
            {u"HOME", scratch.OsFile("home").string()},
            {u"XDG_CONFIG_HOME", scratch.OsFile("config").string()},
        };
        for (const auto& [name, value] : offline) environment.SetVariable(name, Utf16(value).c_str(), false);
    }

    bool Build() { return compiler.BuildOutputTypes(environment); }
    ~GoBuildProject() { g_psGlobalSetting.ResetToDefaults(); }
    void SetOption(const WCHAR* key, const std::u16string& value) {
        options.GetStore()->Set(key, value.c_str());
    }
    fs::path Output(const std::string& name) const { return scratch.OsFile("prj/bin") / name; }

    ScratchFolder scratch;
    CRecordingCaller caller;
    std::atomic<std::intptr_t> stop{0};
    CPSCompiler compiler;
    EnvTable environment;
};

}  // namespace

TEST(GoBuildPerOutputType, BuildsOneProgramPerTypeWithTheTypesSettings) {
    const std::u16string host = HostType();
    const struct {
        std::u16string types;
        bool release;
        std::vector<std::string> programs;  // the files built, in order
    } cases[] = {
        {host + u"; windows/amd64", true, {"hello", "hello_windows_amd64.exe"}},
        // The host type stands for the default type: listed twice it is built once.
        {host + u";" + host, false, {"hello"}},
        {u"", false, {"hello"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf8(c.types));
        GoBuildProject project;
        project.SetOption(u"project.out_types", c.types);
        project.Prepare(c.release, false);
        ASSERT_TRUE(project.Build()) << project.caller.All();
        const auto started = project.caller.StartingWith("开始编译文件");
        const auto built = project.caller.StartingWith("@F@编译");
        ASSERT_EQ(started.size(), c.programs.size()) << project.caller.All();
        ASSERT_EQ(built.size(), c.programs.size());
        for (std::size_t i = 0; i < c.programs.size(); ++i) {
            EXPECT_EQ(started[i].find("开始编译文件\"" + c.programs[i] + "\""), 0u) << started[i];
            EXPECT_NE(built[i].find(project.Output(c.programs[i]).string()), std::string::npos);
            // The settings of each type reached its go child: the Windows program is a PE file.
            const bool windows = c.programs[i].ends_with(".exe");
            EXPECT_EQ(FileStart(project.Output(c.programs[i]), 2), windows ? "MZ"
                                                                           : "\x7f"
                                                                             "E")
                << c.programs[i];
        }
        // The type's settings went to each child alone, and no Go settings file was written.
        EXPECT_EQ(project.environment.Find(u"GOOS"), nullptr);
        EXPECT_FALSE(fs::exists(project.scratch.OsFile("config/go/env")));
        EXPECT_EQ(project.compiler.GetCompileStateRecord().resultFile[0], 0) << "filled only when debugging";
    }
}

TEST(GoBuildPerOutputType, RefusedTypeStopsBeforeAnythingIsBuilt) {
    for (const char16_t* refused : {u"linux/arm/8", u"linux/amd64/", u"plan10/amd64", u"linux"}) {
        SCOPED_TRACE(Utf8(refused));
        GoBuildProject project;
        project.SetOption(u"project.out_types", std::u16string(refused) + u";windows/amd64");
        project.Prepare(true, false);
        EXPECT_FALSE(project.Build());
        const std::string refusal = "无效或不被支持的编译输出类型\"" + Utf8(refused) + "\"";
        EXPECT_EQ(project.caller.StartingWith(refusal), std::vector<std::string>(1, refusal));
        EXPECT_TRUE(project.caller.StartingWith("开始编译文件").empty());
        EXPECT_FALSE(fs::exists(project.Output("hello_windows_amd64.exe")));
        EXPECT_EQ(project.compiler.GetErrorCount(), 1);
    }
}

TEST(GoBuildPerOutputType, FailingBuildReportsGoOutputThenFails) {
    GoBuildProject project;
    project.SetOption(u"project.out_types", u"windows/amd64;" + HostType());
    project.Prepare(true, false, "package main\n\nfunc main() {\n\tmissingName()\n}\n");
    EXPECT_FALSE(project.Build());
    const auto& messages = project.caller.messages;
    ASSERT_EQ(messages.size(), 3u) << project.caller.All();
    EXPECT_EQ(messages[0].text.find("开始编译文件\"hello_windows_amd64.exe\""), 0u);
    // Without debug information nothing maps: go's whole output is one error.
    EXPECT_EQ(messages[1].kind, 3);
    EXPECT_NE(messages[1].text.find("main/hello.go:4:2: undefined: missingName"), std::string::npos)
        << messages[1].text;
    EXPECT_EQ(messages[2].kind, 3);
    EXPECT_EQ(messages[2].text, "使用所指定的本地编译器编译当前程序失败");
    EXPECT_FALSE(fs::exists(project.Output("hello")));
}

TEST(GoBuildPerOutputType, DebugBuildFillsTheRecordToStartTheProgram) {
    const std::u16string longFolder = u"\\" + std::u16string(1042, u'w');  // 1043 units
    const struct {
        std::u16string commandLine;
        std::u16string workingFolder;  // the option; empty: the project folder
        bool commandTaken;
        bool folderTaken;
    } cases[] = {
        // Each boundary of both texts, and the project folder for an empty working-folder option.
        {std::u16string(1042, u'a'), longFolder + u"w", true, false},
        {std::u16string(1043, u'a'), longFolder, false, true},
        {u"-v", u"", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.commandLine.size()) + " / " + std::to_string(c.workingFolder.size()));
        GoBuildProject project;
        // A debug run builds the host type only.
        project.SetOption(u"project.out_types", u"windows/amd64");
        project.SetOption(u"project.debug_command_line", c.commandLine);
        project.SetOption(u"project.dbg_working_dir", c.workingFolder);
        project.Prepare(false, true);
        ASSERT_TRUE(project.Build()) << project.caller.All();
        EXPECT_TRUE(fs::exists(project.Output("hello")));
        EXPECT_FALSE(fs::exists(project.Output("hello_windows_amd64.exe")));
        const CCompileStateInfo& record = project.compiler.GetCompileStateRecord();
        EXPECT_EQ(std::u16string(record.resultFile), project.compiler.GetOutputFile().GetText());
        EXPECT_EQ(record.shared, nullptr) << "no debug information was compiled";
        EXPECT_EQ(std::u16string(record.text2), c.commandTaken ? c.commandLine : u"");
        const std::u16string folder =
            c.workingFolder.empty() ? project.folders[kBuildFolderProject] : c.workingFolder;
        EXPECT_EQ(std::u16string(record.text3), c.folderTaken ? folder : u"");
        EXPECT_EQ(project.caller.StartingWith("所编译程序的启动参数文本").size(), c.commandTaken ? 0u : 1u);
        EXPECT_EQ(project.caller.StartingWith("调试工作目录名").size(), c.folderTaken ? 0u : 1u);
        EXPECT_EQ(project.compiler.GetErrorCount(), 0);
    }
}

// A fake SDK whose go answers the version, the target list and the host type, and logs for every build
// its working folder, the Go settings it was given and its arguments, then makes the -o file.
void MakeLoggingSdk(const fs::path& root, const std::string& version, const fs::path& log) {
    fs::create_directories(root / "bin");
    fs::create_directories(root / "src");
    const fs::path go = root / "bin" / "go";
    std::ofstream(go)
        << "#!/bin/sh\n"
           "case \"$1 $2\" in\n"
           "'env GOVERSION') echo go"
        << version
        << "; exit 0;;\n"
           "'env GOHOSTOS') printf 'linux\\namd64\\n'; exit 0;;\n"
           "'tool dist') printf 'linux/amd64\\nlinux/arm\\nwindows/amd64\\n'; exit 0;;\n"
           "esac\n"
           "{ printf '%s|' \"$(pwd -P)\" \"$GOOS\" \"$GOARCH\" \"$CGO_ENABLED\" \"${GOARM-none}\" "
           "\"${GOAMD64-none}\"; printf '[%s]' \"$@\"; echo; } >> '"
        << log.string()
        << "'\n"
           ": > \"$3\"\n";
    fs::permissions(go, fs::perms::owner_all);
}

TEST(GoBuildPerOutputType, GoRunsWithTheTypesSettingsFlagsAndQuotedOutput) {
    const struct {
        bool release;
        const char* version;
        std::u16string types;
        std::u16string additional;       // project.addi_compile_params
        std::u16string debugAdditional;  // project.dbg_addi_compile_params
        std::vector<std::string> runs;   // settings and arguments, "<output folder>" for the program folder
    } cases[] = {
        {true,
         "1.19.8",
         u"linux/amd64;windows/amd64;linux/arm/7",
         u"  -trimpath",
         u"-x",
         {"linux|amd64|0|none|none|[build][-o][<bin>my \"app\"][-ldflags=all=-s -w][-trimpath][./main]",
          "windows|amd64|0|none|none|[build][-o][<bin>my \"app\"_windows_amd64.exe][-ldflags=all=-s "
          "-w][-trimpath]"
          "[./main]",
          "linux|arm|0|7|v2|[build][-o][<bin>my \"app\"_linux_arm_7][-ldflags=all=-s "
          "-w][-trimpath][./main]"}},
        {false,
         "1.9.7",
         u"linux/amd64/v3",
         u"-trimpath",
         u"",
         {"linux|amd64|0|none|v3|[build][-o][<bin>my \"app\"_linux_amd64_v3][-gcflags=-dwarf -N "
          "-l][-trimpath]"
          "[./main]"}},
        {false,
         "1.10.0",
         u"linux/amd64",
         u"-trimpath",
         u"-v",
         {"linux|amd64|0|none|none|[build][-o][<bin>my \"app\"][-gcflags=all=-dwarf -N -l][-v][./main]"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        GoBuildProject project;
        const fs::path log = project.scratch.OsFile("go.log");
        MakeLoggingSdk(project.scratch.OsFile("sdk"), c.version, log);
        g_psGlobalSetting.go_sdk_path.Assign(FromOsPath(project.scratch.OsFile("sdk").string()).c_str());
        project.SetOption(u"project.out_file_name", u"bin\\my \"app\"");
        project.SetOption(u"project.out_types", c.types);
        project.SetOption(u"project.addi_compile_params", c.additional);
        project.SetOption(u"project.dbg_addi_compile_params", c.debugAdditional);
        project.Prepare(c.release, false);
        // An inherited feature level must not reach an amd64 type that names none; other architectures
        // do not read it.
        project.environment.SetVariable(u"GOAMD64", u"v2", false);
        ASSERT_TRUE(project.Build()) << project.caller.All();

        std::ifstream in(log);
        std::vector<std::string> runs;
        const std::string source = project.scratch.OsFile("int/project").string() + "|";
        const std::string bin = project.scratch.OsFile("prj/bin").string() + "/";
        for (std::string line; std::getline(in, line);) {
            EXPECT_EQ(line.rfind(source, 0), 0u) << line;
            line.erase(0, source.size());
            for (std::size_t at; (at = line.find(bin)) != std::string::npos;)
                line.replace(at, bin.size(), "<bin>");
            runs.push_back(line);
        }
        EXPECT_EQ(runs, c.runs);
    }
}
