// Building a large text by appends (MB/s).
#include <benchmark/benchmark.h>

#include "base/wstring.h"

namespace {

void BM_TextAppend10MB(benchmark::State& state) {
    const char16_t piece[] = u"statement line 语句 of the program;";
    constexpr std::int64_t kTarget = 10 * 1024 * 1024;
    for (auto _ : state) {
        CWString text;
        text.SetStep(state.range(0));
        while (text.GetSize() < kTarget) {
            text.Append(piece);
            text.AddChar(u'\n');
        }
        benchmark::DoNotOptimize(text.GetText());
        state.SetBytesProcessed(state.bytes_processed() + text.GetSize());
    }
}
// The argument is the growth step: the default one and the one code writers set.
BENCHMARK(BM_TextAppend10MB)->Arg(CMMem::kDefaultStep)->Arg(4096)->Unit(benchmark::kMillisecond);

}  // namespace
