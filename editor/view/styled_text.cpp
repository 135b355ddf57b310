/*
 * Holds one style per character of a text and draws the text in runs of equal style. Init sets
 * every character to a default, SetRange and HighlightOccurrences overwrite parts of it, so a
 * later call wins except where highlighting spares the selection, and Draw paints the result as
 * one row or several. The text is pointed to, not copied, so it must stay alive and unchanged
 * until the last Draw.
 */
#include "editor/view/styled_text.h"

#include <algorithm>
#include <vector>

#include "editor/ne_colour_table.h"
#include "editor/view/char_advance_cache.h"
#include "model/editor_text_helpers.h"
#include "ui/draw_surface.h"

namespace {

bool SameStyle(const CharStyle& a, const CharStyle& b) {
    // Italic is compared as a flag, so two different non-zero values still belong to one run.
    return a.textColour == b.textColour && a.background == b.background && (a.italic != 0) == (b.italic != 0);
}

// The text with control characters as blanks: on the stack up to 1024 units, else on the heap.
class CShownText {
public:
    // Each character below 32 becomes exactly one blank, so indexes into the copy match those into
    // the styles. An object must not be copied: m_text may point into its own local buffer.
    CShownText(const WCHAR* text, std::int64_t length) {
        WCHAR* target = m_local;
        if (length > kLocal) {
            m_heap.resize(std::size_t(length));
            target = m_heap.data();
        }
        for (std::int64_t i = 0; i < length; ++i) target[i] = text[i] < 32 ? u' ' : text[i];
        m_text = target;
    }
    const WCHAR* Get() const { return m_text; }

private:
    static constexpr std::int64_t kLocal = 1024;
    WCHAR m_local[kLocal];
    std::vector<WCHAR> m_heap;
    const WCHAR* m_text;
};

}  // namespace

void StyledText::Init(const WCHAR* text, std::int64_t length, std::int32_t textColour, std::int32_t background) {
    m_text = text;
    m_length = length > 0 ? length : 0;
    const std::int64_t bytes = m_length * std::int64_t(sizeof(CharStyle));
    // Capacity and size are in bytes, not in characters.
    if (m_styles.GetCapacity() < bytes) m_styles.SetSize(bytes);  // only ever grown: rows reuse it
    CharStyle* styles = GetStyles();
    for (std::int64_t i = 0; i < m_length; ++i) styles[i] = CharStyle{textColour, background, 0};
}

void StyledText::SetRange(std::int64_t from, std::int64_t to, std::int32_t textColour, bool italic,
                          std::int32_t background) {
    // The ends may come in either order and beyond the text: from 8 to 3 in a text of length 6
    // styles characters 3, 4 and 5.
    const std::int64_t lo = std::clamp<std::int64_t>(std::min(from, to), 0, m_length);
    const std::int64_t hi = std::clamp<std::int64_t>(std::max(from, to), 0, m_length);
    CharStyle* styles = GetStyles();
    for (std::int64_t i = lo; i < hi; ++i) {
        // Without a text colour only the background changes; the colour and italic set earlier
        // remain.
        if (textColour != kNoStyleColour) styles[i] = CharStyle{textColour, background, italic ? 1 : 0};
        else styles[i].background = background;
    }
}

// Only matches lying wholly before the limit count, as the search sees nothing beyond it. The
// search resumes after each match, so matches never overlap: "aa" in "aaa" is marked once, at 0.
void StyledText::HighlightOccurrences(std::int64_t limit, const WCHAR* word, bool ignoreCase, bool wholeWord,
                                      std::int32_t textColour, std::int32_t background) {
    if (limit < 0 || !word) return;
    limit = std::min(limit, m_length);
    std::int64_t wordLength = 0;
    while (word[wordLength]) ++wordLength;
    CharStyle* styles = GetStyles();
    std::int64_t from = 0;
    while (from < limit) {
        const WCHAR* found =
            FindTextInBuffer(m_text + from, limit - from, word, wordLength, ignoreCase, wholeWord, false);
        if (!found) break;
        const std::int64_t at = found - m_text;
        for (std::int64_t i = at; i < at + wordLength; ++i) {
            // Selected characters keep their style, so the selection has to be set before this
            // call to show through a match.
            if (styles[i].background == DRC_B_SELECTION) continue;
            if (textColour == kNoStyleColour) styles[i].background = background;
            else styles[i] = CharStyle{textColour, background, 0};
        }
        from = at + wordLength;
    }
}

std::int32_t StyledText::DrawSegment(const StyledTextDevice& device, const WCHAR* shown, std::int64_t from,
                                     std::int64_t to, std::int32_t x, std::int32_t y) const {
    const CharStyle* styles = GetStyles();
    device.measure.SelectFont(device.font);
    for (std::int64_t run = from; run < to;) {
        std::int64_t end = run + 1;
        while (end < to && SameStyle(styles[end], styles[run])) ++end;
        const CharStyle& style = styles[run];
        // Measured in the regular font for italic runs too, so turning a run italic does not shift
        // the text after it.
        const std::int32_t width = MeasureTextWidth(device.measure, shown + run, end - run);
        // A run without a text colour draws neither background nor text but still takes up its
        // width.
        if (style.textColour != kNoStyleColour) {
            const UiRect rect{x, y, x + width, y + device.lineHeight};
            if (style.background != kNoStyleColour) device.surface.FillRect(rect, device.colours[style.background]);
            device.surface.SelectFont(style.italic ? device.italicFont : device.font);
            device.surface.DrawText(rect, shown + run, end - run, device.colours[style.textColour]);
        }
        x += width;
        run = end;
    }
    // Leaves the surface on the regular font after a final italic run.
    device.surface.SelectFont(device.font);
    return x;
}

// The start counts only when there are no segments; with them, each is a row of its own beginning
// at x.
void StyledText::Draw(const StyledTextDevice& device, std::int64_t start, std::int32_t x, std::int32_t y,
                      std::int64_t segmentCount, const std::int64_t* segmentStarts, const UiRect* clip) const {
    if (m_length <= 0) return;
    const CShownText shown(m_text, m_length);
    if (clip) device.surface.SetClipRect(*clip);
    if (segmentCount <= 0) {
        DrawSegment(device, shown.Get(), std::clamp<std::int64_t>(start, 0, m_length), m_length, x, y);
    } else {
        for (std::int64_t i = 0; i < segmentCount; ++i) {
            // A segment ends where the next one starts, the last at the end of the text: starts 0,
            // 8 and 15 in a length of 20 give 0 to 8, 8 to 15 and 15 to 20. A next start lying
            // before the current one gives an empty row, not a negative range.
            const std::int64_t from = std::clamp<std::int64_t>(segmentStarts[i], 0, m_length);
            const std::int64_t to = i + 1 < segmentCount ? std::clamp<std::int64_t>(segmentStarts[i + 1], from, m_length)
                                                         : m_length;
            DrawSegment(device, shown.Get(), from, to, x, y);
            // Rows are 3 pixels further apart than the line height: at 16 they start at y, y + 19
            // and y + 38.
            y += device.lineHeight + 3;
        }
    }
    if (clip) device.surface.ResetClip();
}
