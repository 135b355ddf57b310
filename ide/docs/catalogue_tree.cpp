// The library manual's tree as plain data.
#include "ide/docs/catalogue_tree.h"

#include <algorithm>

#include "base/string_sort_array.h"

CCatalogueTree::Handle CCatalogueTree::Insert(Handle parent, const WCHAR* text, std::int32_t image,
                                              std::int32_t selectedImage, bool bold, std::int64_t value,
                                              bool sorted) {
    Item& item = m_items.emplace_back();
    item.text = text ? text : u"";
    item.image = image;
    item.selectedImage = selectedImage;
    item.bold = bold;
    item.value = value;
    item.parent = parent;
    const Handle handle = Handle(m_items.size());
    std::vector<Handle>& siblings = At(parent).children;
    // An item that sorts after the last sibling is appended without a search: outlines mostly come in
    // order already.
    const auto before = [&](Handle other) {
        return CompareTextNoCase(item.text.c_str(), Get(other).text.c_str()) < 0;
    };
    if (!sorted || siblings.empty() || !before(siblings.back())) {
        siblings.push_back(handle);
    } else {
        siblings.insert(std::upper_bound(siblings.begin(), siblings.end(), handle,
                                         [&](Handle, Handle other) { return before(other); }),
                        handle);
    }
    return handle;
}

void CCatalogueTree::Clear() {
    m_items.clear();
    m_root = Item{};
}

CCatalogueTree::Handle CCatalogueTree::GetTopLevel(Handle item) const {
    while (item && Get(item).parent) item = Get(item).parent;
    return item;
}
