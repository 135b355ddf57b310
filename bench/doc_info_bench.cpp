// The document-information services at 10,000 and 100,000 generated program lines, each measured against
// its anchor in the same run. Counters per size: the operation's and the anchor's seconds and their
// ratio; then how the operation grew from the small to the large size and whether each goal was met
// (ratios within the goal, growth at most 11 times):
// - the outline of the whole document (publicOnly 0) against numbering the document's lines (goal 1.5),
//   with the outline's item memory;
// - the component data of one document against the packed form it builds on (goal 1.1);
// - merging ten documents of one package into a component against the component data of one document of
//   the same total size (goal 1.5).
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "base/doc_info_records.h"
#include "bench/anchor_report.h"
#include "bench/program_generator.h"
#include "editor/info/doc_struct_info.h"
#include "model/prg_doc_data.h"
#include "port/text_codec.h"

namespace {

CPrgDocData* LoadGenerated(std::int64_t lines, std::uint32_t seed) {
    const std::string text = GenerateProgramText(lines, seed);
    const std::u16string wide = Utf8ToUtf16(text.data(), text.size());
    auto* doc = new CPrgDocData(kPrgDocKindText);
    doc->Clear();
    CWString report;
    if (!doc->LoadFromSourceText(wide.c_str(), &report)) std::abort();
    return doc;
}

std::int64_t CountItems(const CQDocStructItem* item) {
    std::int64_t count = 1;
    for (std::int64_t i = 0; i < item->m_children.GetCount(); ++i) count += CountItems(item->m_children.GetAt(i));
    return count;
}

using Measure = AnchorMeasure;
constexpr std::int64_t kSizes[2] = {10000, 100000};

void Report(benchmark::State& state, double goal, const std::function<Measure(std::int64_t)>& measure) {
    ReportAgainstAnchor(state, goal, kSizes, measure);
}

void BM_OutlineAgainstNumbering(benchmark::State& state) {
    Report(state, 1.5, [&state](std::int64_t lines) {
        CPrgDocData* doc = LoadGenerated(lines, 1);
        Measure m;
        CQDocStructInfo* info = nullptr;
        m.operation = Seconds([&] { BuildStructInfo(*doc, 1, false, &info, false); });
        m.anchor = Seconds([&] { doc->RenumberLines(); });
        if (!info) std::abort();
        state.counters["outline_bytes_" + std::to_string(lines)] =
            static_cast<double>(CountItems(info->m_rootItem) * sizeof(CQDocStructItem));
        info->Release();
        doc->Release();
        return m;
    });
}
BENCHMARK(BM_OutlineAgainstNumbering)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ComponentDataAgainstPackedForm(benchmark::State& state) {
    Report(state, 1.1, [](std::int64_t lines) {
        CPrgDocData* doc = LoadGenerated(lines, 1);
        CMMem bytes;
        Measure m;
        m.anchor = Seconds([&] { doc->SavePackedForm(bytes); });
        m.operation = Seconds([&] { doc->GenerateComponentData(bytes); });
        doc->Release();
        return m;
    });
}
BENCHMARK(BM_ComponentDataAgainstPackedForm)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MergeTenAgainstOne(benchmark::State& state) {
    Report(state, 1.5, [](std::int64_t lines) {
        std::vector<CPrgDocData*> parts;
        for (std::uint32_t seed = 1; seed <= 10; ++seed) parts.push_back(LoadGenerated(lines / 10, seed));
        CPrgDocData* whole = LoadGenerated(lines, 1);
        CMMem bytes;
        Measure m;
        m.operation = Seconds([&] {
            if (CPrgDocData::MergeGenerateComponentData(parts.data(), 10, bytes)) std::abort();
        });
        m.anchor = Seconds([&] { whole->GenerateComponentData(bytes); });
        for (CPrgDocData* doc : parts) doc->Release();
        whole->Release();
        return m;
    });
}
BENCHMARK(BM_MergeTenAgainstOne)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
