// Program documents: the entries whose extension the project type compiles, their binding to the
// IDE's cached documents, and the collection of a project's documents for a build.
#include "ide/solution/program_documents.h"

#include <string>
#include <unordered_set>

#include "base/file_name_parts.h"
#include "base/folder_files.h"
#include "base/text_search.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/com_doc_list.h"
#include "ide/solution/q_doc_file.h"
#include "ide/solution/q_filter.h"
#include "ide/solution/q_project.h"
#include "ide/solution/solution_host.h"
#include "plugin_api/platform_interfaces.h"
#include "port/wide_crt.h"

namespace {

// Null at either step gives null, which IsDocumentKindOfType answers with false.
const CProjectTypeRecord* TypeRecordOf(const CQProject* project) {
    const CProjectTypeEntry* entry = project ? project->GetTypeEntry() : nullptr;
    return entry ? entry->typeRecord : nullptr;
}

// Drops the dot: main.abc gives abc, and a path without an extension gives the empty text.
const WCHAR* DocExtension(const WCHAR* path) {
    const WCHAR* dot = FindFileExt(path);
    return dot ? dot + 1 : kEmptyText;
}

// One depth-first walk serves the collectors below. Each pushes to entries and moduleFolders
// together, so the two stay in step if they start equally long.
struct ProgramDocumentWalk {
    bool skipSubprojects;
    std::vector<CQuarrComDoc*>& entries;
    std::vector<CQFilter*>* moduleFolders;
    std::vector<CUnloadedProgramDoc>* unloaded;
    // Keyed by document, so two entries that share one are collected once; the first met decides
    // the module folder.
    std::unordered_set<const CComQDocument*> seen;
    std::unordered_set<std::u16string> unloadedPaths;
    // Documents the IDE does not hold yet go to unloaded instead of being loaded (with unloaded only).
    bool leaveUnheld = false;

    // The entry's document is neither bound nor in the IDE's document cache.
    static bool IsUnheld(const CQDocFile& entry) {
        if (entry.GetBoundDoc()) return false;
        ISolutionHost* host = GetSolutionHost();
        CComDocList* list = host ? host->GetDocList() : nullptr;
        return !list || !list->FindByName(entry.GetPath());
    }

    void AddUnloaded(const CQDocFile& entry, CQFilter* moduleFolder) {
        // A file missing on disk is dropped silently. The path is recorded last, so only files
        // that exist take a place in unloadedPaths, and each path is listed once.
        if (!unloaded || !PathExists(entry.GetPath()) || !unloadedPaths.insert(entry.GetPath()).second) return;
        unloaded->push_back({&entry, moduleFolder});
    }

    void Visit(CQFilter& filter, const CProjectTypeRecord* type, CQFilter* moduleFolder) {
        // A project's own type replaces the one passed down for its whole subtree. Both type and
        // moduleFolder are by value, so siblings are not affected.
        if (filter.GetKind() == CQFilter::kKindProject) type = TypeRecordOf(static_cast<CQProject*>(&filter));
        if (filter.IsModuleFolder()) moduleFolder = &filter;
        for (std::int64_t i = 0; i < filter.GetDocFileCount(); ++i) {
            CQDocFile& entry = *filter.GetDocFileAt(i);
            if (!entry.Settings().needCompile || !IsDocumentKindOfType(type, DocExtension(entry.GetPath())))
                continue;
            // Must come before the binding below, which could create the document. Without an
            // unloaded list the flag has no effect, or the entry would vanish.
            if (leaveUnheld && unloaded && IsUnheld(entry)) {
                AddUnloaded(entry, moduleFolder);
                continue;
            }
            if (!entry.GetBoundDoc()) entry.BindComDocument();
            CComQDocument* document = entry.GetBoundDoc() ? entry.GetBoundDoc()->GetDocument() : nullptr;
            // Binding can fail; the entry is then offered as unloaded, not lost.
            if (!document) AddUnloaded(entry, moduleFolder);
            if (!document || !seen.insert(document).second) continue;
            entries.push_back(entry.GetBoundDoc());
            if (moduleFolders) moduleFolders->push_back(moduleFolder);
        }
        for (std::int64_t i = 0; i < filter.GetChildCount(); ++i) {
            CQFilter& child = *filter.GetChildAt(i);
            // Only children are tested, so a walk started at a project still covers that project.
            if (!skipSubprojects || child.GetKind() != CQFilter::kKindProject)
                Visit(child, type, moduleFolder);
        }
    }
};

// The nearest module folder at or above filter, or null.
CQFilter* NearestModuleFolder(CQFilter* filter) {
    for (; filter; filter = filter->GetParent())
        if (filter->IsModuleFolder()) return filter;
    return nullptr;
}

}  // namespace

bool IsDocumentKindOfType(const CProjectTypeRecord* type, const WCHAR* extension) {
    if (!type || IsEmptyText(extension) || IsEmptyText(type->documentKinds)) return false;
    // The kind * accepts every extension except an empty one, which was refused above.
    return wcscmp(type->documentKinds, u"*") == 0 || IsInSlashList(type->documentKinds, extension);
}

bool CQDocFile::IsProgramDocument() const {
    return IsDocumentKindOfType(TypeRecordOf(GetOwningProject()), DocExtension(GetPath()));
}

void CQDocFile::BindComDocument() {
    // Unbinds first, so each early return leaves the entry without a document. Only entries of the
    // open solution are bound.
    SetBoundDoc(nullptr);
    const CQProject* project = GetOwningProject();
    ISolutionHost* host = GetSolutionHost();
    if (m_path.IsEmpty() || !project || !host || !project->GetSolution() ||
        project->GetSolution() != host->GetOpenSolution() || !IsProgramDocument())
        return;
    CComDocList* list = host->GetDocList();
    CQuarrComDoc* document = nullptr;
    if (list && list->GetOrCreate(GetPath(), &document, nullptr)) SetBoundDoc(document);
}

std::int64_t CQFilter::CollectProgramDocuments(std::vector<CComQDocument*>& documents, bool skipSubprojects,
                                               std::vector<CQFilter*>* moduleFolders) {
    std::vector<CQuarrComDoc*> entries;
    // What documents already holds is passed as known and not collected again. The result is the
    // total: 3 held and 2 found return 5.
    CollectProgramDocEntries(entries, skipSubprojects, moduleFolders, &documents);
    for (CQuarrComDoc* entry : entries) documents.push_back(entry->GetDocument());
    return static_cast<std::int64_t>(documents.size());
}

std::int64_t CQFilter::CollectProgramDocEntries(std::vector<CQuarrComDoc*>& entries, bool skipSubprojects,
                                                std::vector<CQFilter*>* moduleFolders,
                                                const std::vector<CComQDocument*>* known,
                                                std::vector<CUnloadedProgramDoc>* unloaded) {
    ProgramDocumentWalk walk{skipSubprojects, entries, moduleFolders, unloaded, {}, {}};
    if (known) walk.seen.insert(known->begin(), known->end());
    // Entries the caller brought along count as seen, so repeated calls can gather into one list
    // without duplicates.
    for (const CQuarrComDoc* entry : entries) walk.seen.insert(entry->GetDocument());
    // Starts with the type and module folder that a walk from the root would have brought here, so
    // a subfolder gives the same answers.
    walk.Visit(*this, TypeRecordOf(GetOwningProject()), NearestModuleFolder(m_parent));
    return static_cast<std::int64_t>(entries.size());
}

std::int64_t CollectBuildDocEntries(CQFilter& project, std::vector<CQuarrComDoc*>& entries,
                                    std::vector<CQFilter*>& moduleFolders,
                                    std::vector<CUnloadedProgramDoc>& unloaded) {
    ProgramDocumentWalk walk{true, entries, &moduleFolders, &unloaded, {}, {}};
    // Only documents already bound or cached become entries; the others go to unloaded with their
    // module folder, and none is loaded by this walk.
    walk.leaveUnheld = true;
    walk.Visit(project, TypeRecordOf(project.GetOwningProject()), NearestModuleFolder(project.GetParent()));
    return static_cast<std::int64_t>(entries.size());
}
