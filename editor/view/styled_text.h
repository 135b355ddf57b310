// StyledText: a text with one colour style per character, so that syntax colours, the selection, found
// text, a double-clicked word and the bracket pair can be laid over each other and then drawn with one
// text output per run of equal style.
#pragma once

#include <cstdint>

#include "base/mem.h"
#include "port/win_types.h"
#include "ui/log_font.h"
#include "ui/ui_geometry.h"

class CCharAdvanceCache;
class IDrawSurface;

inline constexpr std::int32_t kNoStyleColour = -1;  // text: not drawn; background: transparent

struct CharStyle {
    std::int32_t textColour;
    std::int32_t background;
    std::int64_t italic;
};
static_assert(sizeof(CharStyle) == 16);

// What a styled text is drawn with: the surface, the measuring cache (runs are placed at the x its sums
// give), the colour table the styles index, the two editor fonts and the editor's text height.
struct StyledTextDevice {
    IDrawSurface& surface;
    CCharAdvanceCache& measure;
    const COLORREF* colours;
    const LOGFONTW& font;
    const LOGFONTW& italicFont;
    std::int32_t lineHeight;
};

class StyledText {
public:
    // The text is not copied and must outlive the drawing.
    void Init(const WCHAR* text, std::int64_t length, std::int32_t textColour, std::int32_t background);
    // Characters [min, max) of the two ends (clamped to the text): all three fields, or only the
    // background when textColour is kNoStyleColour.
    void SetRange(std::int64_t from, std::int64_t to, std::int32_t textColour, bool italic,
                  std::int32_t background);
    // Styles every occurrence of word in the first limit characters, leaving selected characters
    // (background 19) alone.
    void HighlightOccurrences(std::int64_t limit, const WCHAR* word, bool ignoreCase, bool wholeWord,
                              std::int32_t textColour, std::int32_t background);
    // Draws from character start at (x, y), or as segmentCount segments each starting segmentStarts[i]
    // H + 3 pixels below the last; with clip, nothing outside it is touched.
    void Draw(const StyledTextDevice& device, std::int64_t start, std::int32_t x, std::int32_t y,
              std::int64_t segmentCount, const std::int64_t* segmentStarts, const UiRect* clip) const;
    void Free() { m_styles.Free(); }

    const WCHAR* GetText() const { return m_text; }
    std::int64_t GetLength() const { return m_length; }
    CharStyle* GetStyles() const { return reinterpret_cast<CharStyle*>(m_styles.GetBlock()); }

private:
    // Draws [from, to) on one line; returns the x after it.
    std::int32_t DrawSegment(const StyledTextDevice& device, const WCHAR* shown, std::int64_t from,
                             std::int64_t to, std::int32_t x, std::int32_t y) const;

    const WCHAR* m_text = nullptr;
    std::int64_t m_length = 0;
    CMMem m_styles;
};
