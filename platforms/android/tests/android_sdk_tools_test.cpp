// The SDK tool pipeline with the real tools of the test SDK (Debian's aapt, zipalign, apksigner, sdklib
// and dx through the bridge, OpenJDK's javac, jar, keytool and jarsigner): a small project becomes an
// APK that apksigner verifies, that is aligned, whose badging names the package, the launchable
// activity and the permission, and whose dex holds the classes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platforms/android/android_sdk_discovery.h"
#include "platforms/android/android_sdk_pipeline.h"
#include "platforms/android/android_tool_paths.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "system/child_process.h"
#include "tests/support/env_var.h"
#include "tests/support/scratch_folder.h"

#if defined(QUARR_TEST_SDK)

namespace fs = std::filesystem;

namespace {

// Counts up to the first zero unit, so the text must be zero-terminated and non-null; anything
// after an embedded zero is dropped.
std::string Utf8(const WCHAR* text) { return Utf16ToUtf8(text, std::char_traits<char16_t>::length(text)); }

// Creates the missing parent folders first, because opening an output stream does not; an existing
// file is replaced.
void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before a tool reads it. Binary mode keeps the line ends as written.
    std::ofstream(path, std::ios::binary) << text;
}

// A program's output and whether it ended with 0.
struct ToolOutput {
    bool ok = false;
    std::string text;
};
// The first argument is the program. Passing the same string for both outputs gathers them in one
// text, so a failed check can show the tool's messages wherever they were written.
ToolOutput RunTool(const std::vector<std::u16string>& args, const fs::path& folder = {}) {
    CWString output;
    std::uint32_t exitCode = kExitCodeNone;
    // Held in a named variable because the call below gets a pointer into it; an empty folder is
    // passed as null instead.
    const std::u16string where = FromOsPath(folder.string());
    const int ran = RunArgsCaptureOutput(nullptr, args, folder.empty() ? nullptr : where.c_str(), kOutputUtf8, &output,
                                         &output, false, &exitCode, nullptr);
    // Both conditions are needed: the run itself must report 0 and the program must end with 0.
    return {ran == 0 && exitCode == 0, Utf8(output.GetText())};
}
// An argument as the tool gets it (system paths as they are).
std::u16string U(const std::string& text) { return Utf8ToUtf16(text.data(), text.size()); }

// The label is a resource reference and the activity name is relative to the package, so the
// badging checks see the real title and com.demo.app.Main only if both were resolved.
constexpr const char* kManifest = R"(<?xml version="1.0" encoding="utf-8"?>
<manifest xmlns:android="http://schemas.android.com/apk/res/android" package="com.demo.app"
    android:versionCode="1" android:versionName="1.0">
    <uses-sdk android:minSdkVersion="21" android:targetSdkVersion="29" />
    <uses-permission android:name="android.permission.CAMERA" />
    <application android:label="@string/app_name">
        <activity android:name=".Main">
            <intent-filter>
                <action android:name="android.intent.action.MAIN" />
                <category android:name="android.intent.category.LAUNCHER" />
            </intent-filter>
        </activity>
    </application>
</manifest>
)";

class AndroidSdkTools : public ::testing::Test {
protected:
    // A skip or a fatal assertion in here keeps the test body from running, so the tests can count
    // on a JDK, a project and a key store being there.
    void SetUp() override {
        CWString jdk;
        if (!FindJdkOfPathJavac(jdk)) GTEST_SKIP() << "no JDK";
        WriteFile(folder.OsFile("prj/AndroidManifest.xml"), kManifest);
        // The label is non-ASCII on purpose: the same characters are looked for in the finished
        // APK's badging, which shows the encoding survived the resource step.
        WriteFile(folder.OsFile("prj/res/values/strings.xml"),
                  "<resources><string name=\"app_name\">你好</string></resources>\n");
        // Main uses R.string.app_name and extends Activity, so it compiles only with the generated
        // R class and android.jar in reach.
        WriteFile(folder.OsFile("prj/src/com/demo/app/Main.java"),
                  "package com.demo.app;\npublic class Main extends android.app.Activity {\n"
                  "    int title() { return R.string.app_name; }\n}\n");
        // Main does not refer to Helper, so finding it in the dex shows that unreferenced classes
        // are packed too.
        WriteFile(folder.OsFile("prj/src/com/demo/app/Helper.java"),
                  "package com.demo.app;\nclass Helper { static int twice(int x) { return x * 2; } }\n");
        fs::create_directories(folder.OsFile("temp"));
        // A key store whose alias and passwords hold blanks and quotes.
        const ToolOutput made = RunTool({U(ToOsPath(jdk.GetText()) + "bin/keytool"), u"-genkeypair", u"-alias", u"my \"key\"",
                                         u"-keyalg", u"RSA", u"-keysize", u"2048", u"-validity", u"100", u"-keystore",
                                         U(folder.OsFile("my.keystore").string()), u"-dname", u"CN=Test, O=Quarr, C=CN",
                                         u"-storepass", u"pass word'1", u"-keypass", u"pass word'1"});
        ASSERT_TRUE(made.ok) << made.text;
        request.jdkFolder.Assign(jdk.GetText());
        request.androidJar.Assign(FromOsPath(std::string(QUARR_TEST_SDK) + "/platforms/android-29/android.jar").c_str());
        request.tempFolder.Assign(folder.File("temp").c_str());
        apk.root.Assign(folder.File("prj").c_str());
        apk.keyStore.Assign(folder.File("my.keystore").c_str());
        apk.keyAlias.Assign(u"my \"key\"");
        apk.storePassword.Assign(u"pass word'1");
        apk.outputPath.Assign(folder.File("hello.apk").c_str());
    }
    // The signer choice must be in the request before the tool set is prepared from it. A failed
    // preparation is recorded but does not stop the build call; both steps write to the same log.
    bool Build(bool apksigner) {
        request.useApksigner = apksigner;
        EXPECT_TRUE(PrepareAndroidToolSet(set, request, log, note)) << Utf8(log.GetText());
        return BuildApkWithSdkTools(set, apk, log, errorStart, false, nullptr, &stop);
    }
    // The checks a built APK passes.
    void ExpectValidApk(const std::string& dexClass) {
        // The finished file is examined with tools at fixed paths, not with those in the prepared
        // set.
        const std::u16string path = U(folder.OsFile("hello.apk").string());
        const ToolOutput verified = RunTool({u"/usr/bin/apksigner", u"verify", u"--print-certs", path});
        EXPECT_TRUE(verified.ok) << verified.text;
        EXPECT_NE(verified.text.find("CN=Test"), std::string::npos) << verified.text;
        // With -c zipalign only checks the archive and changes nothing; its exit code is the
        // verdict, and 4 is the alignment in bytes.
        const ToolOutput aligned = RunTool({u"/usr/bin/zipalign", u"-c", u"-v", u"4", path});
        EXPECT_TRUE(aligned.ok) << aligned.text;
        const ToolOutput badging = RunTool({u"/usr/bin/aapt", u"dump", u"badging", path});
        EXPECT_NE(badging.text.find("package: name='com.demo.app'"), std::string::npos) << badging.text;
        EXPECT_NE(badging.text.find("launchable-activity: name='com.demo.app.Main'"), std::string::npos) << badging.text;
        EXPECT_NE(badging.text.find("uses-permission: name='android.permission.CAMERA'"), std::string::npos);
        EXPECT_NE(badging.text.find("application-label:'你好'"), std::string::npos) << badging.text;
        // dexdump prints classes as descriptors, so the name is given with slashes, and a nested
        // class with a dollar sign: com/demo/app/Main is searched as 'Lcom/demo/app/Main;'.
        const ToolOutput dex = RunTool({u"/usr/bin/dexdump", path});
        EXPECT_NE(dex.text.find("'L" + dexClass + ";'"), std::string::npos) << dex.text.substr(0, 2000);
    }

    ScratchFolder folder;
    CAndroidToolRequest request;
    CAndroidToolSet set;
    CAndroidSdkBuildRequest apk;
    CWString log, note;
    // Stays -1 until a build reports where the compiler's errors begin in the log.
    std::int64_t errorStart = -1;
    std::atomic<std::intptr_t> stop{0};
};

TEST_F(AndroidSdkTools, ApksignerBuildsAVerifiedAlignedApk) {
    ASSERT_TRUE(Build(true)) << Utf8(log.GetText());
    ExpectValidApk("com/demo/app/Main");
    // The nested class R$string comes from the generated R source, not from the project's own
    // files.
    ExpectValidApk("com/demo/app/R$string");
}

TEST_F(AndroidSdkTools, JarsignerBuildsAVerifiedAlignedApk) {
    apk.debug = false;
    ASSERT_TRUE(Build(false)) << Utf8(log.GetText());
    ExpectValidApk("com/demo/app/Helper");
}

TEST_F(AndroidSdkTools, MultiDexSplitsTheClassesAndKeepsTheListedOnesInTheMainDex) {
    // Must be set before Build so that the tools started there inherit it; without a small limit
    // these few classes would fit into one dex and no classes2.dex would appear.
    ScopedEnvVar smallDex("QUARR_TEST_DX_MAX_INDEX", "12");
    apk.multiDex = true;
    // Listed in dotted form, unlike the slashed name the dex check takes.
    apk.mainDexClasses = {u"com.demo.app.Main"};
    ASSERT_TRUE(Build(true)) << Utf8(log.GetText());
    const ToolOutput listing = RunTool({u"/usr/bin/aapt", u"list", U(folder.OsFile("hello.apk").string())});
    EXPECT_NE(listing.text.find("classes2.dex"), std::string::npos) << listing.text;
    ExpectValidApk("com/demo/app/Main");
}

TEST_F(AndroidSdkTools, JavacErrorsComeBackWithTheirStart) {
    // The faulty declaration stands after one line break, hence the line number 2 expected below.
    WriteFile(folder.OsFile("prj/src/com/demo/app/Broken.java"), "package com.demo.app;\nclass Broken { int x = ; }\n");
    EXPECT_FALSE(Build(true));
    // Fatal, because the next check adds this offset to the log's text pointer, and -1 would point
    // before its start.
    ASSERT_GE(errorStart, 0) << Utf8(log.GetText());
    EXPECT_NE(Utf8(log.GetText() + errorStart).find("Broken.java:2: error"), std::string::npos) << Utf8(log.GetText());
}

TEST(AndroidTestSdkDx, TheBridgeRefusesALambdaByName) {
    ScratchFolder folder;
    WriteFile(folder.OsFile("src/p/Lambda.java"),
              "package p;\npublic class Lambda { Runnable r = () -> { }; }\n");
    // At release 8 javac compiles a lambda to an invokedynamic instruction, which is what the dex
    // step has to meet. javac creates the classes folder itself.
    const ToolOutput compiled = RunTool({u"/usr/bin/javac", u"--release", u"8", u"-d", U(folder.OsFile("classes").string()),
                                         U(folder.OsFile("src/p/Lambda.java").string())});
    ASSERT_TRUE(compiled.ok) << compiled.text;
    const ToolOutput dexed =
        RunTool({u"/usr/bin/java", u"-jar", U(std::string(QUARR_TEST_SDK) + "/build-tools/29.0.3/dx.jar"), u"--dex",
                 u"--output=" + U(folder.OsFile("classes.dex").string()), U(folder.OsFile("classes").string())});
    // A refusal means three things together: a failing exit code, a message naming the class, and
    // no dex file left behind.
    EXPECT_FALSE(dexed.ok);
    EXPECT_NE(dexed.text.find("p/Lambda.class uses invokedynamic"), std::string::npos) << dexed.text;
    EXPECT_FALSE(fs::exists(folder.OsFile("classes.dex")));
}

}  // namespace

#endif
