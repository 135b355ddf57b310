// CQSolution: one solution in memory: its file path and name, its options, the debug session's state
// and the root folder of its tree.
#pragma once

#include <cstdint>
#include <memory>

#include "base/obj_array.h"
#include "base/wstring.h"
#include "ide/solution/q_filter.h"
#include "ide/solution/solution_setting.h"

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
    // Reads the solution file and its projects in place of what is open; projects that cannot be read
    // are left out with lines in error. On false the open solution is untouched.
    bool LoadFromFile(const WCHAR* path, CTextPropertyTable* history, CWString* error);
    // LoadFromFile for the user: a load that dropped parts marks the solution modified; silently the
    // result is false then, otherwise the status text, the wait cursor and the boxes show what happened.
    bool Open(const WCHAR* path, CTextPropertyTable* history, bool silent);
    // Closes the solution in memory: no path, no name, fresh options, an empty root.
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
    // Objects kept for the debug session; released with the solution.
    CMRefArray& SessionObjects() { return m_sessionObjects; }

private:
    std::uint64_t m_modified = 0;
    CWString m_path;
    CWString m_debugProjectName;
    std::uint64_t m_debugSessionWord = 0;
    CMRefArray m_sessionObjects;
    CWString m_name;
    std::unique_ptr<CQSolutionSetting> m_settings;
    CQFilter m_root;
};

// The history file beside a solution file: its extension replaced by "qhistory". Returns out's text.
const WCHAR* MakeSolutionHistoryPath(const WCHAR* solutionPath, CWString& out);
