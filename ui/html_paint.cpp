// Painting the HTML view's items.
#include "ui/html_paint.h"

#include <algorithm>

#include "ui/html_layout.h"

namespace {

// Blank means no unit above 32; PaintText skips such pieces, so a lone space gets no underline
// either.
bool IsBlankText(const CWString& text) {
    for (const WCHAR* c = text.GetText(); *c; ++c)
        if (*c > 32) return false;
    return true;
}

// Shared by the items of one PaintHtmlItems call, so the interface font and resolution are fetched
// once. The references are only good during that call.
struct CPaintContext {
    IDrawSurface& surface;
    const CHTMLViewColors& colours;
    LOGFONTW guiFont;
    std::int32_t dpi;
};

void PaintText(CPaintContext& context, const CHTMLViewItem& item, const UiRect& rect) {
    if (IsBlankText(item.text)) return;
    const CHTMLFontAttrs& attrs = item.attrs;
    const CHTMLViewColors& colours = context.colours;
    COLORREF colour = attrs.font.colour;
    bool underline = attrs.font.underline != 0;
    if (item.IsLink()) {
        // For links, 1 forces the underline, -1 leaves it to the font flag or the view's settings,
        // and other values turn it off, though hovering can still bring it back when links are
        // coloured.
        underline = attrs.linkUnderline == 1 || (attrs.linkUnderline == -1 && underline);
        if (colours.linksColoured && (item.flags & kHtmlItemHovered)) {
            if (attrs.linkUnderline != 1) underline = colours.underlineHoveredLinks != 0;
            colour = colours.hoveredLinkColour;
        } else if (colours.linksColoured) {
            if (attrs.linkUnderline == -1) underline = colours.underlineLinks != 0;
            colour = colours.linkColour;
        }
        // Comes last so that a link's own colour wins over both the normal and the hovered one.
        if (attrs.linkColour != kNoColour) colour = attrs.linkColour;
    }
    LOGFONTW font;
    MakeHtmlLogFont(attrs.font, context.guiFont, context.dpi, font);
    // Overrides the flag MakeHtmlLogFont copied from the record, which knows nothing of the link
    // rules above.
    font.lfUnderline = underline;
    context.surface.SelectFont(font);
    context.surface.DrawText(rect, item.text.GetText(), item.text.GetLength(),
                             ResolveHtmlColour(colour, colours));
}

void PaintItem(CPaintContext& context, CHTMLViewItem& item, const UiRect& rect) {
    const CHTMLViewColors& colours = context.colours;
    switch (item.kind) {
        case kHtmlImage: {
            if (!item.image) return;
            const COLORREF backdrop = item.imageColour == kNoColour ? colours.background : item.imageColour;
            if (!item.image->Draw(context.surface, rect, ResolveHtmlColour(backdrop, colours)))
                item.SetImage(nullptr);
            break;
        }
        case kHtmlRule: {
            const COLORREF colour = item.ruleColour == kNoColour ? colours.ruleColour : item.ruleColour;
            const std::int32_t y = (rect.top + rect.bottom) / 2;
            context.surface.DrawLine(UiPoint{rect.left, y}, UiPoint{rect.right, y},
                                     ResolveHtmlColour(colour, colours), 1);
            break;
        }
        case kHtmlBlockStart:
            if (item.blockFill != kNoColour)
                context.surface.FillRect(rect, ResolveHtmlColour(item.blockFill, colours));
            break;
        case kHtmlText:
            PaintText(context, item, rect);
            break;
        default:
            break;
    }
}

}  // namespace

// Item rectangles are in layout coordinates and the offsets move them to the surface, where clip
// is measured. Items are painted in list order, later ones over earlier ones.
void PaintHtmlItems(IDrawSurface& surface, std::int32_t xOffset, std::int32_t yOffset, CHTMLItemList& items,
                    const CHTMLViewColors& colours, const UiRect& clip) {
    if (clip.IsEmpty()) return;
    CPaintContext context{surface, colours, LOGFONTW{}, surface.GetLogPixelsY()};
    surface.GetDefaultGuiFont(context.guiFont);
    for (auto& item : items) {
        UiRect rect = item->rect;
        rect.Offset(xOffset, yOffset);
        if (rect.IsEmpty() || !rect.Intersects(clip)) continue;
        PaintItem(context, *item, rect);
    }
}

bool UpdateLinkHover(const CHTMLViewDoc& doc, std::int32_t xOffset, std::int32_t yOffset,
                     const CHTMLViewItem* hovered, UiRect& update) {
    update = UiRect{};
    // Pieces of a link wrapped over several lines are copies with the same sequence, so all of
    // them light up together; 0 stands for no link.
    const std::int64_t sequence = hovered && hovered->IsLink() ? hovered->sequence : 0;
    for (CHTMLViewItem* link : doc.GetLinks()) {
        const bool lit = sequence != 0 && link->sequence == sequence;
        // Only pieces whose state changes are flipped and added to the area to repaint, so moving
        // within one link yields nothing.
        if (lit == ((link->flags & kHtmlItemHovered) != 0)) continue;
        link->flags ^= kHtmlItemHovered;
        update.Unite(link->rect);
    }
    update.Offset(xOffset, yOffset);
    // Cuts off what is scrolled out at the left and top: a piece from 100 to 120 with offset -110
    // becomes 0 to 10. The flags are already updated even when nothing visible remains and the
    // result is false.
    update.left = std::max(update.left, 0);
    update.top = std::max(update.top, 0);
    return !update.IsEmpty();
}
