// The module selection's list, ticks and search.
#include "ide/modules/module_selection_form.h"

#include <algorithm>
#include <numeric>

#include "base/string_sort_array.h"
#include "base/text_search.h"
#include "ide/shell/ide_messages.h"
#include "ide/solution/q_filter.h"
#include "plugin_api/input_method_comparator.h"

namespace {

// Builds the rows of a project's module selection and passes their ticks on to CModuleChanges. The
// constructor runs FillModuleList, which puts held modules first and ticked, then the unused basic
// ones, then the rest, and notes the held folders in m_initial. SelectAll decides its ticks
// through TryAcceptModule, whose sets of accepted records, refused records and taken marks live on
// between calls and so are cleared before a run. The two searches change nothing, and
// ApplySelection hands the ticked records over together with m_initial.
std::u16string ItemText(const CQComInfo& record, int mark) {
    std::u16string text(record.name.GetText());
    if (mark == 0) mark = record.IsBasic() ? kMsgModulesBasicMark : record.IsAbandoned() ? kMsgModulesAbandonedMark : 0;
    if (mark) text += GetIdeMessageText(mark);
    return text;
}

}  // namespace

// FillModuleList asks m_changes for records, so it runs in the body, once the members are built.
// It appends to m_initial, so a second call would enter the held folders twice.
CModuleSelectionForm::CModuleSelectionForm(CQFilter& project, const CQComInfoArray* installed,
                                           const WCHAR* classLibFolder, IModuleChangesHost& host)
    : m_project(project), m_installed(installed), m_changes(project, installed, classLibFolder, host) {
    FillModuleList();
}

void CModuleSelectionForm::FillModuleList() {
    std::vector<CQFilter*> folders;
    m_project.CollectModuleFolders(folders);
    // Installed modules by name without case; of equal names the later one goes first.
    const std::int64_t count = m_installed ? m_installed->GetCount() : 0;
    std::vector<std::int64_t> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    // Positions are sorted, not records, so that equal names can be told apart: with one name at
    // positions 2 and 5, 5 comes before 2.
    std::sort(order.begin(), order.end(), [this](std::int64_t a, std::int64_t b) {
        const int compared = CompareTextNoCase(m_installed->GetAt(a)->name.GetText(), m_installed->GetAt(b)->name.GetText());
        return compared != 0 ? compared < 0 : a > b;
    });
    std::vector<MODULE_ITEM> held, unusedBasic, rest;
    for (std::int64_t index : order) {
        const CQComInfo* record = m_installed->GetAt(index);
        const auto folder = std::find_if(folders.begin(), folders.end(), [record](const CQFilter* f) {
            return f && CompareTextNoCase(f->GetGroupFile(), record->filePath.GetText()) == 0;
        });
        // The matched folder is set to null so that a second record with the same path cannot
        // claim it and the loop over the leftovers does not list it again. Such a second record
        // becomes an unticked row.
        if (folder != folders.end()) {
            m_initial.push_back({*folder, record});
            held.push_back({record, ItemText(*record, 0), true});
            *folder = nullptr;
        } else {
            (record->IsBasic() ? unusedBasic : rest).push_back({record, ItemText(*record, 0), false});
        }
    }
    // The folders left here matched no installed record. Passing true lets the record be read from
    // the module file itself; a folder that still has none gets neither a row nor an entry in
    // m_initial.
    for (CQFilter* folder : folders) {
        const CQComInfo* record = folder ? m_changes.FindModuleRecord(folder->GetGroupFile(), true) : nullptr;
        if (!record) continue;
        m_initial.push_back({folder, record});
        held.push_back({record, ItemText(*record, kMsgModulesNotInstalledMark), true});
    }
    // Each unused basic module went in before the ones placed earlier: descending name order.
    m_items = std::move(held);
    // Basic modules A and B with others C and D, none of them held, come out as B, A, C, D.
    m_items.insert(m_items.end(), std::make_move_iterator(unusedBasic.rbegin()),
                   std::make_move_iterator(unusedBasic.rend()));
    m_items.insert(m_items.end(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
}

// Compares record addresses, so another record with the same name or path is not mistaken for the
// item's own.
std::int64_t CModuleSelectionForm::InstalledIndex(std::size_t item) const {
    for (std::int64_t i = 0; m_installed && i < m_installed->GetCount(); ++i)
        if (m_installed->GetAt(i) == m_items[item].record) return i;
    return -1;
}

bool CModuleSelectionForm::TryAcceptModule(const CQComInfo* record) {
    // The closure joins the accepted records; a journal takes it out again when a mark is taken. A
    // refused module stays refused for the rest of the run (the taken marks only grow, and the module
    // that held the taken mark can never be accepted), so a closure that reaches one is refused at once.
    std::vector<const CQComInfo*> journal;
    std::unordered_set<std::u16string> marks;
    std::vector<const CQComInfo*> pending{record};
    bool clash = false;
    while (!pending.empty() && !clash) {
        const CQComInfo* current = pending.back();
        pending.pop_back();
        clash = m_refused.count(current) > 0;
        // The failed insert does two jobs. It ends dependence cycles, and it leaves out modules
        // accepted earlier, whose marks are already in m_taken and would otherwise clash with
        // themselves.
        if (clash || !m_accepted.insert(current).second) continue;
        journal.push_back(current);
        if (!current->uniqueMark.IsEmpty()) marks.insert(current->uniqueMark.GetText());
        for (std::int64_t d = current->dependences.GetCount(); d-- > 0;)
            if (const CQComInfo* needed = m_changes.FindModuleRecord(current->dependences.GetAt(d), false))
                pending.push_back(needed);
    }
    clash = clash || std::any_of(marks.begin(), marks.end(),
                                 [this](const std::u16string& m) { return m_taken.count(m) > 0; });
    // The journal holds just what this call added, so records accepted by earlier calls stay. Only
    // the starting record is marked refused, because its dependences may still be acceptable on
    // their own.
    if (clash) {
        for (const CQComInfo* added : journal) m_accepted.erase(added);
        m_refused.insert(record);
        return false;
    }
    m_taken.insert(marks.begin(), marks.end());
    return true;
}

// Ticked items go first so that they win a shared mark: with Y ticked and X unticked, both marked
// m, Y takes m and X is refused. A dependence accepted with an earlier module passes at once when
// its own row comes up.
void CModuleSelectionForm::SelectAll() {
    m_accepted.clear();
    m_taken.clear();
    m_refused.clear();
    for (MODULE_ITEM& item : m_items)
        if (item.ticked) item.ticked = TryAcceptModule(item.record);
    for (MODULE_ITEM& item : m_items)
        if (!item.ticked && !item.record->IsAbandoned()) item.ticked = TryAcceptModule(item.record);
}

// Basic modules keep the tick they had; an unticked one is not ticked here.
void CModuleSelectionForm::UntickAllButBasic() {
    for (MODULE_ITEM& item : m_items)
        if (!item.record->IsBasic()) item.ticked = false;
}

// With five items, start 3 and the only match at 1, the first pass finds nothing and the second
// returns kFoundAfterWrap with found = 1. A start of zero or less has already covered the whole
// list, so it does not wrap. found is -1 whenever nothing matches.
CModuleSelectionForm::FindResult CModuleSelectionForm::FindModule(const WCHAR* text, std::int64_t start,
                                                                  std::int64_t& found) const {
    CWString pattern(text);
    pattern.Trim();
    found = -1;
    if (pattern.IsEmpty()) return FindResult::kNothingToFind;
    const auto count = static_cast<std::int64_t>(m_items.size());
    const auto search = [&](std::int64_t from) {
        for (std::int64_t i = std::max<std::int64_t>(from, 0); i < count; ++i)
            if (FindTextNoCase(m_items[static_cast<std::size_t>(i)].text.c_str(), pattern.GetText())) return i;
        return std::int64_t{-1};
    };
    found = search(start);
    if (found >= 0) return FindResult::kFound;
    if (start <= 0) return FindResult::kNotFound;
    found = search(0);
    return found >= 0 ? FindResult::kFoundAfterWrap : FindResult::kNotFound;
}

// The names in the result point into the installed records' own text, so they must not be used
// after those records are gone.
std::vector<MODULE_MATCH> CModuleSelectionForm::MatchModuleNames(CInputMethodComparator& comparator,
                                                                  const WCHAR* text) const {
    std::vector<MODULE_MATCH> matches;
    if (!m_installed || !comparator.SetInputText(text)) return matches;
    for (std::int64_t i = 0; i < m_installed->GetCount(); ++i) {
        const WCHAR* name = m_installed->GetAt(i)->name.GetText();
        int score = 0;
        if (comparator.MatchChar(name, &score)) matches.push_back({name, score});
    }
    return matches;
}

// m_initial still describes the modules held when the form was built; nothing here brings it or
// the rows up to date after the changes.
bool CModuleSelectionForm::ApplySelection() {
    std::vector<const CQComInfo*> ticked;
    for (const MODULE_ITEM& item : m_items)
        if (item.ticked) ticked.push_back(item.record);
    return m_changes.ApplySelection(ticked, m_initial);
}
