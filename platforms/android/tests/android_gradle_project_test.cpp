// The Gradle route: the template texts (placeholders, empty lines, proxies, escapes, Java version
// names), and builds through the APK stage with a stand-in gradlew that records what it was given (no
// Gradle runs offline here): the written scripts, the Gradle home, the environment of the run, the copied
// result, errors of the run, and that no secret reaches the project's files or a command line.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platforms/android/android_tool_paths.h"
#include "platforms/android/gradle_project_text.h"
#include "platforms/android/pa_global_setting.h"
#include "platforms/android/tests/android_build_fixture.h"

namespace {

namespace fs = std::filesystem;

using Values = std::vector<std::pair<std::string, std::string>>;

// ProcessGradleTemplateText gets the template, the name of the file being made, the values and the
// additions. The first row shows the indentation rule: the four blanks before the mark are put
// before each line of the value, and the template's carriage return does not reach the result.
TEST(GradleProjectText, PlaceholderLinesAndEmptyLines) {
    struct Case {
        const char* name;
        const char* text;
        Values values;
        // Each addition carries a file, a label and a text, and is used when both file and label
        // fit. The additions row shows that the file name is compared without regard to case:
        // APP\build.gradle is taken for app\build.gradle, while the settings.gradle entry and the
        // one labelled android are left out.
        std::vector<GradleScriptAddition> additions;
        const char* expected;
    };
    // Lines holding just blanks, tabs or a carriage return count as empty, so the run in "a\n\n
    // \t\n\r\nb\n" shrinks to one empty line. At the start of the text four line feeds shrink to
    // two instead. In the additions row the value already ends with a line feed, which leaves a
    // line of two blanks before the first addition.
    const Case cases[] = {
        {"indented value lines", "a {\n    @quarr_line: android.defaultConfig\r\n}\n",
         {{"android.defaultConfig", "minSdk 21\ntargetSdk 30\n"}}, {}, "a {\n    minSdk 21\n    targetSdk 30\n}\n"},
        {"a value without a final line feed", "  @quarr_line:x\n", {{"x", "one"}}, {}, "  one\n"},
        {"no value drops the line", "a\n    @quarr_line: dependencies\nb\n", {}, {}, "a\nb\n"},
        {"the label matches byte for byte", "@quarr_line: Global\n", {{"global", "x=1\n"}}, {}, ""},
        {"a bare mark is no placeholder", "@quarr_line:\n", {}, {}, "@quarr_line:\n"},
        {"three empty lines become one", "a\n\n \t\n\r\nb\n", {}, {}, "a\n\nb\n"},
        {"the start keeps two", "\n\n\n\na\n", {}, {}, "\n\na\n"},
        {"a last line without end stays", "a\n\nb", {}, {}, "a\n\nb"},
        {"additions follow the value",
         "d {\n  @quarr_line: dependencies\n}\n",
         {{"dependencies", "implementation 'x'\n"}},
         {{"APP\\build.gradle", "dependencies", "implementation 'y'"},
          {"settings.gradle", "dependencies", "no"},
          {"app\\build.gradle", "android", "no"},
          {"app\\build.gradle", "dependencies", "implementation 'z'"}},
         "d {\n  implementation 'x'\n  \n  implementation 'y'\n  implementation 'z'\n}\n"},
        {"an addition without a value", "@quarr_line: android\n", {},
         {{"app\\build.gradle", "android", "lintOptions { }"}}, "lintOptions { }\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProcessGradleTemplateText(c.text, "app\\build.gradle", c.values, c.additions), c.expected) << c.name;
}

TEST(GradleProjectText, ProxySettings) {
    struct Case {
        const char* setting;
        bool valid;
        const char *host, *port, *user, *password;
    };
    const Case cases[] = {
        {"", true, "", "", "", ""},
        {"proxy.example", true, "proxy.example", "", "", ""},
        {"proxy.example:8080", true, "proxy.example", "8080", "", ""},
        {"proxy.example: 8080 : alice: s3 cret", true, "proxy.example", "8080", "alice", "s3 cret"},
        {"http://proxy.example:3128", true, "http://proxy.example", "3128", "", ""},
        {"http://proxy.example", true, "http://proxy.example", "", "", ""},
        {"proxy.example:", true, "proxy.example", "", "", ""},
        {"proxy.example:80x", false, "", "", "", ""},
        {"proxy.example:x:u", false, "", "", "", ""},
        {":8080", false, "", "", "", ""},
    };
    for (const Case& c : cases) {
        // The outputs start with old text so that the rows expecting empty parts prove that the
        // parser clears them, for invalid settings as well.
        std::string host = "old", port = "old", user = "old", password = "old";
        EXPECT_EQ(ParseProxySetting(c.setting, host, port, user, password), c.valid) << c.setting;
        EXPECT_EQ(host, c.host) << c.setting;
        EXPECT_EQ(port, c.port) << c.setting;
        EXPECT_EQ(user, c.user) << c.setting;
        EXPECT_EQ(password, c.password) << c.setting;
    }

    // The keys are given without a prefix: the properties and credentials get "systemProp." in
    // front of them, the JVM arguments get " -D".
    const ProxyPropertyKeys keys{"http.proxyHost", "http.proxyPort", "http.proxyUser", "http.proxyPassword"};
    std::string properties, jvm;
    Values credentials;
    ASSERT_TRUE(AppendProxyProperties("proxy.example:8080", properties, jvm, credentials, keys));
    EXPECT_EQ(properties, "systemProp.http.proxyHost=proxy.example\nsystemProp.http.proxyPort=8080\n");
    EXPECT_EQ(jvm, " -Dhttp.proxyHost=proxy.example -Dhttp.proxyPort=8080");
    // Without a user both credential keys are still listed, with empty values.
    // MergeGradleProperties removes the line of a key whose value is empty, so a user left over
    // from an earlier proxy can be cleared this way.
    EXPECT_EQ(credentials, (Values{{"systemProp.http.proxyUser", ""}, {"systemProp.http.proxyPassword", ""}}));

    // Empty outputs are needed here because the comparison of the credentials below is exact and
    // must see the two entries of the second setting alone.
    properties.clear(), jvm.clear(), credentials.clear();
    ASSERT_TRUE(AppendProxyProperties("proxy.example:8080:alice:s3cret", properties, jvm, credentials, keys));
    EXPECT_EQ(properties.find("alice"), std::string::npos);
    EXPECT_EQ(jvm.find("s3cret"), std::string::npos);
    EXPECT_EQ(credentials,
              (Values{{"systemProp.http.proxyUser", "alice"}, {"systemProp.http.proxyPassword", "s3cret"}}));
    EXPECT_FALSE(AppendProxyProperties("proxy.example:port", properties, jvm, credentials, keys));
}

// Lines of other keys and the comment line survive in their places. A known key is replaced where
// it stands (bob becomes alice), a key with an empty value loses its line (carol), and a key not
// yet present is added at the end.
TEST(GradleProjectText, PropertiesMergeOnlyTheirKeys) {
    const std::string old = "# mine\norg.gradle.daemon=false\nsystemProp.http.proxyUser=bob\nsystemProp.https.proxyUser=carol\n";
    EXPECT_EQ(MergeGradleProperties(old, {{"systemProp.http.proxyUser", "alice"},
                                          {"systemProp.https.proxyUser", ""},
                                          {"systemProp.http.proxyPassword", "pw"}}),
              "# mine\norg.gradle.daemon=false\nsystemProp.http.proxyUser=alice\nsystemProp.http.proxyPassword=pw\n");
}

TEST(GradleProjectText, EscapesAndJavaVersionNames) {
    // Both kinds of quotes and the backslash get a backslash before them, and tab, carriage return
    // and line feed become their two-character escapes. The Chinese character passes through
    // unescaped.
    EXPECT_EQ(EscapeGroovyText("it's a \"key\"\\\t\r\n中"), "it\\'s a \\\"key\\\"\\\\\\t\\r\\n中");
    // From 11 on the name is the plain number, below that it has the form 1_x: 1.8 gives 1_8 and
    // 10 gives 1_10. A number above the known range is held at the highest name, so 40 gives 27.
    const std::pair<double, const char*> versions[] = {{1.8, "1_8"}, {1.6, "1_6"}, {10, "1_10"}, {11, "11"},
                                                       {17, "17"},   {0.5, "1_5"}, {1.0, "1_1"}, {40, "27"}};
    for (const auto& [version, name] : versions) EXPECT_STREQ(GradleJavaVersionName(version), name) << version;
}

#if defined(QUARR_TEST_SDK) && defined(QUARR_ANDROID_DATA_DIR)

// The qualified name switches off virtual dispatch, so the call reaches CPACompiler's own stage
// even if the object's class overrides BuildApk. SetUp installs this function as the apkStage
// hook.
bool RealApkStage(CPACompiler& compiler, EnvTable& environment) { return compiler.CPACompiler::BuildApk(environment); }

// Takes the place of the Java writer with one empty class, so the build has a source file without
// generating any. The folders follow the package com.demo.app below the active Java source folder,
// and the path is handed to the compiler in its own path form.
void WriteStubJava(CPACompiler& compiler) {
    const fs::path folder = ToOsPath(compiler.GetActiveFolder(kActiveJavaSource).GetText());
    // An ofstream creates no folders and would fail silently, so they must exist before the file
    // is opened.
    fs::create_directories(folder / "com/demo/app");
    std::ofstream(folder / "com/demo/app/Main.java") << "package com.demo.app;\npublic class Main { }\n";
    compiler.KeepGeneratedFile(FromOsPath((folder / "com/demo/app/Main.java").string()).c_str());
}

// A stand-in for the Gradle wrapper: it notes its arguments, folder, environment and the key stores it
// finds in app/misc in record.txt, then runs the body.
std::string StandInWrapper(const std::string& body) {
    // The record is written to a relative path and therefore lands in the folder the wrapper is
    // run in, which Record() expects to be the project output. It comes before the body, so it
    // exists even when the body ends with an error. The listing of app/misc is taken during the
    // run, the one moment at which a key store can be seen there.
    return "#!/bin/sh\n"
           "{ echo \"args=$*\"; echo \"pwd=$(pwd)\"; echo \"JAVA_HOME=$JAVA_HOME\"; echo \"ANDROID_HOME=$ANDROID_HOME\";\n"
           "  echo \"GRADLE_USER_HOME=$GRADLE_USER_HOME\"; echo \"STORE=$QUARRAPP_STORE_PASSWORD\";\n"
           "  echo \"ALIAS=$QUARRAPP_KEY_ALIAS\"; echo \"KEY=$QUARRAPP_KEY_PASSWORD\"; echo \"misc=$(ls app/misc)\"; } > record.txt\n"
           +
           body;
}

// Writes the file its task would make, with the task in it.
constexpr char kBuildsTheTask[] =
    "case \"$1\" in\n"
    "  assembleDebug) f=apk/debug/app-debug.apk ;;\n"
    "  assembleRelease) f=apk/release/app-release.apk ;;\n"
    "  bundleRelease) f=bundle/release/app-release.aab ;;\n"
    "esac\n"
    "echo \"> Task :app:$1\"\n"
    "mkdir -p \"app/build/outputs/$(dirname $f)\" && echo \"made by $1\" > \"app/build/outputs/$f\"\n";

// A test changes options or the wrapper after SetUp, calls BuildProgram, and then looks at three
// places: the messages, the record left by the wrapper and the files in the project output.
class AndroidGradleProject : public AndroidBuildFixture {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp, and GoogleTest then does not run the test's body, so
        // nothing below needs to cope with a missing JDK.
        if (!FindJdkOfPathJavac(jdk)) GTEST_SKIP() << "no JDK";
        sdk = FromOsPath(std::string(QUARR_TEST_SDK) + "/");
        // Joining with an empty path adds the closing separator, which the folder texts here
        // carry.
        install = FromOsPath((folder.OsFile("inst") / "").string());
        // These two folders are also what an existing Gradle home needs to be accepted: the
        // release test creates them in gradlehome itself, and a home holding just a stray file is
        // refused.
        fs::create_directories(folder.OsFile("inst/tools/.QuarrDevGradle/wrapper/dists"));
        fs::create_directories(folder.OsFile("inst/tools/.QuarrDevGradle/caches"));
        services.jdkFolder = jdk.GetText();
        services.sdkFolder = sdk.c_str();
        services.installFolder = install.c_str();
        // The address of the member is handed over, which is why a test can still set a proxy in
        // options after SetUp and have the next build use it.
        services.options = &options;
        // The Gradle home does not exist yet at this point, so a first build has to set it up;
        // tests that need an existing home create it themselves.
        options.gradle_cache_path.Assign(FromOsPath(folder.OsFile("gradlehome").string()).c_str());
        compiler.apkStage = RealApkStage;
        compiler.javaWriter = WriteStubJava;
        // The data folder's templates; the wrapper jar is any file here.
        fs::copy(fs::path(QUARR_ANDROID_DATA_DIR) / "gradle", Folder(kBuildFolderPluginData) / "gradle",
                 fs::copy_options::recursive);
        std::ofstream(Folder(kBuildFolderPluginData) / "gradle/gradle/wrapper/gradle-wrapper.jar") << "jar";
        SetOption(u"project.use_gradle", u"真");
        SetOption(u"project.min_runtime_adk_ver", u"21");
        SetOption(u"project.out_apk_file_pure_name", u"demo");
        SetWrapper(kBuildsTheTask);
    }
    // The project's own gradlew template, which overrides the data folder's.
    void SetWrapper(const std::string& body) {
        // The file is truncated on each call, so a test can exchange the wrapper between two
        // builds. It is written without an execute permission, which the build has to add to its
        // own copy.
        fs::create_directories(Folder(kBuildFolderProject) / "gradle");
        std::ofstream(Folder(kBuildFolderProject) / "gradle/gradlew") << StandInWrapper(body);
    }
    bool BuildProgram() {
        // A test may build several times; without this the same document would be added again for
        // each build.
        documentPaths.clear();
        const std::u16string program = AndroidProgram();
        AddDocument("demo.tsq", &program);
        return Build();
    }
    fs::path Source() const { return Folder(kBuildFolderProjectOutput); }
    std::string Record() const { return ReadFile(Source() / "record.txt"); }
    std::string Output() const { return ToOsPath(compiler.GetOutputFile().GetText()); }
    // Gives just the permission bits. A file that cannot be examined gives 0, so a comparison with
    // the expected bits fails for a missing file as well.
    static unsigned Mode(const fs::path& path) {
        struct stat info {};
        return stat(path.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
    }
    void SetProgramFolder(const std::string& name) {
        folders[kBuildFolderProgram] = FromOsPath((folder.OsFile(name) / "").string());
        // The pointer has to be taken again after the assignment above, since a new text may lie
        // in a new buffer.
        folderTexts[kBuildFolderProgram] = folders[kBuildFolderProgram].c_str();
    }

    // These stay members because SetUp passes pointers to their texts to the services; a local
    // string would be gone before the build runs.
    CWString jdk;
    std::u16string sdk, install;
    CPAGlobalSetting options;
};

TEST_F(AndroidGradleProject, ADebugBuildRunsTheWrapperWithItsEnvironmentAndCopiesTheApk) {
    ASSERT_TRUE(BuildProgram()) << Messages();
    EXPECT_TRUE(caller.Has(AndroidMessage(8))) << Messages();
    // Message 118 names the Gradle home when it is set up. It is expected from this first build
    // and must be missing after the second one below.
    EXPECT_TRUE(caller.Has(AndroidMessage(118, folder.OsFile("gradlehome").string().c_str()))) << Messages();
    EXPECT_TRUE(caller.Has("> Task :app:assembleDebug")) << Messages();
    EXPECT_EQ(ReadFile(Output()), "made by assembleDebug\n");
    const std::string record = Record();
    // JAVA_HOME is expected without a closing slash, so "/opt/jdk/" is compared as "/opt/jdk"; the
    // size check keeps a lone "/" from becoming empty.
    std::string javaHome = ToOsPath(jdk.GetText());
    while (javaHome.size() > 1 && javaHome.back() == '/') javaHome.pop_back();
    EXPECT_NE(record.find("args=assembleDebug\n"), std::string::npos) << record;
    // The line feeds on both sides make the search match a whole line of the record, so a longer
    // path with the same beginning does not pass.
    EXPECT_NE(record.find("\nJAVA_HOME=" + javaHome + "\n"), std::string::npos) << "the JDK in use\n" << record;
    EXPECT_NE(record.find("\nANDROID_HOME=" + std::string(QUARR_TEST_SDK) + "\n"), std::string::npos) << record;
    EXPECT_NE(record.find("\nGRADLE_USER_HOME=" + folder.OsFile("gradlehome").string() + "\n"), std::string::npos)
        << record;
    EXPECT_NE(record.find("\nSTORE=\n"), std::string::npos) << "a debug build signs with Gradle's key\n" << record;
    EXPECT_EQ(Mode(Source() / "gradlew") & 0100, 0100u) << "the wrapper is executable";
    EXPECT_EQ(ReadFile(Source() / "gradle/wrapper/gradle-wrapper.jar"), "jar");
    const std::string build = ReadFile(Source() / "app/build.gradle");
    EXPECT_EQ(build.find("@quarr_line"), std::string::npos) << build;
    EXPECT_EQ(build.find("storeFile"), std::string::npos) << "Gradle's own debug key signs\n" << build;
    EXPECT_EQ(build.find("signingConfig signingConfigs"), std::string::npos) << build;
    EXPECT_NE(build.find("    namespace 'com.demo.app'\n"), std::string::npos) << build;
    // The 21 comes from the option set in SetUp; the 33 is what a build uses when no target
    // version is set, as the release test shows by setting 34.
    EXPECT_NE(build.find("        minSdk 21\n        targetSdk 33\n"), std::string::npos) << build;
    EXPECT_NE(build.find("        sourceCompatibility JavaVersion.VERSION_1_8\n"), std::string::npos) << build;
    const std::string settings = ReadFile(Source() / "settings.gradle");
    EXPECT_NE(settings.find("        maven { url 'https://dl.google.com/dl/android/maven2/' }\n"), std::string::npos)
        << settings;

    // A second build keeps the unchanged files of the project's root and its wrapper folder (the
    // build's folder preparation deletes the direct files of app/ each time) and does not seed the
    // Gradle home again.
    const std::vector<fs::path> kept = {Source() / "settings.gradle", Source() / "gradle.properties",
                                        Source() / "gradlew", Source() / "gradle/wrapper/gradle-wrapper.properties"};
    // Equal write times prove more than equal contents: a file written again with the same text
    // would get a new time, and Gradle's project would look changed.
    std::vector<fs::file_time_type> stamps;
    for (const fs::path& file : kept) stamps.push_back(fs::last_write_time(file));
    ASSERT_TRUE(BuildProgram()) << Messages();
    for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(fs::last_write_time(kept[i]), stamps[i]) << kept[i];
    EXPECT_FALSE(caller.Has(AndroidMessage(118, folder.OsFile("gradlehome").string().c_str()))) << Messages();
}

TEST_F(AndroidGradleProject, AReleaseBuildSignsThroughTheEnvironmentAndLeavesNoKeyBehind) {
    request.firstCount = 1;  // a release build
    // The apostrophe in the name is deliberate: it must appear escaped in build.gradle, as
    // misc/it\'s.keystore, but unescaped as the name of the file in app/misc.
    fs::copy_file(fs::path(QUARR_ANDROID_DATA_BUILT) / "keys/qdebug.keystore",
                  Folder(kBuildFolderProject) / "it's.keystore");
    SetOption(u"project.sign_key_file_name", u"it's.keystore");
    // One password is set, and the record below expects it both for the store and for the key.
    SetOption(u"project.sign_key_password", u"pelican");
    SetOption(u"project.sign_key_alias_name", u"qandroiddebugkey");
    SetOption(u"project.enable_gradle_proguard", u"真");
    SetOption(u"project.target_adk_ver", u"34");
    options.gradle_http_proxy.Assign(u"proxy.example:8080:alice:s3cret");
    // With both folders present the home is accepted as it is, and its own gradle.properties must
    // then be merged rather than replaced: the daemon line has to survive.
    fs::create_directories(folder.OsFile("gradlehome/wrapper/dists"));
    fs::create_directories(folder.OsFile("gradlehome/caches"));
    std::ofstream(folder.OsFile("gradlehome/gradle.properties")) << "org.gradle.daemon=false\n";
    ASSERT_TRUE(BuildProgram()) << Messages();
    EXPECT_EQ(ReadFile(Output()), "made by assembleRelease\n");
    const std::string record = Record();
    EXPECT_NE(record.find("\nSTORE=pelican\nALIAS=qandroiddebugkey\nKEY=pelican\nmisc=it's.keystore\n"),
              std::string::npos)
        << record;
    EXPECT_TRUE(fs::is_empty(Source() / "app/misc")) << "the key store's copy is removed after the run";

    // The whole text is compared, so a line too many is found as well. The signing values appear
    // just as System.getenv calls, and placeholders without a value leave no trace, as in the
    // empty debug and dependencies blocks.
    EXPECT_EQ(ReadFile(Source() / "app/build.gradle"),
              "plugins {\n    id 'com.android.application'\n}\n\nandroid {\n"
              "    namespace 'com.demo.app'\n    compileSdk 24\n\n"
              "    defaultConfig {\n        applicationId 'com.demo.app'\n        versionCode 1\n"
              "        versionName '1.0'\n        minSdk 21\n        targetSdk 34\n    }\n\n"
              "    compileOptions {\n        sourceCompatibility JavaVersion.VERSION_1_8\n"
              "        targetCompatibility JavaVersion.VERSION_1_8\n    }\n\n"
              "    signingConfigs {\n        release {\n            storeFile file('misc/it\\'s.keystore')\n"
              "            storePassword System.getenv('QUARRAPP_STORE_PASSWORD')\n"
              "            keyAlias System.getenv('QUARRAPP_KEY_ALIAS')\n"
              "            keyPassword System.getenv('QUARRAPP_KEY_PASSWORD')\n        }\n    }\n\n"
              "    buildTypes {\n        release {\n            minifyEnabled true\n"
              "            signingConfig signingConfigs.release\n"
              "            proguardFiles getDefaultProguardFile('proguard-android-optimize.txt'), 'proguard-rules.pro'\n"
              "        }\n        debug {\n        }\n    }\n}\n\ndependencies {\n}\n");

    // The proxy's host and port stay in the project; its user and password only in the Gradle home.
    const std::string properties = ReadFile(Source() / "gradle.properties");
    // Host and port are expected twice, as systemProp lines and again as -D arguments of
    // org.gradle.jvmargs.
    EXPECT_NE(properties.find("systemProp.http.proxyHost=proxy.example\nsystemProp.http.proxyPort=8080\n"
                              "org.gradle.jvmargs=-Xmx2048m -Dfile.encoding=UTF-8 -Dhttp.proxyHost=proxy.example "
                              "-Dhttp.proxyPort=8080\n"),
              std::string::npos)
        << properties;
    // The record holds the wrapper's arguments, so this search covers the command line along with
    // the project's files and the build's messages.
    for (const std::string& text : {properties, record, ReadFile(Source() / "app/build.gradle"), Messages()}) {
        EXPECT_EQ(text.find("alice"), std::string::npos) << text;
        EXPECT_EQ(text.find("s3cret"), std::string::npos) << text;
    }
    const fs::path home = folder.OsFile("gradlehome/gradle.properties");
    EXPECT_EQ(ReadFile(home), "org.gradle.daemon=false\nsystemProp.http.proxyUser=alice\n"
                              "systemProp.http.proxyPassword=s3cret\n");
    // The file now holds a password, so nobody but its owner may read or write it.
    EXPECT_EQ(Mode(home), 0600u);
}

TEST_F(AndroidGradleProject, AnAppBundleAndTheSystemsOwnReleaseKey) {
    request.firstCount = 1;
    SetOption(u"project.compile_aab", u"真");
    // No signing option is set in this test, so the program folder decides about the key: with
    // inst/bin the build stops with message 156 before the wrapper is started.
    SetProgramFolder("inst/bin");
    EXPECT_FALSE(BuildProgram());
    EXPECT_TRUE(caller.Has(AndroidMessage(156))) << Messages();
    EXPECT_FALSE(fs::exists(Source() / "record.txt")) << "no run without a key";

    SetProgramFolder("sln/bin");  // the project lies below the installation root
    ASSERT_TRUE(BuildProgram()) << Messages();
    EXPECT_EQ(ReadFile(Output()), "made by bundleRelease\n");
    EXPECT_EQ(fs::path(Output()).extension(), ".aab");
    EXPECT_NE(Record().find("\nSTORE=pelican\nALIAS=qandroidreleasekey\nKEY=pelican\nmisc=qrelease.keystore\n"),
              std::string::npos)
        << Record();
    EXPECT_TRUE(fs::exists(Folder(kBuildFolderClassLibraryData) / "key/qrelease.keystore"));
}

// The steps share one project, so each puts right what the step before it broke; otherwise an old
// cause could hide the new one.
TEST_F(AndroidGradleProject, FailuresOfTheRunAndOfTheSettings) {
    SetWrapper("echo 'app/src/main/java/com/demo/app/Main.java:1: error: cannot find symbol' >&2\nexit 1\n");
    EXPECT_FALSE(BuildProgram());
    EXPECT_NE(Messages().find("Main.java:1: error: cannot find symbol"), std::string::npos) << Messages();
    EXPECT_TRUE(caller.Has(AndroidMessage(220, Output().c_str()))) << Messages();

    SetWrapper("exit 0\n");  // ends well but makes nothing
    EXPECT_FALSE(BuildProgram());
    // An exit code of 0 is not enough: the build also needs the output file, and its absence gives
    // the same message as a failed run.
    EXPECT_TRUE(caller.Has(AndroidMessage(220, Output().c_str()))) << Messages();

    SetWrapper(kBuildsTheTask);
    options.gradle_https_proxy.Assign(u"proxy.example:port");
    EXPECT_FALSE(BuildProgram());
    EXPECT_TRUE(caller.Has(AndroidMessage(303, u"proxy.example:port"))) << Messages();
    // The invalid proxy must go before the next step, which is to fail because of the missing
    // template alone.
    options.gradle_https_proxy.Free();

    // This deletes from the copy made in SetUp, so the real data folder keeps its template.
    fs::remove(Folder(kBuildFolderPluginData) / "gradle/settings.gradle");
    EXPECT_FALSE(BuildProgram());
    EXPECT_NE(Messages().find("Gradle 模板文件\"gradle\\settings.gradle\""), std::string::npos) << Messages();
}

TEST_F(AndroidGradleProject, AGradleHomeWithoutItsFoldersIsRefused) {
    fs::create_directories(folder.OsFile("gradlehome"));
    // The stray file makes the folder a non-empty one without wrapper/dists and caches. The build
    // refuses it with message 301 before any run, so no record appears.
    std::ofstream(folder.OsFile("gradlehome/mine.txt")) << "x";
    EXPECT_FALSE(BuildProgram());
    EXPECT_TRUE(caller.Has(AndroidMessage(301, folder.OsFile("gradlehome").string().c_str()))) << Messages();
    EXPECT_FALSE(fs::exists(Source() / "record.txt"));
}

#endif

}  // namespace
