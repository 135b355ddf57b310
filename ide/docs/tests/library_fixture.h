// What the catalogue, help page and help window tests share: an installation with the real editor
// plug-in, a plug-in data folder whose class library holds three modules and a handful of text-form
// documents, two project types ("t.2" and "t.3") that share it, and the catalogue built over them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ide/docs/library_catalogue.h"
#include "ide/shell/quarr_dev_host.h"
#include "plugin_api/com_q_document.h"
#include "plugin_api/owner_interfaces.h"
#include "plugin_api/platform_interfaces.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "tests/support/scratch_folder.h"
#include "ui/tests/gui_test.h"

namespace library_fixture {

inline std::string Utf8(const std::u16string& text) { return Utf16ToUtf8(text.data(), text.size()); }
inline std::string Utf8(const WCHAR* text) { return Utf8(std::u16string(text ? text : u"")); }

inline CWString Stored(const std::filesystem::path& path) {
    return CWString(FromOsPath(path.string()).c_str());
}

// A project type record of the fixture: identifier and caption; documents of the text form and
// nine-patch pictures.
inline CProjectTypeRecord MakeProjectType(const WCHAR* id, const WCHAR* caption) {
    return CProjectTypeRecord{u"test.plugin.lib.1", id,  u"lib",       caption, u"1.0", nullptr, 0, 0,
                              u"测试/类库",         u"", u"tsq/9.png", 1,       {}};
}

// Counts what the catalogue adds to its image list: five base images, and eight for a row with a bitmap.
class CountingImages : public ICatalogueImages {
public:
    void Clear() override { added.clear(); }
    bool AddBaseImages() override {
        added.push_back(5);
        return withBase;
    }
    std::int32_t AddRowImages(const CQDocTypeRow&, CComObject*) override {
        added.push_back(8);
        return 8;
    }
    bool withBase = true;
    std::vector<int> added;
};

// The catalogue's view of the IDE: the fixture's project types over the host that loaded the editor.
class FixtureCatalogueHost : public ICatalogueHost {
public:
    explicit FixtureCatalogueHost(CQuarrDevHost& host) : m_host(host) {}
    std::int64_t GetProjectTypeCount() override { return std::int64_t(types.size()); }
    const CProjectTypeRecord* GetProjectType(std::int64_t index) override {
        return &types[std::size_t(index)];
    }
    bool GetProjectTypePluginFolder(std::int64_t, CWString& folder) override {
        folder.Assign(pluginFolder.GetText());
        return !pluginFolder.IsEmpty();
    }
    IComQDocManager* FindDocTypeByExt(const WCHAR* extension, const CQDocTypeRow** row) override {
        return m_host.FindDocTypeByExt(extension, row);
    }
    void NotifyClassLibraryRefresh() override { events.push_back("refresh"); }
    void CloseHelpPages() override {
        events.push_back("close help pages");
        if (onCloseHelpPages) onCloseHelpPages();
    }
    IStateBar* GetStateBar() override { return nullptr; }

    std::vector<CProjectTypeRecord> types;
    CWString pluginFolder;
    std::vector<std::string> events;
    std::function<void()> onCloseHelpPages;

private:
    CQuarrDevHost& m_host;
};

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

inline std::string Program(const std::string& package, const std::string& body) {
    return "<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n包 " + package + " <注释 = \"" + package + "包\">\n\n" +
           body;
}

// The class library below <scratch>/lib/classlib/:
//   sys/base.qgrp   basic, for t.1: sys/base.tsq and ext/shared.tsq
//   ext/ext.qgrp    for t.2: ext1.tsq and ext2.tsq (both package 扩展), shared.tsq, a.9.png
//   adv/adv.qgrp    for t.3: adv.tsq (package 扩展 again)
inline void WriteClassLibrary(const ScratchFolder& folder) {
    const std::string lib = "lib/classlib/";
    WriteText(folder.OsFile(lib + "sys/base.qgrp"),
              "doc_format_version = 1\nproject_identifier = \"t.1\"\nname = 基础\nbase = true\n"
              "file.name = base.tsq\nfile.name = \"..\\\\ext\\\\shared.tsq\"\n");
    WriteText(
        folder.OsFile(lib + "ext/ext.qgrp"),
        "doc_format_version = 1\nproject_identifier = \"t.2\"\nname = 扩展模块\nauthor = 测试\n"
        "file.name = ext1.tsq\nfile.name = ext2.tsq\nfile.name = shared.tsq\nfile.name = \"a.9.png\"\n");
    WriteText(folder.OsFile(lib + "adv/adv.qgrp"),
              "doc_format_version = 1\nproject_identifier = \"t.3\"\nname = 高级\nexplain = 高级功能\n"
              "file.name = adv.tsq\n");
    WriteText(folder.OsFile(lib + "sys/base.tsq"),
              Program("基础",
                      "类 甲 <公开 注释 = \"甲类\" @文档 = \"category = a\">\n{\n    方法 做 <公开>\n    {\n "
                      "   }\n}\n\n"
                      "类 乙 <公开 @文档 = \"category = a.b\">\n{\n}\n\n"
                      "类 丙 <公开>\n{\n    方法 一 <公开>\n    {\n    }\n    方法 二 <公开>\n    {\n    }\n"
                      "    方法 三 <公开>\n    {\n    }\n    变量 内部 <类型 = 整数>\n}\n\n"
                      "类 丁 <公开>\n{\n}\n\n"
                      "类 私有类\n{\n}\n"));
    WriteText(folder.OsFile(lib + "ext/ext1.tsq"),
              Program("扩展", "类 子一 <公开>\n{\n    方法 开 <公开>\n    {\n    }\n}\n"));
    WriteText(folder.OsFile(lib + "ext/ext2.tsq"), Program("扩展", "类 子二 <公开>\n{\n}\n"));
    WriteText(folder.OsFile(lib + "ext/shared.tsq"), Program("共享", "类 公用 <公开>\n{\n}\n"));
    WriteText(folder.OsFile(lib + "ext/a.9.png"), "not a picture");
    WriteText(folder.OsFile(lib + "adv/adv.tsq"), Program("扩展", "类 高 <公开>\n{\n}\n"));
}

// The editor plug-in loaded by a host in a scratch installation, and the catalogue over the fixture.
class LibraryFixture : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        namespace fs = std::filesystem;
        fs::create_directories(folder.OsFile("root/bin"));
        fs::create_directories(folder.OsFile("root/plugins"));
        fs::copy_file(QUARR_EDITOR_PLUGIN, folder.OsFile("root/plugins/qdoc_ne.tcm_f_64"));
        fs::copy(fs::path(QUARR_EDITOR_PLUGIN).replace_extension(""), folder.OsFile("root/plugins/qdoc_ne"),
                 fs::copy_options::recursive);
        if (withPinyin) fs::copy_file(QUARR_PINYIN_PLUGIN, folder.OsFile("root/plugins/qim_cn_py.tcm_f_64"));
        host.Folders().Init(Stored(folder.OsFile("root/bin")).GetText(),
                            Stored(folder.OsFile("user")).GetText());
        fs::create_directories(ToOsPath(host.Folders().userPluginsFolder.GetText()));
        CWString report;
        host.LoadPlugins(report);
        ASSERT_NE(host.FindPluginById(u"tovik.plugin.ne.1"), nullptr) << Utf8(report.GetText());
        loaded = true;
        WriteClassLibrary(folder);
        catalogueHost.pluginFolder = Stored(folder.OsFile("lib"));
        catalogueHost.pluginFolder.AppendBackslash();
        catalogueHost.types = {MakeProjectType(u"t.2", u"类型二"), MakeProjectType(u"t.3", u"类型三")};
    }
    void TearDown() override {
        catalogue.reset();
        if (loaded) host.UnloadPlugins();
    }
    CLibManualCatalogue& Build(bool restore = false) {
        if (!catalogue) catalogue = std::make_unique<CLibManualCatalogue>(catalogueHost, images);
        catalogue->ReloadLibraries(restore);
        return *catalogue;
    }
    // The library of the project type with that identifier.
    CLoadedLibraryInfo* Library(const WCHAR* id) const {
        for (const CProjectTypeRecord& type : catalogueHost.types)
            if (std::u16string_view(type.projectTypeId) == id) return catalogue->FindLibrary(&type);
        return nullptr;
    }
    std::u16string Path(const std::string& name) const { return folder.File("lib/classlib/" + name); }

    bool withPinyin = false;  // the pinyin plug-in is loaded too (set before SetUp)
    ScratchFolder folder;
    CQuarrDevHost host;
    bool loaded = false;
    FixtureCatalogueHost catalogueHost{host};
    CountingImages images;
    std::unique_ptr<CLibManualCatalogue> catalogue;
};

}  // namespace library_fixture
