// Copying and comparing the HTML view's text attributes and style; resolving palette colours.
#include "ui/html_view_style.h"

#include <cmath>

#include "port/wide_crt.h"

// Copies the view's settings field by field and turns stored colour values into paintable ones.
// Copying a view style runs through the attribute copy, which runs through the font copy, and
// strings go over through Assign. The copy constructors delegate to these operators, so a field
// added to a struct is lost in every copy until its operator lists it too.
CHTMLFontRecord& CHTMLFontRecord::operator=(const CHTMLFontRecord& other) {
    if (this == &other) return *this;
    face.Assign(other.face.GetText());
    size = other.size;
    bold = other.bold;
    italic = other.italic;
    strikeout = other.strikeout;
    underline = other.underline;
    colour = other.colour;
    return *this;
}

bool CHTMLFontRecord::SameFont(const CHTMLFontRecord& other) const {
    // The tolerance makes this no strict equality: 9.0 matches 9.0008 and 9.0008 matches 9.0016,
    // yet 9.0 does not match 9.0016.
    return wcscmp(face.GetText(), other.face.GetText()) == 0 && std::fabs(size - other.size) <= 0.001 &&
           bold == other.bold && italic == other.italic && strikeout == other.strikeout &&
           underline == other.underline;
}

CHTMLFontAttrs& CHTMLFontAttrs::operator=(const CHTMLFontAttrs& other) {
    if (this == &other) return *this;
    alignment = other.alignment;
    font = other.font;
    link.Assign(other.link.GetText());
    linkColour = other.linkColour;
    linkUnderline = other.linkUnderline;
    title.Assign(other.title.GetText());
    quoteDepth = other.quoteDepth;
    return *this;
}

// Alignment, font and quote depth stay as they are; only what belongs to the link goes back to its
// default.
void CHTMLFontAttrs::ResetLink() {
    link.Free();
    linkColour = kNoColour;
    linkUnderline = -1;
    title.Free();
}

CHTMLViewStyle& CHTMLViewStyle::operator=(const CHTMLViewStyle& other) {
    if (this == &other) return *this;
    layoutWidth = other.layoutWidth;
    margin = other.margin;
    openChar = other.openChar;
    closeChar = other.closeChar;
    delimiterFallback = other.delimiterFallback;
    for (int i = 0; i < kHtmlSizeNames; ++i) sizeFactors[i] = other.sizeFactors[i];
    zoom = other.zoom;
    defaultAttrs = other.defaultAttrs;
    indent = other.indent;
    spacing = other.spacing;
    baseFolder.Assign(other.baseFolder.GetText());
    return *this;
}

COLORREF ResolveHtmlColour(COLORREF value, const CHTMLViewColors& colours) {
    // kNoColour, read as unsigned, lies above the range and comes back unchanged.
    if (value < kHtmlPaletteColour || value > 0x1FFFFFF) return value;
    // 0x1000003 gives entry 3; 0x1000040 gives index 64, just past the table, and so black.
    const COLORREF index = value & 0xFFFF;
    return index < kHtmlPaletteSize ? colours.palette[index] : 0;
}
