// CQSolution: one solution in memory: its file path and name, its options, the debug session's state
// and the root folder of its tree.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/wstring.h"
#include "ide/solution/full_path.h"
#include "ide/solution/q_filter.h"
#include "ide/solution/solution_host.h"
#include "ide/solution/solution_setting.h"
#include "model/prg_element_mark.h"
#include "port/win_types.h"

class CProjectBuildOrderArray;
class IComLibInfo;

class CQSolution {
public:
    CQSolution();
    CQSolution(const CQSolution&) = delete;
    CQSolution& operator=(const CQSolution&) = delete;

    bool IsModified() const { return m_modified != 0; }
    void SetModified(bool modified) { m_modified = modified ? 1 : 0; }
    const WCHAR* GetPath() const { return m_path.GetText(); }
    // Made absolute.
    void SetPath(const WCHAR* path) { MakeFullPath(path, m_path); }
    const WCHAR* GetName() const { return m_name.GetText(); }
    void SetName(const WCHAR* name) { m_name.Assign(name); }
    CQSolutionSetting& Settings() { return *m_settings; }
    CQFilter& Root() { return m_root; }
    const CQFilter& Root() const { return m_root; }
    CWString& DebugProjectName() { return m_debugProjectName; }
    std::uint64_t& DebugSessionWord() { return m_debugSessionWord; }
    // Marks kept for the debug session; those with kFlagSessionObject go when it ends, the rest are
    // released with the solution.
    CPrgElementMarkArray& SessionObjects() { return m_sessionObjects; }

    // The IDE that holds this solution, or null.
    void SetHost(ISolutionHost* host) { m_host = host; }
    ISolutionHost* GetHost() const { return m_host; }

    // The active project: the one active_project_name names, else the first of the tree, else null.
    CQProject* GetActiveProject() const;
    // False when the name is empty or already the active one.
    bool SetActiveProject(const CQProject* project);
    // Called before the project's name changes: the debugged and active names follow it, and the other
    // projects' dependences too.
    void RenameProject(CQProject* project, const WCHAR* newName);
    // Called before the project leaves the tree: its debug session ends, it stops being active and the
    // other projects stop depending on it.
    void RemoveProject(CQProject* project);
    // base, or base with a number that neither the parent's children nor any project of the solution use.
    const WCHAR* MakeUniqueProjectName(const WCHAR* base, const CQFilter* parent, CWString& out) const;
    // Every project after those it depends on (a cycle is broken where it is met), otherwise by rank.
    std::int64_t GetProjectsInBuildOrder(std::vector<CQProject*>& out) const;
    // The projects the project depends on that exist, by rank; unknown names are passed over.
    std::int64_t CollectDependencies(const CQProject* project, CProjectBuildOrderArray& out) const;
    // The folder for intermediate build data, ending with ""; empty for a solution without a folder.
    const WCHAR* GetIntermediatePath(CWString& out) const;

    // The debug session, through the debugger of the debugged project's type.
    BOOL IsDebuggeeStoppedAtBreak() const;
    void ContinueDebuggee() const;
    // Only for the host's open solution with a session: stops the debugger when it still runs and
    // clears the session; false otherwise.
    bool EndDebugSession();
    // True when the session ended since the last call (and has now been cleared).
    bool CheckDebugSessionEnded();
    bool IsDebugProjectOfLibrary(IComLibInfo* library) const;

private:
    std::uint64_t m_modified = 0;
    CWString m_path;
    CWString m_debugProjectName;
    std::uint64_t m_debugSessionWord = 0;
    CPrgElementMarkArray m_sessionObjects;
    CWString m_name;
    std::unique_ptr<CQSolutionSetting> m_settings;
    CQFilter m_root;
    ISolutionHost* m_host = nullptr;
};
