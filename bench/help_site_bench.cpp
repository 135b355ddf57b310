// The HTML help site of generated class libraries of 100 and 1,000 documents (ten classes of twenty
// members each, one module), with the real editor plug-in: generating the whole site (template copy, tree
// data, a page per module, package, class and method, written to disk) against building every help page
// of the same library in memory (goal 2 times, growth at most 11 times). Needs a display (the editor
// measures its font on the screen).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/anchor_report.h"
#include "bench/editor_installation.h"
#include "bench/library_bench_fixture.h"
#include "ide/docs/help_site/help_site_generator.h"
#include "ide/docs/library_catalogue.h"

namespace {

AnchorMeasure MeasureHelpSite(CEditorInstallation& install, std::int64_t documents) {
    const std::string name = "site" + std::to_string(documents);
    WriteLibrary(install.folder.Path() / name / "classlib", int(documents));
    CBenchLibraryCatalogue written(install, name);
    CLibManualCatalogue& catalogue = written.catalogue;
    catalogue.ReloadLibraries(false);
    if (catalogue.GetLibraryCount() != 1) return {};  // nothing measured: the goals are not met
    const CLoadedLibraryInfo& library = *catalogue.GetLibrary(0);
    CWString templateFolder(FromOsPath(QUARR_HELP_SITE_TEMPLATE).c_str());
    templateFolder.AppendBackslash();
    const std::string web = name + "_web";
    fs::create_directories(install.folder.Path() / web / "site");
    CWString root = install.folder.Stored(web);
    root.AppendBackslash();
    bool generated = false;
    AnchorMeasure measure;
    measure.operation = Seconds([&] {
        CHelpSiteGenerator generator(library, -1, catalogue.Tree());
        generated = generator.Run(templateFolder.GetText(), root.GetText(), u"site", nullptr);
    });
    fs::remove_all(install.folder.Path() / web);
    measure.anchor = Seconds([&] { BuildEveryPage(library); });
    if (!generated) return {};
    return measure;
}

void BM_HelpSite(benchmark::State& state) {
    MeasureWithEditor(state, 2, {100, 1000}, MeasureHelpSite);
    state.SetLabel("the whole help site / every help page in memory");
}
BENCHMARK(BM_HelpSite)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
