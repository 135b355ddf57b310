// Painting the HTML view's positioned items, and lighting up the link under the pointer.
#pragma once

#include "ui/draw_surface.h"
#include "ui/html_view_doc.h"

// Draws the items that meet the clip rectangle, moved by the offsets; the background is already filled.
// An image that cannot be drawn is dropped from its item.
void PaintHtmlItems(IDrawSurface& surface, std::int32_t xOffset, std::int32_t yOffset, CHTMLItemList& items,
                    const CHTMLViewColors& colours, const UiRect& clip);

// Marks the pieces of the hovered link run (none for null) and unmarks the others; update receives
// the moved rectangle of every piece that changed, clipped at 0. True when something must be repainted.
bool UpdateLinkHover(const CHTMLViewDoc& doc, std::int32_t xOffset, std::int32_t yOffset,
                     const CHTMLViewItem* hovered, UiRect& update);
