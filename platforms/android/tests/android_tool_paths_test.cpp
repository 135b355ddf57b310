// Finding the JDK, the Android SDK and their tools: the configured folders, the IDE's and the plug-in's
// own folders, the environment and PATH's javac, in that order; a configured folder that fails is never
// replaced; tools that are missing are left empty; discovery waits for the plug-ins to be loaded and
// runs again when an SDK option changes.
#include "platforms/android/android_tool_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "base/text_property_table.h"
#include "platforms/android/gradle_daemon.h"
#include "platforms/android/pa_com_lib_plugin.h"
#include "platforms/android/pa_global_setting.h"
#include "port/file_system.h"
#include "port/os_path.h"
#include "port/process.h"
#include "system/plugin_file_helpers.h"
#include "tests/support/env_var.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// PATH as the test process got it, before a test replaces it.
const std::string kProcessPath = std::getenv("PATH") ? std::getenv("PATH") : "";

void Touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "#!/bin/sh\n";
    fs::permissions(file, fs::perms::owner_all, fs::perm_options::add);
}

// A JDK (javac, java, keytool) and an SDK (adb, monitor) below the scratch folder, as the tests ask.
class AndroidToolPaths : public ::testing::Test {
protected:
    AndroidToolPaths()
        : javaHome("JAVA_HOME", ""),
          javaSdkHome("JAVA_SDK_HOME", ""),
          sdkHome("ANDROID_SDK_HOME", ""),
          androidHome("ANDROID_HOME", ""),
          path("PATH", folder.OsFile("empty-path").string()) {
        paths.SetHostFolders(folder.File("ide/").c_str(), folder.File("plugin/").c_str());
    }
    std::u16string Jdk(const std::string& name, bool withKeytool = true) {
        Touch(folder.OsFile(name + "/bin/javac"));
        Touch(folder.OsFile(name + "/bin/java"));
        if (withKeytool) Touch(folder.OsFile(name + "/bin/keytool"));
        return folder.File(name + "/");
    }
    std::u16string Sdk(const std::string& name, bool withMonitor = true) {
        Touch(folder.OsFile(name + "/platform-tools/adb"));
        if (withMonitor) Touch(folder.OsFile(name + "/tools/monitor"));
        return folder.File(name + "/");
    }
    std::string Os(const std::u16string& stored) { return ToOsPath(stored.c_str()); }
    std::u16string Jdk() const { return paths.GetJdkFolder(); }
    std::u16string Sdk() const { return paths.GetSdkFolder(); }
    std::u16string Tool(AndroidTool tool) const { return paths.GetToolPath(tool); }

    ScratchFolder folder;
    ScopedEnvVar javaHome, javaSdkHome, sdkHome, androidHome, path;
    CPAGlobalSetting options;
    CAndroidToolPaths paths{options};
};

}  // namespace

TEST_F(AndroidToolPaths, NothingIsFoundBeforeThePluginsAreLoaded) {
    setenv("JAVA_HOME", Os(Jdk("jdk")).c_str(), 1);
    paths.Discover();
    EXPECT_EQ(Jdk(), u"");
    paths.Enable();
    paths.Discover();
    EXPECT_EQ(Jdk(), folder.File("jdk/"));
}

TEST_F(AndroidToolPaths, AConfiguredJdkIsNeverReplaced) {
    paths.Enable();
    const std::u16string valid = Jdk("jdk");
    setenv("JAVA_HOME", Os(valid).c_str(), 1);
    fs::create_directories(folder.OsFile("bare"));
    options.java_sdk_path.Assign(folder.File("bare").c_str());
    paths.Discover();
    EXPECT_EQ(Jdk(), u"");
    EXPECT_EQ(Tool(kToolJava), u"");
    // Cleared, the environment's JDK is found, its tools with it.
    options.java_sdk_path.Assign(u"");
    paths.Discover();
    EXPECT_EQ(Jdk(), valid);
    EXPECT_EQ(Tool(kToolJava), valid + u"bin\\java");
    EXPECT_EQ(Tool(kToolKeytool), valid + u"bin\\keytool");
    // A configured folder that holds a JDK wins over everything else.
    options.java_sdk_path.Assign(Jdk("mine").c_str());
    paths.Discover();
    EXPECT_EQ(Jdk(), folder.File("mine/"));
}

TEST_F(AndroidToolPaths, JdkCandidatesInTheirOrder) {
    paths.Enable();
    // PATH's javac, by its real path: a link on PATH leads into the JDK's bin folder.
    const std::u16string onPath = Jdk("path-jdk");
    fs::create_directories(folder.OsFile("path-bin"));
    fs::create_symlink(folder.OsFile("path-jdk/bin/javac"), folder.OsFile("path-bin/javac"));
    setenv("PATH", folder.OsFile("path-bin").c_str(), 1);
    paths.Discover();
    EXPECT_EQ(Jdk(), onPath);
    setenv("JAVA_HOME", Os(Jdk("java-home")).c_str(), 1);
    paths.Discover();
    EXPECT_EQ(Jdk(), folder.File("java-home/"));
    setenv("JAVA_SDK_HOME", Os(Jdk("java-sdk-home")).c_str(), 1);
    paths.Discover();
    EXPECT_EQ(Jdk(), folder.File("java-sdk-home/"));
    Jdk("ide/tools/jdk");
    paths.Discover();
    EXPECT_EQ(Jdk(), folder.File("ide/tools/jdk/"));
    // A JDK without keytool: only that tool is empty.
    options.java_sdk_path.Assign(Jdk("no-keytool", false).c_str());
    paths.Discover();
    EXPECT_EQ(Tool(kToolJava), folder.File("no-keytool/bin/java"));
    EXPECT_EQ(Tool(kToolKeytool), u"");
}

TEST_F(AndroidToolPaths, ThisMachinesJdkIsFoundThroughPath) {
    setenv("PATH", kProcessPath.c_str(), 1);
    const std::string javac = FindProgram("javac");
    if (javac.empty()) GTEST_SKIP() << "no javac on PATH";
    paths.Enable();
    paths.Discover();
    ASSERT_FALSE(Jdk().empty());
    EXPECT_TRUE(IsExistingFile((Jdk() + u"bin\\javac").c_str()));
    EXPECT_EQ(GetRealPath(Os(Jdk() + u"bin\\javac")), GetRealPath(javac));
}

TEST_F(AndroidToolPaths, SdkCandidatesAndItsTools) {
    paths.Enable();
    const std::u16string home = Sdk("android-home", false);
    setenv("ANDROID_HOME", Os(home).c_str(), 1);
    paths.Discover();
    EXPECT_EQ(Sdk(), home);
    EXPECT_EQ(Tool(kToolAdb), home + u"platform-tools\\adb");
    EXPECT_EQ(Tool(kToolMonitor), u"");  // missing: only that path is empty
    setenv("ANDROID_SDK_HOME", Os(Sdk("sdk-home")).c_str(), 1);
    paths.Discover();
    EXPECT_EQ(Sdk(), folder.File("sdk-home/"));
    EXPECT_EQ(Tool(kToolMonitor), folder.File("sdk-home/tools/monitor"));
    Sdk("plugin/sdk/android");
    paths.Discover();
    EXPECT_EQ(Sdk(), folder.File("plugin/sdk/android/"));
    // A configured SDK without adb: no SDK, and the tools found before stay as they were.
    fs::create_directories(folder.OsFile("bare"));
    options.android_sdk_path.Assign(folder.File("bare").c_str());
    paths.Discover();
    EXPECT_EQ(Sdk(), u"");
    EXPECT_EQ(Tool(kToolAdb), folder.File("plugin/sdk/android/platform-tools/adb"));
}

TEST_F(AndroidToolPaths, AChangedSdkOptionRunsTheDiscoveryAgain) {
    paths.Enable();
    options.SetSdkPathListener(&paths);
    const std::u16string first = Jdk("first");
    const auto set = [&](const std::u16string& value) {
        CUniqueTextPropertyTable table;
        table.GetStore()->Set(u"global.java_sdk_path", value.c_str());
        options.LoadFromTable(nullptr, table);
    };
    set(first);
    EXPECT_EQ(Jdk(), first);
    // The same value again runs nothing: a JDK gone meanwhile is still the one found.
    fs::remove_all(folder.OsFile("first"));
    set(first);
    EXPECT_EQ(Jdk(), first);
    set(Jdk("second"));
    EXPECT_EQ(Jdk(), folder.File("second/"));
    // A clone tells nobody.
    CEditingPropTable* clone = options.Clone();
    CUniqueTextPropertyTable table;
    table.GetStore()->Set(u"global.java_sdk_path", first.c_str());
    clone->LoadFromTable(nullptr, table);
    clone->Destroy();
    EXPECT_EQ(Jdk(), folder.File("second/"));
    options.ClearSdkPathListener(&paths);
}

TEST_F(AndroidToolPaths, TheComponentFindsToolsOnceThePluginsAreLoaded) {
    setenv("ANDROID_HOME", Os(Sdk("sdk")).c_str(), 1);
    CPAComLibPlugin plugin;
    plugin.AttachHost(folder.File("plugin/").c_str(), nullptr);
    EXPECT_EQ(std::u16string(plugin.GetToolPaths().GetSdkFolder()), u"");
    plugin.OnPluginsLoaded();
    EXPECT_EQ(std::u16string(plugin.GetToolPaths().GetSdkFolder()), folder.File("sdk/"));
    EXPECT_EQ(std::u16string(plugin.GetToolPaths().GetToolPath(kToolAdb)),
              folder.File("sdk/platform-tools/adb"));
}

TEST_F(AndroidToolPaths, GradleUserHomeAndDaemonStop) {
    CWString home;
    EXPECT_EQ(std::u16string(GetGradleUserHome(u"\\data\\gradle\\", home)), u"\\data\\gradle");
    {
        ScopedEnvVar userHome("HOME", folder.OsFile("home").string());
        EXPECT_EQ(std::u16string(GetGradleUserHome(u"", home)), folder.File("home/.QuarrDevGradle"));
    }
    // No Gradle in the IDE's wrapper distributions: nothing to stop with.
    EXPECT_FALSE(StopGradleDaemon(folder.File("ide/").c_str(), u"", u"\\g"));

    // A stand-in gradle records its arguments and the two variables (with the shell's tools on PATH), then
    // the stop is waited for.
    setenv("PATH", kProcessPath.c_str(), 1);
    const fs::path record = folder.OsFile("stop.txt");
    const fs::path gradle =
        folder.OsFile("ide/tools/.QuarrDevGradle/wrapper/dists/gradle-8/abc/gradle-8/bin/gradle");
    fs::create_directories(gradle.parent_path());
    std::ofstream(gradle) << "#!/bin/sh\necho \"$1|$JAVA_HOME|$GRADLE_USER_HOME\" > '" << record.string()
                          << ".part'\nmv '" << record.string() << ".part' '" << record.string() << "'\n";
    fs::permissions(gradle, fs::perms::owner_all, fs::perm_options::add);
    CWString found;
    ASSERT_TRUE(FindFileInFolderTree(folder.File("ide/tools").c_str(), u"gradle", found));
    EXPECT_EQ(std::u16string(found.GetText()), FromOsPath(gradle.string()));
    EXPECT_FALSE(FindFileInFolderTree(folder.File("ide/tools").c_str(), u"gradle.bat", found));

    ASSERT_TRUE(StopGradleDaemon(folder.File("ide/").c_str(), folder.File("jdk/").c_str(),
                                 folder.File("cache\\").c_str()));
    for (int i = 0; i < 500 && !fs::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::string line;
    std::getline(std::ifstream(record), line);
    EXPECT_EQ(line, "--stop|" + folder.OsFile("jdk").string() + "|" + folder.OsFile("cache").string());
}
