// The debug session of a solution: the project under debugging is named by debug_project_name, and its
// project type's platform debugger answers whether the program still runs or is stopped at a break.
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "ide/solution/solution_host.h"
#include "port/wide_crt.h"

namespace {

// One debugger operation on each platform's interface.
template <class Operation>
auto OnPlatformDebugger(const CProjectTypeEntry& entry, Operation operation)
    -> decltype(operation(static_cast<IComWinProjectDebugger*>(nullptr))) {
    // The kind decides which interface the debugger pointer is cast to, so platformKind and
    // debugger must belong together. An operation has to compile against all three interfaces, and
    // its return type is taken from the Windows one.
    switch (entry.platformKind) {
        case kPlatformAndroid:
            return operation(static_cast<IComAndroidProjectDebugger*>(entry.debugger));
        case kPlatformWindows:
            return operation(static_cast<IComWinProjectDebugger*>(entry.debugger));
        case kPlatformServer:
            return operation(static_cast<IComServerProjectDebugger*>(entry.debugger));
    }
    // An unknown platform yields a zero value, which the callers of GetDebugState treat as not
    // running.
    return {};
}

int GetDebugState(const CProjectTypeEntry& entry) {
    return OnPlatformDebugger(entry, [](auto* debugger) { return debugger->GetDebugState(); });
}

// The type entry of the debugged project when it has a debugger, else null.
const CProjectTypeEntry* FindDebuggerEntry(const CQSolution& solution, const CWString& debugProjectName) {
    // The project is looked up by name on each call, so no pointer to it can go stale. An empty
    // name finds nothing.
    const CQFilter* found =
        solution.Root().FindChildByName(debugProjectName.GetText(), CQFilter::kKindProject, nullptr);
    const CProjectTypeEntry* entry = found ? static_cast<const CQProject*>(found)->GetTypeEntry() : nullptr;
    return entry && entry->debugger ? entry : nullptr;
}

}  // namespace

BOOL CQSolution::IsDebuggeeStoppedAtBreak() const {
    const CProjectTypeEntry* entry = FindDebuggerEntry(*this, m_debugProjectName);
    return entry ? OnPlatformDebugger(*entry, [](auto* debugger) { return debugger->IsStoppedAtBreak(); })
                 : 0;
}

void CQSolution::ContinueDebuggee() const {
    // Without a debugger entry nothing happens, and the result of the operation is dropped.
    if (const CProjectTypeEntry* entry = FindDebuggerEntry(*this, m_debugProjectName))
        OnPlatformDebugger(*entry, [](auto* debugger) { return debugger->ContinueDebug(nullptr); });
}

bool CQSolution::EndDebugSession() {
    if (m_debugProjectName.IsEmpty()) return false;
    ISolutionHost* host = GetSolutionHost();
    // Both early exits come before any change, so a false result leaves the session as it was.
    if (!host || host->GetOpenSolution() != this) return false;
    // Must be looked up before the name is freed below. A missing entry only skips the stop; the
    // session is cleared all the same.
    const CProjectTypeEntry* entry = FindDebuggerEntry(*this, m_debugProjectName);
    if (entry && GetDebugState(*entry) != 0)
        OnPlatformDebugger(*entry, [](auto* debugger) { return debugger->StopDebug(); });
    m_debugProjectName.Free();
    m_debugSessionWord = 0;
    host->UpdatePluginToolbars();
    bool removed = false;
    // Runs from the end so that a removal shifts only marks already visited: removing index 2 of 4
    // moves mark 3 to 2, and the loop goes on with 1.
    for (std::int64_t i = m_sessionObjects.GetCount() - 1; i >= 0; --i) {
        const CPrgElementMark* mark = m_sessionObjects.GetMarkAt(i);
        if (!mark || !mark->IsSessionObject()) continue;
        m_sessionObjects.RemoveMarkAt(i);
        removed = true;
    }
    // Bookmarks are marked modified only when at least one mark was removed.
    if (removed) host->MarkBookmarksModified();
    return true;
}

bool CQSolution::CheckDebugSessionEnded() {
    if (m_debugProjectName.IsEmpty()) return false;
    const CProjectTypeEntry* entry = FindDebuggerEntry(*this, m_debugProjectName);
    // A non-zero state means the session is still going. When the project or its debugger can no
    // longer be found, the session counts as ended.
    if (entry && GetDebugState(*entry) != 0) return false;
    // A solution that cannot end its session (not the open one) keeps reporting nothing.
    return EndDebugSession();
}

bool CQSolution::IsDebugProjectOfLibrary(IComLibInfo* library) const {
    const CQFilter* found =
        m_root.FindChildByName(m_debugProjectName.GetText(), CQFilter::kKindProject, nullptr);
    // Unlike FindDebuggerEntry, this accepts an entry without a debugger, since only its library
    // record is needed.
    const CProjectTypeEntry* entry = found ? static_cast<const CQProject*>(found)->GetTypeEntry() : nullptr;
    const CComLibInfoRecord* record = library ? library->GetLibInfo() : nullptr;
    // Libraries are matched by the text of their ids, not by pointer; a null library or a missing
    // record on either side gives false.
    return entry && entry->libraryRecord && record &&
           wcscmp(entry->libraryRecord->libraryId, record->libraryId) == 0;
}
