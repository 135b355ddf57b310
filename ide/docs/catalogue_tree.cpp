// The library manual's tree as plain data.
#include "ide/docs/catalogue_tree.h"

#include <algorithm>

#include "base/string_sort_array.h"

CCatalogueTree::Handle CCatalogueTree::Insert(Handle parent, const WCHAR* text, std::int32_t image,
                                              std::int32_t selectedImage, bool bold, std::int64_t value,
                                              bool sorted) {
    Item item;
    item.text = text ? text : u"";
    item.image = image;
    item.selectedImage = selectedImage;
    item.bold = bold;
    item.value = value;
    item.parent = parent;
    m_items.push_back(std::move(item));
    const Handle handle = Handle(m_items.size());
    std::vector<Handle>& siblings = At(parent).children;
    auto place = siblings.end();
    if (sorted) {
        const std::u16string& own = Get(handle).text;
        place = std::upper_bound(siblings.begin(), siblings.end(), handle, [&](Handle, Handle other) {
            return CompareTextNoCase(own.c_str(), Get(other).text.c_str()) < 0;
        });
    }
    siblings.insert(place, handle);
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
