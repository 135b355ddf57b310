// The tool chain of Windows builds: the compiler lookup, the environment captured through the
// plug-in's own script and Kolbrin, the cache of captured environments, the capture's failures, two
// captures at once, and the choice of the Windows SDK.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platforms/windows/build/win_toolchain_env.h"
#include "platforms/windows/tests/win_build_fixture.h"
#include "tests/support/env_var.h"

namespace fs = std::filesystem;

namespace {

// The marker keeps a variable that is not set apart from one whose value is empty.
std::string Value(const EnvTable& table, const WCHAR* name) {
    const WCHAR* value = table.Find(name);
    return value ? Utf8(value) : std::string("<none>");
}

}  // namespace

// The plug-in's own compiler lives in the data folder, and its vcvarsall.bat holds shell commands
// here. A test can therefore decide what a capture finds by rewriting that script, or break the
// capture by removing the Kolbrin link in the tools folder.
class WinToolchainEnv : public WinBuildFixture {
protected:
    fs::path OwnCompiler() const { return DataFolder() / "sdk/compiler/normal"; }
    void SetOwnScript(const std::string& text) { WriteFile(OwnCompiler() / "vcvarsall.bat", text); }
    // The keys come in the order of the cache, with the entry that goes next at the front.
    std::vector<std::string> CacheKeys() const {
        std::vector<std::string> keys;
        for (const auto& entry : compiler.GetEnvCache()) keys.push_back(Utf8(entry.key));
        return keys;
    }
    // Builds the same text the compiler uses as cache key and in its failure messages: the script
    // path in quotes, the architecture, then the extra parameters if there are some, as in
    // "<path>" amd64 a.
    std::string Key(const std::string& params) const {
        const std::string script = Utf8(FromOsPath((OwnCompiler() / "vcvarsall.bat").string()));
        return "\"" + script + "\" amd64" + (params.empty() ? "" : " " + params);
    }
};

TEST_F(WinToolchainEnv, CompilerLookup) {
    const std::u16string data = folders[kBuildFolderPluginData];
    // A name in angle brackets is matched without regard to case or surrounding spaces. Other text
    // is taken as a folder and gets a closing backslash if it lacks one. An empty option means the
    // plug-in's own compiler.
    const struct {
        const WCHAR* option;
        bool xp;
        std::u16string folder;
    } cases[] = {
        {u"<visual studio 2019 生成工具>", false,
         u"C:\\Program Files (x86)\\Microsoft Visual Studio\\2019\\BuildTools\\"},
        {u"  <Visual Studio 2010>  ", false, u"C:\\Program Files (x86)\\Microsoft Visual Studio 10.0\\"},
        {u"D:\\vs\\", false, u"D:\\vs\\"},
        {u"D:\\vs", false, u"D:\\vs\\"},
        {u"", false, data + u"sdk\\compiler\\normal\\"},
        {u"", true, data + u"sdk\\compiler\\normal\\"},  // the xp folder holds no script
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8(NativeCompilerFolder(c.option, data.c_str(), c.xp)), Utf8(c.folder)) << Utf8(c.option);

    // Once the xp folder holds a script it is chosen for XP programs, while other programs stay
    // with the normal folder.
    WriteFile(DataFolder() / "sdk/compiler/winxp/vc/vcvarsall.bat", "");
    EXPECT_EQ(Utf8(NativeCompilerFolder(u"", data.c_str(), true)), Utf8(data + u"sdk\\compiler\\winxp\\"));
    EXPECT_EQ(Utf8(NativeCompilerFolder(u"", data.c_str(), false)), Utf8(data + u"sdk\\compiler\\normal\\"));

    CWString path;
    EXPECT_TRUE(FindNativeCompiler(u"", data.c_str(), true, path));
    EXPECT_EQ(Utf8(path.GetText()), Utf8(data + u"sdk\\compiler\\winxp\\vc\\vcvarsall.bat"));
    // The script is also found in the deeper VC/Auxiliary/Build folder, not only directly under vc
    // as above.
    WriteFile(folder.OsFile("vs/VC/Auxiliary/Build/vcvarsall.bat"), "");
    EXPECT_TRUE(FindNativeCompiler(folder.File("vs").c_str(), data.c_str(), false, path));
    EXPECT_EQ(Utf8(path.GetText()), Utf8(folder.File("vs/VC/Auxiliary/Build/vcvarsall.bat")));
    EXPECT_FALSE(FindNativeCompiler(folder.File("none").c_str(), data.c_str(), false, path));
    // The path still held the result of the search before, so this shows that a failed search
    // clears it.
    EXPECT_TRUE(path.IsEmpty());
}

TEST_F(WinToolchainEnv, CaptureThroughTheOwnScriptAndKolbrin) {
    // The real script of the plug-in's own compiler, with a cross compiler of the test's on PATH.
    fs::copy_file(fs::path(QUARR_WIN_DATA_DIR) / "sdk/compiler/normal/vcvarsall.bat", OwnCompiler() / "vcvarsall.bat",
                  fs::copy_options::overwrite_existing);
    const fs::path tools = folder.OsFile("cross");
    WriteFile(tools / "x86_64-w64-mingw32-g++", "#!/bin/sh\n");
    // The file needs the execute permission, since a search along PATH passes over files that
    // cannot be run.
    fs::permissions(tools / "x86_64-w64-mingw32-g++", fs::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    // The test's folder goes in front, so its compiler is found before one that may be installed.
    // PATH may be unset, hence the check for null.
    ScopedEnvVar path("PATH", tools.string() + ":" + (oldPath ? oldPath : ""));

    Configure();
    const EnvTable* captured = compiler.CaptureToolchainEnvironment();
    ASSERT_NE(captured, nullptr) << Messages();
    EXPECT_EQ(Value(*captured, u"VisualStudioVersion"), "16.0");
    EXPECT_TRUE(Value(*captured, u"PATH").starts_with((OwnCompiler() / "bin").string() + ":"))
        << Value(*captured, u"PATH");
    EXPECT_EQ(Value(*captured, u"WindowsSdkDir"), "/usr/x86_64-w64-mingw32/");
    EXPECT_EQ(Value(*captured, u"QUARR_CROSS_PREFIX"), "x86_64-w64-mingw32");
    EXPECT_EQ(Value(*captured, u"INCLUDE"), (OwnCompiler() / "include").string() + ":/usr/x86_64-w64-mingw32/include");

    // A second build starts no child: without Kolbrin it still gets the environment.
    fs::remove(DataFolder() / "tools" / "Kolbrin");
    Configure();
    // The same pointer as before: the table comes from the cache and is not a new one with equal
    // content.
    EXPECT_EQ(compiler.CaptureToolchainEnvironment(), captured);

    // Without the cross compiler the script names the package to install.
    ScopedEnvVar noCross("PATH", "/usr/bin:/bin");
    // The package named below is the i686 one, so this is another target than the one captured
    // above, and the cached table cannot answer for it.
    Configure(1);
    // Kolbrin was removed above and has to be back, or the capture would fail for want of the tool
    // before the script could report the package.
    fs::create_symlink(QUARR_KOLBRIN, DataFolder() / "tools" / "Kolbrin");
    EXPECT_EQ(compiler.CaptureToolchainEnvironment(), nullptr);
    EXPECT_TRUE(caller.Has("g++-mingw-w64-i686")) << Messages();
}

TEST_F(WinToolchainEnv, CacheKeepsFourEnvironments) {
    // After d the cache is full with a, b, c, d. Using a again moves it to the end, giving b, c,
    // d, a, and e then pushes out b, the one unused for longest.
    for (const WCHAR* params : {u"a", u"b", u"c", u"d", u"a", u"e"}) {
        // The option has to be set before Configure, which takes the settings over into the
        // compiler.
        globalOptions.native_compie_param.Assign(params);
        Configure();
        ASSERT_NE(compiler.CaptureToolchainEnvironment(), nullptr) << Messages();
    }
    EXPECT_EQ(CacheKeys(), (std::vector<std::string>{Key("c"), Key("d"), Key("a"), Key("e")}));
}

TEST_F(WinToolchainEnv, CaptureFailures) {
    Configure();
    // The script is read into a running shell, so return ends it with a status. What it printed
    // before becomes part of the message; without output, as in the next step, the shorter message
    // is used.
    SetOwnScript("echo the script broke\nreturn 1\n");
    EXPECT_EQ(compiler.CaptureToolchainEnvironment(), nullptr);
    EXPECT_TRUE(caller.Has("3|" + WinMessage(kPwMsgEnvCaptureFailedWith, Utf8ToUtf16(Key("").data(), Key("").size()).c_str(),
                                             u"the script broke")))
        << Messages();
    SetOwnScript("return 1\n");
    EXPECT_EQ(compiler.CaptureToolchainEnvironment(), nullptr);
    EXPECT_TRUE(caller.Has("3|" + WinMessage(kPwMsgEnvCaptureFailed, Utf8ToUtf16(Key("").data(), Key("").size()).c_str())))
        << Messages();
    // Failed captures are not kept, so the next attempt runs the script again.
    EXPECT_TRUE(compiler.GetEnvCache().empty());

    fs::remove(DataFolder() / "tools" / "Kolbrin");
    // The script is a working one again, which leaves the missing tool as the only cause of the
    // failure.
    SetOwnScript(kStubCompilerScript);
    caller.Reset();
    EXPECT_EQ(compiler.CaptureToolchainEnvironment(), nullptr);
    const std::string detail = WinMessage(kPwMsgEnvToolMissing, Shown(DataFolder() / "tools" / "Kolbrin").c_str());
    EXPECT_TRUE(caller.Has(detail)) << Messages();

    // A build whose tool chain names no Visual Studio version ends with 336.
    fs::create_symlink(QUARR_KOLBRIN, DataFolder() / "tools" / "Kolbrin");
    // This capture itself succeeds; it is the build that then refuses an environment without
    // VisualStudioVersion.
    SetOwnScript("WindowsSdkDir=/x/\nexport WindowsSdkDir\n");
    const std::u16string program = WinProgram();
    AddDocument("main.tsq", &program);
    EXPECT_FALSE(Build());
    EXPECT_TRUE(caller.Has("3|" + WinMessage(kPwMsgNotVisualStudio))) << Messages();
}

TEST_F(WinToolchainEnv, TwoCapturesAtOnceStayApart) {
    // The pause makes the two captures overlap, so a file or variable used by both would show up
    // as the same WHO in both tables.
    WriteFile(folder.OsFile("vsa/vcvarsall.bat"), "WHO=a\nexport WHO\nsleep 0.3\n");
    WriteFile(folder.OsFile("vsb/vcvarsall.bat"), "WHO=b\nexport WHO\nsleep 0.3\n");
    TestWinCompiler other;
    globalOptions.native_compiler.Assign(folder.File("vsa").c_str());
    Configure();
    // The option is global, so each compiler has to load its settings while its own folder is set.
    // The threads start only when both have done so.
    globalOptions.native_compiler.Assign(folder.File("vsb").c_str());
    ASSERT_EQ(other.PrepareCompile(request, &caller, services, -1), 1);
    other.LoadBuildSettings();
    const EnvTable* first = nullptr;
    const EnvTable* second = nullptr;
    // Each thread writes its own pointer, and the pointers are read only after both joins.
    std::thread a([&] { first = compiler.CaptureToolchainEnvironment(); });
    std::thread b([&] { second = other.CaptureToolchainEnvironment(); });
    a.join();
    b.join();
    ASSERT_TRUE(first && second) << Messages();
    EXPECT_EQ(Value(*first, u"WHO"), "a");
    EXPECT_EQ(Value(*second, u"WHO"), "b");
}

TEST_F(WinToolchainEnv, WindowsSdkChoice) {
    Configure();
    // No capture runs in this test, so the version that a capture would have supplied is set by
    // hand.
    compiler.SetVsVersion(16.0);
    EnvTable captured;
    captured.SetVariable(u"INCLUDE", u"/vs/include", false);
    captured.SetVariable(u"WindowsSdkDir", u"/opt/winsdk/10.0.19041.0/", false);
    EnvTable environment;
    std::u16string version;
    ASSERT_TRUE(compiler.SelectWindowsSdk(captured, environment, version));
    // The version is the last folder name in WindowsSdkDir.
    EXPECT_EQ(Utf8(version), "10.0.19041.0");
    EXPECT_EQ(Value(environment, u"INCLUDE"), "/vs/include");

    // Without WindowsSdkDir the configuration file serves when it is usable.
    captured.RemoveVariable(u"WindowsSdkDir");
    const fs::path sdk = DataFolder() / "sdk/winsdk";
    WriteFile(sdk / "quarr_winsdk.cfg",
              "sdk_version = \"10.0.1\"\nx64.include = \"inc; /abs/inc2\"\nx64.lib = \"lib\"\nx64.bin = \"bin\"\n"
              "x64.libpath = \"lp\"\n");
    ASSERT_TRUE(compiler.SelectWindowsSdk(captured, environment, version)) << Messages();
    EXPECT_EQ(Utf8(version), "10.0.1");
    // Relative folders are joined to the folder of the configuration file, absolute ones stay, and
    // the space after the semicolon is dropped. The SDK's folders go in front of the captured
    // ones.
    EXPECT_EQ(Value(environment, u"INCLUDE"), (sdk / "inc").string() + ":/abs/inc2:/vs/include");
    EXPECT_EQ(Value(environment, u"LIB"), (sdk / "lib").string());
    EXPECT_EQ(Value(environment, u"LIBPATH"), (sdk / "lp").string());
    EXPECT_TRUE(Value(environment, u"PATH").starts_with((sdk / "bin").string()));

    // An unusable file (no SDK version) and no WindowsSdkDir: 342 with the version.
    WriteFile(sdk / "quarr_winsdk.cfg", "x64.include = \"inc\"\nx64.lib = \"lib\"\nx64.bin = \"bin\"\n");
    EXPECT_FALSE(compiler.SelectWindowsSdk(captured, environment, version));
    EXPECT_TRUE(caller.Has("3|" + WinMessage(kPwMsgNoWindowsSdk, 16.0))) << Messages();

    // Programs for XP need tools older than 2019 and an SDK 7.x.
    globalOptions.xp_supported = 1;
    Configure();
    compiler.SetVsVersion(16.0);
    EXPECT_FALSE(compiler.SelectWindowsSdk(captured, environment, version));
    EXPECT_TRUE(caller.Has("3|" + WinMessage(kPwMsgXpNeedsOlderTools))) << Messages();
    // Version 14.0 passes the check of the tools, so the refusal now comes from the missing SDK.
    compiler.SetVsVersion(14.0);
    EXPECT_FALSE(compiler.SelectWindowsSdk(captured, environment, version));
    EXPECT_TRUE(caller.Has("3|" + WinMessage(kPwMsgNoXpSdk))) << Messages();
    // These three folders, even empty, are enough for winsdk7 to be accepted.
    for (const char* sub : {"include", "bin/x64", "lib/x64"}) fs::create_directories(DataFolder() / "sdk/winsdk7" / sub);
    ASSERT_TRUE(compiler.SelectWindowsSdk(captured, environment, version)) << Messages();
    EXPECT_EQ(Utf8(version), "v7.x");
    const fs::path sdk7 = DataFolder() / "sdk/winsdk7";
    // The table still held the paths of 10.0.1 from the earlier call. None of them remain, so a
    // selection starts from the captured environment and not from what the table held. The gl
    // folder is added without a check that it exists.
    EXPECT_EQ(Value(environment, u"INCLUDE"),
              (sdk7 / "include").string() + ":" + (sdk7 / "include/gl").string() + ":/vs/include");
    EXPECT_EQ(Value(environment, u"LIB"), (sdk7 / "lib/x64").string());
}

// With false the value replaces the old one, with true it goes in front of it with a colon
// between. An empty value changes nothing in either mode and creates no variable.
TEST(WinToolchainEnvTable, SetVarNeverErases) {
    EnvTable table;
    table.SetVariable(u"A", u"1", false);
    table.SetVariable(u"A", u"", false);
    table.SetVariable(u"A", u"", true);
    table.SetVariable(u"B", u"", false);
    EXPECT_EQ(Value(table, u"A"), "1");
    EXPECT_EQ(table.Find(u"B"), nullptr);
    table.SetVariable(u"A", u"0", true);
    EXPECT_EQ(Value(table, u"A"), "0:1");
    // The folders are include, bin and lib in this order. The empty bin folder leaves PATH unset,
    // and the include folder brings its gl folder along.
    AddSdkPaths(table, u"/i", u"", u"/l");
    EXPECT_EQ(Value(table, u"INCLUDE"), "/i:/i/gl");
    EXPECT_EQ(table.Find(u"PATH"), nullptr);
    EXPECT_EQ(Value(table, u"LIB"), "/l");
}
