// The APK stage's SDK tool pipeline on programs of 10,000 and 100,000 statement lines: the Java of the
// generated program (with the runtime library's) packaged into a signed, aligned APK by the test SDK's
// tools (aapt, javac, dx through the test bridge, ApkBuilder, zipalign, jarsigner). The anchor is the
// tools' own run time, which the step runner measures; the stage's own time is its wall time less that.
// Goals: the stage's own time 5 % or less of the tools' at both sizes, and the whole stage growing at
// most 11 times from the small size to the large one. The tool set is discovered before the timing, as
// every build after the first finds it kept.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/anchor_report.h"
#include "bench/bench_folder.h"
#include "bench/statement_program.h"
#include "platforms/android/android_sdk_pipeline.h"
#include "platforms/android/android_tool_paths.h"
#include "platforms/android/tests/java_compile_check.h"
#include "platforms/android/tests/java_generator_fixture.h"
#include "port/text_codec.h"

namespace {

namespace fs = std::filesystem;

CWString Stored(const fs::path& path) { return CWString(FromOsPath(path.string()).c_str()); }

// The SDK project of the generated program below root: its Java and the runtime library's in src, one
// string resource (aapt writes R.java only for a project with resources) and the manifest.
bool WriteSdkProject(std::int64_t lines, const fs::path& root) {
    JavaGeneratorProject project;
    BuildStatementProgram(project.project, lines, false);
    if (!project.Compile()) return false;
    CPrgDocData* document = project.project.documents.GetAt(project.project.documents.GetCount() - 1).data;
    WriteProgramJava(project, document, root / "src");
    fs::create_directories(root / "res/values");
    std::ofstream(root / "res/values/strings.xml") << "<resources><string name=\"app\">bench</string></resources>\n";
    std::ofstream(root / "AndroidManifest.xml")
        << "<manifest xmlns:android=\"http://schemas.android.com/apk/res/android\" package=\"com.bench.apk\">\n"
           "    <uses-sdk android:minSdkVersion=\"21\" android:targetSdkVersion=\"29\" />\n"
           "    <application android:label=\"@string/app\" />\n</manifest>\n";
    return true;
}

void BM_ApkStageAgainstItsTools(benchmark::State& state) {
    CWString jdk;
    const fs::path sdk = QUARR_TEST_SDK;
    if (!CanCompileJava() || !FindJdkOfPathJavac(jdk) || !fs::exists(sdk / "build-tools/29.0.3/dx.jar")) {
        state.SkipWithError("a JDK or the test SDK's tools are missing");
        return;
    }
    CBenchFolder folder;
    fs::copy_file(fs::path(QUARR_ANDROID_DATA_BUILT) / "keys/qdebug.keystore", folder.Path() / "qdebug.keystore");
    CAndroidToolRequest toolRequest;
    toolRequest.jdkFolder.Assign(jdk.GetText());
    toolRequest.jdkVersion.Assign(u"1.8");
    toolRequest.androidJar = Stored(sdk / "platforms/android-29/android.jar");
    toolRequest.tempFolder = Stored(folder.Path() / "temp");
    fs::create_directories(folder.Path() / "temp");
    CAndroidToolSet tools;
    CWString error, note;
    if (!PrepareAndroidToolSet(tools, toolRequest, error, note)) {
        state.SkipWithError("the test SDK's tools were not found");
        return;
    }
    const std::int64_t sizes[2] = {10000, 100000};
    double stage[2] = {}, toolTime[2] = {};
    for (auto _ : state)
        for (int k = 0; k < 2; ++k) {
            const fs::path root = folder.Path() / ("apk" + std::to_string(sizes[k]));
            if (!WriteSdkProject(sizes[k], root)) {
                state.SkipWithError("the generated program does not compile");
                return;
            }
            CAndroidSdkBuildRequest apk;
            apk.root = Stored(root / "");
            apk.keyStore = Stored(folder.Path() / "qdebug.keystore");
            apk.keyAlias.Assign(u"qandroiddebugkey");
            apk.storePassword.Assign(u"pelican");
            apk.keyPassword.Assign(u"pelican");
            apk.debug = true;
            apk.outputPath = Stored(root / "bench.apk");
            CWString log;
            std::int64_t errorStart = -1;
            bool built = false;
            toolTime[k] = 0;
            stage[k] = Seconds([&] {
                built = BuildApkWithSdkTools(tools, apk, log, errorStart, false, nullptr, nullptr, &toolTime[k]);
            });
            if (!built) {
                state.SkipWithError(Utf16ToUtf8(log.GetText(), static_cast<std::size_t>(log.GetLength())).substr(0, 2000).c_str());
                return;
            }
        }
    bool met = true;
    for (int k = 0; k < 2; ++k) {
        const std::string size = std::to_string(sizes[k]);
        const double own = stage[k] - toolTime[k];
        state.counters["own_s_" + size] = own;
        state.counters["tools_s_" + size] = toolTime[k];
        state.counters["ratio_" + size] = own / toolTime[k];
        met = met && own <= 0.05 * toolTime[k];
    }
    const double growth = stage[1] / stage[0];
    state.counters["stage_growth"] = growth;
    state.counters["goals_met"] = met && growth <= 11 ? 1 : 0;
}

BENCHMARK(BM_ApkStageAgainstItsTools)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
