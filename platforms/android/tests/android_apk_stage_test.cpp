// The APK stage of a build: the JDK and API levels it settles, the signing key it chooses (the per-user
// debug and release key stores made once, the fixed debug store as the fallback, 156 for a user project
// without a key), the SDK tools with the test SDK, and the hand-over record.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platforms/android/android_tool_paths.h"
#include "platforms/android/tests/android_build_fixture.h"
#include "system/child_process.h"

#if defined(QUARR_TEST_SDK) && defined(QUARR_ANDROID_DATA_BUILT)

namespace {

namespace fs = std::filesystem;

// The qualified name calls CPACompiler's own BuildApk without virtual dispatch, so an override in
// a derived compiler cannot lead the call back to this hook.
bool RealApkStage(CPACompiler& compiler, EnvTable& environment) { return compiler.CPACompiler::BuildApk(environment); }

// A Java class of the program's package, in place of the Java generator's files.
void WriteStubJava(CPACompiler& compiler) {
    // The folder, package and class name have to match what BuildProgram declares, the package
    // com.demo.app and the start-up class Main, because the tests expect com.demo.app.Main as the
    // launch component.
    const fs::path folder = ToOsPath(compiler.GetActiveFolder(kActiveJavaSource).GetText());
    fs::create_directories(folder / "com/demo/app");
    std::ofstream(folder / "com/demo/app/Main.java") << "package com.demo.app;\npublic class Main extends android.app.Activity { }\n";
    compiler.KeepGeneratedFile(FromOsPath((folder / "com/demo/app/Main.java").string()).c_str());
    // aapt writes an R class only for a project with resources.
    const fs::path values = fs::path(ToOsPath(compiler.GetActiveFolder(kActiveResource).GetText())) / "values";
    fs::create_directories(values);
    std::ofstream(values / "demo_strings.xml") << "<resources><string name=\"demo\">演示</string></resources>\n";
}

// Runs builds through the real APK stage with a JDK, the test SDK and a stub in place of the Java
// generator. SetUp prepares the tools and the fallback key store, a test then adjusts options,
// request or folders, and BuildProgram compiles a small program with them. The key store paths
// repeat those the signing code forms, so the tests can look at the files it leaves behind.
class AndroidApkStage : public AndroidBuildFixture {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp at once and the test body is not run, so a machine without
        // a JDK reports skipped tests, not failed ones.
        if (!FindJdkOfPathJavac(jdk)) GTEST_SKIP() << "no JDK";
        sdk = FromOsPath(std::string(QUARR_TEST_SDK) + "/");
        services.jdkFolder = jdk.GetText();
        services.sdkFolder = sdk.c_str();
        compiler.apkStage = RealApkStage;
        compiler.javaWriter = WriteStubJava;
        fs::create_directories(Folder(kBuildFolderPluginData) / "keys");
        // Puts the fixed debug store where ChooseDebugKeyStore looks for its fallback, the keys
        // folder of the plug-in data. Without options copy_file throws when the target exists, so
        // each test needs a data folder that does not hold the store yet.
        fs::copy_file(fs::path(QUARR_ANDROID_DATA_BUILT) / "keys/qdebug.keystore",
                      Folder(kBuildFolderPluginData) / "keys/qdebug.keystore");
        SetOption(u"project.min_runtime_adk_ver", u"21");
        SetOption(u"project.out_apk_file_pure_name", u"demo");
    }
    // The attributes are spliced in directly after the start-up class's output name, so a text
    // that is not empty has to begin with a space. The document list is emptied first, which lets
    // one test build several times without carrying over the earlier program.
    bool BuildProgram(const std::u16string& startupAttributes = u"") {
        documentPaths.clear();
        const std::u16string program =
            u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\r\n\r\n包 测试.安卓 <@输出名 = \"com.demo.app\">\r\n\r\n"
            u"类 窗口 <公开 @输出名 = \"@AndComActivity\" @禁止创建对象 = 真>\r\n{\r\n}\r\n\r\n"
            u"类 启动类 <公开 基础类 = 窗口 @输出名 = \"Main\"" + startupAttributes + u">\r\n{\r\n}\r\n";
        AddDocument("demo.tsq", &program);
        return Build();
    }
    fs::path DebugKeyStore() const { return Folder(kBuildFolderClassLibraryData) / "key/qdebug.keystore"; }
    fs::path ReleaseKeyStore() const { return Folder(kBuildFolderClassLibraryData) / "key/qrelease.keystore"; }
    // Keeps only the nine permission bits, so the result compares directly with 0600. A file that
    // cannot be examined gives 0, which makes such a comparison fail as well.
    static unsigned Mode(const fs::path& path) {
        struct stat info {};
        return stat(path.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
    }
    // The IDE's program folder, whose parent is the installation root.
    void SetProgramFolder(const std::string& name) {
        // Joining with an empty name adds the final separator that folder texts carry;
        // IsSystemProject strips it again before it looks for the parent. The text entry is taken
        // from the string's buffer and so is set again after the string changes.
        folders[kBuildFolderProgram] = FromOsPath((folder.OsFile(name) / "").string());
        folderTexts[kBuildFolderProgram] = folders[kBuildFolderProgram].c_str();
    }
    std::string Output() const { return ToOsPath(compiler.GetOutputFile().GetText()); }

    CWString jdk;
    std::u16string sdk;
};

}  // namespace

// The first build finds no per-user store and has keytool make one, announced by message 117. The
// second finds it and returns early from ChooseDebugKeyStore, so the message is absent and the
// file keeps its write time. Making a new key each time would change the signature of every debug
// build, and Android refuses to update an installed app whose signature differs.
TEST_F(AndroidApkStage, ADebugBuildMakesTheRandomKeyOnceAndHandsOverTheLaunchComponent) {
    request.words[3] = 1;  // start after the build
    ASSERT_TRUE(BuildProgram()) << Messages();
    EXPECT_TRUE(caller.Has(AndroidMessage(117))) << Messages();
    EXPECT_TRUE(caller.Has(AndroidMessage(11, Output().c_str()))) << Messages();
    ASSERT_TRUE(fs::exists(DebugKeyStore()));
    // MakeKeyStore replaces the permissions after keytool has run, so the mode does not depend on
    // the umask of the test run.
    EXPECT_EQ(Mode(DebugKeyStore()), 0600u);
    const CCompileStateInfo& state = compiler.GetCompileStateRecord();
    EXPECT_EQ(Utf8(state.resultFile), Utf8(compiler.GetOutputFile().GetText()));
    EXPECT_EQ(Utf8(state.text2), "com.demo.app/com.demo.app.Main");
    EXPECT_EQ(Utf8(state.text3), "com.demo.app");
    // 21 is the level SetUp stores in project.min_runtime_adk_ver.
    EXPECT_EQ(state.value1, 21);
    // The value is 1 after this debug build but 0 after the release build in ReleaseKeys, although
    // both ask for a start after the build.
    EXPECT_EQ(state.value2, 1);
    EXPECT_TRUE(caller.gotRecord);

    const auto written = fs::last_write_time(DebugKeyStore());
    ASSERT_TRUE(BuildProgram()) << Messages();
    EXPECT_FALSE(caller.Has(AndroidMessage(117))) << Messages();
    EXPECT_EQ(fs::last_write_time(DebugKeyStore()), written);
    EXPECT_TRUE(compiler.GetToolSet().tools[kToolSlotApksigner].IsEmpty());  // target below 30: jarsigner
}

TEST_F(AndroidApkStage, WhenKeytoolFailsTheFixedDebugKeySigns) {
    // A file where the key folder belongs: keytool cannot write the store there.
    fs::create_directories(Folder(kBuildFolderClassLibraryData));
    std::ofstream(Folder(kBuildFolderClassLibraryData) / "key") << "a file";
    SetOption(u"project.target_adk_ver", u"30");
    ASSERT_TRUE(BuildProgram()) << Messages();
    const std::string fallback = (Folder(kBuildFolderPluginData) / "keys/qdebug.keystore").string();
    // Message 123 names both stores and comes from the branch taken once CreateFolderTree has
    // reported success, so the step that fails here is MakeKeyStore. The build still succeeds,
    // since ChooseSigningKey returns true for a debug build whichever store is chosen.
    EXPECT_TRUE(caller.Has(AndroidMessage(123, DebugKeyStore().string().c_str(), fallback.c_str()))) << Messages();
    EXPECT_FALSE(compiler.GetToolSet().tools[kToolSlotApksigner].IsEmpty());  // target 30: apksigner
}

TEST_F(AndroidApkStage, WhenTheKeyFolderCannotBeMadeTheFixedDebugKeySigns) {
    // The per-user data folder is a file: no key folder can be made below it.
    fs::path data = Folder(kBuildFolderClassLibraryData);
    // A folder path ending in a separator has an empty file name. parent_path removes the
    // separator, without which the path could not be opened as a plain file below.
    if (data.filename().empty()) data = data.parent_path();
    fs::remove_all(data);
    std::ofstream(data) << "a file";
    ASSERT_TRUE(BuildProgram()) << Messages();
    const std::string fallback = (Folder(kBuildFolderPluginData) / "keys/qdebug.keystore").string();
    // Message 122 names the folder, not the store, because ChooseDebugKeyStore gives up before it
    // calls keytool. That is also why the creation message 117 must be absent.
    EXPECT_TRUE(caller.Has(AndroidMessage(122, (data / "key").string().c_str(), fallback.c_str()))) << Messages();
    EXPECT_FALSE(caller.Has(AndroidMessage(117))) << "no key store is attempted";
}

// Covers both outcomes for a release build without a configured key store. With the program folder
// inst/bin the installation root is inst, the project lies outside it, and the build ends with
// message 156 before any store is made. With sln/bin the root is sln, which holds the project, so
// the per-user release store is made once and then reused.
TEST_F(AndroidApkStage, ReleaseKeys) {
    request.firstCount = 1;  // a release build
    request.words[3] = 1;    // start after the build
    SetProgramFolder("inst/bin");
    EXPECT_FALSE(BuildProgram());
    EXPECT_TRUE(caller.Has(AndroidMessage(156))) << Messages();
    EXPECT_FALSE(fs::exists(ReleaseKeyStore()));

    // The system's own projects lie below the installation root, the parent of the program folder.
    SetProgramFolder("sln/bin");
    ASSERT_TRUE(BuildProgram()) << Messages();
    ASSERT_TRUE(fs::exists(ReleaseKeyStore()));
    EXPECT_EQ(Mode(ReleaseKeyStore()), 0600u);
    const auto written = fs::last_write_time(ReleaseKeyStore());
    ASSERT_TRUE(BuildProgram()) << Messages();
    EXPECT_EQ(fs::last_write_time(ReleaseKeyStore()), written);
    EXPECT_EQ(compiler.GetCompileStateRecord().value2, 0);
}

// Each row: what the program or project asks for, and the message the stage ends with.
TEST_F(AndroidApkStage, LevelsAndRoutesThatEndTheStage) {
    // A row gives extra start-up attributes and optionally one project option. A null key leaves
    // the options as they are and the build a debug build.
    struct Case {
        const char* name;
        const char16_t* startup;
        const WCHAR* key;
        const WCHAR* value;
        std::string message;
    };
    const Case cases[] = {
        {"JDK 17 needs level 34", u" @java.系统需求 = 17", nullptr, nullptr, AndroidMessage(223, QUARR_TEST_SDK, 34)},
        {"JDK 21 has no level", u" @java.系统需求 = 21", nullptr, nullptr, AndroidMessage(225, 21.0)},
        {"an AAB needs Gradle", u"", u"project.compile_aab", u"真", AndroidMessage(305)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Neither the option nor the release flag is reset after a row, so the row that sets them
        // stands last; a row placed after it would run as a release build with that option still
        // on.
        if (c.key) SetOption(c.key, c.value);
        if (c.key) request.firstCount = 1;
        EXPECT_FALSE(BuildProgram(c.startup));
        EXPECT_TRUE(caller.Has(c.message)) << Messages();
        EXPECT_FALSE(fs::exists(Output()));
    }
}

#endif

#if defined(QUARR_TEST_SDK) && defined(QUARR_ANDROID_DATA_BUILT)

namespace {

// An argument as the tool gets it (system paths as they are).
std::u16string Arg(const std::string& text) { return Utf8ToUtf16(text.data(), text.size()); }

// Runs a JDK tool; its output on failure.
std::string RunJdkTool(const std::vector<std::u16string>& args) {
    // The first argument is the tool's own path. Success gives an empty text, so a caller that
    // compares the result with "" sees the tool's output in the failure report.
    CWString output;
    std::uint32_t exitCode = kExitCodeNone;
    const int ran = RunArgsCaptureOutput(nullptr, args, nullptr, kOutputUtf8, &output, &output, false, &exitCode, nullptr);
    return ran == 0 && exitCode == 0 ? std::string() : "failed: " + Utf8(output.GetText());
}

// AAR libraries made with jar: a classes jar with one class, a manifest, R.txt, resources and assets.
class AndroidAarLibraries : public AndroidApkStage {
protected:
    // The manifest merger goes into the plug-in data, where the stage finds it for archives that
    // bring a manifest. A skip in the base SetUp returns only from the base, so these lines still
    // run before the test body is left out.
    void SetUp() override {
        AndroidApkStage::SetUp();
        const fs::path merger = Folder(kBuildFolderPluginData) / "tools/r25.2.3/manifest-merger.jar";
        fs::create_directories(merger.parent_path());
        fs::copy_file(fs::path(QUARR_ANDROID_DATA_BUILT) / "tools/r25.2.3/manifest-merger.jar", merger);
    }
    // The archive at the path below the project folder; the package of its manifest and whether it has
    // an R.txt.
    void MakeAar(const std::string& path, const std::string& package, bool withRTxt) {
        // Builds the archive in three steps: compile one class, pack it as classes.jar, then pack
        // that with the manifest, resources and assets. The ASSERT checks need a function
        // returning void, and a failing one leaves only this function, not the calling test.
        const fs::path work = folder.OsFile("aar-work"), classes = work / "classes";
        // Clearing the work folder keeps files of an earlier archive out of this one; an R.txt
        // left behind would defeat a call with withRTxt false.
        fs::remove_all(work);
        fs::create_directories(work / "src/com/lib/x");
        std::ofstream(work / "src/com/lib/x/Util.java") << "package com.lib.x;\npublic class Util { public static int one() { return 1; } }\n";
        const std::string jdkBin = ToOsPath(jdk.GetText()) + "bin/";
        ASSERT_EQ(RunJdkTool({FromOsPath(jdkBin + "javac"), u"--release", u"8", u"-d", Arg(classes.string()),
                              Arg((work / "src/com/lib/x/Util.java").string())}),
                  "");
        const fs::path content = work / "content";
        fs::create_directories(content / "res/values");
        fs::create_directories(content / "assets");
        ASSERT_EQ(RunJdkTool({FromOsPath(jdkBin + "jar"), u"cf", Arg((content / "classes.jar").string()), u"-C",
                              Arg(classes.string()), u"."}),
                  "");
        // The VIBRATE permission is in no other source of the test program, so finding it in the
        // merged manifest or the APK shows that the library's manifest was used.
        std::ofstream(content / "AndroidManifest.xml")
            << "<manifest xmlns:android=\"http://schemas.android.com/apk/res/android\" package=\"" << package
            << "\">\n    <uses-permission android:name=\"android.permission.VIBRATE\" />\n</manifest>\n";
        std::ofstream(content / "res/values/lib_strings.xml") << "<resources><string name=\"lib_name\">库</string></resources>\n";
        std::ofstream(content / "assets/lib.txt") << "asset";
        // The line names the type, the resource and a number. The R class expected in the
        // unpacking test takes over the names but refers to the program's own R class for the
        // value.
        if (withRTxt) std::ofstream(content / "R.txt") << "int string lib_name 0x7f010001\n";
        const fs::path target = Folder(kBuildFolderProject) / path;
        fs::create_directories(target.parent_path());
        ASSERT_EQ(RunJdkTool({FromOsPath(jdkBin + "jar"), u"cf", Arg(target.string()), u"-C",
                              Arg(content.string()), u"."}),
                  "");
    }
    fs::path Source() const { return Folder(kBuildFolderProjectOutput); }
};

}  // namespace

// Follows one archive through the whole stage: its R class is generated, its manifest merged, its
// class jar copied under a name of its own and its assets taken over.
TEST_F(AndroidAarLibraries, AnArchiveIsUnpackedMergedAndPacked) {
    MakeAar("lib.aar", "com.lib.x", true);
    ASSERT_TRUE(BuildProgram(u" @安卓.外部库 = \"lib.aar\"")) << Messages();
    EXPECT_EQ(ReadFile(Source() / "src/com/lib/x/R.java"),
              "// Generated by Quarr Development Platform - \r\n\r\npackage com.lib.x;\r\n\r\npublic final class R {\r\n\r\n"
              "    public static final class string {\r\n"
              "        public static final int lib_name = _RM.string.lib_name;\r\n    }\r\n\r\n"
              "    private static final class _RM extends com.demo.app.R { }\r\n}\r\n");
    EXPECT_NE(ReadFile(Source() / "AndroidManifest.xml").find("android.permission.VIBRATE"), std::string::npos);
    EXPECT_TRUE(fs::exists(Source() / "libs/aar_lib_classes.jar"));
    EXPECT_TRUE(fs::exists(Source() / "assets/lib.txt"));
    EXPECT_TRUE(fs::exists(Source() / "aar/lib/content/classes.jar"));  // the name is given back
    CWString badging;
    std::uint32_t exitCode = kExitCodeNone;
    // Reads the finished APK with aapt, since the merged manifest in the source folder alone would
    // not show that the permission reached the package.
    RunArgsCaptureOutput(nullptr, {u"/usr/bin/aapt", u"dump", u"badging", Arg(Output())}, nullptr,
                         kOutputUtf8, &badging, nullptr, false, &exitCode, nullptr);
    EXPECT_NE(Utf8(badging.GetText()).find("uses-permission: name='android.permission.VIBRATE'"), std::string::npos)
        << Utf8(badging.GetText());
}

// Each row: the archives and the elements naming them, and what the build says.
TEST_F(AndroidAarLibraries, NamesAndManifests) {
    MakeAar("one/lib.aar", "com.lib.x", false);
    // The same archive named twice counts once and builds. The C++ literal leaves two backslashes
    // in the program text, inside a quoted value there.
    ASSERT_TRUE(BuildProgram(u" @安卓.外部库 = \"one\\\\lib.aar, one\\\\lib.aar\"")) << Messages();
    EXPECT_FALSE(fs::exists(Source() / "src/com/lib/x/R.java"));
    EXPECT_NE(ReadFile(Source() / "AndroidManifest.xml").find("android.permission.VIBRATE"), std::string::npos);
    EXPECT_TRUE(fs::exists(Source() / "libs/aar_lib_classes.jar"));

    // A different archive with the same file name is refused, where repeating the same path was
    // accepted. Both would claim the name lib for their unpacked folder and class jar.
    MakeAar("two/lib.aar", "com.lib.x", false);
    EXPECT_FALSE(BuildProgram(u" @安卓.外部库 = \"one\\\\lib.aar, two\\\\lib.aar\""));
    EXPECT_FALSE(caller.StartingWith("为\"@安卓.外部库\"所设置文件名").empty()) << Messages();

    // A hyphen cannot stand in a Java package name, so no R class could be declared for com.x-y;
    // the message names the archive and its manifest.
    MakeAar("bad/lib.aar", "com.x-y", true);
    EXPECT_FALSE(BuildProgram(u" @安卓.外部库 = \"bad\\\\lib.aar\""));
    EXPECT_TRUE(caller.Has(AndroidMessage(373, (Folder(kBuildFolderProject) / "bad/lib.aar").string().c_str(),
                                          u"AndroidManifest.xml")))
        << Messages();

    EXPECT_FALSE(BuildProgram(u" @安卓.外部库 = \"missing.aar\""));
    EXPECT_TRUE(caller.Has(AndroidMessage(161, u"@安卓.外部库", (Folder(kBuildFolderProject) / "missing.aar").string().c_str())))
        << Messages();
}

// Needs neither a project nor the SDK. The archive name goes in front of the last path part, also
// when there is no folder. Each result is copied into a string before the shared buffer is used
// again.
TEST(AndroidAarItemPath, NameBeforeTheFileName) {
    CWString out;
    EXPECT_EQ(std::u16string(MakeAarItemPath(u"\\b\\content\\classes.jar", out, u"lib")), u"\\b\\content\\aar_lib_classes.jar");
    EXPECT_EQ(std::u16string(MakeAarItemPath(u"classes.jar", out, u"x")), u"aar_x_classes.jar");
}

#endif
