// CQSolution: one solution in memory: its file path and name, its options, the debug session's state
// and the root folder of its tree.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/wstring.h"
#include "ide/solution/q_filter.h"
#include "ide/solution/solution_setting.h"
#include "model/prg_element_mark.h"
#include "plugin_api/owner_interfaces.h"
#include "port/win_types.h"

class CProjectBuildOrderArray;
class IComLibInfo;

class CTextPropertyTable;

class CQSolution {
public:
    CQSolution();
    CQSolution(const CQSolution&) = delete;
    CQSolution& operator=(const CQSolution&) = delete;

    // A new solution file of that name holding no project; false for an invalid name or an empty path.
    bool Create(const WCHAR* name, const WCHAR* path, CWString* error);
    // Create, with an error box on failure unless silent.
    bool CreateWithMessage(const WCHAR* name, const WCHAR* path, bool silent);
    // Writes the solution file and every project file, then the history table (when given) beside it.
    // The solution takes the path and is no longer modified; a failure leaves both as they were.
    bool SaveToFile(const WCHAR* path, const CTextPropertyTable* history, CWString* error);
    // SaveToFile, with an error box on failure unless silent.
    bool Save(const WCHAR* path, const CTextPropertyTable* history, bool silent);
    // Reads the solution file and its projects in place of what is open; a project that cannot be read
    // stays as an unloaded project (CQUnloadedProject) holding its messages, other faulty parts are
    // left out with lines in error. On false the open solution is untouched.
    bool LoadFromFile(const WCHAR* path, CTextPropertyTable* history, CWString* error);
    // LoadFromFile for the user: a load that dropped parts marks the solution modified (unloaded
    // projects do not); silently the result is false when there were any messages, otherwise the status
    // text, the wait cursor and the boxes show what happened, unloaded projects' messages included.
    bool Open(const WCHAR* path, CTextPropertyTable* history, bool silent);
    // Closes the solution in memory: its debug session ended, no path, no name, fresh options, an empty
    // root.
    void Reset();
    // Made absolute against the current folder when relative.
    void SetPath(const WCHAR* path);

    bool IsModified() const { return m_modified != 0; }
    void SetModified(bool modified) { m_modified = modified ? 1 : 0; }
    const WCHAR* GetPath() const { return m_path.GetText(); }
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
    // Reads the project file into a new project appended to parent (the wait cursor shown meanwhile);
    // null with the messages in error when it cannot be read. Names are not checked here.
    CQProject* AddExistingProject(CQFilter* parent, const WCHAR* file, CWString* error);
    // Makes one project per suffix that callback returns (until a null or empty one) from the template
    // project file: named the template's name plus the suffix, saved beside the template as its title
    // plus the suffix and ".qprj", each with the template's documents, the module files and the settings
    // callback chose. docPaths receives the template's documents that its type compiles. False when the
    // template cannot be read, is of a type older than or other than requiredTypeId, a module cannot be
    // added, or a project was not added.
    bool AddProjectsFromTemplate(const WCHAR* templateFile, const WCHAR* requiredTypeId,
                                 ProjectSettingsCallback callback, INT_PTR callbackData,
                                 const CMTextArray* moduleFiles, CMTextArray& docPaths, CWString* error);
    // base, or base with a number that neither the parent's children nor any project of the solution use.
    const WCHAR* MakeUniqueProjectName(const WCHAR* base, const CQFilter* parent, CWString& out) const;
    // Every project after those it depends on (a cycle is broken where it is met), otherwise by rank.
    std::int64_t GetProjectsInBuildOrder(std::vector<CQProject*>& out) const;
    // The projects the project depends on that exist, by rank; unknown names are passed over.
    std::int64_t CollectDependencies(const CQProject* project, CProjectBuildOrderArray& out) const;
    // The folder for intermediate build data, ending with "\"; empty for a solution without a folder.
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
    // The messages of every unloaded project of the tree, in tree order.
    void AppendUnloadedReasons(CWString& out) const;

    std::uint64_t m_modified = 0;
    CWString m_path;
    CWString m_debugProjectName;
    std::uint64_t m_debugSessionWord = 0;
    CPrgElementMarkArray m_sessionObjects;
    CWString m_name;
    std::unique_ptr<CQSolutionSetting> m_settings;
    CQFilter m_root;
};

// The history file beside a solution file: its extension replaced by "qhistory". Returns out's text.
const WCHAR* MakeSolutionHistoryPath(const WCHAR* solutionPath, CWString& out);
