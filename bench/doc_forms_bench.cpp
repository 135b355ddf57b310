// Saving and loading a document of 50,000 elements in the binary form and as a component program:
// throughput (bytes of the stored form per second) and peak memory. The peak is the growth of the
// process's resident size over the run of the benchmark (the system's peak, reset before it starts),
// so it counts the stored bytes, the loaded documents and every scratch buffer.
#include <benchmark/benchmark.h>

#include "model/prg_doc_data.h"
#include "port/process_memory.h"

namespace {

constexpr std::int64_t kElements = 50000;

// Classes of 100 members: variables with types, values and comments, and every tenth member a method
// with attributes and a body of two statements, one with an operand.
CPrgDocData* BuildDocument(std::int64_t total) {
    auto* doc = new CPrgDocData(kPrgDocKindBinary);
    CPrgElementGroup& top = doc->GetTopGroup();
    top.GetAt(0)->SetName(u"基准.包");
    top.RemoveElements(1, 1);
    std::int64_t count = top.GetCount();
    while (count < total) {
        CPrgElement* cls = top.InsertNewElement(kPrgKindClass, top.GetCount());
        cls->SetName(u"基准类");
        cls->SetModifiers(PRG_MOD_PUBLIC);
        CPrgElementGroup* members = cls->GetChildGroup(1);
        ++count;
        for (int i = 0; i < 100 && count < total; ++i) {
            if (i % 10 != 9) {
                CPrgElement* var = members->InsertNewElement(kPrgKindVariable, members->GetCount());
                var->SetName(u"成员变量");
                var->SetDataTypeText(u"整数");
                var->SetValueText(u"12345");
                var->SetLineText(u"成员的说明文字");
                var->SetModifiers(PRG_MOD_PUBLIC);
                ++count;
                continue;
            }
            CPrgElement* method = members->InsertNewElement(kPrgKindMethod, members->GetCount());
            method->SetName(u"方法");
            method->SetModifiers(PRG_MOD_PUBLIC);
            method->AddAttribute(u"@文档", u"\"方法的帮助文字\"");
            CPrgElementGroup* body = method->GetChildGroup(1);
            CPrgElement* statement = body->InsertNewElement(kPrgKindStatement, 0);
            statement->SetName(u"如果");
            statement->GetChildGroup(0)->InsertNewElement(kPrgKindStatement, 0)->ResetWithName(u"条件");
            body->AddStatementFormat(u"输出(%d)", i);
            count += 4;
        }
    }
    return doc;
}

struct Fixture {
    CPrgDocData* doc = BuildDocument(kElements);
    ~Fixture() { doc->Release(); }
};

CMMem SaveBinary(CPrgDocData& doc) {
    CMMem bytes;
    CMemoryOutputStream stream(bytes);
    doc.SaveBinaryForm(stream);
    return bytes;
}

// Runs the body as the benchmark's loop, reporting bytes per second over `bytes` per iteration and
// the peak growth of the resident size.
template <typename Body>
void Measure(benchmark::State& state, std::int64_t bytes, Body&& body) {
    const bool peakReset = ResetPeakResidentBytes();
    const std::int64_t base = GetResidentBytes();
    for (auto _ : state) body();
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["stored_MiB"] = static_cast<double>(bytes) / (1 << 20);
    if (peakReset)
        state.counters["peak_MiB"] = static_cast<double>(GetPeakResidentBytes() - base) / (1 << 20);
}

void BM_BinaryFormSave(benchmark::State& state) {
    Fixture fixture;
    const std::int64_t size = SaveBinary(*fixture.doc).GetSize();
    Measure(state, size, [&] { benchmark::DoNotOptimize(SaveBinary(*fixture.doc).GetSize()); });
}
BENCHMARK(BM_BinaryFormSave)->Unit(benchmark::kMillisecond);

void BM_BinaryFormLoad(benchmark::State& state) {
    Fixture fixture;
    const CMMem bytes = SaveBinary(*fixture.doc);
    Measure(state, bytes.GetSize(), [&] {
        CPrgDocData loaded(kPrgDocKindBinary);
        CMemoryInputStream stream(bytes.GetData(), bytes.GetSize());
        if (!loaded.LoadBinaryForm(stream, nullptr)) state.SkipWithError("load failed");
    });
}
BENCHMARK(BM_BinaryFormLoad)->Unit(benchmark::kMillisecond);

void BM_PackedFormSave(benchmark::State& state) {
    Fixture fixture;
    CMMem bytes;
    fixture.doc->SavePackedForm(bytes);
    Measure(state, bytes.GetSize(), [&] {
        if (!fixture.doc->SavePackedForm(bytes)) state.SkipWithError("save failed");
    });
}
BENCHMARK(BM_PackedFormSave)->Unit(benchmark::kMillisecond);

void BM_PackedFormUnpack(benchmark::State& state) {
    Fixture fixture;
    CMMem bytes;
    fixture.doc->SavePackedForm(bytes);
    Measure(state, bytes.GetSize(), [&] {
        CPrgDocData component(kPrgDocKindComponent);
        CMemoryInputStream stream(bytes.GetData(), bytes.GetSize());
        CPrgDocData* program = nullptr;
        if (!component.LoadBinaryForm(stream, nullptr) || !component.UnpackComponentProgram(&program)) {
            state.SkipWithError("unpack failed");
            return;
        }
        program->Release();
    });
}
BENCHMARK(BM_PackedFormUnpack)->Unit(benchmark::kMillisecond);

}  // namespace
