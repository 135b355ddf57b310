// The Android build's value files and manifest for programs of 1,000 and 10,000 string resources and
// as many components, each component with a manifest fragment of its own, against Debian's aapt
// packaging the same resource folder and manifest (against the test SDK's android.jar); medians of
// three. Goal: a ratio of 0.1 or less at both sizes, and growth of at most 11 times from 1,000 to 10,000.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/anchor_report.h"
#include "bench/bench_folder.h"
#include "platforms/android/imm_value_res_table.h"
#include "platforms/android/pa_compiler.h"
#include "platforms/android/resource_text.h"
#include "platforms/android/xml_model.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "system/plugin_file_helpers.h"

namespace {

// The value files and the manifest of a program of size strings and size activities, as the build
// makes them: values through the tables, the compiler's manifest text, each component's entry and its
// own fragment merged by the owner rule, duplicates removed, the text written.
void WriteValuesAndManifest(std::int64_t size, const std::filesystem::path& project) {
    CImmValueResTables tables;
    for (std::int64_t i = 0; i < size; ++i)
        tables.AddValue(kImmString, u"", u"text_" + DecimalText(size - i), u"Text \"" + DecimalText(i) + u"\" 50%", nullptr,
                        nullptr);
    const std::u16string folder = FromOsPath(project.string()) + u"\\";
    tables.WriteValueFiles((folder + u"res\\").c_str(), nullptr);

    CMXmlNode model(u"_root");
    ParseXmlFragment(model,
                     u"<\\@manifest xmlns:android=\"http://schemas.android.com/apk/res/android\"\r\n"
                     u"android:versionCode=\"1\" android:versionName=\"1.0\" package=\"com.demo.app\">\r\n"
                     u"<uses-sdk android:minSdkVersion=\"21\" android:targetSdkVersion=\"29\" />\r\n"
                     u"<uses-permission android:name=\"android.permission.CAMERA\" />\r\n"
                     u"<@application android:label=\"@string/text_1\">\r\n</@application>\r\n</@manifest>\r\n",
                     nullptr, kXmlStoreAll, nullptr, ResolveManifestAttribute, nullptr, nullptr);
    for (std::int64_t i = 0; i < size; ++i) {
        CMXmlNode* entry = nullptr;
        ParseXmlFragment(model, u"<\\@manifest\\@application\\activity android:name=\".A" + DecimalText(i) + u"\" />",
                         nullptr, kXmlStoreAll, nullptr, ResolveManifestAttribute, &entry, nullptr);
        ParseXmlFragment(model,
                         u"<. android:screenOrientation=\"landscape\"><@intent-filter><action android:name=\"a.b.A" +
                             DecimalText(i) + u"\" /></@intent-filter></.>",
                         entry, kXmlStoreAll, kXmlSourceCompiler, ResolveManifestAttribute, nullptr, nullptr);
        entry->AddAttr(std::make_unique<CMXmlAttr>(u"android:exported", u"\"true\"", kXmlSourceCompiler));
    }
    model.RemoveDuplicateChildren();
    std::u16string out = u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";
    out += kGeneratedXmlComment;
    for (const auto& node : model.children) node->WriteText(out, true, 0);
    out += u"\r\n";
    WriteTextFileUtf8(out.c_str(), (folder + u"AndroidManifest.xml").c_str());
}

void BM_AndroidResourcesAgainstAapt(benchmark::State& state) {
    const std::string jar = QUARR_ANDROID_STUB_JAR;
    if (std::system("aapt v > /dev/null 2>&1") != 0 || !std::filesystem::exists(jar)) {
        state.SkipWithError("aapt or the test SDK's android.jar is missing");
        return;
    }
    CBenchFolder folder;
    const std::int64_t sizes[2] = {1000, 10000};
    ReportAgainstAnchor(state, 0.1, sizes, [&](std::int64_t size) {
        std::vector<double> ours, aapt;
        for (int run = 0; run < 3; ++run) {
            const std::filesystem::path project = folder.Path() / ("p" + std::to_string(size) + "_" + std::to_string(run));
            std::filesystem::create_directories(project);
            ours.push_back(Seconds([&] { WriteValuesAndManifest(size, project); }));
            const std::string dir = project.string();
            const std::string command = "aapt package -f -M '" + dir + "/AndroidManifest.xml' -S '" + dir +
                                        "/res' -I '" + jar + "' -F '" + dir + "/out.apk' > /dev/null 2>&1";
            aapt.push_back(Seconds([&] {
                if (std::system(command.c_str()) != 0) state.SkipWithError("aapt refused the generated project");
            }));
        }
        return AnchorMeasure{MedianOf(ours), MedianOf(aapt)};
    });
}

BENCHMARK(BM_AndroidResourcesAgainstAapt)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
