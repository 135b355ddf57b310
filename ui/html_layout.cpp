// One layout pass over the HTML view's items.
#include "ui/html_layout.h"

#include <algorithm>

#include "port/wide_crt.h"

namespace {

// Every other character, digits and accented letters included, counts as a place where
// CountToPlace may break a line.
bool IsAsciiLetter(WCHAR c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// Fills one line at a time. Place appends positioned copies to the output at the pen; EndLine
// shifts the line's pieces to a common baseline and moves down. Finish must follow the last item,
// since the last line may never reach EndLine.
class CHtmlLayout {
public:
    CHtmlLayout(ITextMetrics& device, CHTMLItemList& output, CHTMLLinkList& links,
                const CHTMLParseState& state, std::int32_t indent, std::int32_t spacing)
        : m_device(device),
          m_output(output),
          m_links(links),
          m_width(state.width),
          m_indent(indent),
          m_spacing(spacing),
          m_half(spacing / 2),
          m_dpi(device.GetLogPixelsY()) {
        device.GetDefaultGuiFont(m_guiFont);
    }

    void Place(const CHTMLViewItem& item);
    // The baselines of the last line.
    void Finish() { AlignBaselines(); }

private:
    std::int64_t LineLeft(const CHTMLViewItem& item) const;
    void OpenBlock(const CHTMLViewItem& item);
    void CloseBlock();
    void AddMark(const CHTMLViewItem& item);
    void PlaceFlow(const CHTMLViewItem& item);
    void PlaceRun(const CHTMLViewItem& item, const WCHAR* text, std::int64_t n, std::int64_t lineLeft);
    std::int64_t CountToPlace(const CHTMLViewItem& item, const WCHAR* text, std::int64_t n,
                              std::int64_t start);
    void Emit(const CHTMLViewItem& item, const WCHAR* text, std::int64_t n, std::int64_t lineLeft);
    void AlignBaselines();
    void EndLine();

    ITextMetrics& m_device;
    CHTMLItemList& m_output;
    CHTMLLinkList& m_links;
    const std::int64_t m_width;
    const std::int32_t m_indent;   // a
    const std::int32_t m_spacing;  // b
    const std::int32_t m_half;     // v
    const std::int32_t m_dpi;
    LOGFONTW m_guiFont;
    // Pixels used on the current line, counted from LineLeft and not from the view's edge; 0 is
    // also the test for a line with nothing on it yet.
    std::int64_t m_penX = 0;
    std::int64_t m_lineTop = 0;
    // Output index where the current line begins; AlignBaselines and EndLine work from here to the
    // end of the output.
    std::size_t m_lineFirst = 0;
    std::int32_t m_maxAscent = 0;
    // Copied into each piece; AlignHtmlLines later groups pieces by it.
    std::int64_t m_line = 0;
    // The line top that followed the last ended line with visible height; a rewind returns to it.
    std::int64_t m_contentBottom = 0;
    std::vector<std::size_t> m_blocks;  // output indexes of the open blocks
};

// Inside a block only the quote levels beyond the block's own count, added to its left edge. With
// indent 40, a block at depth 1 and left 30, an item at depth 3 starts at 40 x 2 + 30 = 110.
std::int64_t CHtmlLayout::LineLeft(const CHTMLViewItem& item) const {
    std::int64_t depth = item.attrs.quoteDepth, left = 0;
    if (!m_blocks.empty()) {
        const CHTMLViewItem& block = *m_output[m_blocks.back()];
        depth = std::max<std::int64_t>(0, depth - block.attrs.quoteDepth);
        left = block.rect.left;
    }
    return m_indent * depth + left;
}

void CHtmlLayout::Place(const CHTMLViewItem& item) {
    switch (item.kind) {
        case kHtmlBlockStart:
            OpenBlock(item);
            break;
        case kHtmlBlockEnd:
            CloseBlock();
            break;
        case kHtmlBookmark:
            AddMark(item);
            break;
        case kHtmlRewind:
            // Takes back the empty lines since the last content: if that left the top at 120 and
            // two empty lines moved it to 160, the next line starts at 120 again.
            m_lineTop = m_contentBottom;
            break;
        default:
            PlaceFlow(item);
    }
}

void CHtmlLayout::OpenBlock(const CHTMLViewItem& item) {
    // Must run before the block is pushed, so that LineLeft still measures from the enclosing
    // block.
    std::int64_t x = m_penX + LineLeft(item);
    if (item.blockLeft != 0 && x < item.blockLeft) x = item.blockLeft;
    auto block = std::make_unique<CHTMLViewItem>(item);
    block->line = m_line;
    // Until CloseBlock the rectangle holds only the origin of the contents, which LineLeft reads
    // as their left margin; right and bottom stay 0.
    block->rect = UiRect{std::int32_t(m_half + x), std::int32_t(m_lineTop), 0, 0};
    m_blocks.push_back(m_output.size());
    // The block precedes its contents in the output, so painting in list order puts its fill
    // beneath them.
    m_output.push_back(std::move(block));
    m_penX = 0;
}

// Turns the stored origin into the outer rectangle, at least as wide as the layout. It counts on
// the block's last line having been ended: with spacing 6 and that line's bottom at 100, m_lineTop
// is 106 and the block ends at 103. An end without an open block is ignored.
void CHtmlLayout::CloseBlock() {
    if (m_blocks.empty()) return;
    const std::size_t index = m_blocks.back();
    m_blocks.pop_back();
    std::int64_t right = 0;
    for (std::size_t i = index; i < m_output.size(); ++i)
        if (m_output[i]->kind != kHtmlBlockStart)
            right = std::max<std::int64_t>(right, m_output[i]->rect.right);
    UiRect& rect = m_output[index]->rect;
    rect.left -= m_half;
    rect.top -= m_half;
    rect.right = std::int32_t(std::max<std::int64_t>(m_width, right + m_half));
    rect.bottom = std::int32_t(m_lineTop - m_half);
}

void CHtmlLayout::AddMark(const CHTMLViewItem& item) {
    auto mark = std::make_unique<CHTMLViewItem>(item);
    mark->line = m_line;
    mark->rect =
        UiRect{std::int32_t(m_penX), std::int32_t(m_lineTop), std::int32_t(m_penX), std::int32_t(m_lineTop)};
    m_output.push_back(std::move(mark));
}

void CHtmlLayout::PlaceFlow(const CHTMLViewItem& item) {
    LOGFONTW font;
    MakeHtmlLogFont(item.attrs.font, m_guiFont, m_dpi, font);
    // Selected before any measuring: FitText, MeasureText and GetAscent work with the device's
    // current font, as does the height of an empty line in EndLine.
    m_device.SelectFont(font);
    const std::int64_t lineLeft = LineLeft(item);
    const WCHAR* text = item.text.GetText();
    std::int64_t n = item.text.GetLength();
    if (item.kind != kHtmlText) {
        PlaceRun(item, text, n, lineLeft);
        return;
    }
    // Every line feed ends the line; the text after it is placed as if it were the next item.
    for (;;) {
        const WCHAR* feed = std::find(text, text + n, u'\n');
        if (feed == text + n) {
            PlaceRun(item, text, n, lineLeft);
            return;
        }
        const std::int64_t before = feed - text;
        // A carriage return before the feed is dropped with it: "ab\r\ncd" places "ab", ends the
        // line and goes on with "cd".
        PlaceRun(item, text, before > 0 && text[before - 1] == u'\r' ? before - 1 : before, lineLeft);
        EndLine();
        n -= before + 1;
        text = feed + 1;
        if (n == 0) return;
    }
}

// How many units go on the current line; 0 asks PlaceRun to start a new one. Only text is split,
// anything else is placed whole.
std::int64_t CHtmlLayout::CountToPlace(const CHTMLViewItem& item, const WCHAR* text, std::int64_t n,
                                       std::int64_t start) {
    if (item.kind != kHtmlText) return n;
    std::int64_t count = 0;
    if (start < m_width) {
        const std::int64_t fit = m_device.FitText(text, n, std::int32_t(m_width - start));
        if (fit >= n) {
            count = n;
        } else if (fit > 0) {
            // Backs up over letters to the last break. If 8 units of "hello world" fit, k stops at
            // the space, index 5, and 6 units are placed. A run of letters with no break moves to
            // the next line, or is cut at fit when the line is empty.
            std::int64_t k = fit - 1;
            while (k >= 0 && IsAsciiLetter(text[k])) --k;
            count = k >= 0 ? k + 1 : (m_penX == 0 ? fit : 0);
        }
    }
    // An empty line always takes something, however narrow the layout; otherwise PlaceRun would
    // end lines forever.
    if (count == 0 && m_penX == 0) count = CharUnits(text, n);
    return count;
}

// An item whose text is empty places nothing, and that holds for images and rules too, since the
// loop runs on the text's length.
void CHtmlLayout::PlaceRun(const CHTMLViewItem& item, const WCHAR* text, std::int64_t n,
                           std::int64_t lineLeft) {
    while (n > 0) {
        const std::int64_t count = CountToPlace(item, text, n, lineLeft + m_penX);
        if (count > 0) Emit(item, text, count, lineLeft);
        text += count;
        n -= count;
        if (n == 0) return;
        EndLine();
        // Blanks at a wrap are dropped so the new line starts with visible text; those after a
        // line feed are kept, as PlaceFlow handles that case.
        while (n > 0 && *text <= 32) {
            ++text;
            --n;
        }
    }
}

void CHtmlLayout::Emit(const CHTMLViewItem& item, const WCHAR* text, std::int64_t n, std::int64_t lineLeft) {
    const std::int64_t start = lineLeft + m_penX;
    std::int32_t ascent = m_device.GetAscent();
    UiSize size;
    if (item.kind == kHtmlImage) {
        size = UiSize{item.imageWidth, item.imageHeight};
        // The full height as ascent stands the image on the baseline: beside a 40 pixel image,
        // text with ascent 12 moves down by 28.
        ascent = item.imageHeight;
    } else {
        size = m_device.MeasureText(text, n);
        if (item.kind == kHtmlRule) {
            // A rule not marked long also leaves one indent free on the right: width 500, start 40
            // and indent 40 give 420 pixels instead of 460.
            const std::int64_t room = item.ruleLong ? m_width - start : m_width - start - m_indent;
            size.cx = std::int32_t(std::max<std::int64_t>(size.cx, room));
            // The odd height leaves equal space on both sides of the line painted through the
            // middle: spacing 4 gives 9 rows, 4 above and 4 below.
            size.cy = 2 * m_spacing + 1;
        }
    }
    auto piece = std::make_unique<CHTMLViewItem>(item);
    if (item.kind == kHtmlText) piece->text.AssignN(text, n);
    piece->rect = UiRect{std::int32_t(start), std::int32_t(m_lineTop), std::int32_t(start + size.cx),
                         std::int32_t(m_lineTop + size.cy)};
    piece->ascent = ascent;
    piece->line = m_line;
    // The list only borrows the pointer. It survives growth of the output, which moves the owning
    // pointers and not the items, but not their removal.
    if (piece->IsLink()) m_links.push_back(piece.get());
    m_output.push_back(std::move(piece));
    m_penX += size.cx;
    m_maxAscent = std::max(m_maxAscent, ascent);
}

// Adds an offset to each piece, so it may run only once per line; a second run would shift the
// pieces again.
void CHtmlLayout::AlignBaselines() {
    for (std::size_t i = m_lineFirst; i < m_output.size(); ++i) {
        CHTMLViewItem& item = *m_output[i];
        if (item.IsPlaced()) item.rect.Offset(0, m_maxAscent - item.ascent);
    }
}

void CHtmlLayout::EndLine() {
    // Has to come before the bottoms are read, because the shift can push a piece lower.
    AlignBaselines();
    bool reached = false;
    std::int64_t bottom = m_lineTop;
    for (std::size_t i = m_lineFirst; i < m_output.size(); ++i) {
        const CHTMLViewItem& item = *m_output[i];
        if (item.IsPlaced() && item.rect.bottom > m_lineTop) {
            reached = true;
            bottom = std::max<std::int64_t>(bottom, item.rect.bottom);
        }
    }
    // A line with nothing of visible height still takes the height of a space.
    if (!reached) bottom = m_lineTop + m_device.MeasureText(u" ", 1).cy;
    m_lineTop = bottom + m_spacing;
    if (reached) m_contentBottom = m_lineTop;
    m_lineFirst = m_output.size();
    m_maxAscent = 0;
    m_penX = 0;
    ++m_line;
}

}  // namespace

void MakeHtmlLogFont(const CHTMLFontRecord& font, const LOGFONTW& guiFont, std::int32_t logPixelsY,
                     LOGFONTW& out) {
    out = guiFont;
    if (!font.face.IsEmpty()) SetLogFontFace(out, font.face.GetText());
    // Points to pixels, rounded: 12 points at 96 dots per inch give 16.
    const std::int32_t pixels = std::int32_t(logPixelsY * ClampHtmlFontPoints(font.size) / 72 + 0.5);
    // A negative height asks for character height instead of cell height, and 0 would mean a
    // default size, hence at least one pixel.
    out.lfHeight = pixels > 0 ? -pixels : -1;
    out.lfWidth = 0;
    out.lfWeight = font.bold ? kFontWeightBold : kFontWeightNormal;
    out.lfItalic = font.italic != 0;
    out.lfUnderline = font.underline != 0;
    out.lfStrikeOut = font.strikeout != 0;
}

void LayoutHtmlItems(ITextMetrics& device, const CHTMLItemList& input, CHTMLItemList& output,
                     const CHTMLParseState& state, std::int32_t indent, std::int32_t spacing,
                     CHTMLLinkList& links) {
    // The output should be empty on entry: the first line is taken to begin at index 0, so earlier
    // items would be aligned with it.
    CHtmlLayout layout(device, output, links, state, indent, spacing);
    for (const auto& item : input) layout.Place(*item);
    layout.Finish();
}

// Runs after LayoutHtmlItems, on its line numbers and rectangles. The first piece's alignment
// decides for the whole line; items that are not placed, such as those between two pieces, stay
// where they are.
void AlignHtmlLines(CHTMLItemList& output, const CHTMLParseState& state) {
    std::size_t i = 0;
    while (i < output.size()) {
        if (!output[i]->IsPlaced()) {
            ++i;
            continue;
        }
        const CHTMLViewItem& first = *output[i];
        std::size_t last = i, next = i;
        for (; next < output.size(); ++next) {
            if (!output[next]->IsPlaced()) continue;
            if (output[next]->line != first.line) break;
            last = next;
        }
        const std::int64_t right = output[last]->rect.right;
        std::int64_t shift = 0;
        if (first.attrs.alignment == kHtmlAlignCentre)
            shift = (state.width - right) / 2;
        else if (first.attrs.alignment == kHtmlAlignRight)
            shift = state.width - right - 1;
        if (shift != 0)
            for (std::size_t k = i; k <= last; ++k)
                if (output[k]->IsPlaced()) output[k]->rect.Offset(std::int32_t(shift), 0);
        i = next;
    }
}
