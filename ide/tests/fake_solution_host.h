// A solution host for the tests of project and solution files: three registered project types (two
// of one name in versions 1 and 3, one of every extension), an installation tree in a scratch folder,
// saves through the application's save with backups, and the boxes, status texts and redraw and tool-bar
// requests it was given.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "ide/shell/app_file_save.h"
#include "ide/shell/app_messages.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/solution_host.h"
#include "ide/tests/box_recorder.h"
#include "plugin_api/platform_interfaces.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "tests/support/scratch_folder.h"

namespace fake_solution_host {

inline constexpr WCHAR kAlphaType[] = u"test.qproject.alpha.1";
inline constexpr WCHAR kAlpha3Type[] = u"test.qproject.alpha.3";
inline constexpr WCHAR kBetaType[] = u"test.qproject.beta.1";

inline std::string Utf8(const WCHAR* text) {
    const std::u16string wide(text ? text : u"");
    return Utf16ToUtf8(wide.data(), wide.size());
}

inline CProjectTypeRecord MakeTypeRecord(const WCHAR* id, const WCHAR* kinds) {
    CProjectTypeRecord record{};
    record.libraryId = u"test.library";
    record.projectTypeId = id;
    record.documentKinds = kinds;
    return record;
}

class CFakeSolutionHost : public ISolutionHost {
public:
    // The installation root is "inst\" in the scratch folder, the per-user root "user\"; each type's
    // plug-in folder lies below the installation's plugins\ folder.
    explicit CFakeSolutionHost(const ScratchFolder& folder)
        : installRoot(folder.File("inst") + u"\\"),
          userRoot(folder.File("user") + u"\\"),
          pluginsFolder(installRoot + u"plugins\\") {
        for (const char* name : {"alpha", "alpha3", "beta"})
            std::filesystem::create_directories(
                folder.OsFile(std::string("inst/plugins/") + name + "/classlib"));
        for (int i = 0; i < kTypes; ++i) entries[i].typeRecord = &records[i];
        SetSolutionHost(this);
    }
    ~CFakeSolutionHost() { SetSolutionHost(nullptr); }

    const CProjectTypeEntry* FindProjectType(const WCHAR* id) const override {
        for (const CProjectTypeEntry& entry : entries)
            if (std::u16string(entry.typeRecord->projectTypeId) == (id ? id : u"")) return &entry;
        return nullptr;
    }
    const WCHAR* GetInstallRoot() const override { return installRoot.c_str(); }
    const WCHAR* GetUserRootPath() const override { return userRoot.c_str(); }
    const WCHAR* GetPluginsFolder() const override { return pluginsFolder.c_str(); }
    bool GetTypePluginFolder(const CProjectTypeEntry& type, CWString& out) const override {
        for (int i = 0; i < kTypes; ++i)
            if (&type == &entries[i]) {
                out.Assign(ClassLibOwner(i).c_str());
                return true;
            }
        return false;
    }
    bool SaveTableFile(const CTextPropertyTable& table, const WCHAR* path) override {
        ++saves;
        return SaveTableWithBackup(messages, table, path, true, false);
    }
    CQSolution* GetOpenSolution() override { return openSolution; }
    void MarkBookmarksModified() override { ++bookmarkRequests; }
    void UpdatePluginToolbars() override { ++toolbarUpdates; }
    CComDocList* GetDocList() override { return docList; }
    void BeginWait(const WCHAR* statusText) override { waits.push_back(Utf8(statusText)); }
    void EndWait() override { waits.push_back("end"); }
    void ShowMessageBox(int kind, const WCHAR* text) override { boxes.emplace_back(kind, Utf8(text)); }
    void RequestSolutionTreeRebuild(int level) override { rebuildRequests.push_back(level); }

    const CProjectTypeEntry* Type(const WCHAR* id) const { return FindProjectType(id); }
    // The plug-in folder of type i, and its class library.
    std::u16string ClassLibOwner(int i) const {
        static const char16_t* names[] = {u"alpha\\", u"alpha3\\", u"beta\\"};
        return pluginsFolder + names[i];
    }
    std::u16string ClassLib(int i) const { return ClassLibOwner(i) + u"classlib\\"; }

    static constexpr int kTypes = 3;
    std::u16string installRoot;
    std::u16string userRoot;
    const std::u16string pluginsFolder;
    CProjectTypeRecord records[kTypes] = {MakeTypeRecord(kAlphaType, u"q/tcq/tsq"),
                                          MakeTypeRecord(kAlpha3Type, u"q/tcq/tsq"),
                                          MakeTypeRecord(kBetaType, u"*")};
    CProjectTypeEntry entries[kTypes];
    CQSolution* openSolution = nullptr;
    CComDocList* docList = nullptr;
    int saves = 0;
    int bookmarkRequests = 0;
    int toolbarUpdates = 0;
    std::vector<std::string> waits;
    std::vector<std::pair<int, std::string>> boxes;
    std::vector<int> rebuildRequests;

private:
    CQuarrDevHost host;
    CBoxRecorder boxRecorder;
    CAppMessages messages{host, boxRecorder};
};

// Writes a file (UTF-8) in the scratch folder, its folders made; returns its stored path.
inline std::u16string WriteFile(const ScratchFolder& folder, const std::string& name,
                                const std::string& utf8) {
    std::filesystem::create_directories(folder.OsFile(name).parent_path());
    std::ofstream(folder.OsFile(name), std::ios::binary) << utf8;
    return folder.File(name);
}

inline std::string ReadFile(const std::u16string& path) {
    std::ifstream in(ToOsPath(path.c_str()), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace fake_solution_host
