// Loading and saving a text-table file of 100,000 keys with each form of table.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/text_property_table.h"
#include "port/os_path.h"

namespace {

// Compares the three table forms on the same set of keys and values. Fill puts them into a table
// from MakeTable, which picks the form by the benchmark's argument; saving then writes that table
// again and again, while loading reads a file prepared beforehand. Both work on scratch files in
// the system's temporary folder and remove them after the loop.
constexpr int kKeyCount = 100000;

std::unique_ptr<CTextPropertyTable> MakeTable(std::int64_t form) {
    switch (form) {
        case 0:
            return std::make_unique<CNotSortedTextPropertyTable>();
        case 1:
            return std::make_unique<CSortedTextPropertyTable>();
        default:
            return std::make_unique<CUniqueTextPropertyTable>();
    }
}

// Keys three levels deep in shuffled order; values mix numbers, words and texts that need quotes.
void Fill(CTextPropertyTable& table) {
    std::vector<int> order(kKeyCount);
    for (int i = 0; i < kKeyCount; ++i) order[i] = i;
    // The fixed seed gives every table the same insertion order, so the forms are compared on
    // equal input.
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    for (int i : order) {
        std::u16string key = u"group" + std::u16string(1, u'A' + i % 26) + u".section" +
                             std::u16string(1, u'a' + i / 26 % 20) + u".key";
        // The digits are appended last first: i = 27 becomes groupB.sectionb.key72, and i = 0 gets
        // no digits at all. The keys still all differ, so a unique table also holds 100,000.
        for (int n = i; n; n /= 10) key += static_cast<char16_t>(u'0' + n % 10);
        std::u16string value = i % 3 == 0 ? u"12345" : i % 3 == 1 ? u"值_word" : u"a text, \"quoted\"\r\n";
        table.GetStore()->Set(key.c_str(), value.c_str());
    }
}

std::u16string ScratchFile(const char* name) {
    return FromOsPath((std::filesystem::temp_directory_path() / name).string());
}

void BM_TextTableSave(benchmark::State& state) {
    auto table = MakeTable(state.range(0));
    Fill(*table);
    const std::u16string path = ScratchFile("quarr_bench_save.cfg_w");
    for (auto _ : state)
        if (!table->SaveFile(path.c_str())) state.SkipWithError("save failed");
    std::filesystem::remove(ToOsPath(path.c_str()));
}

void BM_TextTableLoad(benchmark::State& state) {
    const std::u16string path = ScratchFile("quarr_bench_load.cfg_w");
    {
        // Every form loads a file written from a unique table, so the argument changes only the
        // table that reads it. The block drops the source before timing starts.
        CUniqueTextPropertyTable source;
        Fill(source);
        if (!source.SaveFile(path.c_str())) return state.SkipWithError("save failed");
    }
    auto table = MakeTable(state.range(0));
    for (auto _ : state)
        if (!table->LoadFile(path.c_str())) state.SkipWithError("load failed");
    std::filesystem::remove(ToOsPath(path.c_str()));
}

// The argument is the form: 0 not sorted, 1 sorted, 2 unique.
BENCHMARK(BM_TextTableSave)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextTableLoad)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
