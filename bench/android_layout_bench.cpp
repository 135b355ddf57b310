// An Android window of 100 and 1,000 controls in a default and a "land" layout: the build's layout
// files and view-binding code of the window (the layout records read from the program, both layout
// files written, the binding method generated) against Debian's aapt compiling the written resource
// folder (R.java made, against the test SDK's android.jar); medians of three. Goal: a ratio of 0.1 or
// less at both sizes, and growth of at most 11 times from 100 to 1,000 controls.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/anchor_report.h"
#include "platforms/android/tests/java_generator_fixture.h"
#include "port/os_path.h"

namespace {

// One window of size member controls: every tenth a LinearLayout under the root, the others text
// views in the last of them, each with values in both layouts.
std::u16string WindowProgram(std::int64_t size) {
    std::u16string text =
        u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\r\n\r\n包 demo.layout <@输出名 = \"com.demo.layout\">\r\n\r\n"
        u"类 大窗口 <公开 基础类 = 窗口 @输出名 = \"Big\" @安卓.窗口.布局 = \"orientation = vertical\" "
        u"@安卓.窗口.布局.land = \"orientation = horizontal\">\r\n{\r\n";
    std::int64_t column = 0;
    for (std::int64_t i = 0; i < size; ++i) {
        const std::u16string n = DecimalText(i);
        if (i % 10 == 0) {
            const std::u16string id = DecimalText(++column);
            text += u"    变量 列" + n + u" <类型 = 线性布局 @输出名 = \"Column" + n + u"\" @安卓.窗口.布局 = \"ctrl_id = " + id +
                    u" orientation = vertical\" @安卓.窗口.布局.land = \"ctrl_id = " + id +
                    u" orientation = horizontal\">\r\n";
            continue;
        }
        const std::u16string parent = DecimalText(column);
        text += u"    变量 文本" + n + u" <类型 = 文本框 @输出名 = \"Text" + n + u"\" @安卓.窗口.布局 = \"parent_id = " +
                parent + u" text = \\\"文本 " + n + u"\\\" layout_marginLeft = 8\" @安卓.窗口.布局.land = \"parent_id = " +
                parent + u" text = \\\"横 " + n + u"\\\"\">\r\n";
    }
    return text + u"}\r\n";
}

void BM_AndroidLayoutAgainstAapt(benchmark::State& state) {
    const std::string jar = QUARR_ANDROID_STUB_JAR;
    if (std::system("aapt v > /dev/null 2>&1") != 0 || !std::filesystem::exists(jar)) {
        state.SkipWithError("aapt or the test SDK's android.jar is missing");
        return;
    }
    const std::int64_t sizes[2] = {100, 1000};
    ReportAgainstAnchor(state, 0.1, sizes, [&](std::int64_t size) {
        const std::u16string program = WindowProgram(size);
        std::vector<double> ours, aapt;
        for (int run = 0; run < 3; ++run) {
            JavaGeneratorProject project;
            CPrgDocData* document = project.Add(program, u"demo\\layout.tsq");
            if (!document || !project.Compile() || project.compiler.GetErrorCount() > 0) {
                state.SkipWithError("the window program does not compile");
                return AnchorMeasure{1, 1};
            }
            std::size_t classes = 0;
            ours.push_back(Seconds([&] { classes = project.Generate(document).size(); }));
            const std::filesystem::path res = ToOsPath(project.resourceFolder.File("res").c_str());
            if (classes != 1 || !std::filesystem::exists(res / "layout-land/big.xml")) {
                state.SkipWithError("the window's layout files were not written");
                return AnchorMeasure{1, 1};
            }
            const std::filesystem::path work = ToOsPath(project.resourceFolder.File("aapt").c_str());
            std::filesystem::create_directories(work / "gen");
            std::ofstream(work / "AndroidManifest.xml", std::ios::binary)
                << "<manifest xmlns:android=\"http://schemas.android.com/apk/res/android\" "
                   "package=\"com.demo.layout\" />\n";
            const std::string command = "aapt package -f -m -J '" + (work / "gen").string() + "' -M '" +
                                        (work / "AndroidManifest.xml").string() + "' -S '" + res.string() +
                                        "' -I '" + jar + "' > /dev/null 2>&1";
            aapt.push_back(Seconds([&] {
                if (std::system(command.c_str()) != 0) state.SkipWithError("aapt refused the written layouts");
            }));
        }
        return AnchorMeasure{MedianOf(ours), MedianOf(aapt)};
    });
}

BENCHMARK(BM_AndroidLayoutAgainstAapt)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
