// The laid-out page of an HTML view: one pass turns the source text into positioned items, the links
// among them and the images they show.
#pragma once

#include "base/obj_array.h"
#include "ui/html_view_item.h"
#include "ui/text_metrics.h"

class CHTMLViewDoc {
public:
    CHTMLViewDoc() = default;
    CHTMLViewDoc(const CHTMLViewDoc&) = delete;
    CHTMLViewDoc& operator=(const CHTMLViewDoc&) = delete;

    // One pass over the source with the style: tokenising, layout, line alignment and the margin shift.
    // Empties the document first.
    void Build(ITextMetrics& device, const WCHAR* source, const CHTMLViewStyle& style);
    // Drops the items, the links and every cached image; the document is not built any more.
    void Clear();

    // The image of a source path resolved against the base folder: the cached one, else read and
    // decoded and cached. Null when it cannot be had.
    CHTMLImageObject* GetImage(const WCHAR* baseFolder, const WCHAR* source);

    bool IsBuilt() const { return m_built; }
    const CHTMLItemList& GetItems() const { return m_items; }
    CHTMLItemList& GetItems() { return m_items; }
    // The items whose link target is not empty, in item order.
    const CHTMLLinkList& GetLinks() const { return m_links; }
    // The first link item whose rectangle holds the point (content coordinates), or null.
    CHTMLViewItem* FindLinkAt(std::int32_t x, std::int32_t y) const;
    // The first bookmark item with the id, or null.
    const CHTMLViewItem* FindBookmark(std::int64_t id) const;
    // The largest right and bottom edges over all items (0 without items).
    UiSize GetExtent() const;

private:
    bool m_built = false;
    CMRefArray m_images;
    CHTMLItemList m_items;
    CHTMLLinkList m_links;
};
