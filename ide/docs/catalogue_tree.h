// CCatalogueTree: the library manual's tree as plain data (text, images, bold, expanded, a 64-bit value,
// children appended or inserted in text order), which the manual's window mirrors and the tests read.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/wstring.h"
#include "ide/docs/catalogue_child_list.h"

class CCatalogueTree {
public:
    CCatalogueTree() = default;
    CCatalogueTree(const CCatalogueTree&) = delete;
    CCatalogueTree& operator=(const CCatalogueTree&) = delete;
    ~CCatalogueTree() { Clear(); }

    using Handle = std::int64_t;  // 0 = the invisible root; items count from 1

    struct Item {
        std::u16string text;
        std::int32_t image = -1;
        std::int32_t selectedImage = -1;
        bool bold = false;
        bool expanded = false;
        std::int64_t value = 0;
        Handle parent = 0;
        CCatalogueChildList children;
    };

    // A new item under parent (0: top level), at the end or at its place by text (ASCII case folded,
    // after its equals).
    Handle Insert(Handle parent, const WCHAR* text, std::int32_t image, std::int32_t selectedImage, bool bold,
                  std::int64_t value, bool sorted);
    // Room for more children of item, for a caller that is about to append them; the room grows at
    // least twofold, so callers that append a few children at a time stay linear.
    void ReserveChildren(Handle item, std::size_t more) {
        CCatalogueChildList& children = At(item).children;
        if (children.size() + more > children.capacity())
            children.reserve(std::max(children.size() + more, 2 * children.capacity()));
    }
    // Puts the children of item from the index from on (appended without their places) at their places,
    // as inserting them one by one at their places would have.
    void PlaceChildren(Handle item, std::size_t from);
    void Expand(Handle item) { At(item).expanded = true; }
    void SetExpanded(Handle item, bool expanded) { At(item).expanded = expanded; }
    void Clear();

    const Item& Get(Handle item) const { return item ? Slot(std::uint64_t(item - 1)) : m_root; }
    Handle GetParent(Handle item) const { return item ? Get(item).parent : 0; }
    // The top-level item above item (item itself when it is one); 0 for 0.
    Handle GetTopLevel(Handle item) const;
    const CCatalogueChildList& GetChildren(Handle item) const { return Get(item).children; }
    std::int64_t GetCount() const { return m_count; }

private:
    // Items live in blocks of kFirstBlock, 2 kFirstBlock, 4 kFirstBlock... slots, each allocated when the
    // one before is full and its slots constructed as they are taken: a tree of tens of thousands of
    // items costs a few allocations, and no item moves while the tree grows.
    static constexpr std::uint64_t kFirstBlock = 64;
    struct FreeBlock {
        void operator()(Item* block) const { ::operator delete(block); }
    };

    // The slot of the item at a zero-based index.
    Item& Slot(std::uint64_t index) const {
        const std::uint64_t blockCount = index / kFirstBlock + 1;
        const int block = std::bit_width(blockCount) - 1;
        return m_blocks[std::size_t(block)][index - kFirstBlock * ((std::uint64_t(1) << block) - 1)];
    }
    Item& At(Handle item) { return item ? Slot(std::uint64_t(item - 1)) : m_root; }
    bool SortsBefore(Handle a, Handle b) const;
    // Orders the handles as SortsBefore does, keeping equals in their order. Each text is read once, for
    // its first eight units folded into two keys; texts are compared only where both keys are equal, not
    // two cold texts at every step of a sort of thousands of items (many of which share a prefix).
    void SortByText(Handle* first, Handle* last) const;
    // Puts the item among the siblings at its place by text.
    void InsertAtItsPlace(CCatalogueChildList& siblings, Handle item) const;
    Item& Emplace();

    Item m_root;
    std::vector<std::unique_ptr<Item[], FreeBlock>> m_blocks;
    std::int64_t m_count = 0;
};
