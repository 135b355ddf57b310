// Opening and closing the IDE's solution.
#include "ide/shell/solution_session.h"

#include "base/folder_files.h"
#include "ide/build/project_builder.h"
#include "ide/shell/app_messages.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/full_path.h"
#include "ide/solution/solution_host.h"
#include "port/wide_crt.h"

bool CSolutionSession::OpenSolution(const WCHAR* path) {
    if (IsEmptyText(path)) return false;
    CWString full;
    MakeFullPath(path, full);
    CQSolution& solution = m_host.Solution();
    if (_wcsicmp(full.GetText(), solution.GetPath()) == 0) return true;
    if (!PathExists(full.GetText())) {
        m_messages.ShowErrorBox(kMsgDocFileNotFound, full.GetText());
        return false;
    }
    if (!CloseSolution(false)) return true;
    if (!solution.Open(full.GetText(), nullptr, false)) return false;
    RequestSolutionTreeRebuild(3);
    return true;
}

bool CSolutionSession::CloseSolution(bool unattended) {
    CQSolution& solution = m_host.Solution();
    if (IsEmptyText(solution.GetPath())) return true;
    if (!unattended && m_builder.IsBuilding()) {
        m_messages.ShowErrorBox(kMsgBuildBusy);
        return false;
    }
    bool saved = m_host.SaveModifiedDocuments(TRUE) != 0;
    // An unchanged solution is not written: its files stay exactly as they were read.
    if (solution.IsModified() && !solution.Save(solution.GetPath(), nullptr, true)) {
        m_messages.OutputMessage(kMsgSolutionNotSavedOnClose, solution.GetName());
        saved = false;
    }
    solution.Reset();
    RequestSolutionTreeRebuild(1);
    return saved;
}
