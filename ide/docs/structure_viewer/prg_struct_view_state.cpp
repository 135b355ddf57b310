// The remembered view of the program-structure viewer: saving it from a tree and restoring it into one.
#include "ide/docs/structure_viewer/prg_struct_view_state.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "ide/docs/structure_viewer/prg_struct_tree.h"

// The first differing field decides: {1, 5, 0, 0} against {1, 9, 0, 0} ties on docKey and gives -1
// from elementId. The fields are compared rather than subtracted because a 64-bit difference need
// not fit the int result. Zero means all four are equal, which agrees with operator==.
int CPrgStructItemInfoArray::Compare(const CPrgStructItemInfo* pA, const CPrgStructItemInfo* pB) const {
    const std::uint64_t a[] = {pA->docKey, pA->elementId, pA->reserved1, pA->reserved2};
    const std::uint64_t b[] = {pB->docKey, pB->elementId, pB->reserved1, pB->reserved2};
    for (int i = 0; i < 4; ++i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}

std::int64_t CPrgStructItemInfoArray::Find(const CPrgStructItemInfo& key) const {
    // Preset so that -1 is the answer when the search reports no equal element. The search relies
    // on the array being in the order of Compare.
    std::int64_t found = -1;
    FindSortedPlace(Elements(), &key, EqualElement::kStop, &found);
    return found;
}

void CPrgStructViewState::Reset() {
    firstVisible = {};
    selected = {};
    expandedKeys.FreeStorage();
    expandedPaths.RemoveAll();
    currentPage = {};
    currentScroll = 0;
}

namespace {

void Remember(const CPrgStructTree& tree, CPrgStructTree::Handle item, CPrgStructRememberedItem& out) {
    tree.GetItemKey(item, out.key, &out.path);
    // A null item and a negative index are both stored as position 0, so the restore can use the
    // number as a position without checking it.
    out.visibleIndex = item ? std::max<std::int64_t>(tree.GetVisibleItemIndex(item), 0) : 0;
}

// The paths of items that hold expanded folders: every part of an expanded path that ends before a "."
// of its part after the "/", and the last text of each such path, so that an item's whole path is made
// only when its own text is one of them.
class CFolderOwnerPaths {
public:
    // For "7/a.b.c" the loop stores the paths "7/a" and "7/a.b" and the last texts "a" and "b".
    // The full path is left out because nothing expanded is known below it. A path without "/"
    // adds nothing.
    explicit CFolderOwnerPaths(const std::unordered_set<std::u16string>& expandedPaths) {
        for (const std::u16string& path : expandedPaths) {
            const std::size_t slash = path.find(u'/');
            if (slash == std::u16string::npos) continue;
            std::size_t textStart = slash + 1;
            for (std::size_t dot = path.find(u'.', textStart); dot != std::u16string::npos;
                 dot = path.find(u'.', textStart)) {
                m_paths.insert(path.substr(0, dot));
                m_lastTexts.insert(path.substr(textStart, dot - textStart));
                textStart = dot + 1;
            }
        }
    }
    bool Holds(const CPrgStructTree& tree, CPrgStructTree::Handle item) const {
        // The text is only a quick filter: a folder "b" can also occur under another parent, so a
        // hit still has to be confirmed by the whole path.
        if (m_paths.empty() || !m_lastTexts.count(tree.Tree().Get(item).text)) return false;
        CWString path;
        tree.AppendFolderPath(item, path);
        return m_paths.count(path.GetText()) != 0;
    }

private:
    std::unordered_set<std::u16string> m_paths;
    std::unordered_set<std::u16string> m_lastTexts;
};

// Whether the restore needs the children that wait below the item: it is expanded, or the selected or
// first visible item or an expanded item or folder is among them.
bool NeedsDeferredChildren(const CPrgStructTree& tree, CPrgStructTree::Handle item,
                           const CPrgStructViewState& state, const CFolderOwnerPaths& folderOwners) {
    const auto holds = [&](const CPrgStructItemInfo& key) {
        return tree.DeferredChildrenHold(item, key.docKey, key.elementId);
    };
    if (!tree.HasDeferredChildren(item)) return false;
    // RestoreTreeState expands an item before asking here, so the flag already reflects the
    // remembered state. The scan over all expanded keys comes last because it asks the tree once
    // per key.
    if (tree.Tree().Get(item).expanded || holds(state.selected.key) || holds(state.firstVisible.key) ||
        folderOwners.Holds(tree, item))
        return true;
    for (std::int64_t i = 0, n = state.expandedKeys.GetCount(); i < n; ++i)
        if (holds(state.expandedKeys.GetAt(i))) return true;
    return false;
}

}  // namespace

void SaveViewState(const CPrgStructTree& tree, const CPrgStructTreePlace& place, const CDocLinkTarget* page,
                   std::int32_t scroll, CPrgStructViewState& state) {
    state.Reset();
    Remember(tree, place.firstVisible, state.firstVisible);
    Remember(tree, place.selected, state.selected);
    const CCatalogueTree& model = tree.Tree();
    std::vector<CPrgStructTree::Handle> stack{tree.GetRootItem()};
    CPrgStructItemInfo key;
    CWString path;
    while (!stack.empty()) {
        const CPrgStructTree::Handle item = stack.back();
        stack.pop_back();
        // A collapsed item ends the walk of its branch, so expanded items hidden below it are not
        // remembered.
        if (!item || !model.Get(item).expanded) continue;
        const bool hasKey = tree.GetItemKey(item, key, &path);
        // A folder path takes precedence over the key, and RestoreTreeState makes the same choice;
        // the two must stay in step or an expanded item is looked up in the wrong list.
        if (!path.IsEmpty())
            state.expandedPaths.Add(path.GetText());
        else if (hasKey)
            state.expandedKeys.AddUnique(&key);
        const CCatalogueChildList& children = model.GetChildren(item);
        // Pushed in reverse so that the first child is popped first and the walk follows the
        // tree's order from top to bottom.
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    if (page) {
        state.currentPage = *page;
        state.currentScroll = scroll;
    }
}

CPrgStructTreePlace RestoreTreeState(CPrgStructTree& tree, const CPrgStructViewState& state) {
    std::unordered_set<std::u16string> paths;
    for (std::int64_t i = 0; i < state.expandedPaths.GetCount(); ++i)
        paths.insert(state.expandedPaths.GetAt(i));
    // These views point into the state's own texts, so the state must stay unchanged until the
    // walk ends.
    const std::u16string_view firstPath(state.firstVisible.path.GetText());
    const std::u16string_view selectedPath(state.selected.path.GetText());
    const CFolderOwnerPaths folderOwners(paths);

    CPrgStructTreePlace noted;
    CCatalogueTree& model = tree.Tree();
    std::vector<CPrgStructTree::Handle> stack{tree.GetRootItem()};
    CPrgStructItemInfo key;
    CWString path;
    while (!stack.empty()) {
        const CPrgStructTree::Handle item = stack.back();
        stack.pop_back();
        if (!item) continue;
        if (tree.GetItemKey(item, key, &path)) {
            // Only a non-empty path is compared, so an empty remembered path matches no item here.
            if (!path.IsEmpty()) {
                const std::u16string_view own(path.GetText());
                if (paths.count(std::u16string(own))) model.Expand(item);
                if (own == firstPath) noted.firstVisible = item;
                if (own == selectedPath) noted.selected = item;
            } else {
                if (state.expandedKeys.Find(key) >= 0) model.Expand(item);
                if (key == state.firstVisible.key) noted.firstVisible = item;
                if (key == state.selected.key) noted.selected = item;
            }
        }
        // This stands after the expansion, whose flag it reads, and before the child list is
        // fetched, so that newly inserted children are pushed too and get their own turn at being
        // expanded or noted.
        if (NeedsDeferredChildren(tree, item, state, folderOwners)) tree.InsertDeferredChildren(item);
        const CCatalogueChildList& children = model.GetChildren(item);
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    // The fallback waits for the end of the walk because visible positions depend on which items
    // are expanded. If the item remembered at position 5 is gone, whatever is now at position 5 is
    // asked for.
    if (!noted.selected) noted.selected = tree.GetVisibleItemAt(state.selected.visibleIndex);
    if (!noted.firstVisible) noted.firstVisible = tree.GetVisibleItemAt(state.firstVisible.visibleIndex);
    return noted;
}
