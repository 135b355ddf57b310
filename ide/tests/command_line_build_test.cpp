// The command-line build end to end: the real quarrdev program without a display, the test platform
// plug-in installed beside it, a solution of three projects below the per-user plugins folder, built
// through "@compile_sln:". Checks the exit codes, the messages, what the custom command lines did and the
// package the plug-in makes through the host from its build thread.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/wstring.h"
#include "ide/packages/md5_text.h"
#include "ide/packages/tests/package_test_folder.h"
#include "ide/shell/ide_command_line.h"
#include "ide/shell/ide_startup.h"
#include "ide/tests/build_solution_fixture.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "tests/support/os_files.h"
#include "tests/support/program_runner.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/semaphore_prefix.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

const std::string kUserRoot = "data/QuarrDev/视窗+安卓+服务器/简体中文/测试版/";

class CommandLineBuild : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder.OsFile("inst/bin"));
        fs::create_directories(folder.OsFile("inst/plugins"));
        fs::copy_file(QUARR_PROGRAM_PATH, folder.OsFile("inst/bin/quarrdev"));
        // The program finds its shared libraries in the installation's lib/.
        fs::create_directory_symlink(fs::path(QUARR_PROGRAM_PATH).parent_path().parent_path() / "lib",
                                     folder.OsFile("inst/lib"));
        fs::copy_file(QUARR_BUILD_PLUGIN, folder.OsFile("inst/plugins/build_test.tcm_f_64"));
        fs::create_directories(folder.OsFile("run"));
        fs::permissions(folder.OsFile("run"), fs::perms::owner_all, fs::perm_options::replace);
        fs::create_directories(folder.OsFile("home"));
        for (char** entry = environ; *entry; ++entry) {
            const std::string variable = *entry;
            if (!variable.starts_with("XDG_DATA_HOME=") && !variable.starts_with("XDG_RUNTIME_DIR=") &&
                !variable.starts_with("DISPLAY=") && !variable.starts_with("WAYLAND_DISPLAY=") &&
                !variable.starts_with("HOME=") &&
                !variable.starts_with(std::string(kPackagePasswordVariable) + "="))
                environment.push_back(variable);
        }
        environment.push_back("XDG_DATA_HOME=" + folder.OsFile("data").string());
        environment.push_back("XDG_RUNTIME_DIR=" + folder.OsFile("run").string());
        environment.push_back("HOME=" + folder.OsFile("home").string());
    }

    void WriteSolution(const std::vector<BuildProjectFixture>& projects) {
        WriteBuildSolution(folder, kUserRoot + "plugins/sln/", projects);
    }

    // Builds the solution; the exit code.
    unsigned Build() {
        CWString encoded;
        EXPECT_TRUE(EncodeCommandLinePath(u"sln\\s.qsln", encoded));
        auto child = StartProgram(
            folder.OsFile("inst/bin/quarrdev").string(),
            {"@compile_sln:" + Utf16ToUtf8(encoded.GetText(), static_cast<std::size_t>(encoded.GetLength()))},
            &environment);
        EXPECT_TRUE(WaitAndReadProgram(*child, 60000, out, err)) << out << err;
        return child->GetExitCode();
    }

    std::string Marker(const std::string& name) const { return folder.OsFile("home/" + name).string(); }

    ScratchFolder folder;
    ScopedSemaphorePrefix semaphores{kCompileSucceededSemaphore, kCompileFailedSemaphore};
    std::vector<std::string> environment;
    std::string out;
    std::string err;
};

std::size_t Find(const std::string& text, const std::string& part) { return text.find(part); }

TEST_F(CommandLineBuild, BuildsInDependencyOrderAndReportsTheSummary) {
    const struct {
        const char* failing;  // the project whose build fails, or ""
        const char* slow;     // the project whose build takes a while, or ""
        unsigned exitCode;
        const char* summary;
    } cases[] = {
        {"", "", 0, "共 3 个项目, 3 个成功, 0 个失败"},
        {"B", "", 255, "共 3 个项目, 2 个成功, 1 个失败"},
        // A failed project does not end the command-line build while the next one builds.
        {"B", "C", 255, "共 3 个项目, 2 个成功, 1 个失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.failing) + " " + c.slow);
        out.clear();
        err.clear();
        std::vector<BuildProjectFixture> projects = {{"A", "", {}}, {"B", "A", {}}, {"C", "B", {}}};
        for (BuildProjectFixture& project : projects) {
            if (project.name == c.failing) project.settings["build_result"] = "fail";
            if (project.name == c.slow) project.settings["build_ms"] = "300";
        }
        WriteSolution(projects);
        EXPECT_EQ(Build(), c.exitCode) << out << err;
        const std::size_t a = Find(out, "测试编译: A");
        const std::size_t b = Find(out, "测试编译: B");
        const std::size_t cc = Find(out, "测试编译: C");
        ASSERT_NE(a, std::string::npos) << out;
        ASSERT_NE(b, std::string::npos) << out;
        ASSERT_NE(cc, std::string::npos) << out;
        EXPECT_LT(a, b);
        EXPECT_LT(b, cc);
        EXPECT_NE(Find(out, c.summary), std::string::npos) << out;
        EXPECT_EQ(Find(err, "错误: ") != std::string::npos, *c.failing != 0) << err;
        if (*c.failing) EXPECT_NE(Find(err, "测试错误: B 编译失败"), std::string::npos) << err;
        // The request named the compiler folder below release\x64\ of the project's intermediate folder.
        EXPECT_NE(Find(out, "release\\x64\\compiler\\"), std::string::npos) << out;
    }
}

TEST_F(CommandLineBuild, UnconfirmedCommandLineFailsItsProjectAndNeverRuns) {
    const std::string marker = Marker("ran");
    WriteSolution({{"A", "", {{"custom_cmd0", "create:" + marker}}}, {"B", "A", {}}});
    EXPECT_EQ(Build(), 255u) << out << err;
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_NE(Find(err, "自定义命令行尚未确认"), std::string::npos) << err;
    EXPECT_NE(Find(out, "测试编译: B"), std::string::npos) << out;
    EXPECT_NE(Find(out, "共 2 个项目, 1 个成功, 1 个失败"), std::string::npos) << out;
}

TEST_F(CommandLineBuild, ConfirmedCommandLineRunsWithoutAsking) {
    const std::string marker = Marker("ran");
    const std::string line = "create:" + marker;
    WriteSolution({{"A", "", {{"custom_cmd0", line}}}});
    // The confirmation remembered by an earlier run in the IDE: the release line's digest.
    CWString digest;
    HashCommandLineText(Utf8ToUtf16(line.data(), line.size()).c_str(), digest);
    const std::u16string project = folder.File(kUserRoot + "plugins/sln/A/A.qprj");
    std::u16string text = u"\xFEFF" + project + u"|" + std::u16string(digest.GetText()) + u"#####\r\n";
    std::string bytes(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    WriteOsFile(folder.OsFile(kUserRoot + "project_cmd_inf.cfg_w"), bytes);

    EXPECT_EQ(Build(), 0u) << out << err;
    EXPECT_TRUE(fs::exists(marker));
    // The remembered entry was written back as it was read.
    EXPECT_EQ(ReadOsFile(folder.OsFile(kUserRoot + "project_cmd_inf.cfg_w")), bytes);
}

// The plug-in's worker thread hands a parameter file to the host's package slot: a password-protected
// package is made only when the environment gives the password, and what is made installs.
TEST_F(CommandLineBuild, PackageMakerSlotRunsOnThePluginWorkerThread) {
    const struct {
        bool passwordRequired;
        const char* environmentPassword;  // null: the variable is absent
        unsigned exitCode;
    } cases[] = {
        {false, nullptr, 0},
        {true, nullptr, 255},
        {true, "pw", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.passwordRequired << " " << (c.environmentPassword != nullptr));
        out.clear();
        err.clear();
        PackageWorld world;
        // The program checks against the issuer key it carries: the certificate vouches for itself.
        TestCertificateSpec selfSigned;
        selfSigned.signer = &TestPublisher();
        WriteOsFile(world.scratch.OsFile("publisher.qcert"),
                    PackageWorld::Bytes(MakeTestCertificate(selfSigned)));
        PACKAGE_PARAMS params;
        params.project_identifier.Assign(u"tovik.qproject.pc.win.1");
        params.install_sub_dir.Assign(u"made_lib");
        params.cert_file.Assign(world.scratch.File("publisher.qcert").c_str());
        params.data_path.Assign(FromOsPath(world.ModuleFolder("mods").string()).c_str());
        params.install_package_file.Assign(world.scratch.File("made.qcip").c_str());
        if (c.passwordRequired) params.password = "pw";
        ASSERT_TRUE(WritePackageParamFile(world.scratch.File("lib.qcipp").c_str(), params));
        WriteSolution({{"A", "", {{"package_param_file", world.scratch.OsFile("lib.qcipp").string()}}}});

        const std::size_t inherited = environment.size();
        if (c.environmentPassword)
            environment.push_back(std::string(kPackagePasswordVariable) + "=" + c.environmentPassword);
        EXPECT_EQ(Build(), c.exitCode) << out << err;
        environment.resize(inherited);

        const bool made = c.exitCode == 0;
        ASSERT_EQ(fs::exists(world.scratch.OsFile("made.qcip")), made) << out << err;
        if (!made) {
            EXPECT_NE(Find(err, "测试打包失败"), std::string::npos) << err;
            EXPECT_NE(Find(err, kPackagePasswordVariable), std::string::npos) << err;
            continue;
        }
        if (c.passwordRequired) world.prompter.passwords = {u"pw"};
        EXPECT_EQ(world.Install(world.scratch.File("made.qcip")), 1);
        EXPECT_EQ(ReadOsFile(world.Installed("made_lib") / "net.qgrp"),
                  ReadOsFile(world.scratch.OsFile("mods/net.qgrp")));
    }
}

}  // namespace
