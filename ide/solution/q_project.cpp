// Project nodes: their project file, type, settings, build rank and the names of the projects they need.
#include "ide/solution/q_project.h"

#include "ide/solution/full_path.h"
#include "port/wide_crt.h"

// Sets up project nodes and keeps their dependences in step with the other projects. Dependences
// are stored as names, not pointers, so a rename or removal has to be announced to the nodes while
// the project still has its old name. Each override corrects its own list, then runs the CQFilter
// version.
CQProject::CQProject(CQSolution* solution, CQFilter* parent)
    : CQFilter(kDefaultName, parent), m_solution(solution) {}

CQProject* CQProject::CreateWithType(CQSolution* solution, const CProjectTypeEntry* typeEntry,
                                     const WCHAR* name, const WCHAR* projectFile, CQFilter* parent) {
    auto* project = new CQProject(solution, parent);
    project->SetName(name);
    project->m_typeEntry = typeEntry;
    project->SetProjectFilePath(projectFile);
    return project;
}

void CQProject::SetProjectFilePath(const WCHAR* path) { MakeFullPath(path, m_projectFile); }

void CQProject::CopyAttributesFrom(const CQFilter& other) {
    CQFilter::CopyAttributesFrom(other);
    // Guards the downcast below: from a plain folder only the base attributes are copied. Project
    // file, type entry and solution are not taken over here.
    if (other.GetKind() != kKindProject) return;
    const auto& project = static_cast<const CQProject&>(other);
    m_settings.GetStore()->CopyFrom(*project.m_settings.GetStore());
    m_buildOrder = project.m_buildOrder;
    m_dependsOn.RemoveAll();
    m_dependsOn.AppendCopies(project.m_dependsOn);
}

void CQProject::OnProjectRenamed(const CQProject* project, const WCHAR* newName) {
    if (project != this) {
        const WCHAR* oldName = project->GetName();
        // Names must match exactly, case included, and each matching entry is replaced.
        for (std::int64_t i = 0; i < m_dependsOn.GetCount(); ++i)
            if (wcscmp(m_dependsOn.GetAt(i), oldName) == 0) m_dependsOn.SetAt(i, newName);
    }
    CQFilter::OnProjectRenamed(project, newName);
}

void CQProject::OnProjectRemoved(const CQProject* project) {
    if (project != this) {
        const std::int64_t index = m_dependsOn.Find(project->GetName());
        if (index >= 0) m_dependsOn.FreeRange(index, 1);
    }
    CQFilter::OnProjectRemoved(project);
}
