// Program model: element look-up by id through a document's id map, numbering the lines of a document of
// 50,000 elements, and walking a long group in tree order at two sizes.
#include <benchmark/benchmark.h>

#include <vector>

#include "model/prg_doc_data.h"

namespace {

// A document of about `total` elements: classes of 100 members, every tenth member a method whose body
// holds a statement with an operand and a nested statement.
CPrgDocData* BuildDocument(std::int64_t total) {
    auto* doc = new CPrgDocData(kPrgDocKindBinary);
    CPrgElementGroup& top = doc->GetTopGroup();
    std::int64_t count = top.GetCount();
    while (count < total) {
        CPrgElementGroup* members = top.InsertNewElement(kPrgKindClass, top.GetCount())->GetChildGroup(1);
        ++count;
        for (int i = 0; i < 100 && count < total; ++i) {
            if (i % 10 != 9) {
                members->InsertNewElement(kPrgKindVariable, members->GetCount());
                ++count;
                continue;
            }
            CPrgElement* method = members->InsertNewElement(kPrgKindMethod, members->GetCount());
            CPrgElement* statement = method->GetChildGroup(1)->InsertNewElement(kPrgKindStatement, 0);
            statement->GetChildGroup(0)->InsertNewElement(kPrgKindStatement, 0);
            statement->GetChildGroup(1)->InsertNewElement(kPrgKindStatement, 0);
            count += 4;
        }
    }
    return doc;
}

void BM_ElementLookupById(benchmark::State& state) {
    CPrgDocData* doc = BuildDocument(state.range(0));
    const std::uint64_t last = doc->GetIdCounter();
    // A fixed pseudo-random walk over the ids, so look-ups do not follow the order of insertion.
    std::vector<std::uint64_t> ids(4096);
    std::uint64_t x = 88172645463325252ull;
    for (auto& id : ids) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        id = x % last + 1;
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(doc->FindElementById(ids[i]));
        i = (i + 1) & (ids.size() - 1);
    }
    state.SetItemsProcessed(state.iterations());
    doc->Release();
}
BENCHMARK(BM_ElementLookupById)->Arg(100000)->Arg(1000000);

void BM_RenumberLines(benchmark::State& state) {
    CPrgDocData* doc = BuildDocument(state.range(0));
    for (auto _ : state) doc->RenumberLines();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    doc->Release();
}
BENCHMARK(BM_RenumberLines)->Arg(50000)->Unit(benchmark::kMicrosecond);

// Every step of the walk looks for the element's place in its group: one class of n members shows
// whether that look-up grows with the group.
void BM_WalkLongGroupInTreeOrder(benchmark::State& state) {
    auto* doc = new CPrgDocData(kPrgDocKindBinary);
    CPrgElement* owner = doc->GetTopGroup().InsertNewElement(kPrgKindClass, 0);
    CPrgElementGroup* members = owner->GetChildGroup(1);
    for (std::int64_t i = 0; i < state.range(0); ++i) members->InsertNewElement(kPrgKindVariable, i);
    std::int64_t steps = 0;
    for (auto _ : state)
        for (CPrgElement* e = owner; e; e = e->NextInTreeOrder()) ++steps;
    benchmark::DoNotOptimize(steps);
    state.SetItemsProcessed(steps);
    doc->Release();
}
BENCHMARK(BM_WalkLongGroupInTreeOrder)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
