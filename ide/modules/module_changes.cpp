// Module changes of a project.
#include "ide/modules/module_changes.h"

#include <algorithm>

#include "ide/shell/ide_messages.h"
#include "ide/solution/q_project.h"
#include "port/wide_crt.h"

namespace {

// Applies a changed module selection to a project, or adds one installed module to it.
// ApplySelection compares the ticked records with the initial ones, extends the removals by
// dependants and the additions by dependences, shows a summary and checks the unique marks; only
// then does Apply alter the project. AddModuleToActiveProject takes a similar path for a single
// module, without removals. Records are matched by pointer in both, so a module has to be
// represented by the same record object throughout a run.
void AppendModuleLine(std::u16string& text, const CQComInfo& record, const std::u16string& extra) {
    text += u"    \"";
    text += record.name.GetText();
    text += u"\"" + extra + u"\r\n";
}

std::u16string Message(int id, const WCHAR* argument = nullptr) {
    CWString text;
    if (argument)
        FormatIdeMessage(text, id, argument);
    else
        text.Assign(GetIdeMessageText(id));
    return text.GetText();
}

bool SamePath(const WCHAR* a, const WCHAR* b) { return CompareTextNoCase(a, b) == 0; }

// A path as it compares without case: ASCII letters in lower case.
std::u16string FoldedPath(const WCHAR* path) {
    std::u16string folded(path ? path : u"");
    for (char16_t& unit : folded) unit = AsciiToLower(unit);
    return folded;
}

// The project's modules folder, found or made; null (with a warning) when it cannot be made. made
// tells whether it was made here.
CQFilter* ModulesFolder(CQFilter& project, IPackagePrompter& prompter, bool& made) {
    bool existed = true;
    CQFilter* folder = project.FindOrCreatePath(kModuleFolderPath, &existed);
    made = folder && !existed;
    if (!folder) {
        CWString text;
        prompter.ShowWarning(FormatIdeMessage(text, kMsgModulesFolderNotMade, kModuleFolderPath));
        return nullptr;
    }
    // Only a folder made here is expanded; one that existed keeps its state.
    if (made) folder->SetCollapsed(false);
    return folder;
}

}  // namespace

bool HasModuleFile(const std::vector<CQFilter*>& folders, const WCHAR* path) {
    return std::any_of(folders.begin(), folders.end(),
                       [path](const CQFilter* folder) { return SamePath(folder->GetGroupFile(), path); });
}

// Looks for the mark first among the project's nodes, then among the other records to be added. A
// record without a mark passes. The first conflict is reported and ends the check, and both
// callers stop on it before they change the project.
bool CheckUniqueMark(const CQComInfo& record, CQFilter& project, const std::vector<const CQComInfo*>& adding,
                     const std::vector<CQFilter*>& removing, IPackagePrompter& prompter) {
    const WCHAR* mark = record.uniqueMark.GetText();
    if (IsEmptyText(mark)) return true;
    CWString text;
    // The module's own folder (a module kept by cancelling its removal) is no conflict.
    const CQFilter* own = project.FindByGroupFile(record.filePath.GetText());
    const CQFilter* node = project.FindByIdentifier(mark, own);
    // A holder that is itself being removed is no conflict, because Apply runs the removals before
    // the additions.
    if (node && std::find(removing.begin(), removing.end(), node) == removing.end()) {
        prompter.ShowError(FormatIdeMessage(text, kMsgModuleMarkTaken, record.name.GetText(), record.filePath.GetText(),
                                            node->GetName(), node->GetGroupFile()));
        return false;
    }
    // The pointer comparison keeps a record from conflicting with itself, as the callers pass
    // lists that contain it. Marks are compared exactly, including case.
    for (const CQComInfo* other : adding)
        if (other != &record && wcscmp(mark, other->uniqueMark.GetText()) == 0) {
            prompter.ShowError(FormatIdeMessage(text, kMsgModulesMarkTwice, record.name.GetText(),
                                                record.filePath.GetText(), other->name.GetText(),
                                                other->filePath.GetText()));
            return false;
        }
    return true;
}

// The installed list is held by pointer, so it must outlive this object. Null is accepted:
// FindInstalled then finds nothing.
CModuleChanges::CModuleChanges(CQFilter& project, const CQComInfoArray* installed, const WCHAR* classLibFolder,
                               IModuleChangesHost& host)
    : m_project(project), m_installed(installed), m_classLibFolder(classLibFolder), m_host(host) {}

// Builds an index by folded path on first use, so later lookups need no scan of the list. When two
// records share a path, try_emplace keeps the earlier one.
const CQComInfo* CModuleChanges::FindInstalled(const WCHAR* path) {
    if (!m_installed || IsEmptyText(path)) return nullptr;
    if (m_installedByPath.empty())
        for (std::int64_t i = 0; i < m_installed->GetCount(); ++i)
            if (const CQComInfo* record = m_installed->GetAt(i); record && !record->filePath.IsEmpty())
                m_installedByPath.try_emplace(FoldedPath(record->filePath.GetText()), record);
    const auto found = m_installedByPath.find(FoldedPath(path));
    return found != m_installedByPath.end() ? found->second : nullptr;
}

// Tries the installed records, then those this object has read itself, and opens the file only if
// read is set. A record read here is kept in m_ownRecords, so a later request for the path yields
// the same pointer, which the comparisons in FollowDependences depend on.
const CQComInfo* CModuleChanges::FindModuleRecord(const WCHAR* path, bool read) {
    if (const CQComInfo* found = FindInstalled(path)) return found;
    if (const CQComInfo* found = m_ownRecords.FindByPath(path)) return found;
    if (!read) return nullptr;
    auto* record = new CQComInfo;
    if (!LoadQGrpFile(*record, path, m_classLibFolder.GetText(), nullptr)) {
        record->Destroy();
        return nullptr;
    }
    m_ownRecords.Append(record);
    return record;
}

// Treats removed as a work list: entries appended here are visited in turn, so a removal spreads
// along chains. If B depends on A and C on B, removing A takes B with cause A, then C with cause
// B. An index leaves kept as it enters removed, so circular dependences end too.
void CModuleChanges::TakeDependantsAlong(std::vector<std::size_t>& kept, std::vector<Removal>& removed,
                                         const std::vector<MODULE_PAIR>& initial) {
    for (std::size_t r = 0; r < removed.size(); ++r) {
        const CQComInfo* gone = initial[removed[r].initial].record;
        // Runs backwards so that erasing entry k does not shift the entries still to be visited.
        for (std::size_t k = kept.size(); k-- > 0;) {
            const CQFilter* folder = initial[kept[k]].folder;
            // The dependences recorded on the project's folder decide here, not those of the
            // installed record.
            if (folder->Dependences().Find(gone->filePath.GetText()) < 0) continue;
            removed.push_back({kept[k], gone, false});
            kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(k));
        }
    }
}

// Walks added as a work list, so the dependences of a dependence are followed as well. A needed
// module that is already added or kept is passed over; one that was about to be removed has its
// removal withdrawn.
void CModuleChanges::FollowDependences(std::vector<Addition>& added, const std::vector<std::size_t>& kept,
                                       std::vector<Removal>& removed, std::size_t userRemovals,
                                       const std::vector<MODULE_PAIR>& initial) {
    const auto isInitial = [&initial](std::size_t index, const CQComInfo* record) {
        return initial[index].record == record;
    };
    for (std::size_t a = 0; a < added.size(); ++a) {
        // The pointer is copied out because the push_back below can move the vector's storage.
        const CQComInfo* current = added[a].record;
        for (std::int64_t d = 0; d < current->dependences.GetCount(); ++d) {
            const CQComInfo* needed = FindModuleRecord(current->dependences.GetAt(d), true);
            // A dependence whose record cannot be found or read is left out without a message.
            if (!needed) continue;
            if (std::any_of(added.begin(), added.end(), [needed](const Addition& x) { return x.record == needed; }))
                continue;
            if (std::any_of(kept.begin(), kept.end(), [&](std::size_t k) { return isInitial(k, needed); })) continue;
            for (std::size_t r = 0; r < removed.size(); ++r) {
                if (!isInitial(removed[r].initial, needed)) continue;
                // Entries below userRemovals are the user's own and stay in the list, flagged, so
                // that Summary can name them as kept. Later ones came from TakeDependantsAlong and
                // are simply dropped. With userRemovals 2, entries 0 and 1 are flagged and entry 2
                // is erased, which leaves the positions of the first two intact.
                if (r < userRemovals) {
                    removed[r].cancelled = true;
                } else {
                    removed.erase(removed.begin() + static_cast<std::ptrdiff_t>(r));
                }
                break;
            }
            // This also happens to a module whose removal was just withdrawn: its own dependences
            // are then followed, and the check against added keeps it from being handled twice.
            added.push_back({needed, current});
        }
    }
}

// Cancelled removals are listed apart from real ones. A cause is named only for modules taken
// along with another, and an addition names its requirer only when it was not ticked itself.
std::u16string CModuleChanges::Summary(const std::vector<Removal>& removed, const std::vector<Addition>& added,
                                       const std::vector<MODULE_PAIR>& initial) const {
    std::u16string removals, cancelled;
    for (const Removal& removal : removed) {
        const CQComInfo& record = *initial[removal.initial].record;
        if (removal.cancelled) {
            AppendModuleLine(cancelled, record, {});
            continue;
        }
        std::u16string extra;
        if (removal.cause) extra += Message(kMsgModulesRemovedCause, removal.cause->name.GetText());
        if (record.IsBasic()) extra += u" " + Message(kMsgModulesBasicMark);
        AppendModuleLine(removals, record, extra);
    }
    std::u16string text;
    if (!removals.empty()) text += Message(kMsgModulesRemovedHeader) + removals;
    if (!cancelled.empty()) text += (text.empty() ? u"" : u"\r\n") + Message(kMsgModulesKeptHeader) + cancelled;
    if (!added.empty()) {
        text += u"\r\n" + Message(kMsgModulesAddedHeader);
        for (const Addition& addition : added)
            AppendModuleLine(text, *addition.record,
                             addition.requiredBy ? Message(kMsgModulesRequiredBy, addition.requiredBy->name.GetText())
                                                 : std::u16string());
    }
    return text + Message(kMsgModulesClosing);
}

// False means the project was left as it was: the user cancelled, declined the summary, or a mark
// conflicted. True also covers a selection that makes no difference, for which no summary is
// shown.
bool CModuleChanges::ApplySelection(const std::vector<const CQComInfo*>& tickedRecords,
                                    const std::vector<MODULE_PAIR>& initial) {
    IPackagePrompter& prompter = m_host.Prompter();
    std::vector<const CQComInfo*> ticked = tickedRecords;
    std::u16string abandoned;
    for (const CQComInfo* record : ticked)
        if (record->IsAbandoned()) abandoned += (abandoned.empty() ? u"\"" : u", \"") + std::u16string(record->name.GetText()) + u"\"";
    if (!abandoned.empty()) {
        const int answer = prompter.AskYesNoCancel(Message(kMsgModulesAskDropAbandoned, abandoned.c_str()).c_str());
        if (answer == IPackagePrompter::kAnswerCancel) return false;
        // Dropped before the comparison below, so an abandoned module already in the project
        // counts as unticked and goes to the removals. Answering no leaves the ticks as they are.
        if (answer == IPackagePrompter::kAnswerYes)
            std::erase_if(ticked, [](const CQComInfo* record) { return record->IsAbandoned(); });
    }
    std::vector<std::size_t> kept;
    std::vector<Removal> removed;
    for (std::size_t i = 0; i < initial.size(); ++i) {
        // Matched records are erased from ticked, so what remains after the loop is new. With A
        // and B initially and B and C ticked, A is removed, B kept and C added.
        const auto at = std::find(ticked.begin(), ticked.end(), initial[i].record);
        if (at == ticked.end()) {
            removed.push_back({i, nullptr, false});
        } else {
            kept.push_back(i);
            ticked.erase(at);
        }
    }
    std::vector<Addition> added;
    for (const CQComInfo* record : ticked) added.push_back({record, nullptr});
    // Both counts must be taken before the next two calls change the lists; they mark where the
    // user's own choices end.
    const std::size_t userRemovals = removed.size();
    const std::size_t chosen = added.size();
    // Dependants go first, so that FollowDependences can still withdraw a removal that an added
    // module makes impossible.
    TakeDependantsAlong(kept, removed, initial);
    FollowDependences(added, kept, removed, userRemovals, initial);
    const bool removals = std::any_of(removed.begin(), removed.end(), [](const Removal& r) { return !r.cancelled; });
    if (!removals && added.empty()) return true;
    if (!prompter.AskDetail(GetIdeMessageText(kMsgModulesCaption), Summary(removed, added, initial).c_str(), false))
        return false;
    std::vector<CQFilter*> removing;
    for (const Removal& removal : removed)
        if (!removal.cancelled) removing.push_back(initial[removal.initial].folder);
    std::vector<const CQComInfo*> adding;
    for (const Addition& addition : added) adding.push_back(addition.record);
    // Every addition is checked before the first change, so a conflict cannot leave the selection
    // half applied.
    for (const CQComInfo* record : adding)
        if (!CheckUniqueMark(*record, m_project, adding, removing, prompter)) return false;
    if (Apply(removed, added, chosen, initial)) m_host.OnSolutionChanged();
    return true;
}

// Removes first, then adds. The result tells whether anything changed, not whether each step
// succeeded.
bool CModuleChanges::Apply(const std::vector<Removal>& removed, const std::vector<Addition>& added,
                           std::size_t chosen, const std::vector<MODULE_PAIR>& initial) {
    bool changed = false;
    for (const Removal& removal : removed) {
        CQFilter* folder = initial[removal.initial].folder;
        // The folder is looked up again because an earlier removal may have taken it out of the
        // project.
        if (removal.cancelled || m_project.FindObjectIndex(folder, nullptr) < 0) continue;
        // The call stands left of the || so that it runs even when changed is already true.
        changed = m_host.RemoveSolutionNode(*folder) || changed;
    }
    if (added.empty()) return changed;
    bool made = false;
    CQFilter* modules = ModulesFolder(m_project, m_host.Prompter(), made);
    if (!modules) return changed;
    // A newly made modules folder is a change by itself, even if no module follows.
    changed = changed || made;
    CWString warnings;
    // Only the ticked records are handed over. Entries from chosen onwards came from
    // FollowDependences and served the summary and the mark checks.
    for (std::size_t i = 0; i < chosen; ++i) {
        bool present = false;
        if (CQFilter::AddModule(modules, added[i].record->filePath.GetText(), nullptr, &present, &warnings) && !present)
            changed = true;
    }
    if (!warnings.IsEmpty()) m_host.Prompter().ShowWarning(warnings.GetText());
    return changed;
}

// Nothing is changed when an argument is null, the module is already used, the summary is declined
// or a mark conflicts.
void AddModuleToActiveProject(const CQComInfoArray* list, const CQComInfo* record, CQProject* project,
                              IModuleChangesHost& host) {
    if (!list || !record || !project) return;
    IPackagePrompter& prompter = host.Prompter();
    CWString text;
    std::vector<CQFilter*> folders;
    project->CollectModuleFolders(folders);
    if (HasModuleFile(folders, record->filePath.GetText())) {
        prompter.ShowInfo(FormatIdeMessage(text, kMsgModulesAlreadyUsed, project->GetName(), record->name.GetText()));
        return;
    }
    std::vector<const CQComInfo*> closure{record};
    // Runs parallel to closure: entry i names the module that brought in closure[i], null for the
    // chosen one.
    std::vector<const CQComInfo*> requiredBy{nullptr};
    // The loop goes by index because closure grows inside it. If A needs B, and B needs C and A,
    // closure becomes A, B, C with requirers null, A, B; the second A is skipped, which ends the
    // cycle. Dependences not in the list or already in the project are left out.
    for (std::size_t i = 0; i < closure.size(); ++i)
        for (std::int64_t d = 0; d < closure[i]->dependences.GetCount(); ++d) {
            const CQComInfo* needed = list->FindByPath(closure[i]->dependences.GetAt(d));
            if (!needed || std::find(closure.begin(), closure.end(), needed) != closure.end() ||
                HasModuleFile(folders, needed->filePath.GetText()))
                continue;
            closure.push_back(needed);
            requiredBy.push_back(closure[i]);
        }
    std::u16string summary = Message(kMsgModulesAddHeader, project->GetName());
    for (std::size_t i = 0; i < closure.size(); ++i)
        AppendModuleLine(summary, *closure[i],
                         requiredBy[i] ? Message(kMsgModulesRequiredBy, requiredBy[i]->name.GetText()) : std::u16string());
    if (!prompter.AskDetail(GetIdeMessageText(kMsgModulesCaption), summary.c_str(), false)) return;
    for (const CQComInfo* member : closure)
        if (!CheckUniqueMark(*member, *project, closure, {}, prompter)) return;
    bool made = false;
    CQFilter* modules = ModulesFolder(*project, prompter, made);
    if (!modules) return;
    CWString warnings;
    bool present = false;
    // Only the chosen record is passed on; the rest of closure served the summary and the mark
    // checks.
    const bool added = CQFilter::AddModule(modules, record->filePath.GetText(), nullptr, &present, &warnings);
    if (added) prompter.ShowInfo(FormatIdeMessage(text, kMsgModulesAdded, record->name.GetText(), project->GetName()));
    if (!warnings.IsEmpty()) prompter.ShowWarning(warnings.GetText());
    // A module that was already present is no change, but a modules folder made on the way is.
    if ((added && !present) || made) host.OnSolutionChanged();
}
