// Drawing buttons in the scheme's colours.
#include "ui/button_look.h"

#include "port/wide_crt.h"

namespace {
// A push button gets its frame, a second one inside it when pushed, checked or hot, and a centred
// label. The other kinds draw a box first and start the label from its right edge. Both paths end
// in the same label routine, and positions are worked out in whole pixels from the rectangle
// passed in.
constexpr std::int32_t kTextGap = 3;

// A check mark inside the box.
void DrawCheckMark(IDrawSurface& surface, const UiRect& box, COLORREF colour) {
    const std::int32_t w = box.Width();
    // Multiplying before dividing keeps the integer fractions: a box 13 wide gives offsets (3, 6),
    // (5, 9) and (9, 3), a short stroke down and a long one up.
    const UiPoint a{box.left + w / 4, box.top + w / 2};
    const UiPoint b{box.left + w * 2 / 5, box.top + w * 7 / 10};
    const UiPoint c{box.left + w * 3 / 4, box.top + w * 3 / 10};
    surface.DrawLine(a, b, colour, 2);
    surface.DrawLine(b, c, colour, 2);
}

// A round box, drawn as an octagon, with a dot when checked.
void DrawRadioBox(IDrawSurface& surface, const UiRect& box, bool checked, COLORREF colour) {
    const std::int32_t cut = box.Width() / 3;
    // Right and bottom lie one past the last pixel, hence the -1: a width of 13 gives cut 4 and a
    // top edge from 4 to 8.
    const UiPoint corners[] = {{box.left + cut, box.top},
                               {box.right - 1 - cut, box.top},
                               {box.right - 1, box.top + cut},
                               {box.right - 1, box.bottom - 1 - cut},
                               {box.right - 1 - cut, box.bottom - 1},
                               {box.left + cut, box.bottom - 1},
                               {box.left, box.bottom - 1 - cut},
                               {box.left, box.top + cut}};
    // The modulo joins the last corner to the first, closing the outline.
    for (std::size_t i = 0; i < std::size(corners); ++i)
        surface.DrawLine(corners[i], corners[(i + 1) % std::size(corners)], colour, 1);
    if (checked) {
        const std::int32_t inset = box.Width() / 3;
        surface.FillRect({box.left + inset, box.top + inset, box.right - inset, box.bottom - inset}, colour);
    }
}

void DrawLabel(IDrawSurface& surface, const UiRect& rect, const WCHAR* text, bool centred, COLORREF colour) {
    const std::int64_t n = wcslen(text);
    if (n == 0) return;
    const UiSize size = surface.MeasureText(text, n);
    UiRect line = rect;
    // Text wider than the rectangle makes the difference negative: 50 in 40 moves the left edge
    // back by 5, outside the rectangle.
    if (centred) line.left += (rect.Width() - size.cx) / 2;
    line.top += (rect.Height() - size.cy) / 2;
    line.bottom = line.top + size.cy;
    surface.DrawText(line, text, n, colour);
}
}  // namespace

UiRect ButtonBoxRect(const UiRect& rect) {
    return {rect.left, rect.top, rect.left + rect.Height(), rect.bottom};
}

void DrawSchemeButton(IDrawSurface& surface, const UiRect& rect, ButtonKind kind, ButtonState state,
                      const WCHAR* text, COLORREF textColour, COLORREF frameColour) {
    if (kind == ButtonKind::Push) {
        surface.FrameRect(rect, frameColour);
        UiRect inner = rect;
        // The three states look alike, and the label stays put because the inner rectangle has the
        // same centre.
        if (state.pushed || state.checked || state.hot) {
            inner = {rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
            surface.FrameRect(inner, frameColour);
        }
        DrawLabel(surface, inner, text, true, textColour);
        return;
    }
    const UiRect box = ButtonBoxRect(rect);
    if (kind == ButtonKind::Check) {
        surface.FrameRect(box, frameColour);
        if (state.pushed)
            surface.FrameRect({box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, frameColour);
        if (state.checked) DrawCheckMark(surface, box, frameColour);
    } else {
        DrawRadioBox(surface, box, state.checked, frameColour);
    }
    DrawLabel(surface, {box.right + kTextGap, rect.top, rect.right, rect.bottom}, text, false, textColour);
}
