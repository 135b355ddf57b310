// The new-document dialog's steps and checks.
#include "ide/new_items/new_doc_form.h"

#include <algorithm>

#include "base/file_name_parts.h"
#include "base/folder_files.h"
#include "base/name_rules.h"
#include "base/string_sort_array.h"
#include "ide/new_items/new_item_host.h"
#include "ide/new_items/new_item_location.h"
#include "ide/shell/app_messages.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/program_documents.h"
#include "ide/solution/q_doc_file.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "plugin_api/com_q_document.h"

namespace {

constexpr INT_PTR kFlagNotOffered = 2;
constexpr int kRefreshModified = 1;

// Manager 1 and row 3 give 0x30001, that is 196609; RowOf splits it again. Each index has 16 bits,
// so values up to 65535 fit.
std::int64_t MakeValue(std::size_t manager, std::size_t row) {
    return static_cast<std::int64_t>((manager & 0xFFFF) | ((row & 0xFFFF) << 16));
}

CWString FolderOfFile(const WCHAR* file) {
    CWString folder;
    folder.AssignN(file, GetFileNamePart(file) - file);
    return folder;
}

// Falls back to the empty text when the plugin object offers no library information, so Describe
// has a string to format in every case.
const WCHAR* LibraryNameOf(IComQDocManager& manager) {
    IComLibInfo* info = QueryComInterface<IComLibInfo>(manager.GetPluginObject());
    const CComLibInfoRecord* record = info ? info->GetLibInfo() : nullptr;
    return record ? record->name : kEmptyText;
}

}  // namespace

// One text shared by all forms as long as the program runs. Create hands it to
// CheckNewItemLocation, and the constructor reads it when no project gives a folder.
CWString& CNewDocForm::LastLocation() {
    static CWString last;
    return last;
}

CNewDocForm::CNewDocForm(const std::vector<IComQDocManager*>& managers, INewItemHost& host, CQFilter* target)
    : m_managers(managers), m_host(host), m_target(target) {
    m_tree.Reset(GetIdeMessageText(kMsgNewDocRoot));
    for (std::size_t i = 0; i < managers.size(); ++i) {
        const CQDocTypeRow* rows = managers[i]->GetDocTypes();
        // A table ends at its first row with an empty category. Rows not offered are skipped but
        // still counted by j, so the stored number remains the row's true place in the table.
        for (std::size_t j = 0; rows && !IsEmptyText(rows[j].category); ++j)
            if (!(rows[j].flags & kFlagNotOffered)) m_tree.AddPath(rows[j].category, MakeValue(i, j), 0);
    }
    CQSolution& solution = m_host.Solution();
    CQProject* targetProject = m_target ? m_target->GetOwningProject() : nullptr;
    if (!targetProject) m_target = nullptr;
    // Without a saved solution there is no target and no project to choose. TargetProject is then
    // null, all types are enabled, and Create writes and opens the document without adding it
    // anywhere.
    if (IsEmptyText(solution.GetPath()) || IsEmptyText(solution.GetName())) {
        m_target = nullptr;
    } else if (targetProject) {
        m_projects.push_back(targetProject);
        m_projectFixed = true;
        m_selectedProject = 0;
    } else {
        // The project selected at first is that of the active document, else the solution's active
        // project. If neither is in the collected list the first one is taken, or -1 when the list
        // is empty.
        CQProject* chosen = m_host.GetActiveDocumentProject();
        if (!chosen) chosen = solution.GetActiveProject();
        std::vector<CQFilter*> projects;
        solution.Root().CollectChildren(projects, CQFilter::kKindProject, false);
        // The cast relies on the kind filter above, which asks for projects only.
        for (CQFilter* project : projects) m_projects.push_back(static_cast<CQProject*>(project));
        const auto at = std::find(m_projects.begin(), m_projects.end(), chosen);
        m_selectedProject = at == m_projects.end() ? (m_projects.empty() ? -1 : 0)
                                                   : static_cast<int>(at - m_projects.begin());
    }
    // The target project's folder comes first; the last location is used only when that leaves the
    // text empty.
    if (CQProject* project = TargetProject()) location = FolderOfFile(project->GetProjectFilePath());
    if (location.IsEmpty()) location.Assign(LastLocation().GetText());
}

CQProject* CNewDocForm::TargetProject() const {
    if (m_selectedProject < 0 || m_selectedProject >= static_cast<int>(m_projects.size())) return nullptr;
    return m_projects[static_cast<std::size_t>(m_selectedProject)];
}

// The value must be one made by MakeValue for this list of managers: 0x30001 gives manager 1 and
// row 3. The table carries no row count, so only the manager index can be checked here.
const CQDocTypeRow* CNewDocForm::RowOf(std::int64_t value, IComQDocManager** manager) const {
    const auto managerIndex = static_cast<std::size_t>(value & 0xFFFF);
    const auto rowIndex = static_cast<std::size_t>((value >> 16) & 0xFFFF);
    if (managerIndex >= m_managers.size()) return nullptr;
    if (manager) *manager = m_managers[managerIndex];
    return m_managers[managerIndex]->GetDocTypes() + rowIndex;
}

// The component and icon id are copied into each entry so that the window can load the icon
// without going back to the table.
void CNewDocForm::FillList(std::int64_t item) {
    m_list.clear();
    for (const CCategoryTree::Entry* entry : m_tree.CollectEntries(item)) {
        IComQDocManager* manager = nullptr;
        const CQDocTypeRow* row = RowOf(entry->a, &manager);
        std::u16string name = GetCategoryEntryName(row->category);
        if (name.empty()) continue;
        m_list.push_back({std::move(name), entry->a, manager->GetPluginObject(), row->iconId, true});
    }
    // The entries were added as enabled; this sets their real state for the current project.
    UpdateEnabled();
    selected = m_list.empty() ? -1 : 0;
}

bool CNewDocForm::UpdateEnabled() {
    const CQProject* project = TargetProject();
    const CProjectTypeEntry* type = project ? project->GetTypeEntry() : nullptr;
    bool changed = false;
    for (NEW_DOC_ENTRY& entry : m_list) {
        // With no project nothing restricts the choice. With a project the type record decides by
        // the row's extension, and a project without a type entry passes null.
        const bool enabled = !project || IsDocumentKindOfType(type ? type->typeRecord : nullptr,
                                                              RowOf(entry.value, nullptr)->extension);
        // Compared before the new state is stored, so the result tells the window whether a
        // repaint is needed.
        changed = changed || enabled != entry.enabled;
        entry.enabled = enabled;
    }
    return changed;
}

bool CNewDocForm::SelectProject(int index) {
    // The -1 of an empty choice box is refused here too, so m_selectedProject is left as it was.
    if (m_projectFixed || index < 0 || index >= static_cast<int>(m_projects.size())) return false;
    m_selectedProject = index;
    return UpdateEnabled();
}

std::u16string CNewDocForm::Describe(std::int64_t value) const {
    IComQDocManager* manager = nullptr;
    const CQDocTypeRow* row = RowOf(value, &manager);
    if (!row) return {};
    std::u16string text(!IsEmptyText(row->description) ? row->description : row->displayName ? row->displayName : u"");
    text += u"\r\n";
    CWString lines;
    return text + FormatIdeMessage(lines, kMsgNewDocTypeLines, row->extension, row->typeId, row->version,
                                   LibraryNameOf(*manager));
}

// The user may type the extension or leave it out. For a row with extension "txt", both "report"
// and "report.TXT" become "report.txt", while "report.doc" is refused. fileName is set only on
// success.
bool CNewDocForm::CheckName(const CQDocTypeRow& row, CWString& fileName, NewDocField& focus) {
    CAppMessages& messages = m_host.Messages();
    focus = NewDocField::Name;
    const WCHAR* text = documentName.GetText();
    CWString name(text);
    if (const WCHAR* dot = FindFileExt(text)) {
        if (CompareTextNoCase(dot + 1, row.extension) != 0) {
            messages.ShowErrorBox(kMsgNewDocWrongExtension, dot + 1, row.extension);
            return false;
        }
        name.AssignN(text, dot - text);
    }
    // Tested after the extension is cut, so what counts is the name that remains.
    if (name.IsEmpty()) {
        messages.ShowErrorBox(kMsgNewItemNoName);
        return false;
    }
    if (!IsValidName(name.GetText())) {
        messages.ShowErrorBox(kMsgNodeBadName, name.GetText());
        return false;
    }
    fileName.Assign(name.GetText());
    fileName.Append(u".");
    fileName.Append(row.extension);
    return true;
}

// Checks what would collide before anything is created on disk. On success folder is the target
// folder, else the selected project itself, or null when the document belongs to no project.
bool CNewDocForm::CheckTarget(const WCHAR* path, const WCHAR* fileName, CQFilter*& folder) {
    CAppMessages& messages = m_host.Messages();
    if (m_host.IsDocumentOpen(path)) {
        messages.ShowErrorBox(kMsgNewDocAlreadyOpen, path);
        return false;
    }
    folder = m_target ? m_target : TargetProject();
    if (!folder) return true;
    if (folder->IsInModuleFolder()) {
        messages.ShowErrorBox(kMsgNewItemInModuleFolder, folder->GetName());
        return false;
    }
    if (folder->HasChildNamed(fileName, nullptr)) {
        messages.ShowErrorBox(kMsgRenameNameUsed, fileName);
        return false;
    }
    return true;
}

bool CNewDocForm::WriteDocument(IComQDocManager& manager, const CQDocTypeRow& row, const WCHAR* path) {
    CComQDocument* document = nullptr;
    // 0 means success; the pointer is tested as well before it is used.
    if (manager.CreateDocument(row.extension, &document) != 0 || !document) {
        m_host.Messages().ShowErrorBox(kMsgNewDocNotCreated, path);
        return false;
    }
    // The save writes beside the file and renames into place: a failed write leaves no half file.
    const bool written = document->SaveToFile(path);
    // Released whether or not the save worked, so the result is taken before this call.
    document->Release();
    if (!written) m_host.Messages().ShowErrorBox(kMsgSaveWriteFailed, path);
    return written;
}

// Each refusal breaks out of the one-pass loop to the common end, where field is reported. It
// moves along with the steps: List, then Name inside CheckName, then Location, then None once the
// file is written.
bool CNewDocForm::Create(NewDocField* focus, CQDocFile** entry) {
    NewDocField field = NewDocField::List;
    if (entry) *entry = nullptr;
    bool created = false;
    do {
        CAppMessages& messages = m_host.Messages();
        // A greyed entry can still be the selected one, so its enabled state is checked as well as
        // the index.
        if (selected < 0 || selected >= static_cast<int>(m_list.size()) ||
            !m_list[static_cast<std::size_t>(selected)].enabled) {
            messages.ShowErrorBox(kMsgNewItemNoEntry);
            break;
        }
        IComQDocManager* manager = nullptr;
        const CQDocTypeRow& row = *RowOf(m_list[static_cast<std::size_t>(selected)].value, &manager);
        CWString fileName;
        if (!CheckName(row, fileName, field)) break;
        field = NewDocField::Location;
        CWString folderPath;
        if (!CheckNewItemLocation(messages, location.GetText(), m_host.GetProgramFolder(), LastLocation(), folderPath))
            break;
        // Stored at once, so the window shows the checked folder even if a later step refuses.
        location.Assign(folderPath.GetText());
        CWString path(folderPath.GetText());
        path.Append(fileName.GetText());
        CQFilter* folder = nullptr;
        if (!CheckTarget(path.GetText(), fileName.GetText(), folder)) break;
        // The folder is made only after the name, location and target checks have passed, so their
        // refusals leave no new folder behind. The question about replacing comes last, directly
        // before the write.
        if (!EnsureNewItemFolder(messages, folderPath.GetText())) break;
        if (!messages.ConfirmReplaceFile(path.GetText())) break;
        if (!WriteDocument(*manager, row, path.GetText())) break;
        field = NewDocField::None;
        if (folder) {
            CQDocFile* added = folder->AddDocFile(path.GetText());
            // The document is already on disk at this point. The call still returns false, with no
            // field to correct, and the document is not opened.
            if (!added) {
                messages.ShowErrorBox(kMsgDocFileNotAdded, path.GetText());
                break;
            }
            m_host.Solution().SetModified(true);
            m_host.RequestSolutionRefresh(kRefreshModified);
            if (entry) *entry = added;
        }
        // Reached with and without a folder; the project passed is null when none is selected.
        m_host.OpenDocument(TargetProject(), path.GetText());
        created = true;
    } while (false);
    if (focus) *focus = field;
    return created;
}
