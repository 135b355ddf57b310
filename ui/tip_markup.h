// The tip mark-up: text with tags between "<@" and "@>" (colours, bold, italic, underline, strikeout,
// line and paragraph breaks, background and border colour), measured and drawn through the drawing
// interface, lines broken by character count at a column limit and cut with "......" at a line limit.
#pragma once

#include <cstdint>

#include "port/win_types.h"
#include "ui/draw_surface.h"

// A tip colour: "red", "green", "blue", "gray", "black", the scheme's "highlight", "lowlight" and
// "remark" (without case), else the number of the leading hexadecimal digits as 0x00BBGGRR.
COLORREF ParseTipColour(const WCHAR* value, std::int64_t n);

class CTipMarkup {
public:
    static constexpr std::int32_t kLeftMargin = 5;
    static constexpr std::int32_t kTopMargin = 5;
    static constexpr std::int32_t kExtraLineHeight = 2;

    // Walks the mark-up with uiFont as the base font; monitor bounds the columns and lines, offset is the
    // tip's distance from its anchor. With draw false only measures.
    void Draw(IDrawSurface& surface, const WCHAR* text, const LOGFONTW& uiFont, const UiRect& monitor,
              std::int32_t offset, bool draw);

    // The client size the last walk needs.
    UiSize GetSize() const { return {kLeftMargin + m_widestX, m_penY + m_lineHeight + kTopMargin}; }
    // The colours in force at the end of the last walk (the rectangle is painted with them).
    COLORREF GetBackground() const { return m_background; }
    COLORREF GetBorder() const { return m_border; }
    std::int64_t GetLineCount() const { return m_lineCount; }

private:
    struct Walk;
    bool DrawSegment(Walk& walk, const WCHAR* run, std::int64_t n);
    void ApplyTag(Walk& walk, const WCHAR* tag, std::int64_t n, bool textFollows);
    void NewLine(std::int32_t height);

    std::int32_t m_penX = kLeftMargin;
    std::int32_t m_penY = kTopMargin;
    std::int32_t m_widestX = kLeftMargin;
    std::int32_t m_lineHeight = 1;
    std::int64_t m_column = 0;
    std::int64_t m_lineCount = 0;
    COLORREF m_background = 0;
    COLORREF m_border = 0;
};
