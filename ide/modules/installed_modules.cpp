// The installed modules of the class-library folders.
#include "ide/modules/installed_modules.h"

#include <map>
#include <memory>
#include <string>

#include "base/folder_files.h"
#include "base/string_sort_array.h"
#include "ide/solution/solution_host.h"

namespace {

struct NoCaseLess {
    bool operator()(const std::u16string& a, const std::u16string& b) const {
        return CompareTextNoCase(a.c_str(), b.c_str()) < 0;
    }
};

std::map<std::u16string, std::unique_ptr<CQComInfoArray>, NoCaseLess>& Lists() {
    static std::map<std::u16string, std::unique_ptr<CQComInfoArray>, NoCaseLess> lists;
    return lists;
}

std::unique_ptr<CQComInfoArray> ReadFolder(const WCHAR* classLibFolder) {
    auto list = std::make_unique<CQComInfoArray>();
    CMTextArray files;
    if (!IsEmptyText(classLibFolder)) ListFolderFilesByExt(classLibFolder, true, u".qgrp", files);
    for (std::int64_t i = 0; i < files.GetCount(); ++i) {
        auto* record = new CQComInfo;
        if (LoadQGrpFile(*record, files.GetAt(i), classLibFolder, nullptr))
            list->Append(record);
        else
            record->Destroy();
    }
    return list;
}

}  // namespace

const CQComInfoArray& CInstalledModules::ForFolder(const WCHAR* classLibFolder) {
    std::unique_ptr<CQComInfoArray>& list = Lists()[classLibFolder ? classLibFolder : u""];
    if (!list) list = ReadFolder(classLibFolder);
    return *list;
}

const CQComInfoArray* CInstalledModules::ForType(const CProjectTypeEntry* type, CWString& classLibFolder) {
    classLibFolder.Free();
    CWString plugin;
    ISolutionHost* host = GetSolutionHost();
    if (!type || !host || !host->GetTypePluginFolder(*type, plugin)) return nullptr;
    GetClassLibFolder(plugin.GetText(), classLibFolder);
    return &ForFolder(classLibFolder.GetText());
}

void CInstalledModules::ReloadLibraries() { Lists().clear(); }
