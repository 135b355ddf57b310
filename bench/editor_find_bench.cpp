// Finding all occurrences of a name in a generated program at 10,000 and 100,000 lines: the document's
// find-all walk over its elements (every scope, whole words, case matched), against FindTextInBuffer
// counting the same name through the program's text form. Goals: at most 3 times the text search at
// each size, and growth from the small to the large program of at most 11 times; goals_met is 1 when
// all hold. found_equal tells that both counted the same number.
#include <benchmark/benchmark.h>

#include "bench/anchor_report.h"
#include "bench/program_generator.h"
#include "base/text_convert.h"
#include "editor/document/ne_prg_doc_data.h"
#include "editor/view/ne_find_all.h"
#include "model/editor_text_helpers.h"

namespace {

constexpr WCHAR kPattern[] = u"和";

std::int64_t CountInText(const CWString& text) {
    std::int64_t count = 0;
    const WCHAR* const end = text.GetText() + text.GetLength();
    for (const WCHAR* at = text.GetText(); at < end; ++at) {
        at = FindTextInBuffer(at, end - at, kPattern, 1, false, true, false);
        if (!at) break;
        ++count;
    }
    return count;
}

void BM_FindAllAgainstTextSearch(benchmark::State& state) {
    const std::int64_t sizes[2] = {10000, 100000};
    bool equal = true;
    ReportAgainstAnchor(state, 3.0, sizes, [&](std::int64_t lines) {
        CWString text;
        ConvertUtf8ToWide(GenerateProgramText(lines).c_str(), text);
        CNEPrgDocData data{kPrgDocKindText, nullptr, nullptr, nullptr, 0};
        CWString report;
        data.LoadFromSourceText(text.GetText(), &report);
        const NEFindRequest request{kPattern, kFindMatchCase | kFindWholeWord, -1, true};
        std::int64_t found = 0, counted = 0;
        AnchorMeasure measure;
        measure.operation = MedianSeconds(3, [&] {
            found = FindAllInProgram(data.GetTopGroup(), request, [](CPrgElement&, int, const WCHAR*) {});
        });
        measure.anchor = MedianSeconds(3, [&] { counted = CountInText(text); });
        equal = equal && found == counted && found > 0;
        return measure;
    });
    state.counters["found_equal"] = equal ? 1 : 0;
}

}  // namespace

BENCHMARK(BM_FindAllAgainstTextSearch)->Iterations(1)->Unit(benchmark::kMillisecond);
