// The library manual's tree as plain data.
#include "ide/docs/catalogue_tree.h"

#include <algorithm>
#include <new>

#include "base/doc_info_records.h"
#include "base/string_sort_array.h"

// Stores the manual's items in blocks that never move and links them by handles, numbers counting
// from 1 in order of insertion. Insert takes a slot from Emplace, fills it and puts its handle
// among the parent's children, at the end or at its place by text. A caller with many children can
// append them unsorted and call PlaceChildren once, which gives the order that sorted inserts
// would have given. Clear destroys the items, after which earlier handles must not be used.
CCatalogueTree::Handle CCatalogueTree::Insert(Handle parent, const WCHAR* text, std::int32_t image,
                                              std::int32_t selectedImage, bool bold, std::int64_t value,
                                              bool sorted) {
    Item& item = Emplace();
    item.text = text ? text : u"";
    item.image = image;
    item.selectedImage = selectedImage;
    item.bold = bold;
    item.value = value;
    item.parent = parent;
    // Emplace has already counted the item, so the count is its one-based handle: the first item
    // gets 1, and 0 stays free for the root.
    const Handle handle = m_count;
    CCatalogueChildList& siblings = At(parent).children;
    if (sorted)
        InsertAtItsPlace(siblings, handle);
    else
        siblings.push_back(handle);
    return handle;
}

bool CCatalogueTree::SortsBefore(Handle a, Handle b) const {
    return CompareTextNoCase(Get(a).text.c_str(), Get(b).text.c_str()) < 0;
}

void CCatalogueTree::InsertAtItsPlace(CCatalogueChildList& siblings, Handle item) const {
    // An item that sorts after the last sibling is appended without a search: outlines mostly come in
    // order already.
    if (siblings.empty() || !SortsBefore(item, siblings.back())) {
        siblings.push_back(item);
    } else {
        // upper_bound finds the first sibling that sorts after the item, so the item lands behind
        // its equals: a new B among a, b, c goes between b and c.
        siblings.insert(std::upper_bound(siblings.begin(), siblings.end(), item,
                                         [&](Handle a, Handle b) { return SortsBefore(a, b); }),
                        item);
    }
}

void CCatalogueTree::PlaceChildren(Handle item, std::size_t from) {
    CCatalogueChildList& children = At(item).children;
    // Nothing was appended, so the order stays as it is.
    if (from >= children.size()) return;
    const auto before = [&](Handle a, Handle b) { return SortsBefore(a, b); };
    const auto appended = children.begin() + std::ptrdiff_t(from);
    if (std::is_sorted(children.begin(), appended, before)) {
        // One-by-one inserts into sorted siblings keep equals in their order: a stable merge.
        SortByText(appended, children.end());
        // Where texts are equal, the merge keeps the earlier children ahead of the appended ones,
        // as single inserts would.
        std::inplace_merge(children.begin(), appended, children.end(), before);
        return;
    }
    // Copied out first, because the erase and the inserts below rewrite the list these handles
    // stand in.
    const std::vector<Handle> pending(appended, children.end());
    children.erase(children.begin() + std::ptrdiff_t(from), children.end());
    for (const Handle handle : pending) InsertAtItsPlace(children, handle);
}

void CCatalogueTree::SortByText(Handle* first, Handle* last) const {
    struct Keyed {
        std::uint64_t key;   // the first four units
        std::uint64_t next;  // the four after them
        Handle handle;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(std::size_t(last - first));
    for (const Handle* at = first; at != last; ++at) {
        const WCHAR* text = Get(*at).text.c_str();
        // For abcdef the key covers abcd and next covers ef; abc leaves the key's last unit zero,
        // so nothing past its end is read.
        const std::uint64_t key = DocStructNameKey(text);
        // The last unit of the key is not the end only for a text of four units or more.
        keyed.push_back({key, (key & 0xFFFF) != 0 ? DocStructNameKey(text + 4) : 0, *at});
    }
    // Texts are compared only for equal key pairs, and the stable sort leaves full equals in their
    // given order.
    std::stable_sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
        if (a.key != b.key) return a.key < b.key;
        return a.next != b.next ? a.next < b.next : SortsBefore(a.handle, b.handle);
    });
    for (const Keyed& entry : keyed) *first++ = entry.handle;
}

CCatalogueTree::Item& CCatalogueTree::Emplace() {
    const std::uint64_t index = std::uint64_t(m_count);
    // With n blocks there are 64 * (2^n - 1) slots: 0, 64, 192, 448. The next block is due when
    // the index reaches that total, which also covers the first item of an empty tree.
    if (index == kFirstBlock * ((std::uint64_t(1) << m_blocks.size()) - 1)) {
        const std::size_t slots = std::size_t(kFirstBlock << m_blocks.size());
        // Raw memory only; the items are constructed one by one below.
        m_blocks.emplace_back(static_cast<Item*>(::operator new(slots * sizeof(Item))));
    }
    Item* item = new (&Slot(index)) Item;
    ++m_count;
    return *item;
}

void CCatalogueTree::Clear() {
    // FreeBlock releases memory without running destructors, so the items taken so far are
    // destroyed here, before the blocks go.
    for (std::int64_t i = 0; i < m_count; ++i) Slot(std::uint64_t(i)).~Item();
    m_blocks.clear();
    m_count = 0;
    // The root lies outside the blocks, so its list of children has to be reset separately.
    m_root = Item{};
}

// Climbs until an item's parent is 0, the root; a handle of 0 skips the loop and comes back as 0.
CCatalogueTree::Handle CCatalogueTree::GetTopLevel(Handle item) const {
    while (item && Get(item).parent) item = Get(item).parent;
    return item;
}
