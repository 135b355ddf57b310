// Discovery of the JDK and Android SDK tools on fake trees: a JDK whose java prints a chosen version and
// counts its runs, platforms, build-tools folders and ApkBuilder libraries as the cases need them.
#include "platforms/android/android_sdk_discovery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "port/os_path.h"
#include "port/text_codec.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// Builds small JDK and SDK trees in a scratch folder, runs the tool discovery on them and checks
// which tool paths, versions and messages come out. A test first lays out the files with the
// fixture's helpers, then makes a request for an API level and passes it to the discovery, which
// fills the fixture's shared set, error and note. The java and javac scripts append a line to a
// log at each run, so the tests can also tell whether a result was discovered afresh or reused.
std::string Utf8(const WCHAR* text) { return Utf16ToUtf8(text, std::char_traits<char16_t>::length(text)); }

// Missing parent folders are made and an existing file is overwritten, which lets a test swap one
// JDK for another in place. The jars of the fake trees are made here too, as empty files.
void WriteExecutable(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
    fs::permissions(file, fs::perms::owner_all, fs::perm_options::add);
}

// The set, error and note outlive a single discovery, so a test can call Discover several times
// and see what a later run does to an earlier result. Each test gets a new fixture and with it an
// empty run log.
class AndroidSdkDiscovery : public ::testing::Test {
protected:
    // A JDK whose java (and javac) print the version text and note each run; an empty text makes both
    // fail.
    void Jdk(const std::string& version, bool withJarsigner = true) {
        // Calling Jdk again rewrites the scripts but not this log, so runs add up over the whole
        // test.
        const std::string log = folder.OsFile("java-runs").string();
        // The version goes to standard error, where a real "java -version" prints it.
        const std::string body = version.empty()
                                     ? "#!/bin/sh\necho run >> '" + log + "'\nexit 1\n"
                                     : "#!/bin/sh\necho run >> '" + log + "'\necho 'openjdk version \"" + version +
                                           "\" 2025-04-15' >&2\n";
        for (const char* tool : {"java", "javac"}) WriteExecutable(folder.OsFile("jdk/bin/" + std::string(tool)), body);
        for (const char* tool : {"jar", "keytool"}) WriteExecutable(folder.OsFile("jdk/bin/" + std::string(tool)), "");
        // Leaving jarsigner out only skips making it; one made by an earlier call stays.
        if (withJarsigner) WriteExecutable(folder.OsFile("jdk/bin/jarsigner"), "");
    }
    void Platform(int level) { WriteExecutable(folder.OsFile("sdk/platforms/android-" + std::to_string(level) + "/android.jar"), ""); }
    void BuildTools(const std::string& version) {
        // Each folder gets both dexers and apksigner, so which of their slots are filled depends
        // on the request and not on what the folder lacks.
        for (const char* tool : {"aapt", "zipalign", "dx.jar", "d8.jar", "apksigner.jar"})
            WriteExecutable(folder.OsFile("sdk/build-tools/" + version + "/" + tool), "");
    }
    void Sdklib(const std::string& name) { WriteExecutable(folder.OsFile("sdk/tools/lib/" + name), ""); }
    // A complete SDK at the level with one build-tools folder.
    void Sdk(int level, const std::string& buildTools) {
        Platform(level);
        BuildTools(buildTools);
        Sdklib("sdklib-25.2.2.jar");
        WriteExecutable(folder.OsFile("sdk/platform-tools/adb"), "");
        // The temporary folder must exist, or the discovery refuses the request. It lies beside
        // the SDK, not in it.
        fs::create_directories(folder.OsFile("temp"));
    }
    // The paths are put together without checking them, so a request can name things the tree does
    // not hold. An empty version leaves the choice to the discovery, which then takes 1.8 for the
    // levels used here.
    CAndroidToolRequest Request(int level, const WCHAR* version = u"") {
        CAndroidToolRequest request;
        request.jdkFolder.Assign(folder.File("jdk/").c_str());
        request.jdkVersion.Assign(version);
        request.androidJar.Assign(folder.File("sdk/platforms/android-" + std::to_string(level) + "/android.jar").c_str());
        request.tempFolder.Assign(folder.File("temp/").c_str());
        return request;
    }
    bool Discover(const CAndroidToolRequest& request) { return DiscoverAndroidTools(set, request, error, note); }
    std::string Tool(AndroidToolSlot slot) { return ToOsPath(set.GetTool(slot)); }
    std::string Error() const { return Utf8(error.GetText()); }
    // A log that does not exist fails the first read and counts as no runs.
    int JavaRuns() const {
        std::ifstream in(folder.OsFile("java-runs"));
        int runs = 0;
        for (std::string line; std::getline(in, line);) ++runs;
        return runs;
    }

    ScratchFolder folder;
    CAndroidToolSet set;
    CWString error, note;
};

TEST_F(AndroidSdkDiscovery, FindsEveryToolOfACompleteTree) {
    Jdk("17.0.15");
    Sdk(29, "29.0.3");
    ASSERT_TRUE(Discover(Request(29))) << Error();
    EXPECT_TRUE(set.valid);
    EXPECT_EQ(set.jdkMajor, 17);
    EXPECT_EQ(set.jdkMinor, 0);
    EXPECT_EQ(set.apiLevel, 29);
    EXPECT_EQ(ToOsPath(set.sdkRoot.GetText()), folder.OsFile("sdk").string() + "/");
    EXPECT_EQ(Utf8(set.requiredJdkVersion.GetText()), "1.8");
    EXPECT_EQ(Tool(kToolSlotJava), folder.OsFile("jdk/bin/java").string());
    EXPECT_EQ(Tool(kToolSlotAapt), folder.OsFile("sdk/build-tools/29.0.3/aapt").string());
    EXPECT_EQ(Tool(kToolSlotDx), folder.OsFile("sdk/build-tools/29.0.3/dx.jar").string());
    // The build-tools folder holds d8.jar and apksigner.jar, but the request asks for neither, so
    // their slots stay empty.
    EXPECT_TRUE(set.tools[kToolSlotD8].IsEmpty());
    EXPECT_TRUE(set.tools[kToolSlotApksigner].IsEmpty());
    EXPECT_EQ(Tool(kToolSlotJarsigner), folder.OsFile("jdk/bin/jarsigner").string());
    EXPECT_EQ(Tool(kToolSlotSdklib), folder.OsFile("sdk/tools/lib/sdklib-25.2.2.jar").string());
    EXPECT_EQ(Tool(kToolSlotAdb), folder.OsFile("sdk/platform-tools/adb").string());
    EXPECT_TRUE(note.IsEmpty());
}

// With JDK 11 the newer 34.0.0 folder is passed over and 30.0.3 is taken. Once the JDK is 17, the
// same request picks 34.0.0, so the choice is the highest folder the JDK can run and not simply
// the highest.
TEST_F(AndroidSdkDiscovery, ChoosesBuildToolsTheJdkCanRun) {
    Sdk(30, "30.0.3");
    BuildTools("34.0.0");
    Jdk("11.0.2");
    ASSERT_TRUE(Discover(Request(30))) << Error();
    EXPECT_EQ(Tool(kToolSlotAapt), folder.OsFile("sdk/build-tools/30.0.3/aapt").string());
    Jdk("17.0.1");
    ASSERT_TRUE(Discover(Request(30))) << Error();
    EXPECT_EQ(Tool(kToolSlotAapt), folder.OsFile("sdk/build-tools/34.0.0/aapt").string());
}

TEST_F(AndroidSdkDiscovery, D8AndApksignerReplaceDxAndJarsigner) {
    Jdk("17", false);
    Sdk(30, "30.0.3");
    CAndroidToolRequest request = Request(30);
    // Without the two flags jarsigner is required, and its absence alone fails the discovery.
    EXPECT_FALSE(Discover(request));
    EXPECT_NE(Error().find("jdk/bin/jarsigner"), std::string::npos) << Error();
    request.useD8 = request.useApksigner = true;
    ASSERT_TRUE(Discover(request)) << Error();
    EXPECT_EQ(Tool(kToolSlotD8), folder.OsFile("sdk/build-tools/30.0.3/d8.jar").string());
    EXPECT_EQ(Tool(kToolSlotApksigner), folder.OsFile("sdk/build-tools/30.0.3/apksigner.jar").string());
    // The replaced tools are left empty even though dx.jar is there. The pipeline can thus tell
    // from the slots which tools to use.
    EXPECT_TRUE(set.tools[kToolSlotDx].IsEmpty());
    EXPECT_TRUE(set.tools[kToolSlotJarsigner].IsEmpty());
}

// Each row: the tree and the request, and the text the discovery fails with.
TEST_F(AndroidSdkDiscovery, FailsWithOneErrorText) {
    // The platform and build-tools fields shape the tree, while the version is the JDK version the
    // request asks for, empty for the default.
    struct Case {
        const char* name;
        const char* jdk;
        int platform;
        const char* buildTools;
        const WCHAR* version;
        const char* error;
    };
    // Three numbers are weighed: the JDK found, the version requested and the highest the platform
    // reads. Requesting 17 with JDK 11 fails on the first; requesting 11 for level 30, which reads
    // at most 1.8, fails on the last. "1.6" is a number but below the minimum, whereas "x8" is no
    // number, and the two get different texts. Build tools 29.0.3 are too old for level 30, so
    // aapt counts as missing.
    const Case cases[] = {
        {"JDK 11 with platform 34", "11.0.2", 34, "34.0.0", u"", "所指定Android系统(版本34,API级别34)使用了JDK版本17,但是当前所配置的JDK版本为11.0,请升级您的JDK."},
        {"JDK below the required", "11.0.2", 30, "30.0.3", u"17", "当前程序指定了至少使用JDK版本17编译,但是当前所配置的JDK版本为11.0,请修改您所使用的JDK."},
        {"platform below the required JDK", "17.0.2", 30, "30.0.3", u"11", "当前程序指定了使用JDK版本11编译,但是所指定对应的Android系统(版本30,API级别30)只能识别JDK版本最大为1.8的程序."},
        // Every level below 24 needs a JDK below 1.8, the least a build may ask for, so the platform
        // check comes before aapt's minimum level 23 can be met.
        {"platform 21 with build tools 22", "17.0.2", 21, "22.0.1", u"",
         "当前程序指定了使用JDK版本1.8编译,但是所指定对应的Android系统(版本5.0.1,API级别21)只能识别JDK版本最大为1.7的程序."},
        {"build tools below the platform", "17.0.2", 30, "29.0.3", u"", "所指定的工具软件\"aapt\"不存在"},
        {"version text too small", "17.0.2", 30, "30.0.3", u"1.6", "所指定使用的JDK版本号\"1.6\"格式无效或者太小(不能低于1.8)"},
        {"version text not a number", "17.0.2", 30, "30.0.3", u"x8", "所指定使用的JDK版本号\"x8\"格式无效"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The SDK of the row before must go, or its platform or build tools could satisfy this
        // row.
        fs::remove_all(folder.OsFile("sdk"));
        Jdk(c.jdk);
        Sdk(c.platform, c.buildTools);
        EXPECT_FALSE(Discover(Request(c.platform, c.version)));
        // Some rows give only a part of the message, so the text is searched for and not compared
        // whole.
        EXPECT_NE(Error().find(c.error), std::string::npos) << Error();
        EXPECT_FALSE(set.valid);
    }
}

TEST_F(AndroidSdkDiscovery, MissingFoldersAndFilesAreNamed) {
    Jdk("17");
    Sdk(30, "30.0.3");
    CAndroidToolRequest request = Request(30);
    // Level 31 has no folder in this tree. Each step below starts from a fresh request, so only
    // one thing is wrong at a time.
    request.androidJar.Assign(folder.File("sdk/platforms/android-31/android.jar").c_str());
    EXPECT_FALSE(Discover(request));
    EXPECT_NE(Error().find("所提供的android.jar文件位置"), std::string::npos);
    request = Request(30);
    request.tempFolder.Assign(folder.File("no-temp").c_str());
    EXPECT_FALSE(Discover(request));
    EXPECT_EQ(Error(), "所提供的临时工作目录\"" + folder.OsFile("no-temp").string() + "\"为空/不存在/无效");
    request = Request(30);
    request.jdkFolder.Free();
    EXPECT_FALSE(Discover(request));
    EXPECT_NE(Error().find("所提供的Java SDK目录"), std::string::npos);
    // This removes a file from the tree itself, which no new request can restore, so it comes
    // last.
    fs::remove(folder.OsFile("sdk/platform-tools/adb"));
    EXPECT_FALSE(Discover(Request(30)));
    EXPECT_EQ(Error(), "所指定的工具软件\"" + folder.OsFile("sdk/platform-tools/adb").string() + "\"不存在");
}

// Both scripts exit with 1, so java is tried, then javac, and then 1.8 is assumed. The discovery
// still succeeds, because level 29 needs no more than that, and the message goes into the note
// instead of the error.
TEST_F(AndroidSdkDiscovery, AnUnreadableJdkVersionIsTakenAs18WithANote) {
    Jdk("");
    Sdk(29, "29.0.3");
    ASSERT_TRUE(Discover(Request(29))) << Error();
    EXPECT_EQ(Utf8(note.GetText()), "获取当前所使用JDK版本失败");
    EXPECT_EQ(set.jdkMajor, 1);
    EXPECT_EQ(set.jdkMinor, 8);
    EXPECT_EQ(JavaRuns(), 2);  // java, then javac
}

// The plain sdklib.jar is used while no numbered one exists. With 25.2.2 and 26.0.0-dev both
// present, level 30 takes 26.0.0-dev. When all are gone, the error names the plain file.
TEST_F(AndroidSdkDiscovery, ApkBuilderLibraryByLevelWithPlainFallback) {
    Jdk("17");
    Sdk(30, "30.0.3");
    fs::remove(folder.OsFile("sdk/tools/lib/sdklib-25.2.2.jar"));
    Sdklib("sdklib.jar");
    ASSERT_TRUE(Discover(Request(30))) << Error();
    EXPECT_EQ(Tool(kToolSlotSdklib), folder.OsFile("sdk/tools/lib/sdklib.jar").string());
    Sdklib("sdklib-26.0.0-dev.jar");
    Sdklib("sdklib-25.2.2.jar");
    ASSERT_TRUE(Discover(Request(30))) << Error();
    EXPECT_EQ(Tool(kToolSlotSdklib), folder.OsFile("sdk/tools/lib/sdklib-26.0.0-dev.jar").string());
    fs::remove(folder.OsFile("sdk/tools/lib/sdklib.jar"));
    fs::remove(folder.OsFile("sdk/tools/lib/sdklib-26.0.0-dev.jar"));
    fs::remove(folder.OsFile("sdk/tools/lib/sdklib-25.2.2.jar"));
    EXPECT_FALSE(Discover(Request(30)));
    EXPECT_EQ(Error(), "所指定的工具软件\"" + folder.OsFile("sdk/tools/lib/sdklib.jar").string() + "\"不存在");
}

TEST_F(AndroidSdkDiscovery, LinkedToolsCountAsFiles) {
    Jdk("17");
    Sdk(29, "29.0.3");
    fs::remove(folder.OsFile("sdk/build-tools/29.0.3/aapt"));
    WriteExecutable(folder.OsFile("elsewhere/aapt"), "");
    // The link is followed to see that the file exists, but the path kept is the link's own and
    // not its target.
    fs::create_symlink(folder.OsFile("elsewhere/aapt"), folder.OsFile("sdk/build-tools/29.0.3/aapt"));
    ASSERT_TRUE(Discover(Request(29))) << Error();
    EXPECT_EQ(Tool(kToolSlotAapt), folder.OsFile("sdk/build-tools/29.0.3/aapt").string());
}

TEST_F(AndroidSdkDiscovery, AnEqualRequestReusesTheSetWithoutRunningJava) {
    Jdk("17");
    Sdk(29, "29.0.3");
    CAndroidToolRequest request = Request(29);
    ASSERT_TRUE(PrepareAndroidToolSet(set, request, error, note)) << Error();
    EXPECT_EQ(JavaRuns(), 1);
    CAndroidToolRequest sameIgnoringCase = Request(29);
    // The request differs only in the case of one path and counts as equal. On a file system that
    // tells case apart there is no "TEMP" folder, so a new discovery would fail here.
    sameIgnoringCase.tempFolder.Assign(folder.File("TEMP/").c_str());
    ASSERT_TRUE(PrepareAndroidToolSet(set, sameIgnoringCase, error, note));
    EXPECT_EQ(JavaRuns(), 1);
    // "1.80" has the value of 1.8 but is a different request, so java runs a second time. Changing
    // a flag does the same below.
    CAndroidToolRequest otherVersion = Request(29, u"1.80");
    ASSERT_TRUE(PrepareAndroidToolSet(set, otherVersion, error, note)) << Error();
    EXPECT_EQ(JavaRuns(), 2);
    otherVersion.useApksigner = true;
    ASSERT_TRUE(PrepareAndroidToolSet(set, otherVersion, error, note)) << Error();
    EXPECT_EQ(JavaRuns(), 3);
    // A failed discovery leaves no valid set behind: the next equal request discovers again.
    fs::remove(folder.OsFile("sdk/platform-tools/adb"));
    EXPECT_FALSE(PrepareAndroidToolSet(set, request, error, note));
    EXPECT_FALSE(PrepareAndroidToolSet(set, request, error, note));
    // Three runs came before. The first failing call adds one, since its request differs from the
    // last, and the second adds another although its request is equal, because the set was left
    // invalid. Java runs before the missing adb is noticed.
    EXPECT_EQ(JavaRuns(), 5);
}

TEST(AndroidApiLevels, TableRowsAndJarPaths) {
    // Level 6 has no row of its own and gets "Unknown" with 1.8; the named rows start by level 7
    // at the latest.
    EXPECT_EQ(std::u16string(GetAndroidApiLevelRow(6).versionName), u"Unknown");
    EXPECT_DOUBLE_EQ(GetAndroidApiLevelRow(6).jdkVersion, 1.8);
    EXPECT_EQ(std::u16string(GetAndroidApiLevelRow(7).versionName), u"2.1");
    EXPECT_EQ(std::u16string(GetAndroidApiLevelRow(20).versionName), u"4.4W2");
    // The version is the highest the platform reads: 1.7 at level 23, 1.8 at 31, 11 at 33 and 17
    // from 34.
    EXPECT_DOUBLE_EQ(GetAndroidApiLevelRow(23).jdkVersion, 1.7);
    EXPECT_DOUBLE_EQ(GetAndroidApiLevelRow(31).jdkVersion, 1.8);
    EXPECT_DOUBLE_EQ(GetAndroidApiLevelRow(33).jdkVersion, 11.0);
    EXPECT_DOUBLE_EQ(GetAndroidApiLevelRow(34).jdkVersion, 17.0);
    EXPECT_DOUBLE_EQ(GetAndroidApiLevelRow(35).jdkVersion, 17.0);

    std::int64_t level = 0;
    CWString root;
    // The level is the number after "android-", and the root keeps its closing separator so that
    // tool paths can be appended directly.
    EXPECT_TRUE(ParseAndroidJarPath(u"\\opt\\sdk\\platforms\\android-29\\android.jar", level, root));
    EXPECT_EQ(level, 29);
    EXPECT_EQ(std::u16string(root.GetText()), u"\\opt\\sdk\\");
    // Refused are a level of 0, a missing number, a number followed by a letter, a path with
    // nothing before "platforms", and an empty path.
    for (const WCHAR* bad : {u"\\opt\\sdk\\platforms\\android-0\\android.jar", u"\\opt\\sdk\\platforms\\android\\android.jar",
                             u"\\opt\\sdk\\platforms\\android-2x\\android.jar", u"platforms\\android-29\\android.jar",
                             u""})
        EXPECT_FALSE(ParseAndroidJarPath(bad, level, root)) << Utf8(bad);
}

}  // namespace
