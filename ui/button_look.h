// The monochrome look of the IDE's buttons in a colour scheme: a push button's frame filling it with
// its text centred, a check box's or radio button's square box at the left as high as the button and
// the text 3 pixels right of it, drawn through the drawing interface.
#pragma once

#include "ui/draw_surface.h"

enum class ButtonKind { Push = 0, Check = 1, Radio = 2 };

struct ButtonState {
    bool checked = false;
    bool pushed = false;
    bool inactive = false;
    bool hot = false;
};

// Draws the button in rect (in the selected font): the frame of its kind in frameColour (the text
// colour; lowlight while inactive), the text on one line, vertically centred, in textColour.
void DrawSchemeButton(IDrawSurface& surface, const UiRect& rect, ButtonKind kind, ButtonState state,
                      const WCHAR* text, COLORREF textColour, COLORREF frameColour);
// The rectangle of a check box's or radio button's box.
UiRect ButtonBoxRect(const UiRect& rect);
