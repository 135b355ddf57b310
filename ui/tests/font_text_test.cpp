// The font text of settings: items, defaults from the base record, limits and the written form.
#include "ui/font_text.h"

#include <gtest/gtest.h>

#include "ui/display_scale.h"
#include "ui/fixed_text_metrics.h"
#include "ui/tests/gui_test.h"

namespace {

std::u16string Face(const LOGFONTW& font) { return font.lfFaceName; }

LOGFONTW BaseFont() {
    LOGFONTW base;
    base.lfHeight = -20;
    base.lfWeight = kFontWeightBold;
    base.lfItalic = 1;
    base.lfEscapement = base.lfOrientation = 450;
    SetLogFontFace(base, u"Base");
    return base;
}

}  // namespace

TEST(FontText, ItemsOverTheBaseRecord) {
    const CFixedTextMetrics at96(96);
    const LOGFONTW base = BaseFont();
    LOGFONTW font;

    ParseFontTextOn(at96, u", 12", &base, font);  // face kept, size set, the rest of base kept
    EXPECT_EQ(Face(font), u"Base");
    EXPECT_EQ(font.lfHeight, -16);
    EXPECT_EQ(font.lfWeight, kFontWeightBold);
    EXPECT_EQ(font.lfEscapement, 450);

    ParseFontTextOn(at96, u"Arial, 10, 1, 0, 1, 0, -900", &base, font);
    EXPECT_EQ(Face(font), u"Arial");
    EXPECT_EQ(font.lfHeight, -13);
    EXPECT_EQ(font.lfWeight, kFontWeightBold);
    EXPECT_EQ(font.lfItalic, 0);
    EXPECT_EQ(font.lfUnderline, 1);
    EXPECT_EQ(font.lfEscapement, 2700);
    EXPECT_EQ(font.lfOrientation, 2700);

    // Anything but exactly "1" clears a flag; a zero size and an empty escapement change nothing.
    ParseFontTextOn(at96, u"Base, 0, 2, yes, 1 , 01,", &base, font);
    EXPECT_EQ(font.lfHeight, -20);
    EXPECT_EQ(font.lfWeight, kFontWeightNormal);
    EXPECT_EQ(font.lfItalic, 0);
    EXPECT_EQ(font.lfUnderline, 1);
    EXPECT_EQ(font.lfStrikeOut, 0);
    EXPECT_EQ(font.lfEscapement, 450);
}

TEST(FontText, LimitsAndStartingPoints) {
    const CFixedTextMetrics at144(144);
    LOGFONTW font;
    ParseFontTextOn(at144, u"", nullptr, font);  // the user-interface font at 9 points
    EXPECT_EQ(Face(font), u"Fixed");
    EXPECT_EQ(font.lfHeight, -18);

    ParseFontTextOn(at144, u"F, 8, 0, 0, 0, 0, 3700, 1, 1, 1", nullptr, font);  // items past 7 ignored
    EXPECT_EQ(font.lfEscapement, 100);
    EXPECT_EQ(font.lfHeight, -16);

    ParseFontTextOn(at144, u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij", &font, font);  // base is the font itself
    EXPECT_EQ(Face(font), u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcde");
    EXPECT_EQ(font.lfHeight, -16);
}

TEST(FontText, WrittenForm) {
    LOGFONTW font;
    font.lfHeight = -12;
    SetLogFontFace(font, u"F");
    CWString out(u"old");
    EXPECT_EQ(std::u16string(FormatFontTextAtDpi(font, 96, out)), u"F, 9, 0, 0, 0, 0, 0");

    font.lfWeight = 800;
    font.lfStrikeOut = 1;
    font.lfEscapement = 2700;
    SetLogFontFace(font, u"Face, with comma");
    EXPECT_EQ(std::u16string(FormatFontTextAtDpi(font, 96, out)), u", 9, 1, 0, 0, 1, 2700");

    // Read back, the text gives the same record (a bold weight reads as 700).
    LOGFONTW back;
    font.lfWeight = kFontWeightBold;
    font.lfOrientation = font.lfEscapement;
    SetLogFontFace(font, u"宋体");
    ParseFontTextOn(CFixedTextMetrics(96), FormatFontTextAtDpi(font, 96, out), &font, back);
    EXPECT_EQ(back, font);
}

class FontTextOnScreen : public GuiTest {};

TEST_F(FontTextOnScreen, StartsFromTheUserInterfaceFont) {
    LOGFONTW font;
    ParseFontText(u", , 1", nullptr, font);
    EXPECT_NE(font.lfFaceName[0], 0);
    EXPECT_EQ(font.lfHeight, -PointsToPixels(9));
    EXPECT_EQ(font.lfWeight, kFontWeightBold);
    CWString text;
    FormatFontText(font, text);
    EXPECT_TRUE(text.EndsWith(u", 9, 1, 0, 0, 0, 0"));
}
