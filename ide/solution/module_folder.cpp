// Module folders: folders of a project made from a module definition file, with the modules they
// depend on, found by module file and unique mark, and the module list a build hands to the compiler.
#include "base/folder_files.h"
#include "base/name_rules.h"
#include "base/qcom_info.h"
#include "ide/shell/ide_messages.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/q_doc_file.h"
#include "ide/solution/q_filter.h"
#include "ide/solution/q_project.h"
#include "ide/solution/solution_host.h"
#include "plugin_api/platform_interfaces.h"
#include "port/wide_crt.h"

namespace {

// A project without a type entry, or whose entry has no record, yields the empty text, so the
// result can go straight into a comparison or message.
const WCHAR* ProjectTypeIdOf(const CQProject& project) {
    const CProjectTypeEntry* type = project.GetTypeEntry();
    return type && type->typeRecord ? type->typeRecord->projectTypeId : kEmptyText;
}

// Adds the module's documents below folder, each in its filter sub-path.
void AddModuleDocuments(CQFilter& folder, const CQComInfo& record, CWString* error) {
    // files and filterPaths run in parallel: the path at i places the file at i. A failure is
    // reported and the loop goes on, so a module can end up with part of its documents.
    for (std::int64_t i = 0; i < record.files.GetCount(); ++i) {
        const WCHAR* subPath = record.filterPaths.GetAt(i);
        CQFilter* reached = &folder;
        if (!IsEmptyText(subPath)) {
            bool allExisted = true;
            reached = folder.FindOrCreatePath(subPath, &allExisted);
            if (!reached) {
                AppendIdeMessageLine(error, kMsgModuleSubFolderNotMade, subPath);
                continue;
            }
            // Collapses only a path that had to be created, at least in part; a folder that was
            // already complete keeps the state the user left it in.
            if (!allExisted) reached->SetCollapsed(true);
        }
        if (!reached->AddDocFile(record.files.GetAt(i)))
            AppendIdeMessageLine(error, kMsgModuleDocNotAdded, record.files.GetAt(i));
    }
}

}  // namespace

// The filter itself counts, not only its ancestors.
bool CQFilter::IsInModuleFolder() const {
    for (const CQFilter* filter = this; filter; filter = filter->m_parent)
        if (filter->IsModuleFolder()) return true;
    return false;
}

// An entry without an owner is in no module folder.
bool CQDocFile::HasModuleFolderAncestor() const { return GetOwner() && GetOwner()->IsInModuleFolder(); }

CQFilter* CQFilter::FindByGroupFile(const WCHAR* path) {
    // Without this test an empty path would match the first filter that has no group file.
    if (IsEmptyText(path)) return nullptr;
    // Paths compare without case; the search is depth first, so a filter is tried before its
    // children.
    if (_wcsicmp(m_groupFile.GetText(), path) == 0) return this;
    for (const auto& child : m_children)
        if (CQFilter* found = child->FindByGroupFile(path)) return found;
    return nullptr;
}

CQFilter* CQFilter::FindByIdentifier(const WCHAR* mark, const CQFilter* skip) {
    if (IsEmptyText(mark)) return nullptr;
    // Marks compare with case. Only skip itself is passed over; its children are still searched.
    if (this != skip && wcscmp(m_uniqueMark.GetText(), mark) == 0) return this;
    for (const auto& child : m_children)
        if (CQFilter* found = child->FindByIdentifier(mark, skip)) return found;
    return nullptr;
}

void CQFilter::CollectModuleFolders(std::vector<CQFilter*>& out) {
    // Appends to out, a parent before its children, and goes on below a module folder, so nested
    // ones are found too.
    if (IsModuleFolder()) out.push_back(this);
    for (const auto& child : m_children) child->CollectModuleFolders(out);
}

void CQFilter::CollectDependentModuleFolders(const WCHAR* moduleFile, std::vector<CQFilter*>& out) {
    if (IsModuleFolder() && m_dependences.Find(moduleFile) >= 0) out.push_back(this);
    for (const auto& child : m_children) child->CollectDependentModuleFolders(moduleFile, out);
}

// Returns true only when something was stored. As the file compares without case, a call that
// differs just in the file's letter case returns false and keeps the old spelling.
bool CQFilter::SetModuleInfo(const WCHAR* moduleFile, bool basic, const WCHAR* mark,
                             const CIUniqueStringArray& deps) {
    const WCHAR* uniqueMark = mark ? mark : kEmptyText;
    if (_wcsicmp(m_groupFile.GetText(), moduleFile ? moduleFile : kEmptyText) == 0 &&
        m_basicModule == basic && wcscmp(m_uniqueMark.GetText(), uniqueMark) == 0 &&
        m_dependences.IsEqual(deps))
        return false;
    m_groupFile.Assign(moduleFile);
    m_basicModule = basic;
    m_uniqueMark.Assign(uniqueMark);
    m_dependences.Texts().RemoveAll();
    m_dependences.Texts().AppendCopies(deps.Texts());
    return true;
}

bool CQFilter::LoadModuleForProject(CQFilter* node, const WCHAR* moduleFile, CQComInfo& record,
                                    bool checkUnique, const CQFilter* skip, CWString* error) {
    CQProject* project = node->GetOwningProject();
    if (!project) {
        AppendIdeMessageLine(error, kMsgModuleOutsideProject, moduleFile);
        return false;
    }
    CWString classLib;
    if (!GetTypeClassLibFolder(project->GetTypeEntry(), classLib)) {
        AppendIdeMessageLine(error, kMsgModuleNoPluginFolder, moduleFile);
        return false;
    }
    if (!IsEmptyText(node->GetName()) && !PathExists(moduleFile)) {
        AppendIdeMessageLine(error, kMsgModuleFileMissing, moduleFile, node->GetName());
        return false;
    }
    CWString lines;
    const bool read = LoadQGrpFile(record, moduleFile, classLib.GetText(), &lines);
    // Copied before the result is looked at, so lines from a successful read reach the caller too.
    if (error) error->Append(lines.GetText());
    if (!read) return false;
    if (!IsNewerOrSameVersionName(ProjectTypeIdOf(*project), record.projectTypeId.GetText())) {
        AppendIdeMessageLine(error, kMsgModuleWrongType, ProjectTypeIdOf(*project), record.name.GetText(),
                             record.projectTypeId.GetText());
        return false;
    }
    // A module without a mark is never refused here. skip lets a folder already in the project be
    // left out of the search.
    if (checkUnique && !record.uniqueMark.IsEmpty()) {
        if (const CQFilter* other = project->FindByIdentifier(record.uniqueMark.GetText(), skip)) {
            AppendIdeMessageLine(error, kMsgModuleMarkTaken, record.name.GetText(), moduleFile,
                                 other->GetName(), other->GetGroupFile());
            return false;
        }
    }
    return true;
}

// Without a target it adds a module, and its dependences after it, unless the project has its file
// already. With a target it loads the file into that folder, without the mark check and without
// following dependences.
CQFilter* CQFilter::AddModule(CQFilter* node, const WCHAR* moduleFile, CQFilter* target, bool* alreadyPresent,
                              CWString* error) {
    if (alreadyPresent) *alreadyPresent = false;
    if (!target) {
        CQFilter* project = node->GetOwningProject();
        if (CQFilter* existing = (project ? project : node)->FindByGroupFile(moduleFile)) {
            if (alreadyPresent) *alreadyPresent = true;
            return existing;
        }
    }
    CQComInfo record;
    if (!LoadModuleForProject(node, moduleFile, record, !target, nullptr, error)) return nullptr;
    CQFilter* folder = target ? target : node->FindOrCreatePath(record.name.GetText(), nullptr);
    if (!folder) {
        AppendIdeMessageLine(error, kMsgModuleFolderNotMade, record.name.GetText());
        return nullptr;
    }
    // Storing the file is what ends a cycle: if A needs B and B needs A, the call for A made from
    // B finds A by its group file and returns.
    folder->SetModuleInfo(moduleFile, record.IsBasic(), record.uniqueMark.GetText(), record.dependences);
    folder->SetCollapsed(true);
    AddModuleDocuments(*folder, record, error);
    // The folder is known before its dependences are followed, so a cycle ends at it.
    if (!target)
        for (std::int64_t i = 0; i < record.dependences.GetCount(); ++i)
            AddModule(node, record.dependences.GetAt(i), nullptr, nullptr, error);
    // A dependence that failed shows only in error; the module itself still counts as added.
    return folder;
}

void CQProject::CollectNonBasicModules(CNamedTextListArray& out) const {
    out.clear();
    CWString classLib;
    if (!GetTypeClassLibFolder(GetTypeEntry(), classLib)) return;
    std::vector<CQFilter*> folders;
    // The collector is not const because it hands out mutable pointers; here they are only read.
    const_cast<CQProject*>(this)->CollectModuleFolders(folders);
    for (const CQFilter* folder : folders) {
        if (folder->IsBasicModule() || !StartsWithNoCase(folder->GetGroupFile(), classLib.GetText()))
            continue;
        auto module = std::make_unique<CNamedTextList>();
        folder->CollectDocFiles([&](const WCHAR* path) { module->texts.Add(path); }, nullptr);
        if (module->texts.GetCount() == 0) continue;
        module->name.Assign(u"*");
        module->name.Append(folder->GetGroupFile() + classLib.GetLength());
        out.push_back(std::move(module));
    }
}
