// The Gradle route of the APK stage: the Gradle user home, the project's wrapper and build scripts
// written from templates, and the run of the wrapper whose result is copied to the output path.
// Secrets stay out of every file of the project and every command line: signing passwords reach Gradle
// through its environment, proxy credentials through the Gradle home's own properties (mode 0600), and
// the copied key store is removed after the run.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/file_name_parts.h"
#include "base/folder_files.h"
#include "platforms/android/android_message_table.h"
#include "platforms/android/gradle_daemon.h"
#include "platforms/android/gradle_project_text.h"
#include "platforms/android/pa_compiler.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "system/child_process.h"
#include "system/plugin_file_helpers.h"

namespace fs = std::filesystem;

namespace {

// Message kinds for OutputMessage and MapBuildOutput: the first goes with the start message and
// Gradle's standard output, the second with its error stream after a failed run.
constexpr int kGradleOutputKind = 1;
constexpr int kGradleErrorKind = 3;
constexpr std::uint32_t kGradlePumpInterval = 500;
// Serves both as the template's name and as the name of the written script that RunGradleWrapper
// starts, so the two cannot drift apart. Like the paths below it is relative to the project's
// output folder, and backslashes are turned into the system's form by ToOsPath.
constexpr WCHAR kWrapperScript[] = u"gradlew";
constexpr WCHAR kAppBuildScript[] = u"app\\build.gradle";
// WriteGradleSigning copies the key store here and BuildWithGradle empties the folder again. The
// signing block names the same place as 'misc/', relative to the app module, so both must change
// together.
constexpr WCHAR kKeyStoreFolder[] = u"app\\misc";

// The length is found by searching for the final zero, so text must not be null. The overload
// below takes the length from the string itself.
std::string U8(const WCHAR* text) { return Utf16ToUtf8(text, std::char_traits<char16_t>::length(text)); }
std::string U8(const std::u16string& text) { return Utf16ToUtf8(text.data(), text.size()); }

// Binary mode keeps the bytes as they are, which matters for the wrapper's jar. A file that cannot
// be opened gives false and leaves bytes untouched, while an empty file counts as success.
bool ReadBytes(const WCHAR* path, std::string& bytes) {
    std::ifstream in(ToOsPath(path), std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

// A path as the environment of a child shows it: the system's form without a final separator.
std::u16string EnvironmentFolder(const WCHAR* folder) {
    // Final separators are cut, but the last remaining character is kept so that the root folder
    // survives: "/opt/sdk/" becomes "/opt/sdk" and "/" stays "/".
    std::u16string text = ToOsPathText(folder);
    while (text.size() > 1 && text.back() == u'/') text.pop_back();
    return text;
}

// "maven { url '…' }" lines for the addresses of a ';'-separated list.
std::string RepositoryLines(const WCHAR* list) {
    std::string lines;
    const std::string text = U8(list);
    std::size_t at = 0;
    // The comparison includes text.size() so that the piece after the last semicolon is visited
    // too. For "a; b;" the pieces are "a", " b" and an empty one, which gives two lines. An empty
    // list has one empty piece and gives no line.
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find(';', at), text.size());
        // Spaces and control characters are trimmed from both ends. The casts to unsigned char
        // keep the bytes of non-ASCII UTF-8 characters, which may be negative as plain char, from
        // being taken for blanks.
        std::string url = text.substr(at, end - at);
        while (!url.empty() && static_cast<unsigned char>(url.back()) <= ' ') url.pop_back();
        while (!url.empty() && static_cast<unsigned char>(url.front()) <= ' ') url.erase(0, 1);
        if (!url.empty()) lines += "maven { url '" + url + "' }\n";
        // Steps over the semicolon. After the last piece this is text.size() + 1, which ends the
        // loop.
        at = end + 1;
    }
    return lines;
}

// The program's script additions, "file,label,content" each.
std::vector<GradleScriptAddition> ScriptAdditions(const std::vector<std::u16string>& scripts) {
    std::vector<GradleScriptAddition> additions;
    for (const std::u16string& script : scripts) {
        // Only the first two commas separate fields, so the content may hold commas of its own:
        // "build.gradle,android,f(1, 2)" gives the file "build.gradle", the label "android" and
        // the content "f(1, 2)".
        const std::size_t first = script.find(u',');
        // Without a first comma the second search is skipped, since npos + 1 wraps to 0 and would
        // search from the start again.
        const std::size_t second = first == std::u16string::npos ? first : script.find(u',', first + 1);
        // An entry with fewer than two commas is passed over without a message.
        if (second == std::u16string::npos) continue;
        additions.push_back({U8(script.substr(0, first)), U8(script.substr(first + 1, second - first - 1)),
                             U8(script.substr(second + 1))});
    }
    return additions;
}

}  // namespace

// Finds the Gradle user home, fills it from the installed seed when it is new, and checks that it
// looks usable. BuildWithGradle passes m_gradleHome as path, and WriteGradleProperties and
// RunGradleWrapper read it later, so this has to run first.
bool CPACompiler::PrepareGradleHome(CWString& path) {
    if (IsEmptyText(GetGradleUserHome(m_gradleOptions[0].GetText(), path))) {
        OutputCatalogueMessage(this, nullptr, kPaMsgUserRootUnknown);
        return false;
    }
    const std::u16string shown = ToOsPathText(path.GetText());
    // Only a missing or empty folder is seeded. A folder that already holds something is never
    // filled up, so a user's own Gradle home is not mixed with the seed.
    if (!PathExists(path.GetText()) || IsFolderEmpty(path.GetText(), true)) {
        if (!PathExists(path.GetText()) && !CreateFolderTree(path.GetText())) {
            OutputCatalogueMessage(this, nullptr, kPaMsgCreateFolderFailed, shown.c_str());
            return false;
        }
        OutputCatalogueMessage(this, nullptr, kPaMsgCreatingGradleHome, shown.c_str());
        // Brings the message out before the copy starts, which can take a while.
        FlushMessages();
        CWString seed;
        // There is no separator after the first %s, so m_installFolder must end with one.
        seed.Format(u"%stools\\.QuarrDevGradle", m_installFolder.GetText());
        if (!CopyFolderContent(nullptr, seed.GetText(), path.GetText())) return false;
    }
    // Both folders are required, whether the home was just seeded or existed before. This stops a
    // wrongly chosen folder, for example one full of documents, before Gradle starts writing into
    // it.
    CWString dists, caches;
    dists.Format(u"%s\\wrapper\\dists", path.GetText());
    caches.Format(u"%s\\caches", path.GetText());
    if (PathExists(dists.GetText()) && PathExists(caches.GetText())) return true;
    OutputCatalogueMessage(this, nullptr, kPaMsgGradleHomeInvalid, shown.c_str());
    return false;
}

// Writes one file of the Gradle project from the template of the same relative name. With values
// null the bytes are copied unchanged, as the jar and the wrapper script need. An empty list is
// different: the text is still processed and can receive the program's script additions.
bool CPACompiler::ProcessGradleTemplate(const WCHAR* name,
                                        const std::vector<std::pair<std::string, std::string>>* values) {
    CWString source;
    // A template in the project's own gradle folder wins over the plug-in's, so a project can
    // replace single files and take the rest from the plug-in.
    source.Format(u"%sgradle\\%s", GetFolder(kBuildFolderProject), name);
    if (!PathExists(source.GetText())) source.Format(u"%sgradle\\%s", GetFolder(kBuildFolderPluginData), name);
    std::string bytes;
    if (!PathExists(source.GetText()) || !ReadBytes(source.GetText(), bytes)) {
        OutputCatalogueMessage(this, nullptr, kPaMsgGradleTemplateMissing,
                               ToOsFolderText(GetFolder(kBuildFolderProject)).c_str(),
                               ToOsFolderText(GetFolder(kBuildFolderPluginData)).c_str(), ToOsPathText(name).c_str());
        return false;
    }
    if (values) bytes = ProcessGradleTemplateText(bytes, U8(name), *values, ScriptAdditions(GetGradleScripts()));
    CWString target;
    target.Format(u"%s%s", GetFolder(kBuildFolderProjectOutput), name);
    // Names such as app\build.gradle lie in subfolders that may not exist yet. An error here is
    // not reported on its own, because the write below then fails and gives the message.
    const fs::path targetPath = ToOsPath(target.GetText());
    std::error_code error;
    fs::create_directories(targetPath.parent_path(), error);
    if (!WriteFileIfChanged(target.GetText(), bytes.data(), static_cast<std::int64_t>(bytes.size()), true)) {
        OutputCatalogueMessage(this, nullptr, kPaMsgWriteFileFailed, ToOsPathText(target.GetText()).c_str());
        return false;
    }
    return true;
}

// gradle.properties: AndroidX, the hosts and ports of the proxies and the daemon's JVM arguments; the
// proxies' users and passwords go to the Gradle home's gradle.properties, which only its owner reads.
bool CPACompiler::WriteGradleProperties() {
    std::string global = m_androidX ? "android.useAndroidX=true\nandroid.enableJetifier=true\n" : "";
    std::string jvmArguments;
    std::vector<std::pair<std::string, std::string>> credentials;
    // The rows stand in the order of options 1 to 3: HTTP, HTTPS, Socks. The loop pairs row i with
    // option 1 + i, because option 0 is the Gradle home.
    static const ProxyPropertyKeys keys[] = {
        {"http.proxyHost", "http.proxyPort", "http.proxyUser", "http.proxyPassword"},
        {"https.proxyHost", "https.proxyPort", "https.proxyUser", "https.proxyPassword"},
        {"socksProxyHost", "socksProxyPort", "socksProxyUser", "socksProxyPassword"}};
    // Each proxy adds to three places: the project's properties, the JVM arguments and the
    // credentials. The first malformed one stops the build before any properties file is written.
    for (int i = 0; i < 3; ++i) {
        if (AppendProxyProperties(U8(m_gradleOptions[1 + i].GetText()), global, jvmArguments, credentials, keys[i]))
            continue;
        OutputCatalogueMessage(this, nullptr, kPaMsgProxyInvalid, m_gradleOptions[1 + i].GetText());
        return false;
    }
    // Comes after the loop, which collects jvmArguments. They are appended directly behind
    // "UTF-8", so each argument has to bring its own leading space.
    global += "org.gradle.jvmargs=-Xmx2048m -Dfile.encoding=UTF-8" + jvmArguments + "\n";
    const std::vector<std::pair<std::string, std::string>> values = {{"global", global}};
    if (!ProcessGradleTemplate(u"gradle.properties", &values)) return false;

    CWString homeProperties;
    homeProperties.Format(u"%s\\gradle.properties", m_gradleHome.GetText());
    std::string old;
    // When there is no such file, old stays empty and the merge starts from nothing.
    const bool exists = ReadBytes(homeProperties.GetText(), old);
    bool anyCredential = false;
    for (const auto& credential : credentials) anyCredential = anyCredential || !credential.second.empty();
    // Without a file and without a filled-in user or password there is nothing to store, so no
    // file is created. An existing file still goes through the merge even if all credentials are
    // empty, since it may hold entries from an earlier run.
    if (!exists && !anyCredential) return true;
    const std::string merged = MergeGradleProperties(old, credentials);
    if (!WriteFileIfChanged(homeProperties.GetText(), merged.data(), static_cast<std::int64_t>(merged.size()), true)) {
        OutputCatalogueMessage(this, nullptr, kPaMsgWriteFileFailed, ToOsPathText(homeProperties.GetText()).c_str());
        return false;
    }
    std::error_code error;
    fs::permissions(ToOsPath(homeProperties.GetText()), fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::replace, error);
    return true;
}

// The signing configuration of a release build (or "project.debug_ver_sign"): the key store copied to
// app/misc, its passwords and alias in the environment only.
bool CPACompiler::WriteGradleSigning(std::vector<std::pair<std::string, std::string>>& values,
                                     EnvTable& environment) {
    // A debug build without that option adds no signing values, which leaves signing to Gradle's
    // own debug key.
    if (!IsRelease() && !m_request.settings.GetBool(u"project.debug_ver_sign")) return true;
    // Keytool makes a missing per-user release key; without a discovery it is the JDK's own.
    if (m_toolSet.tools[kToolSlotKeytool].IsEmpty()) {
        CWString jdk(m_jdkFolder.GetText());
        jdk.RemoveTrailingBackslash();
        m_toolSet.tools[kToolSlotKeytool].Format(u"%s\\bin\\keytool", jdk.GetText());
    }
    SigningKey key;
    if (!ChooseSigningKey(key)) return false;
    const WCHAR* fileName = GetFileNamePart(key.store.GetText());
    CWString misc;
    misc.Format(u"%s%s", GetFolder(kBuildFolderProjectOutput), kKeyStoreFolder);
    if (!CopyFileToFolder(nullptr, u"project.sign_key_file_name", key.store.GetText(), misc.GetText(), fileName))
        return false;
    // The script text below reads these three variables by name through System.getenv, so the
    // names must match in both places. They reach Gradle in the environment block that
    // RunGradleWrapper builds later.
    environment.SetVariable(u"QUARRAPP_STORE_PASSWORD", key.storePassword.GetText(), false);
    environment.SetVariable(u"QUARRAPP_KEY_ALIAS", key.alias.GetText(), false);
    environment.SetVariable(u"QUARRAPP_KEY_PASSWORD", key.keyPassword.GetText(), false);
    const char* config = IsRelease() ? "release" : "debug";
    // The file name is escaped because it stands inside a quoted Groovy string. The path is
    // relative to the app module, where the copy above was put.
    values.emplace_back("android.signingConfigs",
                        std::string(config) + " {\n    storeFile file('misc/" + EscapeGroovyText(U8(fileName)) +
                            "')\n    storePassword System.getenv('QUARRAPP_STORE_PASSWORD')\n"
                            "    keyAlias System.getenv('QUARRAPP_KEY_ALIAS')\n"
                            "    keyPassword System.getenv('QUARRAPP_KEY_PASSWORD')\n}\n");
    // The build type has to refer to the configuration of the same name added above. Code
    // shrinking is switched on or off for release only.
    if (IsRelease())
        values.emplace_back("android.buildTypes.release",
                            std::string(m_gradleObfuscation ? "minifyEnabled true\n" : "minifyEnabled false\n") +
                                "signingConfig signingConfigs.release");
    else
        values.emplace_back("android.buildTypes.debug", "signingConfig signingConfigs.debug");
    return true;
}

// Writes the whole project in the output folder: wrapper, properties, settings and finally the
// app's build script. The signing variables are added to environment on the way, so the same table
// must then go to RunGradleWrapper.
bool CPACompiler::WriteGradleProject(double jdkVersion, EnvTable& environment) {
    if (!ProcessGradleTemplate(u"gradle\\wrapper\\gradle-wrapper.jar", nullptr) ||
        !ProcessGradleTemplate(kWrapperScript, nullptr))
        return false;
    CWString wrapper;
    wrapper.Format(u"%s%s", GetFolder(kBuildFolderProjectOutput), kWrapperScript);
    std::error_code error;
    // Sets mode 0755, because RunGradleWrapper starts the script directly and a freshly written
    // file need not be executable.
    fs::permissions(ToOsPath(wrapper.GetText()),
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                        fs::perms::others_exec,
                    fs::perm_options::replace, error);
    // Empty but not null, so these two files still go through the template processing.
    const std::vector<std::pair<std::string, std::string>> none;
    if (!ProcessGradleTemplate(u"gradle\\wrapper\\gradle-wrapper.properties", &none) ||
        !ProcessGradleTemplate(u"app\\proguard-rules.pro", &none) || !WriteGradleProperties())
        return false;
    // Options 4 and 5 are the repository lists for plug-ins and for dependencies.
    const std::vector<std::pair<std::string, std::string>> repositories = {
        {"pluginManagement.repositories", RepositoryLines(m_gradleOptions[4].GetText())},
        {"dependencyResolutionManagement.repositories", RepositoryLines(m_gradleOptions[5].GetText())}};
    if (!ProcessGradleTemplate(u"settings.gradle", &repositories)) return false;

    // Starts from the level the program's code needs. The project's option may raise it but not
    // lower it: with 31 needed, 33 is taken, while 30 ends the build with a conflict message.
    std::int64_t compileLevel = m_compileApiLevel;
    const WCHAR* explicitLevel = GetProjectOption(u"project.adk_ver_while_compile");
    if (*explicitLevel) {
        const std::int64_t level = ParseApiLevelText(explicitLevel);
        if (level <= 0) {
            OutputCatalogueMessage(this, nullptr, kPaMsgApiLevelOptionInvalid, explicitLevel);
            return false;
        }
        if (level < compileLevel) {
            OutputCatalogueMessage(this, nullptr, kPaMsgCompileApiLevelConflict, explicitLevel,
                                   static_cast<int>(compileLevel));
            return false;
        }
        compileLevel = level;
    }
    // AndroidX builds use at least level 30, so 28 becomes 30. This comes after the option and
    // therefore lifts a lower explicit level too.
    if (m_androidX && compileLevel < 30) compileLevel = 30;
    const std::string package = U8(m_appPackageName.GetText());
    std::vector<std::pair<std::string, std::string>> values;
    values.emplace_back("android", "namespace '" + package + "'\ncompileSdk " + std::to_string(compileLevel) + "\n");
    std::string defaultConfig = "applicationId '" + package + "'\nversionCode " + std::to_string(m_versionNumber) +
                                "\nversionName '" + U8(m_versionName.GetText()) + "'\n";
    // Levels of 1 or less mean no real demand and are left out, as is a target equal to the
    // minimum. Minimum 21 with target 33 writes both lines; 21 with 21 writes only minSdk.
    if (m_minRuntimeApiLevel > 1) defaultConfig += "minSdk " + std::to_string(m_minRuntimeApiLevel) + "\n";
    if (m_targetApiLevel > 1 && m_targetApiLevel != m_minRuntimeApiLevel)
        defaultConfig += "targetSdk " + std::to_string(m_targetApiLevel) + "\n";
    if (m_multiDex) defaultConfig += "multiDexEnabled true\n";
    values.emplace_back("android.defaultConfig", defaultConfig);
    const std::string java = GradleJavaVersionName(jdkVersion);
    values.emplace_back("android.compileOptions", "sourceCompatibility JavaVersion.VERSION_" + java +
                                                      "\ntargetCompatibility JavaVersion.VERSION_" + java + "\n");
    // Must run before the build script is written, because it adds its blocks to values.
    if (!WriteGradleSigning(values, environment)) return false;
    // The folders are inspected on disk, so the libraries must have been copied there before.
    // Those in libs are packed into the app, while those in np_libs are compileOnly: the compiler
    // sees them but they are not packed.
    std::string dependencies;
    CWString libs;
    libs.Format(u"%sapp\\libs", GetFolder(kBuildFolderProjectOutput));
    if (PathExists(libs.GetText()) && !IsFolderEmpty(libs.GetText(), false))
        dependencies += "implementation fileTree(dir: 'libs', include: ['*.jar', '*.aar'])\n";
    libs.Format(u"%sapp\\np_libs", GetFolder(kBuildFolderProjectOutput));
    if (PathExists(libs.GetText()) && !IsFolderEmpty(libs.GetText(), false))
        dependencies += "compileOnly fileTree(dir: 'np_libs', include: ['*.jar', '*.aar'])\n";
    for (const std::u16string& line : GetGradleDependencies()) dependencies += U8(line) + "\n";
    values.emplace_back("dependencies", dependencies);
    // Written last, when all earlier steps have put their blocks into values.
    return ProcessGradleTemplate(kAppBuildScript, &values);
}

// Runs the Gradle stage from preparing the home to copying the result. Builds that do not link
// have no package to make and succeed at once.
bool CPACompiler::BuildWithGradle(EnvTable& environment) {
    if (!IsLinking()) return true;
    // Has to come before any SetVariable call: once the table holds a single variable it is no
    // longer empty, and Gradle would start without PATH and the rest of the process environment.
    if (environment.IsEmpty()) environment.MergeProcessEnvironment();
    if (!PrepareGradleHome(m_gradleHome)) return false;
    // The result is kept instead of returning at once, because the key store may already have been
    // copied when a later step fails, and the clean-up below must still run.
    const bool written = WriteGradleProject(m_compileJdkVersion, environment);
    const bool built = written && !IsAborted() && RunGradleWrapper(environment);
    // The key store's copy never outlives the run.
    CWString misc;
    misc.Format(u"%s%s", GetFolder(kBuildFolderProjectOutput), kKeyStoreFolder);
    if (PathExists(misc.GetText())) DeleteFolderFiles(misc.GetText());
    return built;
}

bool CPACompiler::RunGradleWrapper(EnvTable& environment) {
    OutputMessage(nullptr, kGradleOutputKind, GetAndroidMessageText(kPaMsgStartingGradle));
    FlushMessages();
    // The three variables tell the wrapper which JDK to start, where the Android SDK is and which
    // home to use, whatever the user's own environment says.
    environment.SetVariable(u"JAVA_HOME", EnvironmentFolder(m_jdkFolder.GetText()).c_str(), false);
    environment.SetVariable(u"ANDROID_HOME", EnvironmentFolder(m_sdkFolder.GetText()).c_str(), false);
    environment.SetVariable(u"GRADLE_USER_HOME", EnvironmentFolder(m_gradleHome.GetText()).c_str(), false);
    // m_buildAab counts only for a release; a debug build makes an APK in any case.
    const WCHAR* task = !IsRelease() ? u"assembleDebug" : m_buildAab ? u"bundleRelease" : u"assembleRelease";
    const WCHAR* source = GetFolder(kBuildFolderProjectOutput);
    CWString wrapper;
    wrapper.Format(u"%s%s", source, kWrapperScript);
    CWString folder(source);
    folder.RemoveTrailingBackslash();
    // Built after the last SetVariable call, since later changes to the table would not reach it.
    // The string must live until the run ends because only its pointer is passed on.
    const std::u16string block = environment.BuildEnvironmentBlock();
    CWString out, err;
    std::uint32_t exitCode = kExitCodeNone;
    // The watch carries this compiler as an integer for PumpGradleOutput. That holds because the
    // watch and the run both end within this method.
    const ProcessWatch watch{PumpGradleOutput, kGradlePumpInterval, reinterpret_cast<std::int64_t>(this), 0};
    const int ran = RunArgsCaptureOutput(block.c_str(), {wrapper.GetText(), task}, folder.GetText(), kOutputUtf8,
                                         &out, &err, false, &exitCode, &watch);
    // An aborted run is left without mapping its output, so the user does not get errors caused by
    // the stop itself.
    if (IsAborted()) return false;
    // Output of a single character, such as a lone line break, is not worth mapping.
    if (out.GetLength() > 1) MapBuildOutput(kGradleOutputKind, out.GetText(), -1);
    // Covers both a wrapper that could not be run and one that ended with an error code. The error
    // stream is shown only here, so what a successful run writes to it stays out of the messages.
    if (ran != 0 || exitCode != 0) {
        if (!err.IsEmpty()) MapBuildOutput(kGradleErrorKind, err.GetText(), 0);
        return false;
    }
    // These are the Android Gradle plug-in's standard places for a module named app, and the
    // choice must match the task above. An unsigned release APK would have another name, so this
    // relies on WriteGradleSigning always signing a release.
    const WCHAR* produced = m_buildAab && IsRelease() ? u"app\\build\\outputs\\bundle\\release\\app-release.aab"
                            : IsRelease()           ? u"app\\build\\outputs\\apk\\release\\app-release.apk"
                                                    : u"app\\build\\outputs\\apk\\debug\\app-debug.apk";
    CWString result;
    result.Format(u"%s%s", source, produced);
    const WCHAR* outputName = GetFileNamePart(m_outputFile.GetText());
    // outputName points into the text of m_outputFile, so the range from its start to outputName
    // is the folder: "out\demo.apk" gives "out\" and "demo.apk".
    const CWString outputFolder(std::u16string(m_outputFile.GetText(), outputName).c_str());
    // The copy takes the requested file name in place of Gradle's fixed one. Its result decides
    // whether the whole stage succeeded.
    return CopyFileToFolder(nullptr, u"Gradle", result.GetText(), outputFolder.GetText(), outputName);
}
