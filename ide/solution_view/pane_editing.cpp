// The solution pane's commands that change the solution's shape: new and existing documents, new
// folders, new and existing projects, renaming (the label edit, or the project rename dialog) and
// deleting.
#include <wx/app.h>

#include <algorithm>

#include "base/file_name_parts.h"
#include "base/name_rules.h"
#include "base/text_search.h"
#include "ide/shell/app_messages.h"
#include "ide/shell/command_state.h"
#include "ide/shell/ide_messages.h"
#include "ide/solution/doc_extension.h"
#include "ide/solution/q_doc_file.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "ide/solution_view/pane_commands.h"
#include "ide/solution_view/solution_view.h"
#include "plugin_api/function_processor.h"
#include "port/file_system.h"
#include "port/os_path.h"
#include "port/wide_crt.h"
#include "ui/wx_convert.h"

namespace {

// A document's new file name stays in its folder: no separator, drive colon or control character, and
// neither "." nor "..".
bool IsPlainFileName(const std::u16string& name) {
    // Both names hold none of the characters refused below, yet they mean directories. An empty
    // name would pass; OnEndLabelEdit drops it before it gets here.
    if (name == u"." || name == u"..") return false;
    return std::none_of(name.begin(), name.end(),
                        [](char16_t c) { return c == u'\\' || c == u'/' || c == u':' || c < 0x20 || c == 0x7F; });
}

// Kinds 1-3 outside module folders (the filter itself included).
bool IsEditableFilter(const CSolutionTreeItemData& data) {
    // The kind is tested first because the object may be read as a CQFilter only for filter kinds.
    return data.kind >= kItemProject && data.kind <= kItemModuleFolder &&
           !data.ObjectAs<CQFilter>()->IsInModuleFolder();
}

}  // namespace

// ---- adding ----

void CSolutionView::OnAddDocument(int id, CCommandState* state, const Selection& items) {
    if (RefuseEditing(state)) return;
    const auto service = id == kCmdPaneNewDocument ? ISolutionPaneHost::Service::kNewDocument
                                                   : ISolutionPaneHost::Service::kExistingDocuments;
    const CSolutionTreeItemData* data = SingleValid(items);
    // Documents belong to a project, so a folder that has no owning project leaves the command
    // disabled.
    const bool enabled = data && IsEditableFilter(*data) && data->ObjectAs<CQFilter>()->GetOwningProject() &&
                         m_host->HasService(service);
    SetCommandDisabled(state, !enabled);
    // With a state the call only reports whether the command is available; the work below runs
    // only without one. The other handlers here follow the same pattern.
    if (state || !enabled) return;
    CQFilter& filter = *data->ObjectAs<CQFilter>();
    // AddExistingFiles marks the solution and rebuilds the tree itself, and only as far as
    // something was added or found, so nothing more is done here.
    if (id == kCmdPaneExistingDocuments) {
        AddExistingFiles(filter);
        return;
    }
    // On false the solution did not change: it is not marked modified and the tree stays as it is.
    if (!m_host->RunFilterService(service, filter)) return;
    MarkSolutionModified();
    filter.SetCollapsed(false);
    RebuildAndSelect(&filter);
}

void CSolutionView::OnNewFolder(int, CCommandState* state, const Selection& items) {
    if (RefuseEditing(state)) return;
    const CSolutionTreeItemData* data = SingleValid(items);
    // Without the lower bound of IsEditableFilter the solution item passes too, so a folder can
    // also be made directly below the root.
    const bool enabled = data && data->kind <= kItemModuleFolder && !data->ObjectAs<CQFilter>()->IsInModuleFolder();
    SetCommandDisabled(state, !enabled);
    if (state || !enabled) return;
    CQFilter& filter = *data->ObjectAs<CQFilter>();
    CWString name;
    filter.MakeUniqueChildName(GetIdeMessageText(kMsgDefaultFolderName), name, nullptr);
    CQFilter* folder = filter.AddChildFilter(name.GetText());
    MarkSolutionModified();
    filter.SetCollapsed(false);
    // When no folder could be made, the parent is selected and no label edit starts.
    RebuildAndSelect(folder ? folder : &filter);
    if (!folder) return;
    // The new folder gets its item only through the rebuild, so it is looked up by its object
    // afterwards. The edit then ends in OnEndLabelEdit; cancelling it keeps the default name.
    const wxTreeItemId item = m_tree->FindItemByData(folder);
    if (!item.IsOk()) return;
    m_tree->SetFocus();
    m_tree->EditLabel(item);
}

void CSolutionView::OnAddProject(int id, CCommandState* state, const Selection& items) {
    if (RefuseEditing(state)) return;
    const CSolutionTreeItemData* data = SingleValid(items);
    // Projects do not nest: the parent is the solution itself or a folder outside every project.
    bool enabled = data && (data->kind == kItemSolution ||
                            (IsEditableFilter(*data) && !data->ObjectAs<CQFilter>()->GetOwningProject()));
    // Only the new project depends on a service; an existing one is chosen through
    // ChooseProjectFile.
    if (id == kCmdPaneNewProject) enabled = enabled && m_host->HasService(ISolutionPaneHost::Service::kNewProject);
    SetCommandDisabled(state, !enabled);
    if (state || !enabled) return;
    CQFilter& parent = *data->ObjectAs<CQFilter>();
    if (id == kCmdPaneExistingProject) {
        AddExistingProject(parent);
        return;
    }
    if (!m_host->RunFilterService(ISolutionPaneHost::Service::kNewProject, parent)) return;
    MarkSolutionModified();
    parent.SetCollapsed(false);
    RebuildAndSelect(&parent);
}

void CSolutionView::AddExistingProject(CQFilter& parent) {
    CWString path;
    if (!m_host->ChooseProjectFile(m_projectFolder.GetText(), path) || path.IsEmpty()) return;
    // The folder is remembered before the file is checked, so the next dialog starts there even
    // after a refused file. For "C:\work\a.qprj" the name part begins at offset 8, which leaves
    // "C:\work\" with its separator.
    m_projectFolder.AssignN(path.GetText(), GetFileNamePart(path.GetText()) - path.GetText());
    CAppMessages& messages = m_host->Messages();
    if (!EndsWithNoCase(path.GetText(), u".qprj")) {
        messages.ShowErrorBox(kMsgNotProjectFile, path.GetText());
        return;
    }
    // One project file may appear only once in the solution.
    if (m_solution.Root().FindProjectByFile(path.GetText(), false)) {
        messages.ShowErrorBox(kMsgRenameFileUsed, path.GetText());
        return;
    }
    CWString error;
    // The error text can be filled in both outcomes: with a project it is shown as a warning and
    // the project stays, without one it is added to the failure message.
    CQProject* project = m_solution.AddExistingProject(&parent, path.GetText(), &error);
    // By now the project already hangs below the parent. A name that breaks the rules counts as a
    // failed load: the project is taken out again and the pointer cleared, so the failure branch
    // below reports it.
    if (project && !IsValidName(project->GetName())) {
        parent.DeleteChild(project);
        project = nullptr;
    }
    if (!project) {
        CWString text;
        text.Format(GetIdeMessageText(kMsgProjectFileNotRead), path.GetText());
        if (!error.IsEmpty()) {
            text.Append(u"\r\n");
            text.Append(error.GetText());
        }
        messages.ShowMessageBox(text.GetText(), GetIdeMessageText(kMsgCaptionError), wxICON_ERROR);
        return;
    }
    if (!error.IsEmpty())
        messages.ShowMessageBox(error.GetText(), GetIdeMessageText(kMsgCaptionWarning), wxICON_WARNING);
    // The project does not count against its own name.
    const CWString base(project->GetName());
    // The name is blanked only after base holds a copy. Otherwise the search for a unique name
    // would meet the project itself and find even an unused name taken.
    project->SetName(u"");
    CWString unique;
    m_solution.MakeUniqueProjectName(base.GetText(), &parent, unique);
    project->SetName(unique.GetText());
    MarkSolutionModified();
    parent.SetCollapsed(false);
    RebuildAndSelect(project);
    ExpandItem(m_tree->FindItemByData(project), kExpand);
}

// ---- renaming ----

void CSolutionView::OnRename(int, CCommandState* state, const Selection& items) {
    if (RefuseEditing(state)) return;
    const CSolutionTreeItemData* data = SingleValid(items);
    const bool enabled =
        data && (data->kind == kItemSolution || IsEditableFilter(*data) ||
                 (data->kind == kItemDocument && !data->ObjectAs<CQDocFile>()->HasModuleFolderAncestor()));
    SetCommandDisabled(state, !enabled);
    if (state || !enabled) return;
    // Projects are renamed in the host's dialog instead of the label. Only the text of the item
    // changes, so no rebuild is needed.
    if (data->kind == kItemProject) {
        auto* project = data->ObjectAs<CQProject>();
        if (m_host->RenameProject(*project)) {
            m_tree->SetItemText(items[0], ToWxString(project->GetName()));
            MarkSolutionModified();
        }
        return;
    }
    // This only opens the edit; the new name is checked and applied in OnEndLabelEdit.
    m_tree->SetFocus();
    m_tree->EditLabel(items[0]);
}

void CSolutionView::OnBeginLabelEdit(wxTreeEvent& event) {
    const CSolutionTreeItemData* data = m_tree->GetData(event.GetItem());
    // Documents and filters inside module folders are let through here; RenameDocument and
    // RenameFilter refuse them later with a message.
    if (!IsItemValid(data) || (data->kind >= kItemFirstClass && data->kind != kItemLastClass)) event.Veto();
}

void CSolutionView::OnEndLabelEdit(wxTreeEvent& event) {
    const std::u16string text = FromWxString(event.GetLabel());
    const CSolutionTreeItemData* data = m_tree->GetData(event.GetItem());
    bool accepted = false;
    // The item is checked again before its object is used. Both rename functions report their own
    // errors, so a refusal only needs the veto below, which leaves the old label in place.
    if (!event.IsEditCancelled() && !text.empty() && IsItemValid(data) && data->kind < kItemFirstClass)
        accepted = data->kind == kItemDocument ? RenameDocument(*data->ObjectAs<CQDocFile>(), text.c_str())
                                               : RenameFilter(*data->ObjectAs<CQFilter>(), text.c_str());
    if (!accepted) {
        event.Veto();
        return;
    }
    MarkSolutionModified();
    ForgetSelection();
}

bool CSolutionView::RenameDocument(CQDocFile& entry, const WCHAR* text) {
    CAppMessages& messages = m_host->Messages();
    const CWString oldPath(entry.GetPath());
    if (entry.HasModuleFolderAncestor()) {
        messages.ShowErrorBox(kMsgModuleObjectFixed, oldPath.GetText());
        return false;
    }
    // When the user keeps the document open, the rename ends without a further message.
    if (!m_host->CloseDocumentOf(entry)) return false;
    // The extension must stay the same apart from case: "a.txt" may become "b.TXT" but not
    // "b.doc".
    if (_wcsicmp(DocExtension(oldPath.GetText()), DocExtension(text)) != 0) {
        messages.ShowErrorBox(kMsgRenameExtensionChanged, GetFileNamePart(oldPath.GetText()), text);
        return false;
    }
    // The text is appended to the old folder below, so a separator in it would move the file
    // elsewhere.
    if (!IsPlainFileName(text)) {
        messages.ShowErrorBox(kMsgRenameBadFileName, text);
        return false;
    }
    CQFilter* folder = entry.GetOwner();
    if (folder && folder->HasChildNamed(text, &entry)) {
        messages.ShowErrorBox(kMsgRenameNameUsed, text);
        return false;
    }
    CWString newPath;
    newPath.AssignN(oldPath.GetText(), GetFileNamePart(oldPath.GetText()) - oldPath.GetText());
    newPath.Append(text);
    // The file moves before the entry changes, so a failed move leaves the entry pointing at the
    // file it had. A file already at the new path is not overwritten.
    if (!MoveWithoutReplacing(ToOsPath(oldPath.GetText()), ToOsPath(newPath.GetText()))) {
        messages.ShowErrorBox(kMsgRenameFileMoveFailed, oldPath.GetText(), newPath.GetText());
        return false;
    }
    entry.SetPath(newPath.GetText());
    entry.SetBoundDoc(nullptr);
    return true;
}

bool CSolutionView::RenameFilter(CQFilter& filter, const WCHAR* text) {
    CAppMessages& messages = m_host->Messages();
    if (!IsValidName(text)) {
        messages.ShowErrorBox(kMsgNodeBadName, text);
        return false;
    }
    // The root carries the solution's name and has no siblings, so the checks for module folders
    // and used names do not apply.
    if (&filter == &m_solution.Root()) {
        m_solution.SetName(text);
    } else {
        if (filter.IsInModuleFolder()) {
            messages.ShowErrorBox(kMsgModuleObjectFixed, filter.GetName());
            return false;
        }
        const bool project = filter.GetKind() == CQFilter::kKindProject;
        // A folder's name only has to be free among its siblings. A project is also looked up by
        // name and kind from the solution's root, so two projects in different folders cannot
        // share a name.
        if ((filter.GetParent() && filter.GetParent()->HasChildNamed(text, &filter)) ||
            (project && m_solution.Root().FindChildByName(text, CQFilter::kKindProject, &filter))) {
            messages.ShowErrorBox(kMsgRenameNameUsed, text);
            return false;
        }
        // Runs while the project still carries its old name; SetName follows for projects and
        // folders alike.
        if (project) m_solution.RenameProject(static_cast<CQProject*>(&filter), text);
        filter.SetName(text);
    }
    m_host->UpdateTitle();
    return true;
}

// ---- deleting ----

namespace {

// The warnings about removed module folders: basic modules, and modules of the same project that need
// a removed one.
CWString ModuleWarnings(const std::vector<CQFilter*>& filters) {
    std::vector<CQFilter*> groups;
    for (CQFilter* filter : filters) filter->CollectModuleFolders(groups);
    groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
    CWString lines;
    // One count runs through both kinds of warning, so the lines are numbered in the order they
    // appear.
    int number = 0;
    CWString line;
    for (CQFilter* group : groups) {
        if (group->IsBasicModule()) {
            line.Format(GetIdeMessageText(kMsgRemoveWarningBasic), ++number, group->GetName());
            lines.Append(line.GetText());
        }
        CQFilter* project = group->GetOwningProject();
        if (!project) continue;
        std::vector<CQFilter*> dependents;
        project->CollectDependentModuleFolders(group->GetGroupFile(), dependents);
        for (CQFilter* dependent : dependents) {
            // A dependent that is being removed as well needs no warning. If B and C need A,
            // removing A and B together warns about C only.
            if (std::find(groups.begin(), groups.end(), dependent) != groups.end()) continue;
            line.Format(GetIdeMessageText(kMsgRemoveWarningDependent), ++number, group->GetName(),
                        dependent->GetName());
            lines.Append(line.GetText());
        }
    }
    // Without warnings the text stays empty, header included, so the question in OnDelete carries
    // nothing extra.
    if (lines.IsEmpty()) return lines;
    CWString text(GetIdeMessageText(kMsgRemoveWarningHeader));
    text.Append(lines.GetText());
    return text;
}

}  // namespace

void CSolutionView::OnDelete(int, CCommandState* state, const Selection& items) {
    std::vector<CQFilter*> filters;
    std::vector<CQDocFile*> documents;
    // Keeps folders and documents together in selection order, as bare addresses, so that an
    // object can be looked up later without being touched.
    std::vector<const void*> order;
    for (const wxTreeItemId& item : items) {
        if (!IsItemUsable(item)) continue;
        const CSolutionTreeItemData* data = m_tree->GetData(item);
        // HasModuleFolderAncestor is used here instead of IsInModuleFolder: a module folder can be
        // deleted as a whole, but nothing inside it.
        if (data->kind >= kItemProject && data->kind <= kItemModuleFolder &&
            !data->ObjectAs<CQFilter>()->HasModuleFolderAncestor()) {
            filters.push_back(data->ObjectAs<CQFilter>());
            order.push_back(filters.back());
        } else if (data->kind == kItemDocument && !data->ObjectAs<CQDocFile>()->HasModuleFolderAncestor()) {
            documents.push_back(data->ObjectAs<CQDocFile>());
            order.push_back(documents.back());
        }
    }
    if (RefuseEditing(state)) return;
    // Items that cannot be deleted drop out of a mixed selection; the command is disabled only
    // when none remain.
    SetCommandDisabled(state, order.empty());
    if (state || order.empty()) return;
    CAppMessages& messages = m_host->Messages();
    const CWString warnings = ModuleWarnings(filters);
    bool confirmed = true;
    // A single document matches none of these branches, so confirmed stays true and it is removed
    // without a question.
    if (order.size() > 1)
        confirmed = messages.AskYesNoDefaultNo(kMsgAskRemoveSeveral, warnings.GetText());
    else if (!filters.empty() && filters[0]->GetKind() == CQFilter::kKindProject)
        confirmed = messages.AskYesNoDefaultNo(kMsgAskRemoveProject, filters[0]->GetName());
    else if (!filters.empty())
        confirmed = messages.AskYesNoDefaultNo(kMsgAskRemoveFolder, filters[0]->GetName(), warnings.GetText());
    if (!confirmed) return;
    bool removed = false;
    for (const void* object : order) {
        bool isDocument = false;
        // Removing a folder also takes its contents. If a folder and a document in it are both
        // selected, the document's address is stale once the folder is gone; the lookup no longer
        // finds it and it is skipped before any use.
        if (m_solution.Root().FindObjectIndex(object, &isDocument) < 0) continue;
        if (isDocument) {
            auto* entry = static_cast<CQDocFile*>(const_cast<void*>(object));
            // A document the user keeps open stays in the solution, while the rest of the
            // selection is still processed.
            if (!m_host->CloseDocumentOf(*entry)) continue;
            entry->SetBoundDoc(nullptr);
            entry->GetOwner()->DeleteDocFile(entry);
            removed = true;
        } else {
            // The call stands left of || so that it runs for every filter; with removed first, one
            // earlier success would skip the later removals.
            removed = m_host->RemoveTreeItem(*static_cast<CQFilter*>(const_cast<void*>(object))) || removed;
        }
    }
    if (!removed) return;
    // The removed objects are gone: their items go at once.
    MarkSolutionModified();
    RebuildNow();
}
