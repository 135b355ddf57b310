// What the documentation benchmarks share: a scratch installation whose plug-ins folder holds the real
// editor plug-in, loaded by a host, and an image list that only counts.
#pragma once

#include <filesystem>

#include "bench/bench_folder.h"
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
    // False when the editor plug-in did not load.
    bool Load() {
        namespace fs = std::filesystem;
        fs::create_directories(folder.Path() / "root/bin");
        fs::create_directories(folder.Path() / "root/plugins");
        fs::copy_file(QUARR_EDITOR_PLUGIN, folder.Path() / "root/plugins/qdoc_ne.tcm_f_64");
        fs::copy(fs::path(QUARR_EDITOR_PLUGIN).replace_extension(""), folder.Path() / "root/plugins/qdoc_ne",
                 fs::copy_options::recursive);
        host.Folders().Init(folder.Stored("root/bin").GetText(), folder.Stored("user").GetText());
        fs::create_directories(ToOsPath(host.Folders().userPluginsFolder.GetText()));
        CWString report;
        host.LoadPlugins(report);
        return host.FindPluginById(u"tovik.plugin.ne.1") != nullptr;
    }
    ~CEditorInstallation() { host.UnloadPlugins(); }
};
