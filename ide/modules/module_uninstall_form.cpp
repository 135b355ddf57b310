// The uninstall of user modules.
#include "ide/modules/module_uninstall_form.h"

#include <algorithm>

#include "base/folder_files.h"
#include "base/string_sort_array.h"
#include "ide/modules/installed_modules.h"
#include "ide/shell/ide_messages.h"
#include "port/wide_crt.h"

namespace {

// The folder of a user module below the prefix: its path up to the first "\" after the prefix, when
// there is one with at least one character before and after it.
bool GetInstallFolder(const WCHAR* path, const CWString& prefix, CWString& folder) {
    if (!StartsWithNoCase(path, prefix.GetText())) return false;
    const WCHAR* rest = path + prefix.GetLength();
    const WCHAR* slash = *rest ? wcschr(rest + 1, u'\\') : nullptr;
    if (!slash || !slash[1]) return false;
    folder.AssignN(path, slash - path);
    return true;
}

}  // namespace

CModuleUninstallForm::CModuleUninstallForm(const CQComInfoArray* installed, const WCHAR* classLibFolder,
                                           IPackagePrompter& prompter)
    : m_prefix(classLibFolder), m_prompter(prompter) {
    m_prefix.Append(u"user\\");
    CWString folder;
    // Modules outside a sub-folder of the prefix get no item, so they can be neither ticked nor
    // counted among the kept modules later.
    for (std::int64_t i = 0; installed && i < installed->GetCount(); ++i)
        if (GetInstallFolder(installed->GetAt(i)->filePath.GetText(), m_prefix, folder))
            m_items.push_back({installed->GetAt(i), false});
}

void CModuleUninstallForm::TickAll(bool ticked) {
    for (UNINSTALL_ITEM& item : m_items) item.ticked = ticked;
}

// Works out the folders and everything that goes with them before asking, so that both questions
// show the full effect. Nothing on disk changes until both are accepted.
bool CModuleUninstallForm::UninstallCheckedModules() {
    std::vector<const CQComInfo*> removing, keeping;
    for (const UNINSTALL_ITEM& item : m_items) (item.ticked ? removing : keeping).push_back(item.record);
    if (removing.empty()) {
        m_prompter.ShowError(GetIdeMessageText(kMsgUninstallChooseModules));
        return false;
    }
    CIUniqueStringArray folders;
    CWString moduleText, folderText, line, folder;
    int moduleNumber = 0, folderNumber = 0;
    const std::size_t chosen = removing.size();
    // removing grows inside the loop, so the bound is the number of ticked modules. The modules
    // added at the end need no turn of their own, as their folder is already in the list.
    for (std::size_t m = 0; m < chosen; ++m) {
        const CQComInfo& module = *removing[m];
        if (!GetInstallFolder(module.filePath.GetText(), m_prefix, folder)) continue;
        // Several ticked modules in one folder give a single folder line, and folderNumber counts
        // folders, not modules.
        if (folders.Add(folder.GetText()) >= 0)
            folderText.Append(FormatIdeMessage(line, kMsgUninstallFolderLine, ++folderNumber, folder.GetText(),
                                               module.name.GetText()));
        moduleText.Append(FormatIdeMessage(line, kMsgUninstallModuleLine, ++moduleNumber, module.name.GetText()));
        // The closing backslash keeps "user\pack" from also matching files in "user\pack2".
        CWString inside(folder.GetText());
        inside.AppendBackslash();
        // Goes backwards because erasing k moves only entries already looked at. With A and B
        // ticked and C unticked in one folder, the module lines read 1 A, 2 C (shared), 3 B; C has
        // left keeping by the time B is handled.
        for (std::size_t k = keeping.size(); k-- > 0;) {
            if (!StartsWithNoCase(keeping[k]->filePath.GetText(), inside.GetText())) continue;
            moduleText.Append(FormatIdeMessage(line, kMsgUninstallSharedLine, ++moduleNumber,
                                               keeping[k]->name.GetText(), folder.GetText(), module.name.GetText()));
            removing.push_back(keeping[k]);
            keeping.erase(keeping.begin() + static_cast<std::ptrdiff_t>(k));
        }
    }
    CWString dependencyText;
    int dependencyNumber = 0;
    // Runs after the shared modules have moved to removing, so they count as gone and not as kept.
    // The break gives a kept module one line, naming the first removed module it depends on.
    for (const CQComInfo* kept : keeping)
        for (const CQComInfo* gone : removing)
            if (kept->dependences.Find(gone->filePath.GetText()) >= 0) {
                dependencyText.Append(FormatIdeMessage(line, kMsgUninstallDependencyLine, ++dependencyNumber,
                                                       kept->name.GetText(), gone->name.GetText()));
                break;
            }
    CWString question;
    FormatIdeMessage(question, kMsgUninstallConfirm, moduleText.GetText(), folderText.GetText());
    if (!dependencyText.IsEmpty()) question.Append(FormatIdeMessage(line, kMsgUninstallDependencies, dependencyText.GetText()));
    if (!m_prompter.AskDetail(GetIdeMessageText(kMsgUninstallCaption), question.GetText(), false)) return false;
    CWString last(GetIdeMessageText(kMsgUninstallLastHeading));
    for (std::int64_t i = 0; i < folders.GetCount(); ++i) {
        last.Append(u"\r\n");
        last.Append(folders.GetAt(i));
    }
    if (!m_prompter.AskDetail(GetIdeMessageText(kMsgUninstallCaption), last.GetText(), true)) return false;
    bool failed = false;
    for (std::int64_t i = 0; i < folders.GetCount(); ++i) {
        // A folder still there after the deletion failed, whatever the deletion reported.
        DeleteFolderTree(folders.GetAt(i), kDeleteFolderAndContents);
        if (!PathExists(folders.GetAt(i))) continue;
        failed = true;
        m_prompter.ShowError(FormatIdeMessage(line, kMsgUninstallFolderStays, folders.GetAt(i), m_prefix.GetText()));
    }
    // Runs even after a failure, since other folders may be gone. It comes after the last use of
    // the module records here, because the lists they come from are read again.
    CInstalledModules::ReloadLibraries();
    if (!failed) m_prompter.ShowInfo(GetIdeMessageText(kMsgUninstalled));
    return true;
}
