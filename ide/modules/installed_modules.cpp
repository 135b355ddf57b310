// The installed modules of the class-library folders.
#include "ide/modules/installed_modules.h"

#include <map>
#include <memory>
#include <string>

#include "base/folder_files.h"
#include "base/name_rules.h"
#include "base/string_sort_array.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/solution_host.h"

namespace {

// A list is held per class-library folder (compared without case) and project type identifier.
struct ListKey {
    std::u16string folder;
    std::u16string typeId;
};

// Turns to the identifier only when the folders are equal without case: two spellings of a folder
// share one list, while identifiers that differ in case get separate ones.
struct ListKeyLess {
    bool operator()(const ListKey& a, const ListKey& b) const {
        const int folder = CompareTextNoCase(a.folder.c_str(), b.folder.c_str());
        return folder != 0 ? folder < 0 : a.typeId < b.typeId;
    }
};

std::map<ListKey, std::unique_ptr<CQComInfoArray>, ListKeyLess>& Lists() {
    static std::map<ListKey, std::unique_ptr<CQComInfoArray>, ListKeyLess> lists;
    return lists;
}

// An empty folder name gives an empty list, not null, so ForFolder holds the result and does not
// read again.
std::unique_ptr<CQComInfoArray> ReadFolder(const WCHAR* classLibFolder, const WCHAR* projectTypeId) {
    auto list = std::make_unique<CQComInfoArray>();
    CMTextArray files;
    if (!IsEmptyText(classLibFolder)) ListFolderFilesByExt(classLibFolder, true, u".qgrp", files);
    for (std::int64_t i = 0; i < files.GetCount(); ++i) {
        auto* record = new CQComInfo;
        // The load has to come first, since it fills the identifier compared after it. A rejected
        // record never enters the list and is destroyed here.
        if (LoadQGrpFile(*record, files.GetAt(i), classLibFolder, nullptr) &&
            IsNewerOrSameVersionName(projectTypeId, record->projectTypeId.GetText()))
            list->Append(record);
        else
            record->Destroy();
    }
    return list;
}

}  // namespace

const CQComInfoArray& CInstalledModules::ForFolder(const WCHAR* classLibFolder, const WCHAR* projectTypeId) {
    // The lookup itself inserts a null entry for a new key, which the next step fills. Null
    // arguments become empty strings because a std::u16string cannot be built from a null pointer.
    std::unique_ptr<CQComInfoArray>& list =
        Lists()[{classLibFolder ? classLibFolder : u"", projectTypeId ? projectTypeId : u""}];
    if (!list) list = ReadFolder(classLibFolder, projectTypeId);
    return *list;
}

const CQComInfoArray* CInstalledModules::ForType(const CProjectTypeEntry* type, CWString& classLibFolder) {
    classLibFolder.Free();
    CWString plugin;
    ISolutionHost* host = GetSolutionHost();
    if (!type || !type->typeRecord || !host || !host->GetTypePluginFolder(*type, plugin)) return nullptr;
    GetClassLibFolder(plugin.GetText(), classLibFolder);
    return &ForFolder(classLibFolder.GetText(), type->typeRecord->projectTypeId);
}

// Frees the lists, so references and pointers obtained from ForFolder or ForType must not be used
// afterwards.
void CInstalledModules::ReloadLibraries() { Lists().clear(); }
