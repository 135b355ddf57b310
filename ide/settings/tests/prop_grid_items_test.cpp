// The settings grid's items without a display: the class each record gets, the number and colour texts,
// the numbering of integer choices and the paths of file items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ide/settings/prop_grid_values.h"
#include "ui/colour_item_text.h"

namespace {

// Checks the conversions behind the grid's items by calling them directly, without a window or a
// catalogue. Most tests are tables of inputs and expected results, so a new case is usually a new
// row. Output variables are reused from one check to the next, which also shows whether a call
// overwrites an old result or leaves it alone, so the order of the checks matters. Text turns a
// CWString into a string that compares by content.
std::u16string Text(const CWString& text) { return text.GetText(); }

TEST(PropGridItems, ClassFollowsValueKindAndEditorKind) {
    using K = PropGridItemClass;
    // The same editor kind can mean different items: 5 is a plain number for a real but a pick
    // list for a text. An editor kind that does not fit falls back to the plain item of its value
    // kind, as with integer 13 or text 14, while value kind 7 gets no item.
    const struct {
        std::int32_t valueKind, editorKind;
        K expected;
    } cases[] = {
        {kPropItemInt, 0, K::kInt},        {kPropItemInt, 1, K::kPickInt},     {kPropItemInt, 2, K::kColour},
        {kPropItemInt, 13, K::kInt},       {kPropItemReal, 0, K::kDouble},     {kPropItemReal, 3, K::kIntensity},
        {kPropItemReal, 4, K::kIntensity}, {kPropItemReal, 5, K::kDouble},     {kPropItemBool, 7, K::kBool},
        {kPropItemText, 0, K::kText},      {kPropItemText, 5, K::kPickText},   {kPropItemText, 6, K::kPickText},
        {kPropItemText, 7, K::kFileName},  {kPropItemText, 10, K::kFileName},  {kPropItemText, 11, K::kPathName},
        {kPropItemText, 12, K::kPathName}, {kPropItemText, 13, K::kFont},      {kPropItemText, 14, K::kText},
        {7, 0, K::kNone},
    };
    for (const auto& c : cases) {
        EDITING_PROP_ITEM record;
        record.valueKind = c.valueKind;
        record.editorKind = c.editorKind;
        EXPECT_EQ(ChoosePropGridItemClass(record), c.expected) << c.valueKind << "/" << c.editorKind;
    }
}

TEST(PropGridItems, RealTextsUseFifteenDigitsAndZeroNearZero) {
    // The cut to "0" lies between 9e-7 and 2e-6 and ignores the sign. One third shows the limit of
    // fifteen digits.
    const struct {
        double value;
        std::u16string text;
    } cases[] = {{0.0, u"0"}, {5e-7, u"0"}, {-9e-7, u"0"}, {2e-6, u"2E-06"}, {0.1, u"0.1"},
                 {1.0 / 3, u"0.333333333333333"}, {-2.5, u"-2.5"}, {1e20, u"1E+20"}};
    CWString text;
    for (const auto& c : cases) EXPECT_EQ(std::u16string(FormatRealItemText(c.value, text)), c.text) << c.value;
}

TEST(PropGridItems, TypedNumbersAreReadWholeOrRefused) {
    double real = 7;
    EXPECT_TRUE(ParseRealItemText(u" 1.5 ", real));
    EXPECT_DOUBLE_EQ(real, 1.5);
    // Blanks around a number are allowed, but anything left over after it refuses the whole text,
    // and so does a full-width digit.
    EXPECT_FALSE(ParseRealItemText(u"1.5x", real));
    EXPECT_FALSE(ParseRealItemText(u"", real));
    EXPECT_FALSE(ParseRealItemText(u"１", real));
    std::int32_t whole = 7;
    EXPECT_TRUE(ParseIntItemText(u"-42", whole));
    EXPECT_EQ(whole, -42);
    EXPECT_FALSE(ParseIntItemText(u"4.2", whole));
    // Too large for 32 bits. The refused texts leave whole at -42, as the last check shows.
    EXPECT_FALSE(ParseIntItemText(u"99999999999", whole));
    EXPECT_EQ(whole, -42);
}

// The edge cases of the items, each reduced to the conversion that decides it.
TEST(PropGridItems, EdgeCasesOfTheItems) {
    // A pick list numbered from -1: "自动", "左", "右".
    const std::vector<std::u16string> choices = SplitChoiceList(u"自动\0左\0右\0");
    // With true the numbers start at -1, so the position is the value plus one.
    EXPECT_EQ(NumberIntChoices(choices, true), (std::vector<std::u16string>{u"-1. 自动", u"0. 左", u"1. 右"}));
    EXPECT_EQ(NumberIntChoices(choices, false), (std::vector<std::u16string>{u"0. 自动", u"1. 左", u"2. 右"}));
    // Values outside the list are clamped: 7 would be position 8 and becomes the last, 2, while -5
    // becomes 0.
    const struct {
        std::int64_t value;
        int position;
    } picks[] = {{1, 2}, {7, 2}, {-5, 0}, {-1, 0}, {0, 1}};
    for (const auto& p : picks) EXPECT_EQ(PickIntPosition(p.value, true, 3), p.position) << p.value;
    // An empty list has no position to clamp to, hence -1.
    EXPECT_EQ(PickIntPosition(1, true, 0), -1);
    EXPECT_EQ(PickIntValue(2, true), 1);
    EXPECT_EQ(PickIntValue(-1, true), -1);  // a text found nowhere
    // A text found nowhere gives the first number of the list, which is 0 here and -1 above.
    EXPECT_EQ(PickIntValue(-1, false), 0);
    // Steps forward and wraps: the last choice leads to 0, the middle one to 2. An unknown text
    // starts at 0, and an empty list gives -1.
    EXPECT_EQ(NextChoicePosition(choices, u"右"), 0);
    EXPECT_EQ(NextChoicePosition(choices, u"左"), 2);
    EXPECT_EQ(NextChoicePosition(choices, u"上"), 0);
    EXPECT_EQ(NextChoicePosition({}, u"上"), -1);

    // A colour of red 0x12, green 0x34, blue 0x56.
    CWString text;
    // The value has blue in its high byte, while the text puts red first.
    EXPECT_EQ(std::u16string(FormatColourItemText(0x563412, {}, text)), u"123456");

    // Intensities are clamped.
    EXPECT_EQ(ClampIntensity(1.5), 1.0);
    EXPECT_EQ(ClampIntensity(-0.2), 0.0);

    // A relative file of editor kind 9: start in the base folder, store relative with its brace group.
    CWString path, extra, start, after;
    SplitPathItemText(u"res\\a.ico {16}", path, extra);
    EXPECT_EQ(Text(path), u"res\\a.ico");
    EXPECT_EQ(Text(extra), u"16");
    ASSERT_TRUE(IsRelativePathItem(9, u"\\home\\proj\\"));
    PathItemStart(path.GetText(), u"\\home\\proj\\", true, start);
    EXPECT_EQ(Text(start), u"\\home\\proj\\res\\a.ico");
    // The base folder is cut off the chosen path and the brace group is put back behind it.
    ASSERT_TRUE(PathItemTextAfterPick(u"\\home\\proj\\img\\b.ico", start.GetText(), u"\\home\\proj\\", true,
                                      extra.GetText(), after));
    EXPECT_EQ(Text(after), u"img\\b.ico {16}");
    // The same file in other letter case counts as unchanged, so there is nothing to store.
    EXPECT_FALSE(PathItemTextAfterPick(u"\\HOME\\proj\\RES\\a.ico", start.GetText(), u"\\home\\proj\\", true,
                                       extra.GetText(), after));
    // Both conditions are needed: kind 7 is not relative even with a base folder, and kind 12 is
    // not without one.
    EXPECT_FALSE(IsRelativePathItem(7, u"\\home\\proj\\"));
    EXPECT_FALSE(IsRelativePathItem(12, u""));
    SplitPathItemText(u"\\abs\\x.txt", path, extra);
    EXPECT_EQ(Text(path), u"\\abs\\x.txt");
    // The group must be cleared, as extra still held "16" from the earlier split.
    EXPECT_TRUE(extra.IsEmpty());
    ASSERT_TRUE(PathItemTextAfterPick(u"\\abs\\y.txt", u"\\abs\\x.txt", u"", false, u"", after));
    EXPECT_EQ(Text(after), u"\\abs\\y.txt");

    // File filters: the record's own only when its bars pair up and it ends in one.
    const struct {
        // The second row lacks the closing bar and the third has three bars, so both fall back to
        // the general filter; the first keeps its own pair and gets the general one appended.
        const WCHAR* choices;
        std::u16string filter;
    } filters[] = {{u"图标 (*.ico)|*.ico|", u"图标 (*.ico)|*.ico|全部|*|"},
                   {u"图标 (*.ico)|*.ico", u"全部|*|"},
                   {u"a|b|c|", u"全部|*|"},
                   {u"", u"全部|*|"}};
    for (const auto& f : filters)
        EXPECT_EQ(std::u16string(BuildFileItemFilter(f.choices, u"全部|*|", text)), f.filter);
}

TEST(PropGridItems, ColourTextsInBothModes) {
    const ColourItemText plain{};
    // This mode writes the COLORREF as one number, so red is "0000FF"; the plain mode writes red
    // first.
    const ColourItemText hex{true};
    // Here one colour value has a name, which stands in for its digits both when shown and when
    // read.
    const ColourItemText automatic{true, 0x808080, u"自动"};
    CWString text;
    EXPECT_EQ(std::u16string(FormatColourItemText(0x0000FF, hex, text)), u"0000FF");  // red
    EXPECT_EQ(std::u16string(FormatColourItemText(0x0000FF, plain, text)), u"FF0000");
    EXPECT_EQ(std::u16string(FormatColourItemText(kNoColour, plain, text)), u"");
    EXPECT_EQ(std::u16string(FormatColourItemText(0x808080, automatic, text)), u"自动");
    COLORREF colour = 1;
    ASSERT_TRUE(ParseColourItemText(u"ff0000", hex, colour));
    EXPECT_EQ(colour, 0xFF0000u);  // blue
    ASSERT_TRUE(ParseColourItemText(u" 123456 ", plain, colour));
    // Read red first: 0x12 goes to the lowest byte and 0x56 to the highest.
    EXPECT_EQ(colour, 0x563412u);
    ASSERT_TRUE(ParseColourItemText(u"自动", automatic, colour));
    EXPECT_EQ(colour, 0x808080u);
    EXPECT_FALSE(ParseColourItemText(u"  ", hex, colour));
    // The refused blank text leaves the colour from the previous call.
    EXPECT_EQ(colour, 0x808080u);
}

}  // namespace
