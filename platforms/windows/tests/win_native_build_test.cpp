// The native build through the driver, with a compiler script that puts a scripted nmake on PATH: the
// missing nmake, the rebuild-all of a changed environment, a failing run's messages, and a stop while
// nmake sleeps.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platforms/windows/tests/win_build_fixture.h"

namespace fs = std::filesystem;

namespace {

class WinNativeBuild : public WinBuildFixture {
protected:
    WinNativeBuild() {
        compiler.realNativeBuild = true;
        request.firstCount = 0;
        SetOption(u"project.out_file_name", u"..\\bin\\demo.exe");
        program = WinProgram();
        AddDocument("main.tsq", &program);
    }
    fs::path Root() const { return Folder(kBuildFolderProgram); }
    fs::path Target() const { return Folder(kBuildFolderProject) / "../bin/demo.exe"; }

    // The compiler script puts the scripted nmake first on PATH (unless withNmake is false); nmake
    // records its arguments, then fails, sleeps or makes the target as the files "fail" and "sleep" say.
    void UseScriptedNmake(bool withNmake = true) {
        const fs::path tools = Root() / "nmake-bin";
        WriteFile(DataFolder() / "sdk/compiler/normal/vcvarsall.bat",
                  std::string(kStubCompilerScript) + "QUARR_ARCH=$1\nexport QUARR_ARCH\n" +
                      (withNmake ? "PATH='" + tools.string() + "':$PATH\nexport PATH\n" : ""));
        WriteFile(tools / "nmake",
                  "#!/bin/sh\necho \"$*\" >> '" + (Root() / "nmake.record").string() + "'\n"
                  "if [ -e '" + (Root() / "fail").string() + "' ]; then\n"
                  "  echo 'compiling main.cpp'\n  echo 'main.cpp(3): warning C4101: unused'\n"
                  "  echo 'main.cpp(4): error C2065: boom'\n  exit 2\nfi\n"
                  "if [ -e '" + (Root() / "sleep").string() + "' ]; then sleep 30; fi\n"
                  "mkdir -p '" + Target().parent_path().string() + "' && touch '" + Target().string() + "'\n");
        fs::permissions(tools / "nmake", fs::perms::owner_all);
    }
    std::vector<std::string> NmakeRuns() const {
        std::ifstream in(Root() / "nmake.record");
        std::vector<std::string> runs;
        for (std::string line; std::getline(in, line);) runs.push_back(line);
        return runs;
    }

    static std::string ReadAll(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    std::u16string program;
};

TEST_F(WinNativeBuild, WithoutNmakeNothingRuns) {
    UseScriptedNmake(false);
    EXPECT_FALSE(Build());
    EXPECT_TRUE(caller.Has(WinMessage(kPwMsgNmakeNotFound))) << Messages();
    EXPECT_FALSE(caller.Has(WinMessage(kPwMsgNativeBuildFailed))) << Messages();
    EXPECT_EQ(caller.states, std::vector<int>{kCompileFailed});
}

// The first build and a build with another environment rebuild everything; a build with the
// environment of the last successful one does not.
TEST_F(WinNativeBuild, ChangedEnvironmentRebuildsAllOnce) {
    UseScriptedNmake();
    ASSERT_TRUE(Build()) << Messages();
    ASSERT_TRUE(Build()) << Messages();
    SetOption(u"project.target_platform", u"1");
    ASSERT_TRUE(Build()) << Messages();
    EXPECT_EQ(NmakeRuns(), (std::vector<std::string>{"/S /C /NOLOGO /ERRORREPORT:NONE /A", "/S /C /NOLOGO /ERRORREPORT:NONE",
                                                     "/S /C /NOLOGO /ERRORREPORT:NONE /A"}));
    EXPECT_TRUE(caller.Has(WinMessage(kPwMsgNativeBuildRunning))) << Messages();
    EXPECT_TRUE(fs::exists(Folder(kBuildFolderLinker) / "out/make_env.dat"));
}

// A failing run reports 344, then its output as an error; with ignore_not_error_line the warning goes.
TEST_F(WinNativeBuild, FailingRunReportsItsErrorLines) {
    UseScriptedNmake();
    WriteFile(Root() / "fail", "");
    globalOptions.ignore_not_error_line = 1;
    EXPECT_FALSE(Build());
    EXPECT_TRUE(caller.Has(WinMessage(kPwMsgNativeBuildFailed))) << Messages();
    EXPECT_TRUE(caller.Has("main.cpp(4): error C2065: boom")) << Messages();
    EXPECT_FALSE(caller.Has("unused")) << Messages();
    EXPECT_FALSE(fs::exists(Folder(kBuildFolderLinker) / "out/make_env.dat"));
}

TEST_F(WinNativeBuild, StopWhileNmakeRunsEndsStopped) {
    UseScriptedNmake();
    WriteFile(Root() / "sleep", "");
    std::thread stopper([this] {
        while (!fs::exists(Root() / "nmake.record")) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        stop = 1;
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Build());
    stopper.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(caller.states, std::vector<int>{kCompileStopped});
    EXPECT_FALSE(caller.Has(WinMessage(kPwMsgNativeBuildFailed))) << Messages();
    EXPECT_FALSE(caller.Has("失败,耗费时间")) << Messages();
}

// Attached files and folders go beside the target: a file under its name, "folder>sub" into a
// sub-folder made first; a missing source gives 275 and a sub-folder that cannot be made 267, and the
// other items are still copied.
TEST_F(WinNativeBuild, CopyExtraFilesPlacesItemsBesideTheTarget) {
    Configure();
    const fs::path from = Root() / "from";
    WriteFile(from / "a.txt", "a");
    WriteFile(from / "assets/img/b.png", "b");
    WriteFile(Root() / "to/blocked", "a file where a folder should go");
    auto stored = [](const fs::path& path) { return FromOsPath(path.string()); };
    compiler.GetGenerationLists().attachedFiles = {
        {stored(from / "missing.txt"), nullptr},
        {stored(from / "a.txt"), nullptr},
        {stored(from / "assets") + u">res\\pics", nullptr},
        {stored(from / "a.txt") + u">blocked\\inner", nullptr},
    };
    EXPECT_FALSE(compiler.CopyExtraFiles(stored(Root() / "to")));
    EXPECT_EQ(ReadAll(Root() / "to/a.txt"), "a");
    EXPECT_EQ(ReadAll(Root() / "to/res/pics/img/b.png"), "b");
    EXPECT_TRUE(caller.Has(WinMessage(kPwMsgPathNotFound, Shown(from / "missing.txt").c_str()))) << Messages();
    EXPECT_TRUE(caller.Has(WinMessage(kPwMsgFolderNotCreated, Shown(Root() / "to/blocked/inner").c_str()))) << Messages();
    // A second copy of unchanged files succeeds without complaint.
    compiler.GetGenerationLists().attachedFiles.resize(3);
    compiler.GetGenerationLists().attachedFiles.erase(compiler.GetGenerationLists().attachedFiles.begin());
    caller.Reset();
    EXPECT_TRUE(compiler.CopyExtraFiles(stored(Root() / "to"))) << Messages();
}

}  // namespace
