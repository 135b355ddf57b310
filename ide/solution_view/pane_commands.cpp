// The solution pane's commands: the command and key tables, the selection handed to the handlers, the
// editing guard, and the navigation and project commands (open, containing folder, properties,
// program structure, active project, building, running, modules and the document services).
#include "ide/solution_view/pane_commands.h"

#include <wx/textctrl.h>

#include <algorithm>
#include <unordered_set>

#include "base/mem.h"
#include "base/text_search.h"
#include "ide/shell/app_messages.h"
#include "ide/shell/command_state.h"
#include "ide/shell/ide_messages.h"
#include "ide/shell/menu_model.h"
#include "ide/solution/com_doc_list.h"
#include "ide/solution/q_doc_file.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "ide/solution/solution_host.h"
#include "ide/solution_view/selection_check.h"
#include "ide/solution_view/solution_view.h"
#include "plugin_api/com_q_document.h"
#include "plugin_api/function_processor.h"
#include "port/wide_crt.h"
#include "ui/hot_key.h"
#include "ui/wx_convert.h"

namespace {

constexpr int kKeyEnter = 0x0D;
constexpr int kKeyEscape = 0x1B;


// Items of these kinds carry a CQFilter, so the test has to come before ObjectAs<CQFilter>.
bool IsFilterKind(std::uint32_t kind) { return kind <= kItemModuleFolder; }

}  // namespace

// Each row ties a command id to its handler. Where several ids share a handler, it tells them
// apart by the id it is given. Handlers serve two purposes: with a state they only report whether
// the command is available, without one they carry it out. An id without a row makes RunCommand
// return false, so the event goes on to others.
const std::vector<CSolutionView::CommandRow>& CSolutionView::CommandTable() {
    static const std::vector<CommandRow> table = {
        {kCmdPaneOpen, &CSolutionView::OnOpen},
        {kCmdPaneOpenFolder, &CSolutionView::OnOpenFolder},
        {kCmdPaneRename, &CSolutionView::OnRename},
        {kCmdPaneNewFolder, &CSolutionView::OnNewFolder},
        {kCmdPaneNewDocument, &CSolutionView::OnAddDocument},
        {kCmdPaneExistingDocuments, &CSolutionView::OnAddDocument},
        {kCmdPaneNewProject, &CSolutionView::OnAddProject},
        {kCmdPaneExistingProject, &CSolutionView::OnAddProject},
        {kCmdPaneCut, &CSolutionView::OnCutCopy},
        {kCmdPaneCopy, &CSolutionView::OnCutCopy},
        {kCmdPaneProperties, &CSolutionView::OnProperties},
        {kCmdPaneDelete, &CSolutionView::OnDelete},
        {kCmdPanePaste, &CSolutionView::OnPaste},
        {kCmdPaneSetActive, &CSolutionView::OnSetActiveProject},
        {kCmdPaneBuildRelease, &CSolutionView::OnBuildSelected},
        {kCmdPaneBuildDebug, &CSolutionView::OnBuildSelected},
        {kCmdPaneDebugRun, &CSolutionView::OnDebugRun},
        {kCmdPaneProgramStructure, &CSolutionView::OnProgramStructure},
        {kCmdPaneModules, &CSolutionView::OnConfigureModules},
        {kCmdPaneReloadModule, &CSolutionView::OnReloadModule},
        {kCmdPaneMoveUp, &CSolutionView::OnMove},
        {kCmdPaneMoveDown, &CSolutionView::OnMove},
        {kCmdPaneSort, &CSolutionView::OnSort},
        {kCmdPaneComponentPrograms, &CSolutionView::OnDocumentService},
        {kCmdPaneConvertFormat, &CSolutionView::OnDocumentService},
        {kCmdPaneStatistics, &CSolutionView::OnDocumentService},
    };
    return table;
}

// A code joins the modifier flags and the key in one number, and OnKeyCommand compares it whole,
// so a key with an additional modifier does not match. AddAcceleratorsTo builds its entries from
// the same rows, which keeps the shown shortcuts and the handled keys in step.
const std::vector<CSolutionView::KeyRow>& CSolutionView::KeyTable() {
    static const std::vector<KeyRow> table = {
        {kHotKeyCtrl | 'X', kCmdPaneCut},          {kHotKeyCtrl | 'C', kCmdPaneCopy},
        {kHotKeyCtrl | 'V', kCmdPanePaste},        {0x2E, kCmdPaneDelete},
        {kHotKeyAlt | kKeyEnter, kCmdPaneProperties}, {kKeyEnter, kCmdPaneOpen},
        {0x71, kCmdPaneRename},                    {kHotKeyCtrl | 0x26, kCmdPaneMoveUp},
        {kHotKeyCtrl | 0x28, kCmdPaneMoveDown},
    };
    return table;
}

void CSolutionView::AddAcceleratorsTo(CMMem& list) {
    for (const KeyRow& row : KeyTable()) AddAccelEntry(list, row.command, row.code, nullptr);
}

// ---- routing ----

void CSolutionView::ForgetSelection() {
    // The three members go together: the checked results belong to the items in m_selection and
    // mean nothing without them.
    m_selectionKnown = false;
    m_selection.clear();
    m_checkedItems.clear();
}

const CSolutionView::Selection& CSolutionView::CachedSelection() {
    if (!m_selectionKnown) {
        m_selection = CollectSelection();
        // Tree items hold plain pointers to solution objects, so the whole selection is checked
        // against the solution in one pass before a handler follows them.
        const std::unordered_set<void*> valid = CheckItemsInSolution(*m_tree, m_solution.Root(), m_selection);
        // Items that fail the check are stored too, as false, so IsItemUsable can answer for them
        // without checking again.
        for (const wxTreeItemId& item : m_selection) m_checkedItems[item.GetID()] = valid.count(item.GetID()) > 0;
        // A separate flag, not the size of the list, marks the cache as filled, so an empty
        // selection is cached as well.
        m_selectionKnown = true;
    }
    return m_selection;
}

bool CSolutionView::RunCommand(int id, CCommandState* state) {
    const auto& table = CommandTable();
    const auto row = std::find_if(table.begin(), table.end(), [id](const CommandRow& r) { return r.id == id; });
    if (row == table.end()) return false;
    // An update reuses the selection of the updates before it; a command sees the tree as it is now.
    if (!state) ForgetSelection();
    // This is a copy on purpose. A handler may reach ForgetSelection through RebuildAndSelect,
    // which clears m_selection while the handler may still be reading its items.
    const Selection items = CachedSelection();
    // The command is known but has nothing to work on. Returning true keeps it from being offered
    // to other handlers.
    if (items.empty()) {
        SetCommandDisabled(state, true);
        return true;
    }
    if (state) state->flags = 0;
    (this->*row->handler)(id, state, items);
    // The command may have changed the tree or the solution, so the next update must collect and
    // check the selection again.
    if (!state) ForgetSelection();
    return true;
}

bool CSolutionView::HasTreeFocus() const { return wxWindow::FindFocus() == m_tree; }

bool CSolutionView::IsEditingLabel() const { return m_tree->GetEditControl() != nullptr; }

bool CSolutionView::PreTranslateKey(int code) {
    // While a label is edited the focus is in the edit control, not in the tree, so the second
    // test is needed for Enter and Escape to arrive here.
    if (!HasTreeFocus() && !IsEditingLabel()) return false;
    return OnKeyCommand(code);
}

bool CSolutionView::OnKeyCommand(int code) {
    if (code == 0) return false;
    if (IsEditingLabel()) {
        // Other keys belong to the label editor: Ctrl+C there copies text and must not put the
        // tree item on the pane's clipboard.
        if (code != kKeyEnter && code != kKeyEscape) return false;
        wxTreeItemId item = m_tree->GetFocusedItem();
        // Escape discards the typed label, Enter accepts it.
        m_tree->EndEditLabel(item, code == kKeyEscape);
        return true;
    }
    for (const KeyRow& row : KeyTable())
        if (row.code == code) return RunCommand(row.command, nullptr);
    return false;
}

// The context menu's commands go to the pane whatever has the focus.
void CSolutionView::OnPopupCommand(wxCommandEvent& event) {
    if (!RunCommand(FromMenuId(event.GetId()), nullptr)) event.Skip();
}

void CSolutionView::OnPopupUpdate(wxUpdateUIEvent& event) {
    // The state starts zeroed, so the text stays empty unless a handler fills it, and the menu
    // caption is replaced only in that case, as OnReloadModule does.
    CCommandState state{};
    if (!RunCommand(FromMenuId(event.GetId()), &state)) {
        event.Skip();
        return;
    }
    event.Enable(!(state.flags & kCommandStateDisabled));
    if (state.text[0]) event.SetText(ToWxString(state.text));
}

void CSolutionView::OnTreeKeyDown(wxKeyEvent& event) {
    // The table holds virtual key codes, so the wx code is translated first. Keys it does not know
    // are skipped and keep their normal effect in the tree.
    if (!OnKeyCommand(MakeHotKeyCodeWith(WxKeyToVirtualKey(event.GetKeyCode()), event.ControlDown(),
                                         event.ShiftDown(), event.AltDown())))
        event.Skip();
}

// ---- shared rules ----

bool CSolutionView::IsItemUsable(const wxTreeItemId& item) {
    if (!item.IsOk() || !IsSolutionOpen()) return false;
    // Called for its side effect: it fills m_checkedItems if the selection is not cached yet.
    CachedSelection();
    const auto checked = m_checkedItems.find(item.GetID());
    if (checked != m_checkedItems.end()) return checked->second;
    // An item outside the selection has no stored result and is checked on its own, without being
    // cached.
    return !CheckItemsInSolution(*m_tree, m_solution.Root(), {item}).empty();
}

// Null stands for no item, several items or one that no longer matches the solution, so a handler
// for a single item needs just one test.
const CSolutionTreeItemData* CSolutionView::SingleValid(const Selection& items) {
    if (items.size() != 1 || !IsItemUsable(items[0])) return nullptr;
    return m_tree->GetData(items[0]);
}

// True means the caller must stop. An update disables the command quietly; a run tells the user
// why nothing happens.
bool CSolutionView::RefuseEditing(CCommandState* state) {
    CAppMessages& messages = m_host->Messages();
    const bool refused = m_host->IsEditingForbidden() || messages.IsBusyBuildingOrDebugging(false);
    if (!refused) return false;
    if (state)
        SetCommandDisabled(state, true);
    else
        messages.SetStateTextFormat(kMsgBusyBuildingOrDebugging);
    return true;
}

// The rebuild is only requested here. Callers that need the new tree at once go on to RebuildNow
// or RebuildAndSelect.
void CSolutionView::MarkSolutionModified() {
    m_solution.SetModified(true);
    RequestRebuild(kRebuild);
}

// A document stands for the folder that owns it; kinds beyond documents have no folder and give
// null.
CQFilter* CSolutionView::FilterOf(const CSolutionTreeItemData& data) {
    if (IsFilterKind(data.kind)) return data.ObjectAs<CQFilter>();
    if (data.kind == kItemDocument) return data.ObjectAs<CQDocFile>()->GetOwner();
    return nullptr;
}

CQProject* CSolutionView::FindItemProject(const wxTreeItemId& item, CQDocFile** entry) {
    // Cleared first, so the caller gets null unless the climb meets a document.
    if (entry) *entry = nullptr;
    // The climb starts at the item itself and ends at the first document or folder. From an item
    // below a document it reaches that document, whose own project is returned rather than one
    // read from the tree.
    for (wxTreeItemId at = item; at.IsOk(); at = m_tree->GetItemParent(at)) {
        const CSolutionTreeItemData* data = m_tree->GetData(at);
        if (!data) break;
        if (data->kind == kItemDocument) {
            auto* document = data->ObjectAs<CQDocFile>();
            if (entry) *entry = document;
            return document->GetOwningProject();
        }
        if (data->kind >= kItemProject && data->kind <= kItemModuleFolder)
            return data->ObjectAs<CQFilter>()->GetOwningProject();
    }
    return nullptr;
}

void CSolutionView::RebuildNow() {
    // A stronger rebuild that is already pending is carried out now instead of being lost, and
    // with nothing pending it is still at least kRebuild.
    RebuildTree(std::max(m_pendingRebuild, static_cast<int>(kRebuild)));
    // Resetting this marks the pending request as done.
    m_pendingRebuild = kRebuildNone;
}

void CSolutionView::RebuildAndSelect(const void* object) {
    RebuildNow();
    // The rebuild may have replaced the items, so the object's pointer is used to find its item
    // again. An object without an item leaves the selection as the rebuild made it.
    const wxTreeItemId item = m_tree->FindItemByData(object);
    if (item.IsOk()) m_tree->SelectOnly(item);
    // The cached ids were collected before the rebuild and must not be used after it.
    ForgetSelection();
}

// ---- navigation and project commands ----

void CSolutionView::OnOpen(int, CCommandState* state, const Selection& items) {
    const CSolutionTreeItemData* data = SingleValid(items);
    const bool enabled = data && data->kind >= kItemDocument && data->kind < kItemLastClass;
    SetCommandDisabled(state, !enabled);
    if (!state && enabled) OpenItem(items[0]);
}

void CSolutionView::OnOpenFolder(int, CCommandState* state, const Selection& items) {
    const CSolutionTreeItemData* data = SingleValid(items);
    const bool enabled = data && (data->kind == kItemSolution || data->kind == kItemProject ||
                                  data->kind == kItemDocument);
    SetCommandDisabled(state, !enabled);
    if (state || !enabled) return;
    const WCHAR* path = data->kind == kItemSolution  ? m_solution.GetPath()
                        : data->kind == kItemProject ? data->ObjectAs<CQProject>()->GetProjectFilePath()
                                                     : data->ObjectAs<CQDocFile>()->GetPath();
    // The command is enabled by kind alone, so an object without a path is simply ignored here.
    if (!IsEmptyText(path)) m_host->ShowFileInFileManager(path);
}

void CSolutionView::OnProperties(int, CCommandState* state, const Selection& items) {
    const CSolutionTreeItemData* data = SingleValid(items);
    bool enabled = data && (data->kind == kItemSolution || data->kind == kItemProject ||
                            data->kind == kItemDocument);
    // An update just disables the command; only a run makes the IsEditingForbiddenNow call.
    if (enabled && m_host->IsEditingForbidden()) {
        if (!state) m_host->Messages().IsEditingForbiddenNow(true);
        enabled = false;
    }
    SetCommandDisabled(state, !enabled);
    if (state || !enabled) return;
    bool changed = false;
    if (data->kind == kItemSolution)
        changed = m_host->ShowSolutionSettings();
    else if (data->kind == kItemProject)
        changed = m_host->ShowProjectSettings(*data->ObjectAs<CQProject>());
    else
        changed = m_host->ShowDocFileSettings(*data->ObjectAs<CQDocFile>());
    // Closing the settings without a change leaves the solution unmodified.
    if (changed) MarkSolutionModified();
}

void CSolutionView::OnProgramStructure(int, CCommandState* state, const Selection& items) {
    CQDocFile* entry = nullptr;
    CQProject* project = SingleValid(items) ? FindItemProject(items[0], &entry) : nullptr;
    // The last argument makes this call a test: the host says whether it could show the structure,
    // and the call below with false shows it.
    const bool enabled = (entry || project) && m_host->ShowProgramStructure(entry, project, true);
    SetCommandDisabled(state, !enabled);
    if (!state && enabled) m_host->ShowProgramStructure(entry, project, false);
}

void CSolutionView::OnSetActiveProject(int, CCommandState* state, const Selection& items) {
    if (RefuseEditing(state)) return;
    // Any item inside a project will do, since FindItemProject climbs from it to the owning
    // project.
    CQProject* project = SingleValid(items) ? FindItemProject(items[0], nullptr) : nullptr;
    SetCommandDisabled(state, !project);
    // The solution is marked modified only if SetActiveProject reports success.
    if (!state && project && m_solution.SetActiveProject(project)) MarkSolutionModified();
}

std::vector<CQProject*> CSolutionView::CollectProjectsToBuild(const Selection& items) {
    std::vector<CQProject*> projects;
    const auto add = [&projects](CQFilter* filter) {
        // The cast holds because each caller passes only filters of the project kind.
        auto* project = static_cast<CQProject*>(filter);
        // A project selected together with its folder is reached twice but built once, at its
        // first position.
        if (std::find(projects.begin(), projects.end(), project) == projects.end()) projects.push_back(project);
    };
    for (const wxTreeItemId& item : items) {
        if (!IsItemUsable(item)) continue;
        const CSolutionTreeItemData* data = m_tree->GetData(item);
        auto* filter = data->ObjectAs<CQFilter>();
        if (data->kind == kItemProject) {
            add(filter);
        } else if (data->kind == kItemSolution || data->kind == kItemFolder) {
            // Projects directly in the folder come before those further down. For a folder holding
            // subfolder A with project P2, followed by project P1, the order is P1, P2.
            for (std::int64_t i = 0; i < filter->GetChildCount(); ++i)
                if (filter->GetChildAt(i)->GetKind() == CQFilter::kKindProject) add(filter->GetChildAt(i));
            for (std::int64_t i = 0; i < filter->GetChildCount(); ++i) {
                std::vector<CQFilter*> below;
                filter->GetChildAt(i)->CollectChildren(below, CQFilter::kKindProject, false);
                for (CQFilter* project : below) add(project);
            }
        }
    }
    return projects;
}

void CSolutionView::OnBuildSelected(int id, CCommandState* state, const Selection& items) {
    // A nonzero build state gives an empty list, which disables the command just as a selection
    // without projects does.
    const std::vector<CQProject*> projects =
        m_host->GetBuildState() == 0 ? CollectProjectsToBuild(items) : std::vector<CQProject*>();
    SetCommandDisabled(state, projects.empty());
    if (state || projects.empty()) return;
    const bool release = id == kCmdPaneBuildRelease;
    // Several projects are only built. The step that debugs after building applies to a single
    // project in a debug build.
    if (projects.size() > 1) {
        m_host->BuildProjects(projects, release);
        return;
    }
    // SetBuildThenDebug is reached only when BuildProject returned true, and not for a release
    // build.
    if (m_host->BuildProject(*projects.front(), release) && !release) m_host->SetBuildThenDebug(*projects.front());
}

void CSolutionView::OnDebugRun(int, CCommandState* state, const Selection& items) {
    CQProject* project =
        m_host->GetBuildState() == 0 && SingleValid(items) ? FindItemProject(items[0], nullptr) : nullptr;
    SetCommandDisabled(state, !project);
    if (!state && project) m_host->RunProject(*project);
}

void CSolutionView::OnConfigureModules(int, CCommandState* state, const Selection& items) {
    CQProject* project = SingleValid(items) ? FindItemProject(items[0], nullptr) : nullptr;
    const bool enabled = project && m_host->HasService(ISolutionPaneHost::Service::kModuleSelection);
    SetCommandDisabled(state, !enabled);
    // The order of the tests matters: an update stops at the first one, so the service runs only
    // for a real command, and the solution is marked only if it returns true.
    if (!state && enabled && m_host->RunFilterService(ISolutionPaneHost::Service::kModuleSelection, *project))
        MarkSolutionModified();
}

void CSolutionView::OnReloadModule(int, CCommandState* state, const Selection& items) {
    const CSolutionTreeItemData* data = SingleValid(items);
    CQFilter* node = data && data->kind == kItemModuleFolder ? data->ObjectAs<CQFilter>() : nullptr;
    // Clearing node folds all the conditions into one pointer, which then decides both the
    // command's state and whether to go on.
    if (node && (!node->GetOwningProject() || !m_host->HasService(ISolutionPaneHost::Service::kModuleReload)))
        node = nullptr;
    SetCommandDisabled(state, !node);
    if (!node) return;
    if (state) {
        CWString caption;
        // During an update the caption gets the module folder's name, so the menu shows what would
        // be reloaded.
        SetCommandText(*state, FormatIdeMessage(caption, kMsgReloadModuleCaption, node->GetName()));
        return;
    }
    CWString error;
    // The folder's entries may have been replaced: no item may keep pointing at them.
    if (m_host->ReloadModuleNode(*node, error)) {
        // RebuildAndSelect rebuilds at once, so only the modified flag is set here, without
        // requesting another rebuild.
        m_solution.SetModified(true);
        RebuildAndSelect(node);
    }
    // Checked whatever the result, so messages that come with a successful reload are shown too.
    if (!error.IsEmpty())
        m_host->Messages().ShowMessageBox(error.GetText(), GetIdeMessageText(kMsgCaptionError), wxICON_ERROR);
}

std::vector<CQDocFile*> CSolutionView::CollectDocuments(int id, const Selection& items) {
    std::vector<CQDocFile*> documents;
    // Duplicates are recognised by the document, not the entry: two entries bound to one document
    // yield only the first.
    std::unordered_set<CComQDocument*> seen;
    const WCHAR* pluginsFolder = GetSolutionPluginsFolder();
    const auto take = [&](CQDocFile* entry) {
        // Binding happens on demand, and also during an update, since OnDocumentService collects
        // the documents before it can tell whether the command is available.
        if (!entry->GetBoundDoc()) entry->BindComDocument();
        CComQDocument* document = entry->GetBoundDoc() ? entry->GetBoundDoc()->GetDocument() : nullptr;
        if (!document || IsEmptyText(entry->GetPath())) return;
        // Component programs need a document that can generate component data. The null argument
        // only asks whether it can; files ending in .tcq are left out without asking.
        if (id == kCmdPaneComponentPrograms &&
            (EndsWithNoCase(entry->GetPath(), u".tcq") || !document->GenerateComponentData(nullptr)))
            return;
        if (seen.insert(document).second) documents.push_back(entry);
    };
    for (const wxTreeItemId& item : items) {
        if (!IsItemUsable(item)) continue;
        const CSolutionTreeItemData* data = m_tree->GetData(item);
        if (data->kind == kItemDocument) {
            take(data->ObjectAs<CQDocFile>());
        } else if (IsFilterKind(data->kind)) {
            std::vector<CQDocFile*> entries;
            data->ObjectAs<CQFilter>()->CollectDocFileEntries(entries);
            for (CQDocFile* entry : entries) {
                // These filters apply to entries found through a folder. A document selected
                // directly goes straight to take.
                if (!entry->IsProgramDocument()) continue;
                // Documents under the plug-ins folder are left out when a project or folder is
                // selected, but kept when the module folder itself is. With no plug-ins folder
                // set, the prefix test is skipped.
                if (data->kind != kItemModuleFolder && !IsEmptyText(pluginsFolder) &&
                    StartsWithNoCase(entry->GetPath(), pluginsFolder))
                    continue;
                take(entry);
            }
        }
    }
    return documents;
}

void CSolutionView::OnDocumentService(int id, CCommandState* state, const Selection& items) {
    // For statistics this value is kFormatConversion too, but it goes unused: the service check
    // below exempts that command and it returns before RunDocumentService.
    const auto service = id == kCmdPaneComponentPrograms ? ISolutionPaneHost::Service::kComponentPrograms
                                                         : ISolutionPaneHost::Service::kFormatConversion;
    if (id != kCmdPaneStatistics && !m_host->HasService(service)) {
        SetCommandDisabled(state, true);
        return;
    }
    const std::vector<CQDocFile*> documents = CollectDocuments(id, items);
    SetCommandDisabled(state, documents.empty());
    if (state || documents.empty()) return;
    if (id == kCmdPaneStatistics) {
        m_host->ShowProjectStatistics(documents);
        return;
    }
    const CSolutionTreeItemData* data = SingleValid(items);
    // The project is passed along only when a single project item is selected; for any other
    // selection the host gets null and just the documents.
    CQProject* project = data && data->kind == kItemProject ? data->ObjectAs<CQProject>() : nullptr;
    m_host->RunDocumentService(service, documents, project);
}
