// CModuleUninstallForm: the module uninstall dialog without its window: the user modules installed
// for a project type (those in a sub-folder of its class library's "user\" folder) with their ticks,
// and the uninstall of the ticked ones: their folders, the modules sharing them and the modules that
// depend on them listed, confirmed twice, then the folders deleted.
#pragma once

#include <vector>

#include "base/qcom_info.h"
#include "ide/packages/package_prompter.h"

struct UNINSTALL_ITEM {
    const CQComInfo* record;
    bool ticked;
};

class CModuleUninstallForm {
public:
    // installed: the type's installed-module list (may be null); classLibFolder: its class-library
    // folder (ending with "\").
    CModuleUninstallForm(const CQComInfoArray* installed, const WCHAR* classLibFolder, IPackagePrompter& prompter);

    std::vector<UNINSTALL_ITEM>& Items() { return m_items; }
    const WCHAR* GetUserPrefix() const { return m_prefix.GetText(); }
    void TickAll(bool ticked);

    // False when nothing is ticked (an error box), or when a confirmation is declined; true once the
    // folders were deleted (failures each with their own box).
    bool UninstallCheckedModules();

private:
    CWString m_prefix;
    IPackagePrompter& m_prompter;
    std::vector<UNINSTALL_ITEM> m_items;
};
