// The look made from "ne_doc" on fixed-width metrics (characters half the font's pixel height wide):
// when it is rebuilt, the zoom's font height, the text metrics at the IDE's scale and the stored widths
// of dragged columns.
#include <gtest/gtest.h>

#include "editor/ne_doc_setting.h"
#include "editor/tests/editor_options_fixture.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

using EditorOptionsLook = EditorOptionsLookTest;

void SetColourItem(CNEDocSetting& doc, int slot, COLORREF colour) {
    CPropValue value;
    value.SetInt(static_cast<std::int32_t>(colour));
    doc.SetColourValue(slot, value);
}

}  // namespace

TEST_F(EditorOptionsLook, IsBuiltWhenABatchEnds) {
    CNEDocSetting doc;
    EXPECT_FALSE(doc.GetBrush(0).has_value());
    EXPECT_FALSE(doc.GetNormalFont().has_value());
    doc.ApplyLook();
    EXPECT_EQ(owner.relayouts, 1);
    EXPECT_EQ(doc.GetBrush(DRC_B_SELECTION), doc.GetColour(DRC_B_SELECTION));
    EXPECT_EQ(doc.GetBrush(28), 0xFFFFFFu);
    for (int i = 0; i < kNEPenCount; ++i) {
        EXPECT_EQ(doc.GetPen(i)->colour, doc.GetColour(29 + i));
        EXPECT_FALSE(doc.GetPen(i)->dotted);
    }
    for (int i = 0; i < kNEDottedPenCount; ++i) {
        EXPECT_EQ(doc.GetDottedPen(i)->colour, doc.GetColour(44 + i));
        EXPECT_TRUE(doc.GetDottedPen(i)->dotted);
        EXPECT_EQ(doc.GetDottedPen(i)->width, 1);
    }
    EXPECT_EQ(doc.GetNormalFont()->lfItalic, 0);
    EXPECT_EQ(doc.GetItalicFont()->lfItalic, 1);
    EXPECT_EQ(std::u16string(doc.GetItalicFont()->lfFaceName), u"Fixed");

    // A colour set alone, or within a batch, changes no brush until the batch ends.
    SetColourItem(doc, DRC_B_NORMAL, 0x010203);
    EXPECT_EQ(doc.GetBrush(DRC_B_NORMAL), 0x262626u);
    doc.SetModified();
    SetColourItem(doc, DRC_SL_CLASS_SEPARATOR, 0x0A0B0C);
    doc.ApplyLook();  // nothing while the batch is open
    EXPECT_EQ(doc.GetBrush(DRC_B_NORMAL), 0x262626u);
    EXPECT_EQ(owner.relayouts, 1);
    doc.ClearModified();
    EXPECT_EQ(doc.GetBrush(DRC_B_NORMAL), 0x010203u);
    EXPECT_EQ(doc.GetPen(DRC_SL_CLASS_SEPARATOR - kNEFirstPenSlot)->colour, 0x0A0B0Cu);
    EXPECT_EQ(owner.relayouts, 2);
}

TEST_F(EditorOptionsLook, SetFontHeightChangesOnlyFontsAndMetrics) {
    CNEDocSetting doc;  // 9 points: 12 pixels
    const struct {
        std::int32_t height;
        bool changed;
        std::int32_t lfHeight;  // afterwards
        int refreshes;          // each of: relayouts, view refreshes
    } steps[] = {
        {20, true, -20, 1}, {0, true, -12, 2},  // 9 points at 96 pixels per inch
        {0, false, -12, 2}, {12, false, -12, 2}, {-4, false, -12, 2}, {16, true, -16, 3},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(doc.SetFontHeight(s.height), s.changed) << "step " << &s - steps;
        EXPECT_EQ(doc.GetFontOption().lfHeight, s.lfHeight);
        EXPECT_EQ(doc.GetNormalFont()->lfHeight, s.lfHeight);
        EXPECT_EQ(owner.relayouts, s.refreshes);
        EXPECT_EQ(owner.viewRefreshes, s.refreshes);
    }
    EXPECT_EQ(doc.GetTextMetrics().maxCharWidth, 16);  // an ideograph of the 16-pixel font
    EXPECT_TRUE(doc.GetFlags() & CEditingPropTable::kFlagChangedByUser);  // the height is saved
    EXPECT_FALSE(doc.GetBrush(0).has_value());                            // brushes are not made
    EXPECT_EQ(DumpGroup(doc, true)[u"ne_doc.font"], u"Fixed, 12, 0, 0, 0, 0, 0");
}

TEST_F(EditorOptionsLook, MetricsFollowLineNumbersAndTheIdeScale) {
    const struct {
        double scale;
        bool lineNumbers;
        std::int64_t lineNumberCol;
        std::int64_t flagCols;  // 24 + 4 x gap + 68 + 24 + 2
        std::int64_t returnRemark;
        std::int32_t maxAdjusting;
    } cases[] = {
        {1.0, true, 34, 134, 81, 768},                                      // "99999": 5 x 6 + 4
        {1.0, false, 0, 134, 81, 768},     {1.05, true, 34, 134, 81, 768},  // below 1.1: unscaled
        {1.2, true, 34, 138, 83, 922},                                      // gap 4 x 1.2 + 0.5 = 5
        {2.0, true, 34, 142, 85, 1536},                                     // the gap's scale is capped at 1.5
        {150.0, true, 34, 142, 85, 76800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        owner.scale = c.scale;
        CNEDocSetting doc;
        LoadGroupText(doc, c.lineNumbers ? u"" : u"ne_doc.draw_line_number = \"false\"");
        doc.ApplyLook();
        const EditorTextMetrics& m = doc.GetTextMetrics();
        EXPECT_EQ(m.maxCharWidth, 12);  // an ideograph: two cells of 6
        EXPECT_EQ(m.charHeight, 15);
        EXPECT_EQ(m.lineNumberColWidth, c.lineNumberCol);
        EXPECT_EQ(m.flagColsWidth, c.flagCols);
        EXPECT_EQ(m.categoryColWidth, 68);    // "定义事件" 48 + 20
        EXPECT_EQ(m.methodNameColWidth, 66);  // "返回值类型:" 5 x 12 + 6
        EXPECT_EQ(m.labelWidths[kLabelAttrName], 36);
        EXPECT_EQ(m.labelWidths[kLabelAttrValue], 36);  // "[隐藏]" and 12 + 24 are no wider
        EXPECT_EQ(m.labelWidths[kLabelRemark], 60);     // widened to "[多行备注]"
        EXPECT_EQ(m.labelWidths[kLabelInitialValue], 36);
        EXPECT_EQ(m.labelWidths[kLabelReturnRemark], c.returnRemark);  // 36 + 36 + 2 x gap + 1
        EXPECT_EQ(m.attrValueWidth, 36);
        EXPECT_EQ(m.labelWidths[kLabelStatic], 24);
        EXPECT_EQ(doc.GetScaledMaxAdjustingColWidth(), c.maxAdjusting);
    }
    SetNELookOwner(nullptr);
    EXPECT_EQ(CNEDocSetting().GetScaledMaxAdjustingColWidth(), 768);
}

TEST_F(EditorOptionsLook, StoresDraggedColumnWidths) {
    CPrgDocData document{kPrgDocKindText};
    CPrgElementGroup& top = document.GetTopGroup();
    const struct {
        int kind;
        int column;
        std::int32_t width;
        double scale;
        std::uint32_t first, second;  // the element's two slots afterwards (7: untouched)
    } cases[] = {
        {kPrgKindMethod, 2, 20, 1.0, 7, 81918},  // 1.25 characters of 16 pixels (an ideograph's)
        {kPrgKindClass, 5, 20, 1.0, 81918, 7},
        {kPrgKindVariable, 2, 7, 1.0, 7, 0},  // below half a character
        {kPrgKindConstant, 2, 8, 1.0, 7, 0},  // exactly half
        {kPrgKindPackage, 1, 0, 1.0, 0, 7},
        {kPrgKindMethod, 2, -5, 1.0, 7, 0},
        {kPrgKindMethod, 2, 5000, 1.0, 7, 48 * 65535},  // capped at 768 pixels
        {kPrgKindMethod, 2, 5000, 2.0, 7, 96 * 65535},  // at 1536 pixels
        {kPrgKindStatement, 2, 10, 1.0, 7, 7},
        {kPrgKindTextLine, 5, 10, 1.0, 7, 7},
    };
    CNEDocSetting doc;
    doc.SetFontHeight(16);
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        owner.scale = c.scale;
        CPrgElement* element = top.InsertNewElement(c.kind, 0);
        element->GetEditInfo()[0] = element->GetEditInfo()[1] = 7;
        doc.StoreAdjustedColumnWidth(element, c.column, c.width);
        EXPECT_EQ(element->GetEditInfo()[0], c.first);
        EXPECT_EQ(element->GetEditInfo()[1], c.second);
    }

    // More than 255 characters of a narrow font store 255 x 65535.
    owner.scale = 1.0;
    LoadGroupText(doc, u"ne_doc.max_adjusting_col_width = \"1024\"");
    doc.SetFontHeight(2);
    ASSERT_EQ(doc.GetTextMetrics().maxCharWidth, 2);
    CPrgElement* element = top.InsertNewElement(kPrgKindVariable, 0);
    doc.StoreAdjustedColumnWidth(element, 2, 600);
    EXPECT_EQ(element->GetEditInfo()[1], 0xFEFF01u);
    doc.StoreAdjustedColumnWidth(element, 2, 400);
    EXPECT_EQ(element->GetEditInfo()[1], 200u * 65535u);
}
