// Output-name registry: names handed out per second for many distinct bases (every request inserts a new
// base) and for many requests of one base (every request numbers it), each at two sizes.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "compiler/out_name_registry.h"
#include "compiler/tests/test_back_end.h"

namespace {

std::vector<std::u16string> DistinctNames(std::int64_t count) {
    std::vector<std::u16string> names;
    names.reserve(static_cast<std::size_t>(count));
    // Letters only, since trailing digits would fold names onto one base.
    for (std::int64_t i = 0; i < count; ++i) {
        std::u16string name = u"成员";
        for (std::int64_t n = i; n > 0 || name.size() == 2; n /= 26)
            name += static_cast<char16_t>(u'a' + n % 26);
        names.push_back(name);
    }
    return names;
}

void RunRequests(benchmark::State& state, const std::vector<std::u16string>& names) {
    CRecordingCompileHelper helper;
    COutNameRegistry registry;
    registry.Init(&helper, &TestCppLanguage(), 0, nullptr);
    CWString buffer;
    for (auto _ : state) {
        registry.Reset();
        for (const std::u16string& name : names)
            benchmark::DoNotOptimize(
                registry.MakeUniqueName(0, kOutNameMember, name.c_str(), buffer, nullptr, false));
    }
    state.counters["names/s"] = benchmark::Counter(static_cast<double>(state.iterations() * names.size()),
                                                   benchmark::Counter::kIsRate);
}

void BM_OutNamesDistinctBases(benchmark::State& state) { RunRequests(state, DistinctNames(state.range(0))); }

void BM_OutNamesOneBase(benchmark::State& state) {
    RunRequests(state, std::vector<std::u16string>(static_cast<std::size_t>(state.range(0)), u"成员"));
}

}  // namespace

BENCHMARK(BM_OutNamesDistinctBases)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OutNamesOneBase)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
