// The HTML view's document: the pass that builds it, its image cache and look-ups over its items.
#include "ui/html_view_doc.h"

#include <algorithm>

#include "base/file_path.h"
#include "base/hashed_text.h"
#include "port/wide_crt.h"
#include "ui/html_layout.h"

// Turns source text into positioned items by running the parser into a temporary list and then
// layout and line alignment into m_items. During parsing the state calls back into GetImage, which
// fills the image cache. The link list holds plain pointers into m_items, so the two must be
// emptied together, as Clear does before each build.
void CHTMLViewDoc::Clear() {
    m_built = false;
    m_images.ReleaseAll();
    m_links.clear();
    m_items.clear();
}

void CHTMLViewDoc::Build(ITextMetrics& device, const WCHAR* source, const CHTMLViewStyle& style) {
    Clear();
    m_built = true;
    const std::int64_t margin = std::max<std::int64_t>(0, style.margin);
    const std::int64_t width = style.layoutWidth - 2 * margin;
    // Without room for a line the document stays empty but still counts as built.
    if (width <= 0) return;
    const std::int32_t dpi = device.GetLogPixelsY();
    CHTMLParseState state(style, width, dpi, this);
    CHTMLItemList input;
    SplitHtmlSource(source, state, input);
    // Points to pixels, rounded: 18 points at 96 dpi give 24. The values come from state.style,
    // where they are already zoomed.
    const auto indent = std::int32_t(dpi * state.style.indent / 72 + 0.5);
    const auto spacing = std::int32_t(dpi * state.style.spacing / 72 + 0.5);
    LayoutHtmlItems(device, input, m_items, state, indent, spacing, m_links);
    AlignHtmlLines(m_items, state);
    if (margin > 0)
        for (auto& item : m_items) item->rect.Offset(std::int32_t(margin), std::int32_t(margin));
}

CHTMLImageObject* CHTMLViewDoc::GetImage(const WCHAR* baseFolder, const WCHAR* source) {
    CWString path(source);
    for (WCHAR* c = path.GetBuffer(); c && *c; ++c)
        if (*c == u'/') *c = u'\\';
    if (!IsEmptyText(baseFolder)) {
        CWString absolute;
        path.Assign(MakeAbsolutePath(baseFolder, path.GetText(), absolute));
    }
    // The hash rules out most entries cheaply; the full comparison then decides, ignoring case.
    const std::uint32_t hash = HashWideTextNoCase(path.GetText());
    for (std::int64_t i = 0; i < m_images.GetCount(); ++i) {
        auto* image = static_cast<CHTMLImageObject*>(m_images.GetAt(i));
        if (image->GetPath().hash == hash && _wcsicmp(image->GetPath().path.GetText(), path.GetText()) == 0)
            return image;
    }
    CHTMLImageObject* image = CHTMLImageObject::LoadFile(path.GetText());
    // A failed load is not remembered, so the next request tries the file again.
    if (image) m_images.Append(image);
    return image;
}

CHTMLViewItem* CHTMLViewDoc::FindLinkAt(std::int32_t x, std::int32_t y) const {
    for (CHTMLViewItem* link : m_links)
        if (link->rect.Contains(x, y)) return link;
    return nullptr;
}

const CHTMLViewItem* CHTMLViewDoc::FindBookmark(std::int64_t id) const {
    for (const auto& item : m_items)
        if (item->kind == kHtmlBookmark && item->bookmarkId == id) return item.get();
    return nullptr;
}

UiSize CHTMLViewDoc::GetExtent() const {
    UiSize extent;
    for (const auto& item : m_items) {
        extent.cx = std::max(extent.cx, item->rect.right);
        extent.cy = std::max(extent.cy, item->rect.bottom);
    }
    return extent;
}
