// The selection's validity check: the items and their parents, checked level by level from the root.
#include "ide/solution_view/selection_check.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "ide/solution/q_filter.h"
#include "ide/solution_view/solution_tree_ctrl.h"

namespace {

struct Link {
    const CSolutionTreeItemData* data = nullptr;
    int parent = -1;  // index of the parent's link; -1 at the tree's root
    int depth = 0;
    bool valid = false;
};

// The items and all their parents, each once, with their depth.
class LinkChain {
public:
    explicit LinkChain(const CSolutionTreeCtrl& tree) : m_tree(tree) {}

    int Add(const wxTreeItemId& item) {
        const auto known = m_index.find(item.GetID());
        if (known != m_index.end()) return known->second;
        const wxTreeItemId parentItem = m_tree.GetItemParent(item);
        const int parent = parentItem.IsOk() ? Add(parentItem) : -1;
        Link link;
        link.data = m_tree.GetData(item);
        link.parent = parent;
        link.depth = parent < 0 ? 0 : links[parent].depth + 1;
        links.push_back(link);
        m_index.emplace(item.GetID(), static_cast<int>(links.size() - 1));
        return static_cast<int>(links.size() - 1);
    }
    int IndexOf(const wxTreeItemId& item) const { return m_index.at(item.GetID()); }

    std::vector<Link> links;

private:
    const CSolutionTreeCtrl& m_tree;
    std::unordered_map<void*, int> m_index;
};

bool ShowsFilter(std::uint32_t kind) { return kind <= kItemModuleFolder; }

// The children of one confirmed holder: one scan of its filters and entries marks those the group
// shows. The scan compares addresses only (an item's object may be gone) and stops once every wanted
// object was met: each object is held once, so a selected entry costs half its holder on average.
void CheckGroup(std::vector<Link>& links, const CQFilter& holder, const std::vector<int>& group) {
    std::vector<std::pair<std::uint64_t, int>> wanted;
    for (const int index : group)
        if (links[index].data->kind <= kItemDocument) wanted.emplace_back(links[index].data->object, index);
    if (wanted.empty()) return;
    std::sort(wanted.begin(), wanted.end());
    const std::uint64_t lowest = wanted.front().first, highest = wanted.back().first;
    std::size_t left = wanted.size();
    const auto mark = [&](const void* object, std::uint32_t kind) {
        const std::uint64_t word = CSolutionTreeItemData::Word(object);
        if (word < lowest || word > highest) return;
        for (auto at = std::lower_bound(wanted.begin(), wanted.end(), std::make_pair(word, -1));
             at != wanted.end() && at->first == word; ++at) {
            const std::uint32_t shown = links[at->second].data->kind;
            links[at->second].valid = shown == kind || (kind == kItemFolder && shown == kItemModuleFolder);
            --left;
        }
    };
    for (std::int64_t i = 0; left > 0 && i < holder.GetChildCount(); ++i) {
        const CQFilter* child = holder.GetChildAt(i);
        mark(child, child->GetKind() == CQFilter::kKindProject ? kItemProject : kItemFolder);
    }
    for (std::int64_t i = 0; left > 0 && i < holder.GetDocFileCount(); ++i)
        mark(holder.GetDocFileAt(i), kItemDocument);
}

// The root item must show the solution's root filter.
void CheckRoots(std::vector<Link>& links, const CQFilter& root, const std::vector<int>& group) {
    for (const int index : group)
        links[index].valid = links[index].data->kind == kItemSolution &&
                             links[index].data->object == CSolutionTreeItemData::Word(&root);
}

}  // namespace

std::unordered_set<void*> CheckItemsInSolution(const CSolutionTreeCtrl& tree, const CQFilter& root,
                                               const std::vector<wxTreeItemId>& items) {
    LinkChain chain(tree);
    for (const wxTreeItemId& item : items)
        if (item.IsOk()) chain.Add(item);
    std::vector<Link>& links = chain.links;
    // Parents before children, the children of one parent side by side.
    std::vector<int> order(links.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return links[a].depth != links[b].depth ? links[a].depth < links[b].depth : links[a].parent < links[b].parent;
    });
    std::vector<int> group;
    for (std::size_t at = 0; at < order.size();) {
        const int parent = links[order[at]].parent;
        group.clear();
        for (; at < order.size() && links[order[at]].parent == parent; ++at)
            if (links[order[at]].data) group.push_back(order[at]);
        if (parent < 0) {
            CheckRoots(links, root, group);
            continue;
        }
        const Link& holder = links[parent];
        if (!holder.valid) continue;
        for (const int index : group) links[index].valid = links[index].data->kind >= kItemFirstClass;
        if (ShowsFilter(holder.data->kind)) CheckGroup(links, *holder.data->ObjectAs<const CQFilter>(), group);
    }
    std::unordered_set<void*> valid;
    for (const wxTreeItemId& item : items)
        if (item.IsOk() && links[chain.IndexOf(item)].valid) valid.insert(item.GetID());
    return valid;
}
