// The pinyin comparators: one keystroke (the typed text, then every name of a list) over 5,000 and 50,000
// names with south pronunciation on, and the parse of ambiguous typed texts of 15 and 30 letters.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "pinyin/icpy_com_lib_plugin.h"
#include "pinyin/py_global_setting.h"
#include "pinyin/sp_comparator.h"
#include "pinyin/sqp_comparator.h"

namespace {

// Names of two to six characters with readings, every fifth with an inner underscore.
std::vector<std::u16string> MakeNames(std::size_t count) {
    PinyinPlugin().LoadPinyinTable();
    const CPinyinTable& table = PinyinPlugin().GetPinyinTable();
    std::vector<char16_t> chars;
    std::uint16_t words[kPinyinMaxReadings];
    for (char16_t ch = kPinyinFirstChar; ch < kPinyinLastChar; ++ch)
        if (table.GetReadings(ch, words)) chars.push_back(ch);
    std::uint32_t seed = 12345;
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
    std::vector<std::u16string> names(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t length = 2 + next() % 5;
        for (std::size_t k = 0; k < length; ++k) {
            if (k == 1 && i % 5 == 0) names[i] += u'_';
            names[i] += chars[next() % chars.size()];
        }
    }
    return names;
}

template <class Comparator>
void Keystroke(benchmark::State& state, const char16_t* typed) {
    g_pyGlobalSetting.enable_south_pronunciation = 1;
    const std::vector<std::u16string> names = MakeNames(static_cast<std::size_t>(state.range(0)));
    Comparator comparator(&PinyinPlugin().GetPinyinTable());
    std::int64_t matches = 0;
    for (auto _ : state) {
        comparator.SetInputText(typed);
        for (const std::u16string& name : names) {
            int score = 0;
            matches += comparator.MatchChar(name.c_str(), &score);
        }
    }
    benchmark::DoNotOptimize(matches);
    state.SetLabel("per keystroke");
}

void BM_FirstLetterKeystroke(benchmark::State& state) { Keystroke<CSPComparator>(state, u"zgr"); }
void BM_FullPinyinKeystroke(benchmark::State& state) { Keystroke<CSQPComparator>(state, u"zhongg"); }
// Two typed letters: nearly every name is long enough to be tried.
void BM_FullPinyinShortKeystroke(benchmark::State& state) { Keystroke<CSQPComparator>(state, u"zg"); }
BENCHMARK(BM_FirstLetterKeystroke)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullPinyinKeystroke)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullPinyinShortKeystroke)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// Each "zh" reads as zh or z, h and each "an" as an or a, n: the parse forks at every pair.
void BM_AmbiguousTypedText(benchmark::State& state) {
    g_pyGlobalSetting.enable_south_pronunciation = 1;
    std::u16string typed;
    while (typed.size() < static_cast<std::size_t>(state.range(0))) typed += u"zhan";
    typed.resize(static_cast<std::size_t>(state.range(0)));
    CSQPComparator comparator(&PinyinPlugin().GetPinyinTable());
    for (auto _ : state) comparator.SetInputText(typed.c_str());
    state.SetLabel(std::to_string(comparator.GetAlternatives().size()) + " alternatives");
}
BENCHMARK(BM_AmbiguousTypedText)->Arg(15)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace
