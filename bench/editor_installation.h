// What the documentation benchmarks share: a scratch installation whose plug-ins folder holds the real
// editor plug-in, loaded by a host, an image list that only counts, and measuring at two sizes with it.
#pragma once

#include <filesystem>
#include <functional>

#include "bench/anchor_report.h"
#include "bench/bench_folder.h"
#include "bench/bench_toolkit.h"
#include "ide/docs/library_catalogue.h"
#include "ide/shell/quarr_dev_host.h"
#include "port/os_path.h"

class CNoImages : public ICatalogueImages {
public:
    void Clear() override {}
    bool AddBaseImages() override { return true; }
    std::int32_t AddRowImages(const CQDocTypeRow&, CComObject*) override { return 8; }
};

struct CEditorInstallation {
    CBenchFolder folder;
    CQuarrDevHost host;
    // False when the editor plug-in did not load. withPinyin: the pinyin plug-in too, whose comparator the
    // IDE then hands out.
    bool Load(bool withPinyin = false) {
        namespace fs = std::filesystem;
        fs::create_directories(folder.Path() / "root/bin");
        fs::create_directories(folder.Path() / "root/plugins");
        fs::copy_file(QUARR_EDITOR_PLUGIN, folder.Path() / "root/plugins/qdoc_ne.tcm_f_64");
        fs::copy(fs::path(QUARR_EDITOR_PLUGIN).replace_extension(""), folder.Path() / "root/plugins/qdoc_ne",
                 fs::copy_options::recursive);
        if (withPinyin) fs::copy_file(QUARR_PINYIN_PLUGIN, folder.Path() / "root/plugins/qim_cn_py.tcm_f_64");
        host.Folders().Init(folder.Stored("root/bin").GetText(), folder.Stored("user").GetText());
        fs::create_directories(ToOsPath(host.Folders().userPluginsFolder.GetText()));
        CWString report;
        host.LoadPlugins(report);
        return host.FindPluginById(u"tovik.plugin.ne.1") != nullptr &&
               (!withPinyin || host.FindPluginById(u"tovik.plugin.im.cn.pinyin.1") != nullptr);
    }
    ~CEditorInstallation() { host.UnloadPlugins(); }
};

// Starts the toolkit and the editor, then runs work with them; skips without a display or without the
// editor.
inline void WithEditor(benchmark::State& state, const std::function<void(CEditorInstallation&)>& work) {
    if (!StartBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    CEditorInstallation install;
    if (!install.Load()) {
        state.SkipWithError("the editor plug-in did not load");
        return;
    }
    work(install);
}

// Measures at both sizes against the goal with the editor (see WithEditor).
inline void MeasureWithEditor(
    benchmark::State& state, double goal, const std::int64_t (&sizes)[2],
    const std::function<AnchorMeasure(CEditorInstallation&, std::int64_t)>& measure) {
    WithEditor(state, [&](CEditorInstallation& install) {
        ReportAgainstAnchor(state, goal, sizes, [&](std::int64_t size) { return measure(install, size); });
    });
}
