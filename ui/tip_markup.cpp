// The tip mark-up's walk: tags, colours, fonts, and text runs broken into lines at the column limit.
#include "ui/tip_markup.h"

#include <algorithm>
#include <string>

#include "base/number_text.h"
#include "ui/ui_colours.h"

namespace {

// DrawSegment measures and draws this with a literal length of 6, so a change to the dots needs
// both calls changed with it.
constexpr WCHAR kMore[] = u"......";

// Only text is folded, and only A to Z, so word must be given in lower case. Both have to end
// together: "re" and "redd" each fail against "red".
bool EqualsNoCase(const WCHAR* text, std::int64_t n, const char* word) {
    std::int64_t i = 0;
    for (; i < n && word[i]; ++i) {
        WCHAR c = text[i];
        if (c >= u'A' && c <= u'Z') c += u'a' - u'A';
        if (c != static_cast<WCHAR>(word[i])) return false;
    }
    return i == n && !word[i];
}

bool StartsWith(const std::u16string& text, const char16_t* prefix) { return text.rfind(prefix, 0) == 0; }

bool IsLineBreak(WCHAR c) { return c == u'\n' || c == u'\r'; }

}  // namespace

// A name has to match the whole value. Scheme names are looked up on each call, so they follow the
// scheme in force. Red sits in the low byte: "ff0000" read as a number is 0xFF0000, the same
// colour as "blue".
COLORREF ParseTipColour(const WCHAR* value, std::int64_t n) {
    const struct {
        const char* name;
        int entry;  // -1: the colour itself
        COLORREF colour;
    } names[] = {{"red", -1, 0x0000FF},
                 {"green", -1, 0x00FF00},
                 {"blue", -1, 0xFF0000},
                 {"gray", -1, 0x808080},
                 {"black", -1, 0},
                 {"highlight", kUiColourHighlight, 0},
                 {"lowlight", kUiColourLowlight, 0},
                 {"remark", kUiColourRemark, 0}};
    for (const auto& name : names) {
        if (EqualsNoCase(value, n, name.name))
            return name.entry < 0 ? name.colour : GetUiSchemeColour(name.entry);
    }
    // The hexadecimal reader takes no length, and value need not end at n, so it gets a terminated
    // copy.
    const std::u16string copy(value, n);
    return static_cast<COLORREF>(HexTextToUInt64(copy.c_str()));
}

// What one call of Draw needs and tags may alter. The pen, counts and box colours are members
// instead, because GetSize and the colour getters read them after the walk. base stays unchanged,
// so that an end tag can restore its weight.
struct CTipMarkup::Walk {
    IDrawSurface& surface;
    bool draw;
    LOGFONTW base;
    LOGFONTW font;
    COLORREF textColour;
    std::int64_t maxColumns;
    std::int64_t maxLines;
};

// Measuring and painting take the same path; draw only gates the DrawText calls, which keeps the
// measured size and the painted text in step. Text between tags goes to DrawSegment and tags go to
// ApplyTag, both moving the same pen. Null text counts as empty, and reaching the line limit ends
// the walk, so later tags have no effect.
void CTipMarkup::Draw(IDrawSurface& surface, const WCHAR* text, const LOGFONTW& uiFont, const UiRect& monitor,
                      std::int32_t offset, bool draw) {
    m_penX = kLeftMargin;
    m_penY = kTopMargin;
    m_widestX = kLeftMargin;
    m_lineCount = 0;
    m_column = 0;
    m_background = GetUiSchemeColour(kUiColourBackground);
    m_border = GetUiSchemeColour(kUiColourBorder);
    // The limits 10 and 1 only hold until the font has been measured below.
    Walk walk{surface, draw, uiFont, uiFont, GetUiSchemeColour(kUiColourText), 10, 1};
    surface.SelectFont(walk.font);

    const UiSize w = surface.MeasureText(u"W", 1);
    // At least 1, because the line limit divides by it.
    m_lineHeight = std::max(w.cy + kExtraLineHeight, 1);
    // A monitor 1920 pixels wide with a 12 pixel "W" gives 1920 / 12 - 5 = 155 columns.
    walk.maxColumns = std::max<std::int64_t>(monitor.Width() / std::max(w.cx, 1) - 5, 10);
    // Text may fill about half the monitor's height: with height 1080, offset 20 and 18 pixel
    // lines, (540 - 20) / 18 - 2 = 26 lines.
    walk.maxLines = std::max<std::int64_t>((monitor.Height() / 2 - offset) / m_lineHeight - 2, 1);

    const std::u16string_view all(text ? text : u"");
    std::size_t pos = 0;
    while (pos < all.size()) {
        const std::size_t open = all.find(u"<@", pos);
        if (open != pos) {
            const std::size_t end = open == std::u16string_view::npos ? all.size() : open;
            if (!DrawSegment(walk, all.data() + pos, static_cast<std::int64_t>(end - pos))) return;
            pos = end;
            continue;
        }
        // A tag that is never closed swallows the rest of the text, which is then not drawn.
        const std::size_t close = all.find(u"@>", open + 2);
        const std::size_t tagEnd = close == std::u16string_view::npos ? all.size() : close;
        pos = close == std::u16string_view::npos ? all.size() : close + 2;
        ApplyTag(walk, all.data() + open + 2, static_cast<std::int64_t>(tagEnd - open - 2), pos < all.size());
    }
}

// Does not update m_widestX; DrawSegment has recorded the width before it breaks a line.
void CTipMarkup::NewLine(std::int32_t height) {
    m_penX = kLeftMargin;
    m_column = 0;
    ++m_lineCount;
    m_penY += height;
}

// Unknown tags change nothing and are not shown. End tags go back to fixed defaults, not to the
// state before the matching start tag, so tags do not nest: one "/b" ends any number of "b".
void CTipMarkup::ApplyTag(Walk& walk, const WCHAR* tag, std::int64_t n, bool textFollows) {
    while (n > 0 && *tag <= 32) ++tag, --n;
    while (n > 0 && tag[n - 1] <= 32) --n;
    if (n == 0) return;
    std::u16string name(tag, n);
    for (char16_t& c : name) {
        if (c >= u'A' && c <= u'Z') c += u'a' - u'A';
    }
    const bool closing = name[0] == u'/';
    // For a tag of "/" alone the name is now empty; name[0] then reads the terminator and no
    // branch matches.
    if (closing) name.erase(0, 1);
    const std::size_t equals = name.find(u'=');
    const auto value = [&] {
        return equals == std::u16string::npos
                   ? COLORREF(0)
                   : ParseTipColour(name.c_str() + equals + 1,
                                    static_cast<std::int64_t>(name.size() - equals - 1));
    };

    const LOGFONTW before = walk.font;
    if (name == u"b" || name == u"bold") {
        walk.font.lfWeight = closing ? walk.base.lfWeight : kFontWeightBold;
    } else if (name == u"i" || name == u"italic") {
        walk.font.lfItalic = !closing;
    } else if (name == u"u" || name == u"underline") {
        walk.font.lfUnderline = !closing;
    } else if (name == u"s" || name == u"strikeout") {
        walk.font.lfStrikeOut = !closing;
    } else if (name[0] == u'c') {
        // Any name starting with "c" sets the text colour, so "c=red" and "color=red" do the same.
        // Without "=" the colour is 0, black.
        walk.textColour = closing ? GetUiSchemeColour(kUiColourText) : value();
    } else if (name == u"br") {
        // A break with nothing after it is dropped, so it adds no empty line at the bottom.
        if (!closing && textFollows) NewLine(m_lineHeight);
    } else if (name == u"p") {
        // A start tag breaks only when the pen has left the margin, so "/p" followed by "p" gives
        // one gap, not two. The gap is one and a half lines: 27 pixels for a line height of 18.
        if (textFollows && (closing || m_penX > kLeftMargin)) NewLine(m_lineHeight * 3 / 2);
    } else if (StartsWith(name, u"backcolor")) {
        m_background = closing ? GetUiSchemeColour(kUiColourBackground) : value();
    } else if (StartsWith(name, u"bordercolor")) {
        m_border = closing ? GetUiSchemeColour(kUiColourBorder) : value();
    }
    if (!(walk.font == before)) walk.surface.SelectFont(walk.font);
}

// Draws one text run; false when the line limit stops the drawing.
bool CTipMarkup::DrawSegment(Walk& walk, const WCHAR* run, std::int64_t n) {
    // Break tags count lines without checking the limit, so it may already be reached here.
    if (m_lineCount >= walk.maxLines) return false;
    std::int64_t start = 0;
    // Starts from the columns used by earlier runs on this line, since a tag in mid-line does not
    // restart the count.
    std::int64_t column = m_column;
    for (;;) {
        // Find the end of the line that starts at start, and where the next one starts.
        std::int64_t end = n;
        std::int64_t next = n;
        bool broken = false;
        for (std::int64_t i = start; i < n; ++i) {
            if (IsLineBreak(run[i])) {
                end = i;
                // "\r\n" is one break: in "a\r\nb" the line ends at 1 and the next starts at 3.
                next = i + (run[i] == u'\r' && i + 1 < n && run[i + 1] == u'\n' ? 2 : 1);
                broken = true;
                break;
            }
            // Breaks fall after a count of units, not between words. When a line break follows
            // directly, the scan goes on to it; breaking here as well would leave an empty line.
            if (++column >= walk.maxColumns && !(i + 1 < n && IsLineBreak(run[i + 1]))) {
                end = next = i + 1;
                broken = true;
                break;
            }
        }
        const bool last = !broken;
        // The last permitted line holds only the dots, whatever the run still has, and false makes
        // Draw stop.
        if (m_lineCount >= walk.maxLines - 1) {
            const std::int32_t width = walk.surface.MeasureText(kMore, 6).cx;
            if (walk.draw)
                walk.surface.DrawText({m_penX, m_penY, m_penX + width, m_penY + m_lineHeight}, kMore, 6,
                                      walk.textColour);
            m_widestX = std::max(m_widestX, m_penX + width);
            m_penX = kLeftMargin;
            ++m_lineCount;
            return false;
        }
        const std::int64_t length = end - start;
        const std::int32_t width = length ? walk.surface.MeasureText(run + start, length).cx : 0;
        if (walk.draw && length) {
            walk.surface.DrawText({m_penX, m_penY, m_penX + width, m_penY + m_lineHeight}, run + start,
                                  length, walk.textColour);
        }
        m_penX += width;
        m_widestX = std::max(m_widestX, m_penX);
        // The pen stays behind the text, so the next run continues on this line, perhaps in
        // another font.
        if (last) {
            m_column += length;
            return true;
        }
        NewLine(m_lineHeight);
        m_column = 0;
        column = 0;
        start = next;
    }
}
