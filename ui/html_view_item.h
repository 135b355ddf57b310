// The document items of the HTML view: one piece of text, image, rule, block or mark with the text
// attributes in force where it stood, positioned by layout.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/obj_array.h"
#include "base/wstring.h"
#include "ui/html_image.h"
#include "ui/html_view_style.h"
#include "ui/ui_geometry.h"

enum HtmlItemKind : std::int32_t {
    kHtmlText = 0,
    kHtmlImage = 1,
    kHtmlRule = 2,
    kHtmlBlockStart = 3,
    kHtmlBlockEnd = 4,
    kHtmlBookmark = 5,
    kHtmlRewind = 6,
};

inline constexpr std::int32_t kHtmlItemHovered = 1;       // a link under the pointer
inline constexpr std::int32_t kHtmlItemParagraphEnd = 2;  // the line feed of a paragraph break
inline constexpr std::int64_t kHtmlMaxBookmarkId = 0xFFFFFF;

class CHTMLViewItem {
public:
    CWString text;  // a text item's characters; a single space for every other kind
    CHTMLFontAttrs attrs;
    std::int32_t kind = kHtmlText;
    std::int32_t flags = 0;
    std::int64_t sequence = 0;  // order of creation in the pass; the pieces of a split item share it
    std::int32_t ascent = 0;
    std::int64_t line = 0;
    UiRect rect;
    std::int32_t ruleLong = 0;
    COLORREF ruleColour = kNoColour;    // kNoColour: the view's rule colour
    CHTMLImageObject* image = nullptr;  // one counted reference
    std::int32_t imageWidth = 0;
    std::int32_t imageHeight = 0;
    COLORREF imageColour = kNoColour;  // for transparent pixels; kNoColour: the view's background
    std::int64_t blockLeft = 0;
    COLORREF blockFill = kNoColour;
    std::int64_t bookmarkId = 1;

    CHTMLViewItem() = default;
    CHTMLViewItem(const CHTMLViewItem& other) { *this = other; }
    CHTMLViewItem& operator=(const CHTMLViewItem& other);
    ~CHTMLViewItem() { SafeReleaseRef(image); }

    // Takes over one reference of the image (null for none) in place of the held one.
    void SetImage(CHTMLImageObject* newImage) { AssignHeldRef(image, newImage); }
    // A text, image or rule: the kinds that take room on a line.
    bool IsPlaced() const { return kind == kHtmlText || kind == kHtmlImage || kind == kHtmlRule; }
    bool IsLink() const { return !attrs.link.IsEmpty(); }
};

using CHTMLItemList = std::vector<std::unique_ptr<CHTMLViewItem>>;
using CHTMLLinkList = std::vector<CHTMLViewItem*>;
