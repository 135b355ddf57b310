// CQProject: a project node of a solution tree: a filter that also holds the project file, the
// platform project type that builds it, its own settings, its build rank and the projects it needs.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/string_sort_array.h"
#include "base/text_array.h"
#include "base/text_property_table.h"
#include "ide/solution/q_filter.h"

class CQSolution;
struct CProjectTypeEntry;

// One module of a build's module list: "*" and the module file below the class-library folder, and the
// document paths of its folder (unique without case).
struct CNamedTextList {
    CWString name;
    CIUniqueStringArray texts;
};
using CNamedTextListArray = std::vector<std::unique_ptr<CNamedTextList>>;

class CQProject : public CQFilter {
public:
    static constexpr WCHAR kDefaultName[] = u"Project";

    CQProject(CQSolution* solution, CQFilter* parent);
    // A project with the name, type and project file (made absolute).
    static CQProject* CreateWithType(CQSolution* solution, const CProjectTypeEntry* typeEntry,
                                     const WCHAR* name, const WCHAR* projectFile, CQFilter* parent);

    // An unloaded project (CQUnloadedProject) stands for a reference whose project file could not be
    // read; the reason holds the messages of that read.
    virtual bool IsUnloaded() const { return false; }
    virtual const WCHAR* GetUnloadedReason() const { return kEmptyText; }
    // The absolute path of a project file stored in a reference (relative to baseFolder when not
    // absolute); empty for an empty stored text.
    static const WCHAR* ResolveReferencePath(const WCHAR* stored, const WCHAR* baseFolder, CWString& out);

    // Also the settings, build rank and dependences of a project.
    void CopyAttributesFrom(const CQFilter& other) override;
    int GetKind() const override { return kKindProject; }
    void OnProjectRenamed(const CQProject* project, const WCHAR* newName) override;
    void OnProjectRemoved(const CQProject* project) override;
    // A copy with a new numbered project file beside this one and a unique name, its project file
    // written; null when no file name is free or anything cannot be copied or written.
    CQFilter* CloneInto(CQFilter* newParent) const override;
    // The project's reference in a solution file (project file relative to baseFolder, build order,
    // dependences); reading it also reads the project file, writing it also writes the project file.
    bool LoadFromTable(const WCHAR* prefix, const CTextPropertyTable& table, CQSolution* solution,
                       const WCHAR* baseFolder, CWString* error) override;
    bool SaveToTable(const WCHAR* prefix, CTextPropertyTable& table, const WCHAR* baseFolder,
                     CWString* error) const override;

    // The project file: version, project type, settings and the project's own node. An empty base
    // folder stands for the solution file's folder.
    bool SaveToFile(const WCHAR* file, const WCHAR* baseFolder, CWString* error) const;
    bool LoadFromFile(const WCHAR* file, const WCHAR* baseFolder, CWString* error);
    // The modules a build hands to the platform compiler: non-basic modules below the type's class
    // library that hold documents.
    void CollectNonBasicModules(CNamedTextListArray& out) const;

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

protected:
    // The reference's own keys, without writing the project file.
    void WriteReference(const WCHAR* prefix, CTextPropertyTable& table, const WCHAR* baseFolder) const;

private:
    CQSolution* m_solution;
    CWString m_projectFile;
    const CProjectTypeEntry* m_typeEntry = nullptr;
    CUniqueTextPropertyTable m_settings;
    std::int32_t m_buildOrder = 0;
    CMTextArray m_dependsOn;
};

// A project node that stands for a project file without its content: writing it to a solution file
// writes the reference only, so a solution can be made around an existing project file.
class CQDummyProject : public CQProject {
public:
    using CQProject::CQProject;
    bool SaveToTable(const WCHAR* prefix, CTextPropertyTable& table, const WCHAR* baseFolder,
                     CWString* error) const override;
};
