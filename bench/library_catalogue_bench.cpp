// The library manual's catalogue over generated class libraries of 100 and 1,000 text-form documents
// (ten classes of twenty members each, one module), with the real editor plug-in: the rebuild against
// loading the same documents through the editor's document manager and asking each for its outline
// (goal 1.3 times), and building every page reachable from the module list against the rebuild
// (goal 3 times). Needs a display (the editor measures its font on the screen).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/anchor_report.h"
#include "bench/bench_toolkit.h"
#include "bench/editor_installation.h"
#include "bench/library_bench_fixture.h"
#include "ide/docs/library_catalogue.h"
#include "ide/docs/library_help_pages.h"
#include "ide/shell/quarr_dev_host.h"
#include "plugin_api/com_q_document.h"
#include "plugin_api/platform_interfaces.h"
#include "plugin_api/q_document_file.h"

namespace fs = std::filesystem;

namespace {

AnchorMeasure MeasureRebuild(CEditorInstallation& install, std::int64_t documents, bool pagesAgainstRebuild) {
    const std::string name = "lib" + std::to_string(documents);
    const std::vector<std::u16string> paths =
        WriteLibrary(install.folder.Path() / name / "classlib", int(documents));
    CBenchLibraryCatalogue written(install, name);
    CLibManualCatalogue& catalogue = written.catalogue;
    AnchorMeasure measure;
    catalogue.ReloadLibraries(false);  // the files in the system's cache for both measurements
    if (catalogue.GetLibraryCount() != 1 ||
        std::int64_t(catalogue.GetLibrary(0)->documents.size()) != documents)
        return measure;  // nothing measured: the goals are not met
    const double rebuild = Seconds([&] { catalogue.ReloadLibraries(false); });
    if (pagesAgainstRebuild) {
        measure.operation = Seconds([&] { BuildEveryPage(*catalogue.GetLibrary(0)); });
        measure.anchor = rebuild;
        return measure;
    }
    measure.operation = rebuild;
    measure.anchor = Seconds([&] {
        const CQDocTypeRow* row = nullptr;
        IComQDocManager* manager = install.host.FindDocTypeByExt(u"tsq", &row);
        CWString error;
        for (const std::u16string& path : paths) {
            CComQDocument* document = OpenQDocumentFile(*manager, u"tsq", path.c_str(), error);
            CQDocStructInfo* outline = nullptr;
            if (document && document->GetStructInfo(&outline, 1) && outline) outline->Release();
            if (document) document->Release();
        }
    });
    return measure;
}

// Both measurements at 100 and 1,000 documents, each in an installation of its own.
void MeasureAtBothSizes(benchmark::State& state, double goal, bool pagesAgainstRebuild) {
    MeasureWithEditor(state, goal, {100, 1000}, [&](CEditorInstallation& install, std::int64_t documents) {
        return MeasureRebuild(install, documents, pagesAgainstRebuild);
    });
}

void BM_LibraryCatalogueRebuild(benchmark::State& state) {
    MeasureAtBothSizes(state, 1.3, false);
    state.SetLabel("rebuild / loading the documents and their outlines");
}
BENCHMARK(BM_LibraryCatalogueRebuild)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LibraryHelpPages(benchmark::State& state) {
    MeasureAtBothSizes(state, 3, true);
    state.SetLabel("every page reachable from the module list / rebuild");
}
BENCHMARK(BM_LibraryHelpPages)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
