// Laying out the HTML view's document items: lines within the layout width, baselines, quotes, blocks,
// rules and images, then the alignment of centred and right-aligned lines.
#pragma once

#include "ui/html_parser.h"
#include "ui/text_metrics.h"

// The font a record stands for: the user-interface font with the record's face (when given), size
// (at the resolution), weight and flags.
void MakeHtmlLogFont(const CHTMLFontRecord& font, const LOGFONTW& guiFont, std::int32_t logPixelsY,
                     LOGFONTW& out);

// Moves positioned copies of the input items into output; links receive the link pieces. indent is
// the width of one quote level and spacing the gap below every line, both in pixels.
void LayoutHtmlItems(ITextMetrics& device, const CHTMLItemList& input, CHTMLItemList& output,
                     const CHTMLParseState& state, std::int32_t indent, std::int32_t spacing,
                     CHTMLLinkList& links);
// Shifts every centred and right-aligned line within the layout width.
void AlignHtmlLines(CHTMLItemList& output, const CHTMLParseState& state);
