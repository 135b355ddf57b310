// CCatalogueTree: the library manual's tree as plain data (text, images, bold, expanded, a 64-bit value,
// children appended or inserted in text order), which the manual's window mirrors and the tests read.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "base/wstring.h"

class CCatalogueTree {
public:
    using Handle = std::int64_t;  // 0 = the invisible root; items count from 1

    struct Item {
        std::u16string text;
        std::int32_t image = -1;
        std::int32_t selectedImage = -1;
        bool bold = false;
        bool expanded = false;
        std::int64_t value = 0;
        Handle parent = 0;
        std::vector<Handle> children;
    };

    // A new item under parent (0: top level), at the end or at its place by text (ASCII case folded,
    // after its equals).
    Handle Insert(Handle parent, const WCHAR* text, std::int32_t image, std::int32_t selectedImage, bool bold,
                  std::int64_t value, bool sorted);
    void Expand(Handle item) { At(item).expanded = true; }
    void SetExpanded(Handle item, bool expanded) { At(item).expanded = expanded; }
    void Clear();

    const Item& Get(Handle item) const { return item ? m_items[std::size_t(item - 1)] : m_root; }
    Handle GetParent(Handle item) const { return item ? Get(item).parent : 0; }
    // The top-level item above item (item itself when it is one); 0 for 0.
    Handle GetTopLevel(Handle item) const;
    const std::vector<Handle>& GetChildren(Handle item) const { return Get(item).children; }
    std::int64_t GetCount() const { return std::int64_t(m_items.size()); }

private:
    Item& At(Handle item) { return item ? m_items[std::size_t(item - 1)] : m_root; }

    Item m_root;
    std::deque<Item> m_items;  // grows without moving the items it holds
};
