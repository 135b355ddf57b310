// The class-prefix search of package-qualified "." chains: programs of 100 and 1,000 documents, each of
// its own package with one class, and ten chains per document naming classes of other packages
// ("示例.包7.类7.加 ()"), compiled whole; the anchor is the same program with the chains written as
// literals, in the same run. Medians of nine rounds that take the sizes in turn, in CPU time (see
// anchor_report.h: on a loaded machine wall-clock growth measures the load), the growth the median of
// the rounds' own growths. Each timed compile follows an untimed compile of the same program and size:
// the allocator tidies the blocks a compile's release freed during the next compile, so a compile right
// after one of the other size or program would pay for that one's release. Goal: the chains' compile
// grows at most 11 times.
#include <benchmark/benchmark.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/anchor_report.h"
#include "compiler/tests/test_back_end.h"

namespace {

constexpr int kChainsPerDocument = 10;

std::u16string U16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

std::u16string ChainDocument(std::int64_t n, std::int64_t documents, bool chains) {
    const std::u16string number = U16(std::to_string(n));
    std::u16string text = u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n包 示例.包" + number + u"\n\n类 类" + number +
                          u" <公开>\n{\n    方法 加 <公开 静态 类型 = 整数>\n    {\n        返回 (1)\n    }\n\n"
                          u"    方法 做 <公开>\n    {\n        变量 x <类型 = 整数>\n";
    for (int j = 1; j <= kChainsPerDocument; ++j) {
        const std::u16string other = U16(std::to_string((n + j) % documents));
        text += chains ? u"        x = 示例.包" + other + u".类" + other + u".加 ()\n" : u"        x = 1\n";
    }
    return text + u"    }\n}\n";
}

constexpr int kRounds = 9;

// Building the documents is timed too, alike in both programs; the chains are what differs.
void Compile(std::int64_t documents, bool chains) {
    auto project = std::make_unique<CTestProject>();
    for (std::int64_t n = 0; n < documents; ++n)
        project->LoadDocumentText(ChainDocument(n, documents, chains),
                                  u"链\\" + U16(std::to_string(n)) + u".tsq");
    if (!project->Compile()) throw std::runtime_error("the generated program does not compile");
}

void BM_PackageQualifiedChains(benchmark::State& state) {
    static constexpr std::int64_t kSizes[2] = {100, 1000};
    // No goal on the ratio to the literals' compile: only the growth counts.
    ReportSettledAgainstAnchor(
        state, std::numeric_limits<double>::infinity(), kSizes, kRounds,
        [&](int k) { Compile(kSizes[k], true); }, [&](int k) { Compile(kSizes[k], false); });
}
BENCHMARK(BM_PackageQualifiedChains)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
