// The child filters of a solution-tree node, in display order, with the name index its searches use.
// Every change of the list goes through this class: an edit updates or drops the node's own index and
// drops the subtree index of every ancestor; a child's rename is told through Changed(). The index is
// built on the first search that needs it, so a tree that is only edited never pays for it.
//
// The solution tree belongs to the IDE's main thread (worker threads never touch it), and the index is
// a cache of that tree: a const search may build it, so searching one tree from two threads at once needs
// the same lock as editing it would.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "ide/solution/append_name_index.h"
#include "ide/solution/flat_name_index.h"
#include "port/win_types.h"

class CQFilter;

class CFilterChildren {
public:
    using List = std::vector<std::unique_ptr<CQFilter>>;

    explicit CFilterChildren(CQFilter& owner) : m_owner(owner) {}
    ~CFilterChildren();
    CFilterChildren(const CFilterChildren&) = delete;
    CFilterChildren& operator=(const CFilterChildren&) = delete;

    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    const std::unique_ptr<CQFilter>& operator[](std::size_t index) const { return m_items[index]; }
    List::const_iterator begin() const { return m_items.begin(); }
    List::const_iterator end() const { return m_items.end(); }

    // The child's parent is not set here: the owner does that.
    void Append(std::unique_ptr<CQFilter> child);
    // Exchanges the lists of two nodes (the callers adopt the children).
    void Exchange(CFilterChildren& other);
    // Any other edit of the list (taking a child out, clearing, sorting, moving a child by one): edit
    // gets the list, and the indexes are dropped when it returns.
    template <typename Edit>
    auto Rearrange(Edit edit) {
        struct Done {
            CFilterChildren& list;
            ~Done() { list.Changed(); }
        } done{*this};
        return edit(m_items);
    }
    // A child's name or the list changed: the index of this node and the subtree index of every
    // ancestor are dropped.
    void Changed();

    // The position of the first child of the kind (or any) named exactly name, other than skip; -1 when
    // none.
    std::int64_t FindOwn(std::u16string_view name, int kind, const CQFilter* skip) const;
    // The first such child, or else the first match in each child's subtree in order.
    CQFilter* FindInSubtree(const WCHAR* name, int kind, const CQFilter* skip) const;

private:
    // A child by its position in the list, with its kind.
    struct Place {
        std::uint32_t position;
        int kind;
    };
    // Name -> places in the list, in order. The index keeps its own copy of the names, so a search reads
    // only the index until it has found its node.
    using NameIndex = CAppendNameIndex<Place>;
    // A filter of the subtree with its kind.
    struct Match {
        CQFilter* filter;
        int kind;
    };
    // Name -> the filters of the subtree below the node, in search order: its own children, then each
    // child's subtree in turn. A search reads this one index only, whatever the depth of its match.
    using SubtreeIndex = CFlatNameIndex<Match>;

    // Own children by name.
    const NameIndex& Own() const;
    const SubtreeIndex& Subtree() const;
    void DropSubtree() { m_subtree.reset(); }

    CQFilter& m_owner;
    List m_items;
    mutable std::unique_ptr<NameIndex> m_own;
    mutable std::unique_ptr<SubtreeIndex> m_subtree;
};
