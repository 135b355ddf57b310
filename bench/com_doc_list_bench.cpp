// CComDocList::GetOrCreate of a cached file among 1,000 and 10,000 cached documents: the look-up goes
// through the path hash, so the time should not grow with the cache (the refresh's file check stays).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "base/mem.h"
#include "bench/bench_folder.h"
#include "ide/solution/com_doc_list.h"
#include "ide/tests/fake_doc_provider.h"

namespace {

void BM_ComDocListGetOrCreate(benchmark::State& state) {
    CBenchFolder folder;
    FakeDocProvider provider;
    CComDocList list;
    list.SetProvider(&provider);
    FakeDocument frame(&kProgramRow);
    CMMem bytes;
    frame.SaveToMemory(bytes);
    const int count = static_cast<int>(state.range(0));
    std::u16string last;
    for (int i = 0; i < count; ++i) {
        const std::string name = "d" + std::to_string(i) + ".q";
        std::ofstream(folder.Path() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize());
        last = folder.Stored(name).GetText();
        CQuarrComDoc* entry = nullptr;
        if (!list.GetOrCreate(last.c_str(), &entry, nullptr)) {
            state.SkipWithError("a document did not load");
            return;
        }
        entry->Release();
    }
    for (auto _ : state) {
        CQuarrComDoc* entry = nullptr;
        list.GetOrCreate(last.c_str(), &entry, nullptr);
        entry->Release();
    }
    state.counters["cached"] = count;
    list.ReleaseAll();
}
BENCHMARK(BM_ComDocListGetOrCreate)->Arg(1000)->Arg(10000);

}  // namespace
