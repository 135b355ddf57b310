// Project files (".qprj") and the references to them in solution files: writing and reading a project,
// new projects, copies of projects and the placeholder project of a solution made around a file.
#include <memory>
#include <string>
#include <vector>

#include "base/file_path.h"
#include "base/folder_files.h"
#include "base/name_rules.h"
#include "base/text_array.h"
#include "ide/shell/ide_messages.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/full_path.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "ide/solution/solution_host.h"
#include "ide/solution/table_file.h"
#include "plugin_api/platform_interfaces.h"
#include "port/file_system.h"
#include "port/os_path.h"
#include "port/wide_crt.h"

namespace {

// The folder of the solution file (with its "\"), or empty.
void GetSolutionFolder(const CQSolution* solution, CWString& out) {
    out.Free();
    if (solution) ExtractFolderPath(solution->GetPath(), out);
}

// The project files being read, one inside the other through their project references, by real path
// (so that links are seen through): a reference to one of them is a project that includes itself,
// directly or through others. One object per file being read, for as long as it is read.
class ProjectReadChain {
public:
    // Pushes on construction and pops on destruction, so objects must end in the reverse order of
    // their making, as nested local variables do.
    explicit ProjectReadChain(const WCHAR* file) { Files().push_back(RealPath(file)); }
    ~ProjectReadChain() { Files().pop_back(); }
    // A copy would pop an entry that it never pushed.
    ProjectReadChain(const ProjectReadChain&) = delete;
    ProjectReadChain& operator=(const ProjectReadChain&) = delete;

    static bool IsBeingRead(const WCHAR* file) {
        const std::string real = RealPath(file);
        for (const std::string& open : Files())
            if (open == real) return true;
        return false;
    }

private:
    static std::string RealPath(const WCHAR* file) {
        const std::string osPath = ToOsPath(file);
        const std::string real = GetRealPath(osPath);
        // A path that cannot be resolved is compared by its plain OS form instead, so the chain
        // holds an entry for it all the same.
        return real.empty() ? osPath : real;
    }
    // Solutions and projects are read on the user-interface thread only.
    static std::vector<std::string>& Files() {
        // One list shared by all nested reads; it is empty again when the outermost read ends.
        static std::vector<std::string> files;
        return files;
    }
};

// Builds "prefix.name" in out and returns out's own text, so the result holds only until the same
// buffer is used for the next key. Callers that also need a buffer for the value pass a second
// one, because both texts must be alive in the same Set call.
const WCHAR* Key(CWString& out, const WCHAR* prefix, const WCHAR* name) {
    out.Assign(prefix);
    out.AddChar(u'.');
    out.Append(name);
    return out.GetText();
}

}  // namespace

bool CQProject::SaveToFile(const WCHAR* file, const WCHAR* baseFolder, CWString* error) const {
    // Tested before anything else, because saving the tree below also writes the files of nested
    // projects.
    if (IsReadOnlyTargetFile(file)) {
        AppendIdeMessageLine(error, kMsgSaveReadOnly, file);
        return false;
    }
    CNotSortedTextPropertyTable table;
    CTableStore& store = *table.GetStore();
    store.Set(u"doc_format_version", u"1");
    store.Set(u"project_identifier",
              m_typeEntry && m_typeEntry->typeRecord ? m_typeEntry->typeRecord->projectTypeId : kEmptyText);
    store.AddAllPrefixed(u"settings", *m_settings.GetStore());
    CWString base(baseFolder);
    // LoadFromFile falls back to the solution's folder in the same way, so relative paths are
    // resolved against the folder they were written for.
    if (base.IsEmpty()) GetSolutionFolder(m_solution, base);
    // The base class must be named here: CQProject's own SaveToTable writes a reference and calls
    // SaveToFile, so a plain virtual call would recurse without end.
    if (!CQFilter::SaveToTable(u"root_filter", table, base.GetText(), error)) return false;
    return SaveSortedTableFile(table, file);
}

bool CQProject::LoadFromFile(const WCHAR* file, const WCHAR* baseFolder, CWString* error) {
    CSortedTextPropertyTable table;
    // A file without the version key reads as 0 and is refused like any version other than 1.
    if (IsEmptyText(file) || !LoadTableFile(table, file, error) || table.GetInt(u"doc_format_version", 0) != 1)
        return false;
    // Must live until the return at the end: the tree read there reaches nested project
    // references, and their LoadFromTable asks this chain whether a file is already open.
    const ProjectReadChain reading(file);
    const WCHAR* identifier = table.GetValue(u"project_identifier", kEmptyText);
    const CProjectTypeEntry* type = FindSolutionProjectType(identifier);
    if (!type) {
        AppendIdeMessageLine(error, kMsgProjectTypeUnknown, file, identifier);
        return false;
    }
    // Type, path and settings are in place before the tree is read, and they stay set when that
    // read fails.
    m_typeEntry = type;
    SetProjectFilePath(file);
    m_settings.GetStore()->ImportPrefixed(u"settings", *table.GetStore());
    CWString base(baseFolder);
    if (base.IsEmpty()) GetSolutionFolder(m_solution, base);
    // Named explicitly for the same reason as in SaveToFile: the project's own LoadFromTable reads
    // a reference, not the folder node.
    return CQFilter::LoadFromTable(u"root_filter", table, m_solution, base.GetText(), error);
}

// The part of saving that a project and a CQDummyProject share: four keys under the prefix, with
// the project file's path relative to baseFolder. It does not touch the project file.
void CQProject::WriteReference(const WCHAR* prefix, CTextPropertyTable& table,
                               const WCHAR* baseFolder) const {
    CWString key, value;
    CTableStore& store = *table.GetStore();
    store.Set(Key(key, prefix, u"project_file_name"),
              MakeRelativeFilePath(baseFolder, m_projectFile.GetText(), value));
    table.SetInt(Key(key, prefix, u"build_order"), m_buildOrder);
    store.Set(Key(key, prefix, u"projects_dependent"), m_dependsOn.Join(value));
    store.Set(Key(key, prefix, u"type"), u"project");
}

bool CQProject::SaveToTable(const WCHAR* prefix, CTextPropertyTable& table, const WCHAR* baseFolder,
                            CWString* error) const {
    // The reference goes into the table first, so it is there even when the project file fails to
    // save; the caller learns of that from the false result.
    WriteReference(prefix, table, baseFolder);
    if (SaveToFile(m_projectFile.GetText(), baseFolder, error)) return true;
    AppendIdeMessageLine(error, kMsgProjectFileNotSaved, m_projectFile.GetText());
    return false;
}

// Writes the reference alone and always succeeds: the project file on disk is left as it is.
bool CQDummyProject::SaveToTable(const WCHAR* prefix, CTextPropertyTable& table, const WCHAR* baseFolder,
                                 CWString*) const {
    WriteReference(prefix, table, baseFolder);
    return true;
}

bool CQProject::LoadFromTable(const WCHAR* prefix, const CTextPropertyTable& table, CQSolution* solution,
                              const WCHAR* baseFolder, CWString* error) {
    CWString key, file;
    const WCHAR* stored = table.GetValue(Key(key, prefix, u"project_file_name"), kEmptyText);
    if (IsEmptyText(stored)) {
        AppendIdeMessageLine(error, kMsgProjectRefNoFile);
        return false;
    }
    // Build order and dependences belong to the reference, not to the project file. They are read
    // before the file is opened and so are kept when loading it fails.
    m_buildOrder = table.GetInt(Key(key, prefix, u"build_order"), 0);
    SplitText(table.GetValue(Key(key, prefix, u"projects_dependent"), kEmptyText), m_dependsOn, u",", true,
              true);
    ResolveReferencePath(stored, baseFolder, file);
    // If A refers to B and B to A, the chain holds A and B when B's reference is reached, and A is
    // refused unopened. Without this test the two would load each other without end.
    if (ProjectReadChain::IsBeingRead(file.GetText())) {
        AppendIdeMessageLine(error, kMsgProjectIncludesItself, file.GetText());
        return false;
    }
    if (LoadFromFile(file.GetText(), baseFolder, error)) return true;
    // LoadFromFile returns false without a line of its own for a wrong version, so this line makes
    // sure that the failed file is named.
    AppendIdeMessageLine(error, kMsgProjectFileNotRead, file.GetText());
    return false;
}

// An absolute path, or any path when there is no base folder, is taken as stored; otherwise it is
// joined to the base folder.
const WCHAR* CQProject::ResolveReferencePath(const WCHAR* stored, const WCHAR* baseFolder, CWString& out) {
    CWString joined;
    out.Assign(IsAbsoluteStoredPath(stored) || IsEmptyText(baseFolder)
                   ? stored
                   : MakeAbsolutePath(baseFolder, stored, joined));
    return out.GetText();
}

CQProject* CQFilter::AddNewProject(CQSolution* solution, const CProjectTypeEntry* type, const WCHAR* name,
                                   const WCHAR* projectFile) {
    if (!solution || !type || !IsValidName(name) || IsEmptyText(projectFile) ||
        GetChildCount() >= kMaxChildren)
        return nullptr;
    // The project knows its parent from the start but joins the parent's list only after its file
    // is written. On failure the pointer destroys it and the tree is unchanged.
    std::unique_ptr<CQProject> project(CQProject::CreateWithType(solution, type, name, projectFile, this));
    if (!project->SaveToFile(project->GetProjectFilePath(), kEmptyText, nullptr)) return nullptr;
    CQProject* added = project.release();
    AppendChild(added);
    return added;
}

// Returns a copy that already has its own project file but is not yet in newParent's list; the
// caller appends it. Null when no free file name is found or when copying or saving fails.
CQFilter* CQProject::CloneInto(CQFilter* newParent) const {
    CWString file, name;
    // A project whose own file is missing would get that very name: two projects on one file.
    if (IsEmptyText(MakeNumberedFileName(m_projectFile.GetText(), file)) ||
        _wcsicmp(file.GetText(), m_projectFile.GetText()) == 0)
        return nullptr;
    // Unique among the new parent's children and, in a solution, among all of its projects.
    CMTextArray projectNames;
    // The list includes nested projects anywhere in the solution, so the copy's name cannot repeat
    // one from a distant folder.
    if (m_solution) m_solution->Root().CollectProjectNames(projectNames);
    newParent->MakeUniqueChildName(GetName(), name, m_solution ? &projectNames : nullptr);
    std::unique_ptr<CQProject> copy(
        CreateWithType(m_solution, m_typeEntry, name.GetText(), file.GetText(), newParent));
    // Nested projects are cloned through this same method and get files of their own, so the file
    // saved next refers to the copies and not to the originals.
    if (!CopyContentInto(*copy)) return nullptr;
    if (!copy->SaveToFile(copy->GetProjectFilePath(), kEmptyText, nullptr)) return nullptr;
    return copy.release();
}
