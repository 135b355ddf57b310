// CModuleSelectionForm: the module selection of a project without its window: the list of installed
// and held modules with their ticks, select all (unique marks kept apart), untick all but basic
// modules, the search by text, and OK through CModuleChanges.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "ide/modules/module_changes.h"

class CInputMethodComparator;

struct MODULE_ITEM {
    const CQComInfo* record;
    std::u16string text;  // the name and its mark: basic, abandoned or not installed
    bool ticked;
};

// An installed module whose name the input method's comparator matched, and its score (the part of
// the name covered: start in the low 16 bits, length above them).
struct MODULE_MATCH {
    const WCHAR* name;
    int score;
};

class CModuleSelectionForm {
public:
    // installed: the installed-module list of the project's type (null: none; then only the
    // project's own modules are listed).
    CModuleSelectionForm(CQFilter& project, const CQComInfoArray* installed, const WCHAR* classLibFolder,
                         IModuleChangesHost& host);

    const std::vector<MODULE_ITEM>& Items() const { return m_items; }
    void SetTicked(std::size_t index, bool ticked) { m_items[index].ticked = ticked; }
    const std::vector<MODULE_PAIR>& Initial() const { return m_initial; }
    // The installed list's index of an item's record, or -1 for a module that is not installed.
    std::int64_t InstalledIndex(std::size_t item) const;

    // Ticks what can be ticked together: ticked items first (one taken by an earlier mark is unticked),
    // then the unticked ones that are not abandoned.
    void SelectAll();
    void UntickAllButBasic();

    enum class FindResult { kNothingToFind, kFound, kFoundAfterWrap, kNotFound };
    // The first item from start whose text contains the (trimmed) text, ASCII letters without case;
    // a search from after the first item that reaches the end wraps once to the top.
    FindResult FindModule(const WCHAR* text, std::int64_t start, std::int64_t& found) const;

    // The installed modules whose names the comparator matches with text, in the installed list's
    // order; empty without an installed list or when the comparator refuses the text.
    std::vector<MODULE_MATCH> MatchModuleNames(CInputMethodComparator& comparator, const WCHAR* text) const;
    bool HasInstalledList() const { return m_installed != nullptr; }

    // OK: the ticks applied; true when the selection may close.
    bool ApplySelection();

private:
    void FillModuleList();
    bool TryAcceptModule(const CQComInfo* record);

    CQFilter& m_project;
    const CQComInfoArray* m_installed;
    CModuleChanges m_changes;
    std::vector<MODULE_ITEM> m_items;
    std::vector<MODULE_PAIR> m_initial;
    // Select all's state: the accepted and the refused records and the unique marks taken.
    std::unordered_set<const CQComInfo*> m_accepted;
    std::unordered_set<const CQComInfo*> m_refused;
    std::unordered_set<std::u16string> m_taken;
};
