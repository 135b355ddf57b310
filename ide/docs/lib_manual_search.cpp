// The library manual's find page, module search and look-ups over the catalogue.
#include "ide/docs/lib_manual_search.h"

#include <algorithm>

#include "base/hashed_text.h"
#include "base/name_rules.h"
#include "base/string_sort_array.h"
#include "base/text_search.h"
#include "ide/docs/library_catalogue.h"
#include "plugin_api/input_method_comparator.h"
#include "plugin_api/platform_interfaces.h"

namespace {

// Answers the manual's questions by walking the loaded catalogue, holding no state between calls
// apart from a fixed table of kind rows. Outline searches filter items by kind and by text without
// case, while tree searches share one depth-first walk that is steered by a predicate. Tree values
// carry either a module's index plus one or an outline item's address, and both the link building
// and the link look-up rely on that split. Results mostly borrow pointers to names, items and
// modules from the catalogue, so they must be dropped before it is rebuilt.
constexpr std::int32_t kKindFirstClass = 3, kKindLastClass = 7;
constexpr std::int32_t kKindPropertyVariable = 11;
constexpr std::int32_t kKindFirstMethod = 14, kKindLastMethod = 22;

// The identifier of the library's project type; null when it has none.
const WCHAR* ProjectTypeIdOf(const CLoadedLibraryInfo& library) {
    const CProjectTypeRecord* type = library.instance ? library.instance->GetProjectType() : nullptr;
    return type ? type->projectTypeId : nullptr;
}

// Depth first from item (itself first); the first item for which fits answers true.
template <class Fits>
CCatalogueTree::Handle FindInTree(const CCatalogueTree& tree, CCatalogueTree::Handle item, const Fits& fits) {
    // The predicate sees items strictly in display order, parent before children, and is not
    // called again after its first true. FindModuleItemByText depends on this because its
    // predicate keeps state between calls.
    if (fits(item)) return item;
    for (CCatalogueTree::Handle child : tree.GetChildren(item))
        if (CCatalogueTree::Handle found = FindInTree(tree, child, fits)) return found;
    return 0;
}

}  // namespace

const std::vector<CMemberKindRow>& GetMemberKindRows() {
    static const std::vector<CMemberKindRow> rows = [] {
        std::vector<CMemberKindRow> made{{kAllKinds, u"[全部]"}};
        // Row 13 gets its own text because it stands for the whole range 14 to 22, whereas the
        // other rows show the name of their own kind.
        for (std::int32_t value : {3, 4, 6, 8, 10, 11, 13, 14, 15, 16, 17, 18, 20, 21, 22})
            made.push_back({value, value == kKindMethod ? u"方法" : GetDocItemKindName(value)});
        return made;
    }();
    return rows;
}

// Three rows cover several kinds and the rest match exactly. Row 3 accepts 3 to 7, so an item of
// kind 6 is found under row 3 and under row 6. Row 10 also accepts 11, but row 11 does not accept
// 10.
bool MemberKindMatches(std::int32_t kind, std::int32_t itemKind) {
    switch (kind) {
        case kAllKinds:
            return true;
        case kKindClass:
            return itemKind >= kKindFirstClass && itemKind <= kKindLastClass;
        case kKindMemberVariable:
            return itemKind == kKindMemberVariable || itemKind == kKindPropertyVariable;
        case kKindMethod:
            return itemKind >= kKindFirstMethod && itemKind <= kKindLastMethod;
        default:
            return kind == itemKind;
    }
}

void AppendMatchLineRest(const CQDocStructItem* item, const CQDocStructItem* parent, std::u16string& line) {
    const WCHAR* kindText = GetDocItemKindName(item->m_kindIndex);
    // The kind is shown only when the item has one and it has a name; otherwise the parent alone
    // follows the item's name, set off by a slash.
    if (item->m_kindIndex != -1 && kindText) {
        line.append(u" (").append(kindText);
        if (parent) line.append(u"/").append(parent->m_name);
        line.append(u")");
    } else if (parent) {
        line.append(u" / ").append(parent->m_name);
    }
}

void AddMatchingItems(const CQDocStructItem* item, std::int32_t kind, const WCHAR* text,
                      const CQDocStructItem* parent, std::vector<CLibSearchMatch>& matches) {
    if (MemberKindMatches(kind, item->m_kindIndex) && FindTextNoCase(item->m_name, text)) {
        std::u16string line(item->m_name);
        AppendMatchLineRest(item, parent, line);
        matches.push_back({std::move(line), item});
    }
    const auto& children = item->m_children;
    // Children are visited even when the item itself did not match, so a class that fails the text
    // test still yields its matching members, with the class named as their parent.
    for (std::int64_t i = 0; i < children.GetCount(); ++i)
        AddMatchingItems(children.GetAt(i), kind, text, item, matches);
}

std::vector<CLibSearchMatch> ListSearchResults(const CLoadedLibraryInfo& library, std::int64_t module,
                                               std::int32_t kind, const WCHAR* text) {
    // The index is in the list's order already: one pass, no sort.
    const CLibSearchIndex& index = library.SearchIndex();
    std::vector<CLibSearchMatch> matches;
    for (const CLibSearchIndex::Entry& entry : index.Entries()) {
        if (!MemberKindMatches(kind, entry.kind) || (module != -1 && entry.document->moduleIndex != module) ||
            !FindTextNoCase(index.Name(entry), text))
            continue;
        matches.push_back({index.Line(entry), entry.item});
    }
    return matches;
}

std::vector<CModuleListEntry> GetModuleListEntries(const CLoadedLibraryInfo& library) {
    std::vector<CModuleListEntry> entries;
    // Counting down is what puts equal names in reverse module order: if modules 2 and 5 share a
    // name, 5 is pushed first and the stable sort keeps it ahead of 2. Each entry carries its
    // index because its position no longer tells the module.
    for (std::int64_t i = library.modules.GetCount() - 1; i >= 0; --i)
        entries.push_back({library.modules.GetAt(i)->name.GetText(), i});
    std::stable_sort(entries.begin(), entries.end(), [](const CModuleListEntry& a, const CModuleListEntry& b) {
        return std::u16string_view(a.name) < std::u16string_view(b.name);
    });
    return entries;
}

bool GetTreeItemTarget(std::int64_t value, CDocLinkTarget& target) {
    if (IsModuleItemValue(value)) {
        // Document key 0 marks a module page. The value is the index plus one, so the first module
        // gives kModuleListValue + 1. FindTreeItemOfLink tests for this same form, so the two must
        // change together.
        target = {0, kModuleListValue + std::uint64_t(value), 0, 0};
        return true;
    }
    const CQDocStructItem* item = OutlineItemOfValue(value);
    // Project types and folders have value 0 and end here, leaving target untouched.
    if (!item) return false;
    target = {std::uint64_t(item->GetOutlineDocument()), std::uint64_t(item->m_elementId), 0, 0};
    return true;
}

CModuleFindResult FindModuleItemByText(const CLibManualCatalogue& catalogue, const WCHAR* text,
                                       CCatalogueTree::Handle start) {
    const CCatalogueTree& tree = catalogue.Tree();
    auto search = [&](CCatalogueTree::Handle from) {
        // Declared outside the predicate so that it lasts across libraries: everything up to and
        // including the start item is rejected, even when that item lies in a later library. With
        // items A, B, C and start B, only C is tested.
        bool pending = from != 0;
        auto fits = [&](CCatalogueTree::Handle item) {
            if (pending) {
                pending = item != from;
                return false;
            }
            const CCatalogueTree::Item& entry = tree.Get(item);
            return IsModuleItemValue(entry.value) && FindTextNoCase(entry.text.c_str(), text);
        };
        for (std::int64_t i = 0; i < catalogue.GetLibraryCount(); ++i)
            if (CCatalogueTree::Handle hit = FindInTree(tree, catalogue.GetLibrary(i)->treeItem, fits)) return hit;
        return CCatalogueTree::Handle(0);
    };
    CModuleFindResult result;
    if (IsEmptyText(text)) return result;
    result.item = search(start);
    if (!result.item && start) {
        // The second pass covers the whole catalogue, start included, so a sole match is found
        // again when searching from itself. wrapped only records that this pass ran; item tells
        // whether there was a hit.
        result.item = search(0);
        result.wrapped = true;
    }
    return result;
}

std::vector<CModuleNameMatch> MatchModuleNames(const CLibManualCatalogue& catalogue,
                                               CInputMethodComparator& comparator, const WCHAR* text) {
    std::vector<CModuleNameMatch> matches;
    // The text must be set before any MatchChar call, since MatchModuleNameList passes only names.
    if (!comparator.SetInputText(text)) return matches;
    for (std::int64_t i = 0; i < catalogue.GetLibraryCount(); ++i)
        MatchModuleNameList(catalogue.GetModuleNames(i), comparator, matches);
    return matches;
}

void MatchModuleNameList(const CModuleNameList& names, CInputMethodComparator& comparator,
                         std::vector<CModuleNameMatch>& matches) {
    for (std::int64_t m = 0; m < names.GetCount(); ++m) {
        const WCHAR* name = names.GetAt(m);
        int score = 0;
        if (comparator.MatchChar(name, &score)) matches.push_back({name, score});
    }
}

CCatalogueTree::Handle FindTreeItemOfLink(const CLibManualCatalogue& catalogue, const CLoadedLibraryInfo& library,
                                          const CDocLinkTarget& target) {
    const CCatalogueTree& tree = catalogue.Tree();
    return FindInTree(tree, library.treeItem, [&](CCatalogueTree::Handle item) {
        const std::int64_t value = tree.Get(item).value;
        // A module value is settled here and never reaches the outline test below, as
        // OutlineItemOfValue gives null for such small values.
        if (IsModuleItemValue(value)) return target.docKey == 0 && target.value == kModuleListValue + std::uint64_t(value);
        const CQDocStructItem* outline = OutlineItemOfValue(value);
        return outline && target.docKey == std::uint64_t(outline->GetOutlineDocument()) &&
               target.value == std::uint64_t(outline->m_elementId);
    });
}

std::int64_t FindLibraryOfProjectType(const CLibManualCatalogue& catalogue, const WCHAR* projectTypeId,
                                      std::int64_t after) {
    if (!IsDottedAsciiIdentifier(projectTypeId)) return -1;
    // Passing the previous result as after continues the search behind it; the default -1 starts
    // at library 0.
    for (std::int64_t i = after + 1; i < catalogue.GetLibraryCount(); ++i) {
        const WCHAR* id = ProjectTypeIdOf(*catalogue.GetLibrary(i));
        if (id && IsNewerOrSameVersionName(id, projectTypeId)) return i;
    }
    return -1;
}

const CQComInfo* FindModuleOfFile(const CLibManualCatalogue& catalogue, const WCHAR* path) {
    if (IsEmptyText(path)) return nullptr;
    for (std::int64_t i = 0; i < catalogue.GetLibraryCount(); ++i)
        if (const CQComInfo* module = catalogue.GetLibrary(i)->FindModuleOfFile(path, nullptr)) return module;
    return nullptr;
}

bool FindInstalledModule(const CLibManualCatalogue& catalogue, const WCHAR* projectTypeId, const WCHAR* path,
                         const CLoadedLibraryInfo** library, std::int64_t* moduleIndex) {
    if (IsEmptyText(path)) return false;
    const std::uint32_t hash = HashWideTextNoCase(path);
    // Goes on to the next fitting library when one lacks the file, and ends when the look-up
    // returns -1.
    for (std::int64_t i = FindLibraryOfProjectType(catalogue, projectTypeId); i >= 0;
         i = FindLibraryOfProjectType(catalogue, projectTypeId, i)) {
        const CLoadedLibraryInfo* candidate = catalogue.GetLibrary(i);
        for (std::int64_t m = 0; m < candidate->modules.GetCount(); ++m) {
            const CQComInfo* module = candidate->modules.GetAt(m);
            // The hash rejects most modules cheaply and the text comparison settles collisions.
            // pathHash has to come from the same caseless hash, or equal paths would be skipped.
            // The outputs are written only on a hit.
            if (module->pathHash != hash || CompareTextNoCase(module->filePath.GetText(), path) != 0) continue;
            *library = candidate;
            *moduleIndex = m;
            return true;
        }
    }
    return false;
}
