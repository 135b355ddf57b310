// CQSolution: one solution in memory: its file path and name, its options, the debug session's state
// and the root folder of its tree.
#pragma once

#include <cstdint>
#include <memory>

#include "base/obj_array.h"
#include "base/wstring.h"
#include "ide/solution/q_filter.h"
#include "ide/solution/solution_setting.h"

class CQSolution {
public:
    CQSolution();
    CQSolution(const CQSolution&) = delete;
    CQSolution& operator=(const CQSolution&) = delete;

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
