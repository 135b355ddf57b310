/*
 * Keeps the contents, metrics and rectangles of three boxes in a bar and paints them. Measure
 * takes the font's sizes, Layout turns them and the bar's width into rectangles, and the hover
 * test and Paint only read those rectangles. So Measure has to come before Layout, and Layout
 * again after either the metrics or the width change. The methods that change contents, metrics or
 * hover return whether anything changed, and repainting is left to the caller.
 */
#include "editor/view/prg_viewer_toolbar.h"

#include <algorithm>

#include "editor/ne_colour_table.h"
#include "editor/ne_doc_setting.h"
#include "editor/view/ne_glyphs.h"
#include "ui/draw_surface.h"

namespace {

constexpr std::int32_t kGap = 10;
constexpr std::int32_t kIconSize = 16;

// The empty caption ends the table, and Measure stops there. Each sub-kind list needs its -1
// within the eight slots; the longest here uses seven. The first record is also what the
// constructor puts into box 2.
const NEMemberFilter kFilters[] = {
    {u"所有", 0, {-1}},
    {u"所有方法", 10, {14, 15, 16, 17, 18, 19, -1}},
    {u"通常方法", 10, {14, 15, -1}},
    {u"静态方法", 9, {15, -1}},
    {u"属性方法", 4, {16, 17, -1}},
    {u"事件定义方法", 5, {18, -1}},
    {u"事件接收方法", 6, {19, -1}},
    {u"变量", 8, {10, 12, -1}},
    {u"常量", 2, {8, 9, -1}},
    {u"常量或变量", 8, {10, 12, 8, 9, -1}},
    {u"", -1, {-1}},
};

std::int64_t Length(const WCHAR* text) {
    std::int64_t n = 0;
    while (text[n]) ++n;
    return n;
}

}  // namespace

const NEMemberFilter* GetNEMemberFilters() { return kFilters; }

CPrgViewerToolbar::CPrgViewerToolbar() { SetBox(2, kFilters[0].image, kFilters[0].caption); }

bool CPrgViewerToolbar::SetBox(int index, int image, const WCHAR* text) {
    if (index < 0 || index >= kBoxCount) return false;
    // A null text counts as an empty one, both for the comparison and for storing.
    const WCHAR* shown = text ? text : u"";
    if (m_boxes[index].image == image && std::u16string_view(m_texts[index].GetText()) == shown) return false;
    m_boxes[index].image = image;
    m_texts[index].Assign(shown);
    return true;
}

// The boxes are text height + 8 high, so the button is at least as wide as it is high, and wider
// only for a wide arrow.
std::int32_t CPrgViewerToolbar::ButtonWidth() const { return std::max(m_arrowWidth, m_textHeight + 8); }

bool CPrgViewerToolbar::Measure(ITextMetrics& device, const LOGFONTW& font, std::int32_t arrowWidth) {
    device.SelectFont(font);
    const UiSize x = device.MeasureText(u"x", 1);
    std::int32_t widest = 0;
    for (const NEMemberFilter* f = kFilters; *f->caption; ++f)
        widest = std::max(widest, device.MeasureText(f->caption, Length(f->caption)).cx);
    const std::int32_t height = x.cy, average = x.cx;
    m_arrowWidth = arrowWidth;
    // Room for the widest caption, the button, three average characters and fixed spacing. With a
    // widest caption of 72, an arrow of 9, a height of 16 and an average of 7 this is 72 + 24 + 21
    // + 38 = 155.
    const std::int32_t filter = widest + std::max(arrowWidth, height + 8) + 3 * average + 38;
    const bool changed = height != m_textHeight || average != m_averageCharWidth || filter != m_filterWidth;
    m_textHeight = height;
    m_averageCharWidth = average;
    m_filterWidth = filter;
    return changed;
}

void CPrgViewerToolbar::Layout(std::int32_t width) {
    const std::int32_t g = ButtonWidth();
    // The 40 is four gaps of 10: both ends and the two between boxes. At width 800 with a filter
    // box of 155 and a button of 24, each side box gets 302, and the boxes start at 10, 322 and
    // 634. In a narrow bar the side boxes stop at their minimum, 77 for an average character of 7,
    // and the last box may run past the right edge.
    const std::int32_t side = std::max((width - m_filterWidth - 40) / 2, g + 5 * m_averageCharWidth + 18);
    std::int32_t x = kGap;
    for (int i = 0; i < kBoxCount; ++i) {
        const std::int32_t w = i < 2 ? side : m_filterWidth;
        m_boxes[i].rect = UiRect{x, 2, x + w, m_textHeight + 10};
        // The button ends 6 pixels inside the box: a box from 10 to 312 with a button width of 24
        // has it from 282 to 306.
        m_boxes[i].button = UiRect{x + w - g - 6, 2, x + w - 6, m_textHeight + 10};
        x += w + kGap;
    }
}

bool CPrgViewerToolbar::OnMouseMove(UiPoint point) {
    // A point in a gap or outside the boxes leaves -1, which clears the highlight.
    int hovered = -1;
    for (int i = 0; i < kBoxCount && hovered < 0; ++i)
        if (m_boxes[i].rect.Contains(point.x, point.y)) hovered = i;
    if (hovered == m_hovered) return false;
    m_hovered = hovered;
    return true;
}

bool CPrgViewerToolbar::OnMouseLeave() {
    if (m_hovered < 0) return false;
    m_hovered = -1;
    return true;
}

void CPrgViewerToolbar::Paint(IDrawSurface& surface, const LOGFONTW& font, UiSize client,
                              const CNEDocSetting& setting, NEGlyphs* glyphs) const {
    surface.SelectFont(font);
    surface.FillRect(UiRect{0, 0, client.cx, client.cy}, setting.GetColour(DRC_B_HEADER_TOOL_BAR));
    surface.DrawLine(UiPoint{0, client.cy - 1}, UiPoint{client.cx, client.cy - 1}, setting.GetColour(DRC_SL_HEADER_TOOL_BAR), 1);
    // Without glyphs the icons and arrows are left out, and the boxes and texts are still drawn.
    const CDeviceBitmap* icons = glyphs ? glyphs->Get(surface, NEGlyphs::kElementIcons) : nullptr;
    const CDeviceBitmap* arrow = glyphs ? glyphs->Get(surface, NEGlyphs::kDropDownArrow) : nullptr;
    for (int i = 0; i < kBoxCount; ++i) {
        const Box& box = m_boxes[i];
        const bool hovered = i == m_hovered;
        const COLORREF fill = setting.GetColour(hovered ? DRC_B_HEADER_COMBO_HIGHLIGHT : DRC_B_HEADER_COMBO);
        const COLORREF text = setting.GetColour(hovered ? DRC_T_HEADER_COMBO_HIGHLIGHT : DRC_T_HEADER_COMBO);
        surface.FillRoundRect(box.rect, 6, fill, fill);
        UiRect area{box.rect.left + 6, box.rect.top, box.button.left - 6, box.rect.bottom};
        if (box.image >= 0) {
            const std::int32_t top = area.top + (area.Height() - kIconSize) / 2;
            // The icons lie side by side in one strip, so image 10 starts at x = 160.
            if (icons) surface.DrawKeyedBitmap(*icons, box.image * kIconSize, UiRect{area.left, top, area.left + kIconSize, top + kIconSize});
            // The icon's 16 pixels and a gap of 4. The text moves over even when the icon bitmap
            // is missing, so its place depends on the box's image alone.
            area.left += 20;
        }
        const WCHAR* t = m_texts[i].GetText();
        std::int64_t n = m_texts[i].GetLength();
        const UiSize size = surface.MeasureText(t, n);
        const std::int32_t y = area.top + (area.Height() - size.cy) / 2;
        if (n > 0 && size.cx <= area.Width()) {
            surface.DrawText(UiRect{area.left, y, area.right, y + size.cy}, t, n, text);
        } else if (n > 0 && area.Width() > 0) {
            // Ended with an ellipsis: the characters that fit before it.
            const std::int32_t dots = surface.MeasureText(u"...", 3).cx;
            CWString shown;
            // The clamp keeps the width from going negative when the area is narrower than the
            // dots.
            shown.AssignN(t, surface.FitText(t, n, std::max(0, area.Width() - dots)));
            shown.Append(u"...");
            surface.DrawText(UiRect{area.left, y, area.right, y + size.cy}, shown.GetText(), shown.GetLength(), text);
        }
        if (arrow) {
            const std::int32_t w = arrow->GetWidth(), h = arrow->GetHeight();
            const std::int32_t ax = box.button.left + (box.button.Width() - w) / 2;
            const std::int32_t ay = box.button.top + (box.button.Height() - h) / 2;
            // The arrow takes the text colour, so it follows the hover highlight together with the
            // text.
            surface.DrawMaskGlyph(*arrow, 0, UiRect{ax, ay, ax + w, ay + h}, text);
        }
    }
}
