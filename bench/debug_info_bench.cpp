// Debug information: saving and loading a .dbg of many elements (time and file size, at two sizes so
// growth shows), and the latency of finding an element by its generated name among 100 documents.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "compiler/debug_info_object.h"

namespace {

// elements spread over documents of 1000 elements each, every element with an output name, every
// tenth with an alternative name, and one generated file per document with three lines per element.
CPrgGroupDebugInfoObject* MakeDebugInfo(std::int64_t elements, std::int64_t perDocument) {
    auto* object = new CPrgGroupDebugInfoObject;
    CWString name, alt, path;
    for (std::int64_t first = 0, doc = 0; first < elements; first += perDocument, ++doc) {
        path.Format(u"项目\\文档%d.tsq", static_cast<int>(doc));
        CPrgDebugInfo* record = object->GetDocDebugInfo(path.GetText());
        CResultSourceFileDebugInfo* file = object->AddResultSourceFile(
            u"app", name.Format(u"out\\doc%d.cpp", static_cast<int>(doc)).GetText(), path.GetText(), false);
        for (std::int64_t id = first + 1; id <= std::min(elements, first + perDocument); ++id) {
            name.Format(u"rg_member_%d_%d", static_cast<int>(doc), static_cast<int>(id));
            alt.Format(u"Alt%d", static_cast<int>(id));
            record->RecordElementNames(static_cast<std::uint64_t>(id), name.GetText(),
                                       id % 10 == 0 ? alt.GetText() : u"");
            for (int line = 0; line < 3; ++line) file->AddLine(static_cast<std::uint64_t>(id), line);
        }
    }
    return object;
}

void BM_DebugInfoSave(benchmark::State& state) {
    CPrgGroupDebugInfoObject* object = MakeDebugInfo(state.range(0), 1000);
    CMMem bytes;
    // The first save also has the system fault in the buffer's fresh pages, a cost of the memory, not
    // of the save: the loop measures saves into a buffer that held an image before.
    object->SaveToMemory(bytes);
    for (auto _ : state) benchmark::DoNotOptimize(object->SaveToMemory(bytes));
    state.counters["bytes"] = static_cast<double>(bytes.GetSize());
    object->Release();
}

void BM_DebugInfoLoad(benchmark::State& state) {
    CPrgGroupDebugInfoObject* object = MakeDebugInfo(state.range(0), 1000);
    CMMem bytes;
    object->SaveToMemory(bytes);
    object->Release();
    auto* loaded = new CPrgGroupDebugInfoObject;
    for (auto _ : state) {
        if (!loaded->LoadFromMemory(bytes.GetData(), bytes.GetSize())) state.SkipWithError("load failed");
    }
    state.counters["bytes"] = static_cast<double>(bytes.GetSize());
    loaded->Release();
}

// 100 documents of 1000 names; the names asked for lie in every document in turn, the last ones
// furthest down the list.
void BM_DebugInfoFindIdByOutName(benchmark::State& state) {
    CPrgGroupDebugInfoObject* object = MakeDebugInfo(100000, 1000);
    CWString name;
    std::int64_t i = 0;
    for (auto _ : state) {
        const std::int64_t id = (i++ * 7919) % 100000 + 1;
        name.Format(u"rg_member_%d_%d", static_cast<int>((id - 1) / 1000), static_cast<int>(id));
        std::uint64_t found = 0;
        benchmark::DoNotOptimize(object->FindIdByOutName(name.GetText(), &found));
        if (found != static_cast<std::uint64_t>(id)) state.SkipWithError("name not found");
    }
    object->Release();
}

}  // namespace

BENCHMARK(BM_DebugInfoSave)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DebugInfoLoad)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DebugInfoFindIdByOutName)->Unit(benchmark::kNanosecond);
