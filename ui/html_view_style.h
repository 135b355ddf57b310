// The HTML view's settings: text attributes, the view style a layout pass works from, and the colour
// table painting uses. Colour values below 0x1000000 are colours (0x00BBGGRR); 0x1000000 + n names
// entry n of the palette; kNoColour (-1) leaves a colour unset where a field allows it.
#pragma once

#include <cstdint>

#include "base/wstring.h"
#include "port/win_types.h"

inline constexpr COLORREF kHtmlPaletteColour = 0x1000000;
inline constexpr int kHtmlPaletteSize = 64;
inline constexpr int kHtmlSizeNames = 8;
// Font sizes in points are kept within these, so that every size converts to pixels as an integer.
inline constexpr double kHtmlMinFontPoints = 0.001;
inline constexpr double kHtmlMaxFontPoints = 4096.0;

// The size within the bounds; what is not a number gives the smallest size.
inline double ClampHtmlFontPoints(double points) {
    if (!(points >= kHtmlMinFontPoints)) return kHtmlMinFontPoints;
    return points > kHtmlMaxFontPoints ? kHtmlMaxFontPoints : points;
}

enum HtmlAlignment : std::int32_t { kHtmlAlignLeft = 0, kHtmlAlignCentre = 1, kHtmlAlignRight = 2 };

// Face (empty: the user-interface font's), size in points, flags and colour of a piece of text.
struct CHTMLFontRecord {
    CWString face;
    double size = 9.0;
    std::int64_t bold = 0;
    std::int64_t italic = 0;
    std::int64_t strikeout = 0;
    std::int64_t underline = 0;
    COLORREF colour = 0;

    CHTMLFontRecord() = default;
    CHTMLFontRecord(const CHTMLFontRecord& other) { *this = other; }
    CHTMLFontRecord& operator=(const CHTMLFontRecord& other);
    // The same font: equal faces, sizes within 0.001 and equal flags (the colour does not count).
    bool SameFont(const CHTMLFontRecord& other) const;
};

struct CHTMLFontAttrs {
    std::int32_t alignment = kHtmlAlignLeft;
    CHTMLFontRecord font;
    CWString link;                    // target; empty when the text is no link
    COLORREF linkColour = kNoColour;  // kNoColour: the view's link colours
    std::int64_t linkUnderline = -1;  // 1 always, 0 never, -1 unspecified
    CWString title;                   // hover text of a link
    std::int64_t quoteDepth = 0;

    CHTMLFontAttrs() = default;
    CHTMLFontAttrs(const CHTMLFontAttrs& other) { *this = other; }
    CHTMLFontAttrs& operator=(const CHTMLFontAttrs& other);
    void ResetLink();
};

struct CHTMLViewStyle {
    std::int64_t layoutWidth = 0;  // pixels, set by the view before each pass
    std::int64_t margin = 5;
    WCHAR openChar = u'<';
    WCHAR closeChar = u'>';
    // With another open character that the source does not hold, '<' and '>' are used instead.
    std::int64_t delimiterFallback = 1;
    // For "normal", "big1" ... "big4", "small1" ... "small3".
    double sizeFactors[kHtmlSizeNames] = {1.0, 1.2, 1.4, 1.6, 1.8, 0.8, 0.6, 0.4};
    double zoom = 1.0;
    CHTMLFontAttrs defaultAttrs;
    double indent = 20.0;  // points: one quote level, and the unit of "i" lengths
    double spacing = 4.0;  // points added below every line
    CWString baseFolder;   // of relative image paths; empty for none

    CHTMLViewStyle() = default;
    CHTMLViewStyle(const CHTMLViewStyle& other) { *this = other; }
    CHTMLViewStyle& operator=(const CHTMLViewStyle& other);
};

struct CHTMLViewColors {
    COLORREF background = 0xFFFFFF;
    COLORREF palette[kHtmlPaletteSize] = {0xFFFFFF, 0xE8A200, 0xC0C0C0, 0x000000, 0x404040,
                                          0x404040, 0x808080, 0x4AA657, 0x577AB9, 0x2426ED,
                                          0x000000, 0x404040, 0x808080};
    COLORREF ruleColour = 0xC0C0C0;
    std::int64_t linksColoured = 1;
    COLORREF linkColour = 0xFF0000;
    COLORREF hoveredLinkColour = 0x0099FF;
    std::int64_t underlineLinks = 1;
    std::int64_t underlineHoveredLinks = 1;
};

// The colour a colour value stands for: a palette entry (black past the palette's end) or itself.
COLORREF ResolveHtmlColour(COLORREF value, const CHTMLViewColors& colours);
