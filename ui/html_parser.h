// The HTML view's mark-up: tokenising a source text into document items, the tags and their
// attributes, entities, colour values and lengths.
#pragma once

#include <cstdint>
#include <vector>

#include "base/text_array.h"
#include "ui/html_view_item.h"

class CHTMLViewDoc;

struct CHTMLLength {
    enum Kind : std::int32_t { kNone = 0, kPixels = 1, kPerMille = 2 };
    std::int32_t kind = kNone;
    std::int64_t amount = 0;
};

// What one pass knows while it reads the source.
class CHTMLParseState {
public:
    // width: the layout width after the margins; logPixelsY: the screen's; doc: the image cache
    // (null leaves images out).
    CHTMLParseState(const CHTMLViewStyle& style, std::int64_t width, std::int32_t logPixelsY,
                    CHTMLViewDoc* doc);

    CHTMLViewStyle style;  // zoom clamped to 0.3 ... 3; default size, indent and spacing zoomed
    std::int64_t width;
    std::int32_t logPixelsY;
    std::int64_t nextSequence = 1;
    std::vector<CHTMLFontRecord> fontStack;
    CHTMLFontAttrs attrs;  // in force at the current position
    CHTMLViewDoc* doc;
    std::int64_t blockDepth = 0;  // open p, blockquote and t_div elements
};

// Splits the source into text and tags; text outside every open block is dropped.
void SplitHtmlSource(const WCHAR* source, CHTMLParseState& state, CHTMLItemList& items);
// The effect of one tag (the text between the delimiters, trimmed).
void HandleHtmlTag(const WCHAR* tag, std::int64_t length, CHTMLParseState& state, CHTMLItemList& items);
// name="value" pairs in order; returns their count.
std::int64_t ParseHtmlAttributes(const WCHAR* text, std::int64_t length, CMTextArray& names,
                                 CMTextArray& values);
// A text item with entities decoded and control units made spaces; returns it.
CHTMLViewItem* AddTextItem(CHTMLItemList& items, const WCHAR* text, std::int64_t length,
                           CHTMLParseState& state);
// A colour value: a colour name, "#RRGGBB", "@n" or "@palette_name".
COLORREF ParseHtmlColour(const WCHAR* value);
// "N%" (per-mille), "Ni" (indent units), "Npt" or leading pixels.
CHTMLLength ParseHtmlLength(const WCHAR* value, double indentPoints, std::int32_t logPixelsY);
