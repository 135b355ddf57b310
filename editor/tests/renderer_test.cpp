// The renderer on the recording surface with fixed metrics (16-pixel font: 8-pixel characters, 16 for an
// ideograph, 20-pixel lines) and a colour table whose every slot is its own colour, so a draw names the
// slot it used.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "base/prop_value.h"
#include "editor/ne_colour_table.h"
#include "editor/ne_doc_setting.h"
#include "editor/ne_look_device.h"
#include "editor/ne_qdoc_app.h"
#include "editor/tests/program_fixture.h"
#include "editor/view/char_advance_cache.h"
#include "editor/view/ne_glyphs.h"
#include "editor/view/ne_renderer.h"
#include "model/prg_element_group.h"
#include "port/os_path.h"
#include "ui/recording_surface.h"

namespace {

constexpr COLORREF kColourBase = 0x100000;

constexpr WCHAR kProgram[] =
    u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n"
    u"包 示例.绘制\n"
    u"\n"
    u"类 样本 <公开> {\n"
    u"    变量 甲 为 整数\n"
    u"    变量 乙 为 整数\n"
    u"\n"
    u"    方法 计算 <公开 类型 = 整数> {\n"
    u"        参数 n 为 整数\n"
    u"        变量 和 为 整数 = 0\n"
    u"        如果 (n > 0) {\n"
    u"            和 = 和 + n\n"
    u"        }\n"
    u"        否则 {\n"
    u"            和 = 0\n"
    u"        }\n"
    u"        返回 (和)\n"
    u"    }\n"
    u"}\n";

using Kind = CRecordedDraw::Kind;

class EditorRenderer : public ProgramDataTest {
protected:
    void SetUp() override {
        UseNELookDevice(&device);
        setting.SetFontHeight(16);
        for (int i = 0; i < kNEColourCount; ++i) SetColour(i, kColourBase + COLORREF(i));
        Load(kProgram);
    }
    void TearDown() override { UseNELookDevice(nullptr); }

    void SetColour(int slot, COLORREF colour) {
        CPropValue value;
        value.SetInt(std::int32_t(colour));
        setting.SetColourValue(slot, value);
    }
    static int Slot(COLORREF colour) { return int(colour) - int(kColourBase); }
    NELayout Layout() { return NELayout{setting, setting.GetTextMetrics(), 1.0, measure}; }
    // The first row of the element with the row kind.
    ElementRowPos RowOf(const CPrgElement* element, std::int64_t kind) {
        ElementRowPos pos;
        for (std::int64_t r = 0; r < data.GetTotalRows(); ++r)
            if (data.FindRow(r, pos) && pos.element == element && pos.rowKind == kind) return pos;
        ADD_FAILURE() << "no row of kind " << kind;
        return pos;
    }
    // Statements of the method's body: 0 the local variable, 1 如果, 2 否则, 3 返回; block elements by
    // their index in the statement's block.
    CPrgElement* Body(std::int64_t index) { return Find(u"计算", kPrgKindMethod)->GetChildGroup(1)->GetAt(index); }
    CPrgElement* Block(std::int64_t index) { return Body(index)->GetChildGroup(1)->GetAt(0); }
    // Draws the row at y = 0 and returns its height; the surface keeps only this row's draws. textX (when
    // given) receives the x where the row's content starts.
    std::int32_t Draw(const ElementRowPos& pos, int mode = kPaintScreen, const NEViewPaintState* view = nullptr,
                      NEGlyphs* glyphs = nullptr, std::int32_t* textX = nullptr) {
        surface.ClearDraws();
        const NELayout layout = Layout();
        NEColumnWidths widths;
        ComputeColumnWidths(layout, pos, widths);
        NEPaintContext context{layout, surface, glyphs, view, data.GetKind()};
        NERowDrawArgs args;
        args.width = 800;
        args.pos = pos;
        args.widths = &widths;
        args.clip = UiRect{0, 0, 800, 2000};
        args.mode = mode;
        args.outTextX = textX;
        return DrawRow(context, args);
    }
    std::vector<CRecordedDraw> Draws(Kind kind) const {
        std::vector<CRecordedDraw> out;
        for (const CRecordedDraw& d : surface.GetDraws())
            if (d.kind == kind) out.push_back(d);
        return out;
    }
    // The colour slots of the texts drawn, by text.
    int TextSlot(const std::u16string& text) const {
        for (const CRecordedDraw& d : surface.GetDraws())
            if (d.kind == Kind::Text && d.text == text) return Slot(d.colour);
        return -1;
    }
    bool HasFill(int slot, std::int32_t left, std::int32_t right) const {
        for (const CRecordedDraw& d : surface.GetDraws())
            if (d.kind == Kind::Fill && Slot(d.colour) == slot && d.rect.left == left && d.rect.right == right) return true;
        return false;
    }
    std::int32_t L() const { return std::int32_t(setting.GetTextMetrics().lineNumberColWidth); }

    CFixedTextMetrics device;
    CRecordingSurface surface;
    CCharAdvanceCache measure{surface};
    CNEDocSetting setting;
};

}  // namespace

TEST_F(EditorRenderer, FillsByColourIndex) {
    ASSERT_EQ(L(), 44);
    CPrgElement* cls = Find(u"样本", kPrgKindClass);
    cls->AddAttribute(u"@文档", u"\"甲\"");
    data.RenumberLines();
    Draw(RowOf(cls, 1));
    EXPECT_TRUE(HasFill(DRC_B_LEFT_MARK_COL, 0, 20));
    EXPECT_TRUE(HasFill(DRC_B_LINE_NUMBER_COL, 20, 20 + L()));
    EXPECT_TRUE(HasFill(DRC_B_NORMAL, 20 + L(), L() + 48));
    std::set<int> fills;
    for (const CRecordedDraw& d : Draws(Kind::Fill)) fills.insert(Slot(d.colour));
    EXPECT_TRUE(fills.count(DRC_B_CLASS_GRID_HEADER));  // header kind 1 + 4
    EXPECT_EQ(TextSlot(u"类名"), DRC_T_CLASS_GRID_FIRST_COL_HEADER);
    Draw(RowOf(cls, 10));
    fills.clear();
    for (const CRecordedDraw& d : Draws(Kind::Fill)) fills.insert(Slot(d.colour));
    for (int slot : {int(DRC_B_GRID), int(DRC_B_ATTR_GRID_NAME_COL), int(DRC_B_ATTR_GRID_VALUE_COL)})
        EXPECT_TRUE(fills.count(slot)) << slot;
    EXPECT_EQ(TextSlot(u"样本"), DRC_T_ELEMENT_DEFINE_NAME);
    EXPECT_EQ(Slot(Draws(Kind::RightText).at(0).colour), DRC_T_LINE_NUMBER);
    // A method header's first cell by its method type.
    CPrgElement* method = Find(u"计算", kPrgKindMethod);
    method->SetMethodType(2);
    Draw(RowOf(method, 5));
    fills.clear();
    for (const CRecordedDraw& d : Draws(Kind::Fill)) fills.insert(Slot(d.colour));
    EXPECT_TRUE(fills.count(DRC_B_EVENT_RECEIVER_METHOD_GRID_FIRST_COL_HEADER));
    EXPECT_TRUE(fills.count(DRC_B_NORMAL_METHOD_GRID_HEADER));
}

// The print palette draws lines and texts on a surface that starts blank in the print white: it fills
// nothing, since each fill would only be one more operation on every printed page.
TEST_F(EditorRenderer, PrintModesUseOnlyThePrintColoursAndFillNothing) {
    const std::set<int> print{DRC_PRINT_SOLID_LINE, DRC_PRINT_DOTTED_LINE, DRC_PRINT_BLACK};
    for (int mode : {kPaintMonoImage, kPaintPrinter}) {
        ElementRowPos pos;
        ASSERT_TRUE(data.FindRow(0, pos));
        do {
            Draw(pos, mode);
            for (const CRecordedDraw& d : surface.GetDraws())
                EXPECT_TRUE(print.count(Slot(d.colour))) << "mode " << mode << " row " << pos.row << " slot "
                                                          << Slot(d.colour);
            EXPECT_TRUE(Draws(Kind::Fill).empty()) << "mode " << mode << " row " << pos.row;
        } while (FindNextRow(pos));
    }
}

TEST_F(EditorRenderer, ColourPairsThatSwitchThemselvesOff) {
    CPrgElement* add = Block(1);  // 和 = 和 + n
    CPrgElement* method = Find(u"计算", kPrgKindMethod);
    const ElementRowPos row = RowOf(add, kRowStatement);
    const struct {
        const char* what;
        int text, background;  // made equal
        bool selectWholeRow, highlightWord, notCompiled;
        std::u16string probe;
        int expected;
    } cases[] = {
        // The selection's text colour equal to its background: characters keep their syntax colours.
        {"selection", DRC_T_SELECTION, DRC_B_SELECTION, true, false, false, u"和 ", DRC_T_NORMAL},
        {"selection in use", -1, -1, true, false, false, u"和 = 和 + n", DRC_T_SELECTION},
        // The double-click colours equal: no highlight at all.
        {"double-click word", DRC_T_DBLCLK_WORD, DRC_B_DBLCLK_WORD, false, true, false, u"和 ", -2},
        {"double-click in use", -1, -1, false, true, false, u"和", DRC_T_DBLCLK_WORD},
        // The not-compiled colour equal to the normal background: drawn as compiled.
        {"not compiled", DRC_T_NOT_COMPILE, DRC_B_NORMAL, false, false, true, u"和 ", -2},
        {"not compiled in use", -1, -1, false, false, true, u"和 = 和 + n", DRC_T_NOT_COMPILE},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < kNEColourCount; ++i) SetColour(i, kColourBase + COLORREF(i));
        if (c.text >= 0) SetColour(c.text, kColourBase + COLORREF(c.background));
        method->RemoveAttributes(0, method->GetAttributeCount());
        if (c.notCompiled) method->AddAttribute(u"@编译条件", u"DEBUG");
        NEViewPaintState view;
        if (c.selectWholeRow) view.selection = ViewSelection{row.row, row.row + 1, 0, 0, false};
        view.highlightedWord = c.highlightWord ? u"和" : u"";
        Draw(row, kPaintScreen, &view);
        std::set<int> slots;
        for (const CRecordedDraw& d : Draws(Kind::Text)) slots.insert(Slot(d.colour));
        if (c.expected == -2) {
            // Switched off: the plain syntax colours only.
            EXPECT_FALSE(slots.count(DRC_T_DBLCLK_WORD)) << c.what;
            EXPECT_FALSE(slots.count(DRC_T_NOT_COMPILE)) << c.what;
            EXPECT_TRUE(slots.count(DRC_T_ELEMENT_DEFINE_NAME) || slots.count(DRC_T_NORMAL)) << c.what;
        } else {
            EXPECT_EQ(TextSlot(c.probe), c.expected) << c.what;
        }
        if (c.selectWholeRow) EXPECT_TRUE(HasFill(DRC_B_SELECTION, Draws(Kind::Text)[0].rect.left,
                                                  Draws(Kind::Text)[0].rect.right)) << c.what;
    }
}

TEST_F(EditorRenderer, MarginsWithoutLineNumbers) {
    CPrgElement* cls = Find(u"样本", kPrgKindClass);
    CNEQDocApp app;
    ASSERT_TRUE(app.LoadResources(
        (FromOsPath((std::filesystem::path(QUARR_SOURCE_DIR) / "editor").string()) + u"/").c_str()));
    NEGlyphs glyphs(app);
    const struct {
        int lineNumbers;
        std::int32_t foldX;
        std::size_t numbers;
    } cases[] = {{1, 44 + 26, 1}, {0, 26, 0}};
    for (const auto& c : cases) {
        setting.draw_line_number = c.lineNumbers;
        setting.SetFontHeight(15);
        setting.SetFontHeight(16);  // the metrics follow the switch
        Draw(RowOf(cls, 10));
        EXPECT_EQ(Draws(Kind::RightText).size(), c.numbers);
        Draw(RowOf(cls, 1), kPaintScreen, nullptr, &glyphs);
        const auto masks = Draws(Kind::MaskGlyph);
        ASSERT_EQ(masks.size(), 1u) << c.lineNumbers;  // the class's fold button
        EXPECT_EQ(masks[0].rect.left, c.foldX);
        EXPECT_EQ(masks[0].width, NEGlyphs::kMinus * 16);
        EXPECT_EQ(Slot(masks[0].colour), DRC_M_PRG_LEFT_OPER_BUTTON);
        EXPECT_TRUE(HasFill(DRC_B_NORMAL, 20 + L(), L() + 48));
        EXPECT_EQ(HasFill(DRC_B_LINE_NUMBER_COL, 20, 20 + 44), c.lineNumbers == 1);
    }
    // A line number below 1 (a statement's operand lines have none) is not drawn.
    setting.draw_line_number = 1;
    cls->SetOrdinal(0);
    Draw(RowOf(cls, 10));
    EXPECT_TRUE(Draws(Kind::RightText).empty());
}

TEST_F(EditorRenderer, CaretLineCoversTheCaretsSegment) {
    CPrgElement* method = Find(u"计算", kPrgKindMethod);
    CPrgElement* line = method->GetChildGroup(1)->InsertNewElement(kPrgKindTextLine, 0);
    std::u16string text;
    for (int i = 0; i < 30; ++i) text += u"abcd ";
    line->SetLineText(text.c_str());
    data.RenumberLines();
    const ElementRowPos row = RowOf(line, kRowComment);
    const struct {
        std::int64_t caretChar;
        int segment;
    } cases[] = {{0, 0}, {95, 1}, {150, -1}};
    for (const auto& c : cases) {
        NEViewPaintState view;
        view.selection = ViewSelection{row.row, row.row, 0, 0, false, c.caretChar, c.caretChar};
        view.caretPointValid = true;
        const std::int32_t height = Draw(row, kPaintScreen, &view);
        std::vector<std::int32_t> caretBands;
        for (const CRecordedDraw& d : Draws(Kind::Fill))
            if (Slot(d.colour) == DRC_B_CARET_LINE && d.rect.left == L() + 48) caretBands.push_back(d.rect.top);
        const std::int32_t segments = (height - GetTopGap(Layout(), *line, 0) + 3) / 23;
        ASSERT_GE(segments, 2);
        ASSERT_EQ(caretBands.size(), 1u) << c.caretChar;
        const int segment = c.segment < 0 ? segments - 1 : c.segment;  // the end of the text: the last one
        EXPECT_EQ(caretBands[0], GetTopGap(Layout(), *line, 0) + segment * 23) << c.caretChar;
    }
}

TEST_F(EditorRenderer, UserSeparators) {
    CPrgElement* method = Find(u"计算", kPrgKindMethod);
    CPrgElement* line = method->GetChildGroup(1)->InsertNewElement(kPrgKindTextLine, 0);
    setting.user_separator_length = 30;
    // The line runs from 5 pixels after the text to 30 pixels per closing character past the content's
    // start, or to the right limit (client width less two indents) when that is nearer.
    const struct {
        const WCHAR* text;
        std::int32_t width;
        std::size_t lines;
    } cases[] = {{u"ab===", 800, 2}, {u"ab-", 800, 1}, {u"abcdefgh=", 800, 0}, {u"ab===", 250, 2}, {u"ab===", 210, 0}};
    for (const auto& c : cases) {
        line->SetLineText(c.text);
        data.RenumberLines();
        const ElementRowPos row = RowOf(line, kRowComment);
        std::int32_t textX = 0;
        surface.ClearDraws();
        const NELayout layout = Layout();
        NEPaintContext context{layout, surface, nullptr, nullptr, data.GetKind()};
        NERowDrawArgs args;
        args.width = c.width;
        args.pos = row;
        args.clip = UiRect{0, 0, 800, 200};
        args.outTextX = &textX;
        DrawRow(context, args);
        std::vector<CRecordedDraw> lines;
        for (const CRecordedDraw& d : Draws(Kind::Line))
            if (Slot(d.colour) == DRC_SL_USER_SINGLE_SEPARATOR || Slot(d.colour) == DRC_SL_USER_DOUBLE_SEPARATOR)
                lines.push_back(d);
        ASSERT_EQ(lines.size(), c.lines) << std::string(c.text, c.text + 3);
        if (lines.empty()) continue;
        const std::int32_t textWidth = 8 * std::int32_t(std::char_traits<WCHAR>::length(c.text));
        const std::int64_t count = lines.size() == 2 ? 3 : 1;
        EXPECT_EQ(lines[0].rect.left, textX + textWidth + 5);
        EXPECT_EQ(lines[0].rect.right, std::min<std::int64_t>(c.width - 40, textX + 30 * count));
        if (lines.size() == 2) EXPECT_EQ(lines[1].rect.top - lines[0].rect.top, 4);
    }
}

TEST_F(EditorRenderer, ClassicBlockLines) {
    setting.body_block_line_draw_mode = CNEDocSetting::kBlockLineClassic;
    CPrgElement* ifStatement = Body(1);
    CPrgElement* elseStatement = Body(2);
    ASSERT_TRUE(elseStatement->IsBuiltinStatement(45));
    const auto verticalFromTop = [&](CPrgElement* statement) {
        std::int32_t textX = 0;
        surface.ClearDraws();
        const NELayout layout = Layout();
        NEPaintContext context{layout, surface, nullptr, nullptr, data.GetKind()};
        NERowDrawArgs args;
        args.width = 800;
        args.pos = RowOf(statement, kRowStatement);
        args.clip = UiRect{0, 0, 800, 200};
        args.outTextX = &textX;
        DrawRow(context, args);
        for (const CRecordedDraw& d : Draws(Kind::Line))
            if (d.rect.left == textX - 12 && d.rect.right == textX - 12) return d.rect.top;
        return -1;
    };
    // The 否则 after a 如果 with a block joins its line from the row's top; the 如果 starts at its middle.
    EXPECT_EQ(verticalFromTop(elseStatement), 0);
    EXPECT_GT(verticalFromTop(ifStatement), 0);
}

// A local declared inside a block: the enclosing statement's line crosses its table rows at the first
// cell's left border less one indent, from below the gap on the header row; where the declaration ends
// the block, the modes end the line as on statement rows.
TEST_F(EditorRenderer, BlockLinesCrossTablesInsideBlocks) {
    const auto program = [](const char16_t* afterLocal) {
        return std::u16string(u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n包 示例.绘制\n\n类 样本 <公开> {\n"
                              u"    方法 计算 <公开> {\n        参数 n 为 整数\n        如果 (n > 0) {\n"
                              u"            变量 临时 为 整数\n") +
               afterLocal + u"        }\n    }\n}\n";
    };
    // Vertical lines left of the table's content x on each of the local's rows: (x, top, bottom) and
    // whether an L's foot is drawn.
    struct Vertical {
        std::int32_t x = -1, top = -1, bottom = -1;
        bool foot = false;
    };
    const auto rowsOfLocal = [&] {
        std::vector<Vertical> out;
        CPrgElement* local = Find(u"临时", kPrgKindVariable);
        for (std::int64_t r = 0; r < data.GetTotalRows(); ++r) {
            ElementRowPos pos;
            if (!data.FindRow(r, pos) || pos.element != local) continue;
            std::int32_t textX = 0;
            Draw(pos, kPaintScreen, nullptr, nullptr, &textX);
            Vertical v;
            for (const CRecordedDraw& d : Draws(Kind::Line)) {
                const int slot = Slot(d.colour);
                if (slot != DRC_SL_ODD_FLOW_LINE && slot != DRC_SL_EVEN_FLOW_LINE) continue;
                if (d.rect.left == d.rect.right && d.rect.left < textX) v = {textX - d.rect.left, d.rect.top, d.rect.bottom, v.foot};
                if (d.rect.top == d.rect.bottom) v.foot = true;
            }
            out.push_back(v);
        }
        return out;
    };
    Load(program(u"            临时 = n\n").c_str());
    setting.body_block_line_draw_mode = CNEDocSetting::kBlockLineNormal;
    std::vector<Vertical> rows = rowsOfLocal();
    ASSERT_EQ(rows.size(), 2u);  // the table's header and the local's row
    EXPECT_EQ(rows[0].x, setting.indent_width);
    EXPECT_GT(rows[0].top, 0);  // below the header's gap
    EXPECT_EQ(rows[1].x, setting.indent_width);
    EXPECT_EQ(rows[1].top, 0);
    EXPECT_FALSE(rows[1].foot);
    setting.body_block_line_draw_mode = CNEDocSetting::kBlockLineClassic;
    EXPECT_EQ(rowsOfLocal()[1].x, setting.indent_width + 14);

    Load(program(u"").c_str());  // the local ends the block
    const struct {
        int mode;
        bool foot;
    } ends[] = {{CNEDocSetting::kBlockLineNormal, true},
                {CNEDocSetting::kBlockLineClassic, true},
                {CNEDocSetting::kBlockLineBar, false}};
    for (const auto& end : ends) {
        setting.body_block_line_draw_mode = end.mode;
        rows = rowsOfLocal();
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_GE(rows[1].x, setting.indent_width) << end.mode;
        EXPECT_EQ(rows[1].foot, end.foot) << end.mode;
        EXPECT_FALSE(rows[0].foot) << end.mode;  // the header row lies inside the block still
    }
    setting.body_block_line_draw_mode = CNEDocSetting::kBlockLineNone;
    rows = rowsOfLocal();
    EXPECT_EQ(rows[0].x, -1);
    EXPECT_EQ(rows[1].x, -1);
}

TEST_F(EditorRenderer, FoldedRunOfVariables) {
    CPrgElement* first = Find(u"甲", kPrgKindVariable);
    first->SetEditFlags(PRG_EDIT_RUN_COLLAPSED);
    data.RenumberLines();
    CNEQDocApp app;
    ASSERT_TRUE(app.LoadResources(
        (FromOsPath((std::filesystem::path(QUARR_SOURCE_DIR) / "editor").string()) + u"/").c_str()));
    NEGlyphs glyphs(app);
    Draw(RowOf(first, 13));
    const auto dotted = Draws(Kind::DottedLine);
    ASSERT_FALSE(dotted.empty());
    for (const CRecordedDraw& d : dotted) EXPECT_EQ(Slot(d.colour), DRC_DL_COLLAPSED_GRID_BOTTOM);
    Draw(RowOf(first, 4), kPaintScreen, nullptr, &glyphs);
    const auto masks = Draws(Kind::MaskGlyph);
    ASSERT_EQ(masks.size(), 1u);
    EXPECT_EQ(masks[0].width, NEGlyphs::kOutlinedPlus * 16);
    // The header's element icon comes from the icon strip, magenta left out.
    EXPECT_EQ(Draws(Kind::KeyedBitmap).size(), 1u);
}

TEST_F(EditorRenderer, DrawnHeightIsTheLayoutsInEveryMode) {
    CPrgElement* cls = Find(u"样本", kPrgKindClass);
    cls->AddAttribute(u"@文档", u"\"甲\"");
    cls->SetLineText(u"一\n二\n三");
    data.RenumberLines();
    for (int mode : {kPaintScreen, kPaintColourImage, kPaintMonoImage, kPaintPrinter}) {
        ElementRowPos pos;
        ASSERT_TRUE(data.FindRow(0, pos));
        do {
            EXPECT_EQ(Draw(pos, mode), GetRowHeight(Layout(), 800, pos)) << "mode " << mode << " row " << pos.row;
        } while (FindNextRow(pos));
    }
}

TEST_F(EditorRenderer, AOneRowUpdateDrawsThatRowsTexts) {
    const NELayout layout = Layout();
    NEPaintContext context{layout, surface, nullptr, nullptr, data.GetKind()};
    // The rows' tops, then a clip that covers only the statement "和 = 0".
    const ElementRowPos target = RowOf(Block(2), kRowStatement);  // 和 = 0
    std::int32_t top = 0;
    ElementRowPos pos;
    ASSERT_TRUE(data.FindRow(0, pos));
    while (pos.row < target.row) {
        top += GetRowHeight(layout, 800, pos);
        ASSERT_TRUE(FindNextRow(pos));
    }
    const std::int32_t height = GetRowHeight(layout, 800, target);
    surface.ClearDraws();
    EXPECT_EQ(PaintRows(context, data, 0, 0, 800, UiRect{0, top + 2, 800, top + height - 1}), 1);
    std::set<std::u16string> texts;
    for (const CRecordedDraw& d : Draws(Kind::Text)) texts.insert(d.text);
    EXPECT_TRUE(texts.count(u"和 ") || texts.count(u"和")) << texts.size();
    for (const std::u16string& t : texts) EXPECT_NE(t.find_first_not_of(u"和 =0"), 0u) << std::string(t.begin(), t.end());
    // Past the last row the rest is background with margins.
    surface.ClearDraws();
    PaintRows(context, data, data.GetTotalRows() - 1, 0, 800, UiRect{0, 0, 800, 2000});
    EXPECT_EQ(Slot(surface.GetDraws().back().colour), DRC_B_NORMAL);
}
