// The Android sample built end to end, offline and without a display: the real quarrdev program of
// the build tree with the Android plug-in and the test SDK (Debian's aapt, zipalign, apksigner, dx
// through the test bridge), the installation's sample built in place by "@compile" (a release build, so
// the per-user release key signs it), below a temporary HOME. The APK is checked with Debian's tools.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/program_runner.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// A command's standard output; empty with a failure noted when it does not end with 0.
std::string RunTool(const std::vector<std::string>& arguments) {
    auto child = StartProgram(arguments[0], {arguments.begin() + 1, arguments.end()}, nullptr);
    std::string out, err;
    EXPECT_TRUE(WaitAndReadProgram(*child, 120000, out, err));
    EXPECT_EQ(child->GetExitCode(), 0u) << arguments[0] << " " << arguments[1] << "\n" << out << err;
    return out;
}

class AndroidEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        environment = IsolatedProgramEnvironment(folder.OsFile(""), false);
        environment.push_back(std::string("ANDROID_HOME=") + QUARR_TEST_SDK);
    }
    // Runs quarrdev with the arguments to its end; the exit code.
    unsigned Run(const std::vector<std::string>& arguments) {
        out.clear();
        err.clear();
        auto child = StartProgram(QUARR_PROGRAM_PATH, arguments, &environment);
        EXPECT_TRUE(WaitAndReadProgram(*child, 600000, out, err)) << out << err;
        return child->GetExitCode();
    }
    unsigned Compile(const fs::path& solution) { return Run({"@compile", solution.string()}); }
    // The files below the temporary tree with the name.
    std::vector<fs::path> FindBelow(const fs::path& root, const std::string& name) const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.path().filename() == name) found.push_back(entry.path());
        return found;
    }
    // The generated Java files of the project (not the R class aapt writes into the emptied linker folder).
    std::map<fs::path, fs::file_time_type> JavaFileTimes() const {
        std::map<fs::path, fs::file_time_type> times;
        for (const auto& entry : fs::recursive_directory_iterator(folder.OsFile("")))
            if (entry.path().extension() == ".java" && entry.path().string().find("/project/src/") != std::string::npos)
                times[entry.path()] = entry.last_write_time();
        return times;
    }

    ScratchFolder folder;
    std::vector<std::string> environment;
    std::string out, err;
};

TEST_F(AndroidEndToEnd, TheSampleBuildsIntoASignedAlignedApk) {
    const fs::path solution = fs::path(QUARR_ANDROID_SAMPLES) / "samples.qsln";
    ASSERT_EQ(Compile(solution), 0u) << out << err;
    const std::vector<fs::path> apks = FindBelow(folder.OsFile(""), "hello.apk");
    ASSERT_EQ(apks.size(), 1u) << "the APK lands below the per-user root\n" << out;
    const std::string apk = apks[0].string();
    EXPECT_NE(RunTool({"apksigner", "verify", "--print-certs", apk}).find("Signer #1"), std::string::npos);
    RunTool({"zipalign", "-c", "4", apk});
    const std::string badging = RunTool({"aapt", "dump", "badging", apk});
    EXPECT_NE(badging.find("package: name='com.quarr.hello'"), std::string::npos) << badging;
    EXPECT_NE(badging.find("application-label:'你好'"), std::string::npos) << badging;
    EXPECT_NE(badging.find("launchable-activity: name='com.quarr.hello."), std::string::npos) << badging;
    EXPECT_NE(badging.find("uses-permission: name='android.permission.CAMERA'"), std::string::npos) << badging;
    EXPECT_FALSE(FindBelow(folder.OsFile(""), "qrelease.keystore").empty()) << "signed with the per-user key";

    // A second build writes no Java file.
    const auto times = JavaFileTimes();
    ASSERT_FALSE(times.empty());
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // a rewrite would show in the stamp
    ASSERT_EQ(Compile(solution), 0u) << out << err;
    EXPECT_EQ(JavaFileTimes(), times);
}

TEST_F(AndroidEndToEnd, EmbeddedJavaThatJavacRejectsFailsAtItsElement) {
    // A copy of the sample outside the installation signs with its own key store.
    const fs::path copy = folder.OsFile("work/sample");
    fs::create_directories(copy.parent_path());
    fs::copy(QUARR_ANDROID_SAMPLES, copy, fs::copy_options::recursive);
    fs::copy_file(fs::path(QUARR_ANDROID_DATA_BUILT) / "keys/qdebug.keystore", copy / "hello/own.keystore");
    std::ofstream(copy / "hello/hello.qprj", std::ios::app)
        << "settings.project.sign_key_file_name = \"own.keystore\"\n"
           "settings.project.sign_key_alias_name = \"qandroiddebugkey\"\n";
    // An embedded Java method of the startup window that uses a name nobody declares.
    std::ifstream in(copy / "hello/main.tsq", std::ios::binary);
    std::string program((std::istreambuf_iterator<char>(in)), {});
    in.close();
    program.insert(program.rfind('}'), "\n    # @ int broken () { return quarrUndefinedName; }\n");
    std::ofstream(copy / "hello/main.tsq", std::ios::binary) << program;
    EXPECT_EQ(Compile(copy / "samples.qsln"), 255u) << out << err;
    // javac's message, located at the program document, holds the name it could not find.
    const std::string all = out + err;
    const std::size_t located = all.find("main.tsq>, ");
    ASSERT_NE(located, std::string::npos) << all;
    EXPECT_NE(all.find("cannot find symbol", located), std::string::npos) << all;
    EXPECT_NE(all.find("quarrUndefinedName", located), std::string::npos) << all;
}

}  // namespace
