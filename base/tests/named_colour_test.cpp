// Colour names and "#" colours of the mark-up.
#include "base/named_colour.h"

#include <gtest/gtest.h>

#include "base/hashed_text.h"

// Looks up mark-up colours by text together with a hash the caller computes from it. Results are
// COLORREF values with red in the lowest byte, so the mark-up order of red, green, blue is
// reversed: "#ff8000" becomes 0x0080FF. "#FFF" is the number 0x000FFF, hence red 0, green 0x0F,
// blue 0xFF. An unknown name or malformed number gives 0, which is also black.
TEST(LookupNamedColour, NamesWithoutCaseAndHexadecimalColours) {
    struct Case {
        const char16_t* text;
        COLORREF colour;
    };
    const Case cases[] = {
        {u"navy", 0x800000},
        {u"NAVY", 0x800000},
        {u"Navy", 0x800000},
        {u"Orange", 0x00A5FF},
        {u"AliceBlue", 0xFFF8F0},
        {u"yellowgreen", 0x32CD9A},
        {u"LightGrey", 0xD3D3D3},
        {u"DarkSlateGray", 0x4F4F2F},
        {u"grey", 0},
        {u"LightGray", 0},
        {u"DimGrey", 0},
        {u"Navy ", 0},
        {u"", 0},
        {nullptr, 0},
        {u"#ff8000", 0x0080FF},
        {u"#FF8000", 0x0080FF},
        {u"#FFF", 0xFF0F00},  // short forms are numbers, not expanded
        {u"#1", 0x010000},
        {u"#", 0},
        {u"#1234567", 0},
        {u"#12G", 0},
        {u"#-12", 0},
    };
    for (const Case& c : cases) {
        // The trace shows the index, since one of the texts is null.
        SCOPED_TRACE(&c - cases);
        EXPECT_EQ(LookupNamedColour(c.text, HashWideTextNoCase(c.text)), c.colour);
    }
}

// A right name with the case-sensitive hash finds nothing, so callers have to pass
// HashWideTextNoCase.
TEST(LookupNamedColour, TheHashMustMatch) {
    EXPECT_EQ(LookupNamedColour(u"red", HashWideTextNoCase(u"red")), 0x0000FFu);
    EXPECT_EQ(LookupNamedColour(u"red", HashWideText(u"red")), 0u);
}
