// Operations on a solution as a whole: the active project, renaming and removing projects with the
// references to them, unique project names, the build order and the folders for intermediate build data.
#include <unordered_set>

#include "base/file_name_parts.h"
#include "base/file_path.h"
#include "ide/solution/global_setting.h"
#include "ide/solution/project_build_order.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "ide/solution/solution_host.h"
#include "port/wide_crt.h"

namespace {

// Handles the solution through project names: the active project, the debugged project and the
// dependencies are kept as names and looked up in the tree when needed, so renaming and removing
// must update these names along with the tree. The build order sorts the projects, then walks
// their dependencies depth first. For build data, GetIntermediatePath chooses the solution's
// folder and GetIntermediateFolder adds one level for the project.
constexpr WCHAR kSystemSolutionsFolder[] = u"_sys_sln_tmp\\";
constexpr WCHAR kIntermediateFolder[] = u"_int\\";

void EnsureTrailingBackslash(CWString& path) {
    // The length test keeps the index from falling below 0; an empty text becomes a single
    // backslash.
    const std::int64_t length = path.GetLength();
    if (length == 0 || path.GetText()[length - 1] != u'\\') path.AppendBackslash();
}

// Case counts here: "App" and "app" are different names.
bool IsSameName(const CWString& name, const WCHAR* other) { return wcscmp(name.GetText(), other) == 0; }

// Depth-first visit of the build order: a project comes after what it depends on; meeting a project
// that is still being visited breaks the cycle there.
class CBuildOrderWalk {
public:
    CBuildOrderWalk(const CQSolution& solution, std::vector<CQProject*>& out)
        : m_solution(solution), m_out(out) {}

    void Visit(CQProject* project) {
        // The insertion fails when the project is already on the current path. If A and B depend
        // on each other and the walk starts at A, the second visit to A returns here, and the
        // order becomes B, A.
        if (!m_inProgress.insert(project).second) return;
        CProjectBuildOrderArray dependencies;
        m_solution.CollectDependencies(project, dependencies);
        // Tested anew for each dependency, so a project that several others need is listed once.
        for (std::int64_t i = 0; i < dependencies.GetCount(); ++i)
            if (!IsDone(dependencies.GetAt(i))) Visit(dependencies.GetAt(i));
        m_inProgress.erase(project);
        // Added only after the loop over its dependencies, which is what puts them ahead of it.
        m_out.push_back(project);
        m_done.insert(project);
    }
    bool IsDone(const CQProject* project) const { return m_done.count(project) != 0; }

private:
    const CQSolution& m_solution;
    std::vector<CQProject*>& m_out;
    std::unordered_set<const CQProject*> m_inProgress;
    std::unordered_set<const CQProject*> m_done;
};

}  // namespace

CQProject* CQSolution::GetActiveProject() const {
    CQFilter* named =
        m_root.FindChildByName(m_settings->activeProjectName.GetText(), CQFilter::kKindProject, nullptr);
    // A name that matches no project falls back to the first one; the stored name is not corrected
    // here.
    return named ? static_cast<CQProject*>(named) : m_root.FindFirstChildProject();
}

bool CQSolution::SetActiveProject(const CQProject* project) {
    const WCHAR* name = project->GetName();
    // False means that nothing changed: the project has no name or is already the active one.
    if (IsEmptyText(name) || IsSameName(m_settings->activeProjectName, name)) return false;
    m_settings->activeProjectName.Assign(name);
    return true;
}

void CQSolution::RenameProject(CQProject* project, const WCHAR* newName) {
    // Call this while the project still bears its old name, because the stored names are compared
    // with it.
    const WCHAR* oldName = project->GetName();
    if (IsSameName(m_debugProjectName, oldName)) m_debugProjectName.Assign(newName);
    if (IsSameName(m_settings->activeProjectName, oldName)) m_settings->activeProjectName.Assign(newName);
    m_root.OnProjectRenamed(project, newName);
}

void CQSolution::RemoveProject(CQProject* project) {
    const WCHAR* name = project->GetName();
    // Without the test for empty, a project that has no name would match an empty
    // m_debugProjectName.
    if (!m_debugProjectName.IsEmpty() && IsSameName(m_debugProjectName, name)) EndDebugSession();
    // With the name emptied, GetActiveProject can fall back to the first remaining project.
    if (IsSameName(m_settings->activeProjectName, name)) m_settings->activeProjectName.Free();
    m_root.OnProjectRemoved(project);
}

const WCHAR* CQSolution::MakeUniqueProjectName(const WCHAR* base, const CQFilter* parent,
                                               CWString& out) const {
    CMTextArray names;
    // Gathered from the whole tree and not just from parent, because projects are looked up by
    // name across all folders.
    m_root.CollectProjectNames(names);
    return (parent ? parent : &m_root)->MakeUniqueChildName(base, out, &names);
}

std::int64_t CQSolution::CollectDependencies(const CQProject* project, CProjectBuildOrderArray& out) const {
    out.FreeStorage();
    const CMTextArray& names = project->DependsOn();
    for (std::int64_t i = 0; i < names.GetCount(); ++i) {
        CQFilter* found = m_root.FindChildByName(names.GetAt(i), CQFilter::kKindProject, project);
        // A name without a matching project is skipped, so the count returned can be lower than
        // the number of names.
        if (!found) continue;
        auto* dependency = static_cast<CQProject*>(found);
        out.Add(&dependency, false);
    }
    return out.GetCount();
}

std::int64_t CQSolution::GetProjectsInBuildOrder(std::vector<CQProject*>& out) const {
    out.clear();
    std::vector<CQFilter*> found;
    m_root.CollectChildren(found, CQFilter::kKindProject, false);
    CProjectBuildOrderArray sorted;
    for (CQFilter* project : found) sorted.Append(static_cast<CQProject*>(project));
    // The sorted order holds wherever dependencies do not demand another. With A, B, C sorted and
    // A depending on C, the walk gives C, A, B.
    sorted.Sort();
    CBuildOrderWalk walk(*this, out);
    for (std::int64_t i = 0; i < sorted.GetCount(); ++i)
        if (!walk.IsDone(sorted.GetAt(i))) walk.Visit(sorted.GetAt(i));
    return static_cast<std::int64_t>(out.size());
}

// The solution's own setting first, then the IDE's global root (a folder per solution file), then
// "_int\" beside the solution; solutions inside the installation (the shipped samples) keep their build
// data below the per-user root instead, the installation being no place to write.
const WCHAR* CQSolution::GetIntermediatePath(CWString& out) const {
    CWString folder;
    ExtractFolderPath(m_path.GetText(), folder);
    // A solution without a path has no folder to start from; GetIntermediateFolder recognizes the
    // empty result and returns empty as well.
    if (folder.IsEmpty()) {
        out.Free();
        return out.GetText();
    }
    CWString result;
    const CWString& ownPath = m_settings->intermediatePath;
    const CWString& globalPath = GetGlobalSetting().globalIntermediatePath;
    if (!ownPath.IsEmpty()) {
        CWString absolute;
        result.Assign(MakeAbsolutePath(folder.GetText(), ownPath.GetText(), absolute));
        EnsureTrailingBackslash(result);
    } else if (!globalPath.IsEmpty() && IsAbsolutePath(globalPath.GetText())) {
        result.Assign(globalPath.GetText());
        EnsureTrailingBackslash(result);
        CWString title;
        result.Append(GetFileTitle(m_path.GetText(), title));
        EnsureTrailingBackslash(result);
    } else {
        const WCHAR* installRoot = GetSolutionInstallRoot();
        const std::size_t n = wcslen(installRoot);
        if (n > 0 && _wcsnicmp(folder.GetText(), installRoot, n) == 0) {
            // The host needs no null test here: without one the installation root is empty and n
            // is 0.
            result.Assign(GetSolutionHost()->GetUserRootPath());
            result.Append(kSystemSolutionsFolder);
            result.Append(folder.GetText() + n);
        } else {
            result.Assign(folder.GetText());
        }
        result.Append(kIntermediateFolder);
    }
    out.Assign(result.GetText());
    return out.GetText();
}

const WCHAR* CQProject::GetIntermediateFolder(CWString& out) const {
    CWString path;
    if (!m_projectFile.IsEmpty() && m_solution) m_solution->GetIntermediatePath(path);
    if (path.IsEmpty()) {
        out.Free();
        return out.GetText();
    }
    CWString title;
    // The folder is named after the project file, not after the project's name in the tree.
    path.Append(GetFileTitle(m_projectFile.GetText(), title));
    path.AppendBackslash();
    out.Assign(path.GetText());
    return out.GetText();
}
