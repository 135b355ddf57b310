// What the library manual's benchmarks share: a catalogue host of one project type "b.1" over a plug-in
// folder, generated class libraries of one module whose documents hold ten classes of twenty members, and
// building every help page of such a library.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/editor_installation.h"
#include "ide/docs/library_catalogue.h"
#include "ide/docs/library_help_pages.h"
#include "ide/shell/quarr_dev_host.h"
#include "plugin_api/platform_interfaces.h"
#include "port/os_path.h"

namespace fs = std::filesystem;

class CBenchCatalogueHost : public ICatalogueHost {
public:
    CBenchCatalogueHost(CQuarrDevHost& host, const WCHAR* folder) : m_host(host), m_folder(folder) {}
    std::int64_t GetProjectTypeCount() override { return 1; }
    const CProjectTypeRecord* GetProjectType(std::int64_t) override { return &m_type; }
    bool GetProjectTypePluginFolder(std::int64_t, CWString& folder) override {
        folder.Assign(m_folder.GetText());
        return true;
    }
    IComQDocManager* FindDocTypeByExt(const WCHAR* extension, const CQDocTypeRow** row) override {
        return m_host.FindDocTypeByExt(extension, row);
    }
    void NotifyClassLibraryRefresh() override {}
    void CloseHelpPages() override {}
    IStateBar* GetStateBar() override { return nullptr; }

private:
    CQuarrDevHost& m_host;
    CWString m_folder;
    const CProjectTypeRecord m_type{u"bench.lib.1", u"b.1", u"b",   u"基准", u"1.0", nullptr, 0, 0,
                                    u"基准",        u"",    u"tsq", 1,       {}};
};

// The catalogue over the plug-in folder "name" of the installation, where the benchmark wrote its library
// (below "name/classlib"); loaded by the caller.
struct CBenchLibraryCatalogue {
    CBenchLibraryCatalogue(CEditorInstallation& install, const std::string& name)
        : host(install.host, PluginFolder(install, name).GetText()), catalogue(host, images) {}
    static CWString PluginFolder(CEditorInstallation& install, const std::string& name) {
        CWString folder = install.folder.Stored(name);
        folder.AppendBackslash();
        return folder;
    }
    CBenchCatalogueHost host;
    CNoImages images;
    CLibManualCatalogue catalogue;
};

// One module "模块" listing documents d0.tsq ... of package P<i>, each ten classes of twenty members.
inline std::vector<std::u16string> WriteLibrary(const fs::path& classLib, int documents) {
    fs::create_directories(classLib);
    std::ofstream module(classLib / "m.qgrp", std::ios::binary);
    module << "doc_format_version = 1\nproject_identifier = \"b.1\"\nname = 模块\n";
    std::vector<std::u16string> paths;
    for (int d = 0; d < documents; ++d) {
        const std::string name = "d" + std::to_string(d) + ".tsq";
        module << "file.name = " << name << "\n";
        std::ofstream doc(classLib / name, std::ios::binary);
        doc << "<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n包 P" << d << " <注释 = \"包\">\n\n";
        for (int c = 0; c < 10; ++c) {
            doc << "类 C" << c << " <公开 注释 = \"类\">\n{\n";
            for (int m = 0; m < 20; ++m)
                doc << "    方法 M" << m << " <公开 类型 = 整数 注释 = \"成员\">\n    {\n    }\n";
            doc << "}\n\n";
        }
        paths.push_back(FromOsPath((classLib / name).string()));
    }
    return paths;
}

// Every page reachable from the module list: the list, the module, each document and each outline item.
inline void BuildEveryPage(const CLoadedLibraryInfo& library) {
    const CLibraryHelpPages pages(library, true);
    CWString page;
    pages.MakePageHtml({0, kModuleListValue, 0, 0}, page, u"");
    pages.MakePageHtml({0, kFirstModuleValue, 0, 0}, page, u"");
    for (const auto& entry : library.documents) {
        const std::uint64_t key = std::uint64_t(entry->GetKey());
        pages.MakePageHtml({key, 0, 0, 0}, page, u"");
        std::vector<const CQDocStructItem*> stack{entry->Root()};
        while (!stack.empty()) {
            const CQDocStructItem* item = stack.back();
            stack.pop_back();
            pages.MakePageHtml({key, std::uint64_t(item->m_elementId), 0, 0}, page, u"");
            for (std::int64_t i = 0; i < item->m_children.GetCount(); ++i)
                stack.push_back(item->m_children.GetAt(i));
        }
    }
}
