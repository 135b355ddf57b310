// The editor's program documents at scale: opening and saving a text-form document of 10,000 and 100,000
// lines through the document manager (the save through the safe save with its read-back), and converting
// positions at the end of such a document. All should grow linearly; the conversions stay logarithmic.
// Opening runs a fixed three times at each size, so that both sizes are measured alike (warm or cold).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "bench/bench_folder.h"
#include "bench/program_generator.h"
#include "editor/document/ne_com_lib_plugin.h"
#include "editor/document/ne_document.h"
#include "editor/ne_look_device.h"
#include "plugin_api/q_document_file.h"
#include "ui/fixed_text_metrics.h"

namespace {

// A generated program of about `lines` lines in a scratch folder, and the editor that opens it.
class EditorProgramFile {
public:
    explicit EditorProgramFile(std::int64_t lines) : m_path(m_folder.Stored("program.tsq")) {
        UseNELookDevice(&m_metrics);
        const std::string text = GenerateProgramText(lines);
        std::ofstream(m_folder.Path() / "program.tsq", std::ios::binary).write(text.data(), text.size());
    }
    ~EditorProgramFile() { UseNELookDevice(nullptr); }

    // The opened document; null after marking the benchmark failed.
    CComQDocument* Open(benchmark::State& state) {
        CWString error;
        CComQDocument* document =
            OpenQDocumentFile(m_plugin.GetDocManager(), u"tsq", m_path.GetText(), error);
        if (!document) state.SkipWithError("the program did not open");
        return document;
    }
    const CBenchFolder& Folder() const { return m_folder; }

private:
    CBenchFolder m_folder;
    CFixedTextMetrics m_metrics{96};
    CWString m_path;
    CNEComLibPlugin m_plugin;
};

void BM_EditorDocumentOpen(benchmark::State& state) {
    EditorProgramFile file(state.range(0));
    for (auto _ : state) {
        CComQDocument* document = file.Open(state);
        if (!document) return;
        document->Release();
    }
}

void BM_EditorDocumentSave(benchmark::State& state) {
    EditorProgramFile file(state.range(0));
    CComQDocument* document = file.Open(state);
    if (!document) return;
    const CWString target = file.Folder().Stored("saved.tsq");
    for (auto _ : state) {
        std::vector<CBackupSaveNotice> notices;
        CWString error;
        if (SaveQDocumentFile(*document, target.GetText(), u"tsq", CBackupSaveOptions{}, notices, error) !=
            BackupSaveResult::kSaved) {
            state.SkipWithError("the program was not saved");
            break;
        }
        state.PauseTiming();
        std::filesystem::remove(file.Folder().Path() / "saved.tsq");  // the next save writes again
        state.ResumeTiming();
    }
    document->Release();
}

void BM_EditorPositionsAtTheEnd(benchmark::State& state) {
    EditorProgramFile file(state.range(0));
    CComQDocument* document = file.Open(state);
    if (!document) return;
    CNEPrgDocData& data = static_cast<CComNEDocument*>(document)->GetData();
    data.RenumberLines();
    const RowPos last{data.GetTotalRows() - 1, 0, 0};
    for (auto _ : state) {
        ElementPos position;
        data.RowPosToElementPos(last, position);
        RowPos row;
        data.ElementPosToRowPos(position, row);
        benchmark::DoNotOptimize(row);
    }
    state.counters["rows"] = static_cast<double>(data.GetTotalRows());
    document->Release();
}

}  // namespace

BENCHMARK(BM_EditorDocumentOpen)->Arg(10000)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorDocumentSave)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorPositionsAtTheEnd)->Arg(10000)->Arg(100000);
