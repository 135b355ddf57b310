// The scheme look of buttons with the recording surface: the frame of each kind, the check mark and the
// radio dot only when checked, and where the text goes.
#include "ui/button_look.h"

#include <gtest/gtest.h>

#include "ui/recording_surface.h"

namespace {
int Count(const CRecordingSurface& surface, CRecordedDraw::Kind kind) {
    int n = 0;
    for (const CRecordedDraw& d : surface.GetDraws()) n += d.kind == kind;
    return n;
}
const CRecordedDraw& TextOf(const CRecordingSurface& surface) {
    for (const CRecordedDraw& d : surface.GetDraws())
        if (d.kind == CRecordedDraw::Kind::Text) return d;
    static const CRecordedDraw none{};
    return none;
}
}  // namespace

TEST(ButtonLook, FramesTextAndCheckedMarks) {
    const UiRect rect{10, 0, 110, 20};
    const COLORREF text = 0x00EEEEEE, frame = 0x00555555;
    const struct {
        ButtonKind kind;
        bool checked;
        int frames, lines, fills;
        std::int32_t textLeft;
    } cases[] = {
        // A push button: its frame fills it, the text ("ok", 12 pixels) centred.
        {ButtonKind::Push, false, 1, 0, 0, 10 + (100 - 12) / 2},
        {ButtonKind::Push, true, 2, 0, 0, 11 + (98 - 12) / 2},  // pushed in: a second frame inside
        // A check box: a box as high as the button, the mark only when checked, the text 3 right of it.
        {ButtonKind::Check, false, 1, 0, 0, 10 + 20 + 3},
        {ButtonKind::Check, true, 1, 2, 0, 10 + 20 + 3},
        // A radio button: a round box of eight lines, the dot only when checked.
        {ButtonKind::Radio, false, 0, 8, 0, 10 + 20 + 3},
        {ButtonKind::Radio, true, 0, 8, 1, 10 + 20 + 3},
    };
    for (const auto& c : cases) {
        CRecordingSurface surface;
        LOGFONTW font;
        surface.GetDefaultGuiFont(font);
        surface.SelectFont(font);
        ButtonState state;
        state.checked = c.checked;
        DrawSchemeButton(surface, rect, c.kind, state, u"ok", text, frame);
        const int kind = static_cast<int>(c.kind);
        EXPECT_EQ(Count(surface, CRecordedDraw::Kind::Frame), c.frames) << kind << c.checked;
        EXPECT_EQ(Count(surface, CRecordedDraw::Kind::Line), c.lines) << kind << c.checked;
        EXPECT_EQ(Count(surface, CRecordedDraw::Kind::Fill), c.fills) << kind << c.checked;
        const CRecordedDraw& label = TextOf(surface);
        EXPECT_EQ(label.text, u"ok") << kind << c.checked;
        EXPECT_EQ(label.colour, text) << kind << c.checked;
        EXPECT_EQ(label.rect.left, c.textLeft) << kind << c.checked;
        EXPECT_EQ(label.rect.top, (20 - 15) / 2) << kind << c.checked;
        for (const CRecordedDraw& d : surface.GetDraws()) {
            if (d.kind == CRecordedDraw::Kind::Text) continue;
            EXPECT_EQ(d.colour, frame) << kind << c.checked;
        }
    }
    CRecordingSurface surface;
    DrawSchemeButton(surface, rect, ButtonKind::Check, {}, u"", text, frame);
    EXPECT_EQ(Count(surface, CRecordedDraw::Kind::Text), 0);
    EXPECT_EQ(ButtonBoxRect(rect), (UiRect{10, 0, 30, 20}));
}
