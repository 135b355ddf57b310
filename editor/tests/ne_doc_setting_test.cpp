// The option group "ne_doc": its item list, the ranges its setters clamp to, the refresh asked when
// statement wrapping changes, the colour slots and the font text.
#include "editor/ne_doc_setting.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/tests/editor_options_fixture.h"

namespace {

using EditorOptionsDoc = EditorOptionsLookTest;

// Fetches the group's first item table. The pointer is used after the local collection is gone, so
// the rows have to live outside that collection.
const EDITING_PROP_ITEM* DocItems(const CNEDocSetting& doc) {
    CPropItemTables tables;
    doc.GetItemTables(tables);
    return tables.GetAt(0);
}

}  // namespace

TEST_F(EditorOptionsDoc, ListsOptionItemsThenColourItems) {
    CNEDocSetting doc;
    const EDITING_PROP_ITEM* items = DocItems(doc);
    // The table carries no length; an item with an empty key closes it.
    int count = 0;
    while (!IsEmptyText(items[count].key)) ++count;
    // 36 option items at positions 0 to 35, then 99 colour items at 36 to 134. Adding an option
    // shifts every colour position below.
    ASSERT_EQ(count, 135);
    EXPECT_EQ(std::u16string(items[0].key), u"cell_gap_width");
    EXPECT_EQ(std::u16string(items[0].category), u"尺寸");
    EXPECT_EQ(std::u16string(items[8].key), u"font");
    EXPECT_EQ(items[8].editorKind, kPropEditFont);
    EXPECT_EQ(std::u16string(items[32].key), u"statment_line_auto_warp");
    EXPECT_EQ(std::u16string(items[35].key), u"ea_grid.center");
    // -1 marks an item that is not tied to a colour slot. Colour items keep their slot number in
    // the same field.
    for (int i = 0; i < 36; ++i) EXPECT_EQ(items[i].arg, -1) << i;

    // Colour items: slot order with 12 to 15 before 10 and 11, no item for 28, 43, 47 and 100.
    const struct {
        // A position is 36 plus the slot, less the slots without an item before it: slot 19 is at
        // 55, slot 29 at 36 + 29 - 1 = 64. The swapped run puts slots 12 to 15 at 46 to 49, then
        // 10 at 50 and 11 at 51.
        int position;
        int slot;
        const char16_t* key;
        // In these rows the category text stands only on the item that opens a section (36, 64, 81
        // and 133); the items after it leave it empty.
        const char16_t* category;
    } colours[] = {
        {36, DRC_B_NORMAL, u"DRC_B_NORMAL", u"背景颜色"},
        {46, DRC_B_PROPERTY_GET_METHOD_GRID_FIRST_COL_HEADER,
         u"DRC_B_PROPERTY_GET_METHOD_GRID_FIRST_COL_HEADER", u""},
        {50, DRC_B_PARAM_GRID_HEADER, u"DRC_B_PARAM_GRID_HEADER", u""},
        {51, DRC_B_LOCAL_VAR_GRID_HEADER, u"DRC_B_LOCAL_VAR_GRID_HEADER", u""},
        {55, DRC_B_SELECTION, u"DRC_B_SELECTION", u""},
        {64, DRC_SL_TOP_GRID_BORDER, u"DRC_SL_TOP_GRID_BORDER", u"线条颜色"},
        {78, DRC_DL_PARAM_LINKER, u"DRC_DL_PARAM_LINKER", u""},
        {81, DRC_T_NORMAL, u"DRC_T_NORMAL", u"文本颜色"},
        {132, DRC_T_HEADER_COMBO_HIGHLIGHT, u"DRC_T_HEADER_COMBO_HIGHLIGHT", u""},
        {133, DRC_M_PRG_LEFT_OPER_BUTTON, u"DRC_M_PRG_LEFT_OPER_BUTTON", u"其它颜色"},
        {134, DRC_M_CHECK_FLAG, u"DRC_M_CHECK_FLAG", u""},
    };
    for (const auto& c : colours) {
        const EDITING_PROP_ITEM& item = items[c.position];
        EXPECT_EQ(item.arg, c.slot) << c.position;
        EXPECT_EQ(std::u16string(item.key), c.key);
        EXPECT_EQ(std::u16string(item.category), c.category);
        EXPECT_EQ(item.editorKind, kPropEditColour);
        EXPECT_EQ(std::u16string(item.schemeTag), kUiSchemeTag);
    }
    // Only the first seven characters are compared, so the rest of the description can change
    // without breaking this check.
    EXPECT_EQ(std::u16string(items[122].description).substr(0, 7), u"指定被选中区域");  // DRC_T_SELECTION
}

TEST_F(EditorOptionsDoc, WritesOptionDefaultsAndColoursAsStored) {
    auto dump = DumpGroup(CNEDocSetting(), false);
    // The size is checked before the lookups below, since indexing a map with a missing key would
    // add an entry.
    EXPECT_EQ(dump.size(), 135u);
    const std::pair<const char16_t*, const char16_t*> expected[] = {
        {u"ne_doc.cell_gap_width", u"4"},
        {u"ne_doc.cell_gap_height", u"4"},
        {u"ne_doc.doc_line_gap_height", u"36"},
        {u"ne_doc.class_line_gap_height", u"24"},
        {u"ne_doc.normal_line_gap_height", u"9"},
        {u"ne_doc.indent_width", u"20"},
        {u"ne_doc.max_adjusting_col_width", u"768"},
        {u"ne_doc.font", u"Fixed, 9, 0, 0, 0, 0, 0"},  // the fixed metrics' interface font
        {u"ne_doc.body_block_line_draw_mode", u"1"},
        {u"ne_doc.draw_package_separator", u"false"},
        {u"ne_doc.mark_before_empty_line", u""},
        {u"ne_doc.text_prg.save_en_keyword", u"false"},
        {u"ne_doc.num_spaces_of_tab", u"4"},
        {u"ne_doc.statment_line_auto_warp", u"true"},
        {u"ne_doc.user_separator_length", u"300"},
        {u"ne_doc.ea_grid.center", u"false"},
        {u"ne_doc.DRC_B_NORMAL", u"#262626"},
        {u"ne_doc.DRC_B_SELECTION", u"#264F78"},
        {u"ne_doc.DRC_SL_TOP_GRID_BORDER", u"#535353"},
        {u"ne_doc.DRC_T_STRING_IMM", u"#BD63C5"},
        {u"ne_doc.DRC_M_CHECK_FLAG", u"#569CD6"},
    };
    for (const auto& [key, text] : expected) EXPECT_EQ(dump[key], text);
    // The item is stored under the key statment_line_auto_warp; this other spelling must not
    // appear as a second key. count is used because it asks without inserting.
    EXPECT_EQ(dump.count(u"ne_doc.statement_line_auto_wrap"), 0u);
    // The fixed print colours have no item but their defaults.
    CNEDocSetting doc;
    EXPECT_EQ(doc.GetColour(DRC_PRINT_WHITE), 0xFFFFFFu);
    EXPECT_EQ(doc.GetColour(DRC_PRINT_BLACK), 0u);
    EXPECT_EQ(doc.GetColour(DRC_B_FINDING_TEXT), 0x053264u);  // #643205, red lowest
}

TEST_F(EditorOptionsDoc, SettersClampToTheirRanges) {
    const struct {
        const char16_t* item;
        const char16_t* text;
        // A pointer to member lets one loop read whichever field the row's item is stored in.
        std::int32_t CNEDocSetting::*field;
        std::int32_t stored;
    } cases[] = {
        {u"cell_gap_width", u"1", &CNEDocSetting::cell_gap_width, 4},
        {u"cell_gap_width", u"1025", &CNEDocSetting::cell_gap_width, 1024},
        {u"cell_gap_height", u"1", &CNEDocSetting::cell_gap_height, 2},
        {u"doc_line_gap_height", u"0", &CNEDocSetting::doc_line_gap_height, 2},
        {u"class_line_gap_height", u"99999", &CNEDocSetting::class_line_gap_height, 1024},
        {u"normal_line_gap_height", u"-7", &CNEDocSetting::normal_line_gap_height, 2},
        {u"indent_width", u"5000", &CNEDocSetting::indent_width, 1024},
        {u"indent_width", u"11", &CNEDocSetting::indent_width, 12},
        {u"max_adjusting_col_width", u"-3", &CNEDocSetting::max_adjusting_col_width, 0},
        {u"num_spaces_of_tab", u"300", &CNEDocSetting::num_spaces_of_tab, 256},
        {u"num_spaces_of_tab", u"0", &CNEDocSetting::num_spaces_of_tab, 0},
        // No range: stored as given.
        {u"user_separator_length", u"-40", &CNEDocSetting::user_separator_length, -40},
        {u"body_block_line_draw_mode", u"7", &CNEDocSetting::body_block_line_draw_mode, 7},
    };
    // Each row gets a new object, so a value stored by one case can't carry over into the next.
    // The lower bounds differ by item: 4 for cell_gap_width, 2 for the other gaps, 12 for
    // indent_width and 0 for max_adjusting_col_width and num_spaces_of_tab.
    for (const auto& c : cases) {
        CNEDocSetting doc;
        // The value goes in as group text, so the test covers the parsing of the text as well as
        // the clamping in the setter.
        LoadGroupText(doc, u"ne_doc." + std::u16string(c.item) + u" = \"" + c.text + u"\"");
        EXPECT_EQ(doc.*c.field, c.stored) << "case " << &c - cases;
    }
}

TEST_F(EditorOptionsDoc, StatementWrappingAsksForOneRefreshOnChange) {
    CNEDocSetting doc;
    const struct {
        const char16_t* text;
        // Value expected in the field once the step's text is loaded.
        std::int32_t wrap;
        int refreshes;  // RefreshAllViews(1) so far
    } steps[] = {
        {u"true", 1, 0},   // the current value
        {u"false", 0, 1},  // changed
        {u"假", 0, 1},     // unchanged
        {u"1", 1, 2},
    };
    // The steps share one object, and the refresh count is a running total. Wrapping starts on, so
    // "true" asks for nothing; "false" brings the total to 1; "假" also reads as false and leaves
    // it there; "1" turns wrapping on again and makes it 2.
    for (const auto& s : steps) {
        LoadGroupText(doc, u"ne_doc.statment_line_auto_warp = \"" + std::u16string(s.text) + u"\"");
        EXPECT_EQ(doc.statment_line_auto_warp, s.wrap);
        EXPECT_EQ(owner.themeRefreshes, s.refreshes) << "step " << &s - steps;
    }
    // Other setters ask for no such refresh.
    LoadGroupText(doc,
                  u"ne_doc.cell_gap_width = \"9\"\nne_doc.draw_line_number = \"false\"\nne_doc.DRC_T_DOT = "
                  u"\"#010203\"");
    // Still the 2 from the steps above: a number, a switch and a colour were all loaded without
    // adding to it.
    EXPECT_EQ(owner.themeRefreshes, 2);
}

TEST_F(EditorOptionsDoc, ColourItemsSetTheirOwnSlot) {
    CNEDocSetting doc;
    // Two other background colours are noted first, to show that setting one slot doesn't spill
    // into another.
    const COLORREF finding = doc.GetColour(DRC_B_FINDING_TEXT);
    const COLORREF dblclk = doc.GetColour(DRC_B_DBLCLK_WORD);
    LoadGroupText(doc, u"ne_doc.DRC_B_SELECTION = \"#123456\"");
    // The text is in red, green, blue order while a COLORREF keeps red in the lowest byte, so
    // #123456 becomes 0x563412. The literal 19 also pins the number of DRC_B_SELECTION.
    EXPECT_EQ(doc.GetColour(19), 0x563412u);
    // No ApplyLook call is made here: loading the text has to rebuild the brushes by itself.
    EXPECT_EQ(doc.GetBrush(19), 0x563412u);
    EXPECT_EQ(doc.GetColour(DRC_B_FINDING_TEXT), finding);
    EXPECT_EQ(doc.GetColour(DRC_B_DBLCLK_WORD), dblclk);

    // A scheme that lacks a colour key leaves that slot as it stands; "#" is optional.
    LoadGroupText(doc, u"ne_doc.DRC_T_NORMAL = \"ABCDEF\"");
    EXPECT_EQ(doc.GetColour(DRC_T_NORMAL), 0xEFCDABu);
    // The selection colour from the first load survives the second, whose text doesn't mention it.
    EXPECT_EQ(doc.GetColour(DRC_B_SELECTION), 0x563412u);
}

TEST_F(EditorOptionsDoc, FontTextKeepsWhatItLeavesOut) {
    CNEDocSetting doc;
    LoadGroupText(doc, u"ne_doc.font = \"Serif, 15, 1, 1, 0, 0, 900\"");
    // Taken by value, so these checks describe the font as it was after the first load.
    const LOGFONTW set = doc.GetFontOption();
    EXPECT_EQ(std::u16string(set.lfFaceName), u"Serif");
    // Points become pixels as 15 x 96 / 72 = 20. The minus sign is the LOGFONT convention for a
    // character height rather than a cell height.
    EXPECT_EQ(set.lfHeight, -20);  // 15 points at 96 pixels per inch
    EXPECT_EQ(set.lfWeight, 700);
    EXPECT_EQ(set.lfEscapement, 900);

    // The rows build on each other and on the Serif font above. "Mono" replaces the face, the
    // empty text keeps it, and ", 12" alters only the size, to 12 x 96 / 72 = 16 pixels.
    const struct {
        const char16_t* text;
        const char16_t* face;
        std::int32_t height;
    } cases[] = {
        {u"Mono", u"Mono", -20},  // a face alone: size and style stay
        {u"", u"Mono", -20},      // an empty text changes nothing
        {u", 12", u"Mono", -16},  // a size alone keeps the face
    };
    for (const auto& c : cases) {
        LoadGroupText(doc, u"ne_doc.font = \"" + std::u16string(c.text) + u"\"");
        const LOGFONTW& font = doc.GetFontOption();
        EXPECT_EQ(std::u16string(font.lfFaceName), c.face);
        EXPECT_EQ(font.lfHeight, c.height);
        // Weight, italic and escapement were set once by the full text; no later text names them,
        // so they must hold through every row.
        EXPECT_EQ(font.lfWeight, 700);
        EXPECT_EQ(font.lfItalic, 1);
        EXPECT_EQ(font.lfEscapement, 900);
    }
}
