// The library manual's searches, window-free: the find page (member kinds, matching outline items and
// their list texts, the module list), the module search by text and by the input method's comparator,
// and the look-ups behind selecting a link target, searching on behalf of others, an installed module
// and the module that holds a file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ide/docs/catalogue_tree.h"
#include "ide/docs/doc_links.h"

class CInputMethodComparator;
class CLibManualCatalogue;
class CModuleNameList;

// Values of the member kind list: -1 for every kind, else an outline kind index.
inline constexpr std::int32_t kAllKinds = -1;
inline constexpr std::int32_t kKindClass = 3;
inline constexpr std::int32_t kKindMemberVariable = 10;
inline constexpr std::int32_t kKindMethod = 13;

struct CMemberKindRow {
    std::int32_t value;
    const WCHAR* text;
};
// The rows of the member kind list in their order.
const std::vector<CMemberKindRow>& GetMemberKindRows();
// Whether an item of that kind index is found with the member kind chosen in the list.
bool MemberKindMatches(std::int32_t kind, std::int32_t itemKind);

// One line of the match list.
struct CLibSearchMatch {
    std::u16string text;
    const CQDocStructItem* item;
};

// Appends the part of an item's match list line after its name: " (kind/parent)", " (kind)" or
// " / parent".
void AppendMatchLineRest(const CQDocStructItem* item, const CQDocStructItem* parent, std::u16string& line);
// Adds item (when it matches kind and contains text without ASCII case) and then every descendant,
// depth first, public or not. parent names the item above in the line's text.
void AddMatchingItems(const CQDocStructItem* item, std::int32_t kind, const WCHAR* text,
                      const CQDocStructItem* parent, std::vector<CLibSearchMatch>& matches);
// The matches of every outline entry of the module (-1: every entry, also those outside modules), in
// the match list's order: by text without ASCII case, equal texts in the order found. Reads the
// library's search index, which the catalogue builds.
std::vector<CLibSearchMatch> ListSearchResults(const CLoadedLibraryInfo& library, std::int64_t module,
                                               std::int32_t kind, const WCHAR* text);

// The module list of the find page after its entry for all modules: names by ordinal comparison, equal
// names in reverse order of the modules.
struct CModuleListEntry {
    const WCHAR* name;
    std::int64_t index;
};
std::vector<CModuleListEntry> GetModuleListEntries(const CLoadedLibraryInfo& library);

// Tree values: 0 for project types and folders, 1 to 0xFFFF for a module (its index + 1), else the
// outline item itself.
inline bool IsModuleItemValue(std::int64_t value) { return value >= 1 && value <= 0xFFFF; }
inline const CQDocStructItem* OutlineItemOfValue(std::int64_t value) {
    return value > 0xFFFF ? reinterpret_cast<const CQDocStructItem*>(static_cast<std::intptr_t>(value))
                          : nullptr;
}
// The help target of a tree item's value: a module's page or an outline item; false for value 0.
bool GetTreeItemTarget(std::int64_t value, CDocLinkTarget& target);

// The first module item after start (0: from the top), over the libraries in order and each tree depth
// first, whose text contains text without ASCII case. wrapped is set when nothing followed start and
// the hit came from the top.
struct CModuleFindResult {
    CCatalogueTree::Handle item = 0;
    bool wrapped = false;
};
CModuleFindResult FindModuleItemByText(const CLibManualCatalogue& catalogue, const WCHAR* text,
                                       CCatalogueTree::Handle start);

// Every module name of every library the comparator accepts for text, in library and module order,
// with its match value; empty when the comparator refuses the text.
struct CModuleNameMatch {
    const WCHAR* name;
    int score;
};
std::vector<CModuleNameMatch> MatchModuleNames(const CLibManualCatalogue& catalogue,
                                               CInputMethodComparator& comparator, const WCHAR* text);
// Appends the names of the list that the comparator (its text already set) accepts.
void MatchModuleNameList(const CModuleNameList& names, CInputMethodComparator& comparator,
                         std::vector<CModuleNameMatch>& matches);

// The item of the library's tree (depth first from its root item) that shows the target; 0 when none.
CCatalogueTree::Handle FindTreeItemOfLink(const CLibManualCatalogue& catalogue,
                                          const CLoadedLibraryInfo& library, const CDocLinkTarget& target);
// The index of the first library whose project type fits the identifier (the library's identifier is
// the same name of the same or a newer version); -1 when none or when the identifier is not a dotted
// ASCII identifier.
std::int64_t FindLibraryOfProjectType(const CLibManualCatalogue& catalogue, const WCHAR* projectTypeId,
                                      std::int64_t after = -1);
// The first module over the libraries and their modules whose file list holds path; null for an empty
// path or none.
const CQComInfo* FindModuleOfFile(const CLibManualCatalogue& catalogue, const WCHAR* path);
// The module whose definition file is path in the first library of a fitting project type that has
// one; false when none.
bool FindInstalledModule(const CLibManualCatalogue& catalogue, const WCHAR* projectTypeId, const WCHAR* path,
                         const CLoadedLibraryInfo** library, std::int64_t* moduleIndex);
