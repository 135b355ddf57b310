// The process-wide solution host and its answers when none is set.
#include "ide/solution/solution_host.h"

#include "base/qcom_info.h"

namespace {

// Holds the one pointer through which solution code reaches the IDE. The functions that forward a
// request test it first, so without a host they give null, empty text or false, or do nothing. The
// host is not owned here: setting another one does not delete the old.
ISolutionHost* g_solutionHost = nullptr;

}  // namespace

ISolutionHost* GetSolutionHost() { return g_solutionHost; }

void SetSolutionHost(ISolutionHost* host) { g_solutionHost = host; }

const CProjectTypeEntry* FindSolutionProjectType(const WCHAR* id) {
    return g_solutionHost ? g_solutionHost->FindProjectType(id) : nullptr;
}

const WCHAR* GetSolutionInstallRoot() {
    return g_solutionHost ? g_solutionHost->GetInstallRoot() : kEmptyText;
}

const WCHAR* GetSolutionPluginsFolder() {
    return g_solutionHost ? g_solutionHost->GetPluginsFolder() : kEmptyText;
}

void RequestSolutionTreeRebuild(int level) {
    if (g_solutionHost) g_solutionHost->RequestSolutionTreeRebuild(level);
}

bool GetTypeClassLibFolder(const CProjectTypeEntry* type, CWString& out) {
    CWString pluginFolder;
    // The tests run in this order so that type is dereferenced only when it is not null; an empty
    // folder counts as unknown.
    if (!type || !g_solutionHost || !g_solutionHost->GetTypePluginFolder(*type, pluginFolder) ||
        pluginFolder.IsEmpty()) {
        out.Free();
        return false;
    }
    GetClassLibFolder(pluginFolder.GetText(), out);
    return true;
}
