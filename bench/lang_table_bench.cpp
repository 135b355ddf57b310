// Keyword look-up by name (look-ups/s) over the language's name table.
#include <benchmark/benchmark.h>

#include "base/lang_table.h"

namespace {

void BM_KeywordLookupByName(benchmark::State& state) {
    // Words from the start, middle and end of the table, and one that is not in it.
    const char16_t* words[] = {u"字节", u"文本型", u"+", u"如果", u"取消事件挂接", u"未知名称"};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(LookupLangTableEntryByName(words[i], nullptr));
        i = (i + 1) % (sizeof(words) / sizeof(words[0]));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KeywordLookupByName);

}  // namespace
