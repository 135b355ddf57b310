// CQProject: a project node of a solution tree: a filter that also holds the project file, the
// platform project type that builds it, its own settings, its build rank and the projects it needs.
#pragma once

#include <cstdint>

#include "base/text_array.h"
#include "base/text_property_table.h"
#include "ide/solution/q_filter.h"

class CQSolution;
struct CProjectTypeEntry;

class CQProject : public CQFilter {
public:
    static constexpr WCHAR kDefaultName[] = u"Project";

    CQProject(CQSolution* solution, CQFilter* parent);
    // A project with the name, type and project file (made absolute).
    static CQProject* CreateWithType(CQSolution* solution, const CProjectTypeEntry* typeEntry,
                                     const WCHAR* name, const WCHAR* projectFile, CQFilter* parent);

    // Also the settings, build rank and dependences of a project.
    void CopyAttributesFrom(const CQFilter& other) override;
    int GetKind() const override { return kKindProject; }
    void OnProjectRenamed(const CQProject* project, const WCHAR* newName) override;
    void OnProjectRemoved(const CQProject* project) override;
    // Projects are not cloned here: a copy needs its own project file written.
    CQFilter* CloneInto(CQFilter* newParent) const override { return nullptr; }

    CQSolution* GetSolution() const { return m_solution; }
    const WCHAR* GetProjectFilePath() const { return m_projectFile.GetText(); }
    void SetProjectFilePath(const WCHAR* path);
    const CProjectTypeEntry* GetTypeEntry() const { return m_typeEntry; }
    void SetTypeEntry(const CProjectTypeEntry* entry) { m_typeEntry = entry; }
    CUniqueTextPropertyTable& Settings() { return m_settings; }
    const CUniqueTextPropertyTable& Settings() const { return m_settings; }
    std::int32_t GetBuildOrder() const { return m_buildOrder; }
    void SetBuildOrder(std::int32_t order) { m_buildOrder = order; }
    // The solution's intermediate path followed by the project file's base name and "\"; empty without
    // a project file, a solution or an intermediate path.
    const WCHAR* GetIntermediateFolder(CWString& out) const;
    // Names of the projects this one depends on.
    CMTextArray& DependsOn() { return m_dependsOn; }
    const CMTextArray& DependsOn() const { return m_dependsOn; }

private:
    CQSolution* m_solution;
    CWString m_projectFile;
    const CProjectTypeEntry* m_typeEntry = nullptr;
    CUniqueTextPropertyTable m_settings;
    std::int32_t m_buildOrder = 0;
    CMTextArray m_dependsOn;
};
