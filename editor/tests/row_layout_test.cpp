// Display-row geometry with fixed metrics (16-pixel font: 8-pixel characters, 16 for an ideograph,
// 20-pixel lines): the row walk, top gaps, indents, row heights, statement wrapping and the display scale.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/text_convert.h"
#include "bench/program_generator.h"
#include "editor/document/ne_line_colouring.h"
#include "editor/document/ne_row_cells.h"
#include "editor/editing/ne_cell_text.h"
#include "editor/ne_colour_table.h"
#include "editor/ne_doc_setting.h"
#include "editor/tests/program_fixture.h"
#include "editor/document/ne_undo_records.h"
#include "editor/view/char_advance_cache.h"
#include "editor/view/ne_block_lines.h"
#include "editor/view/ne_column_width_cache.h"
#include "editor/view/ne_column_widths.h"
#include "editor/view/ne_row_layout.h"
#include "ui/fixed_text_metrics.h"

namespace {

// WCHAR has to be char16_t for this u"" literal to initialise it. The shape matters to several
// tests: three adjacent variables form one table run, 计算 has two parameters, one local variable
// and three statement rows, and 空 has neither parameters nor statements. Adding or moving a line
// here changes the expected row table, the indents and the cells that the tests spell out.
constexpr WCHAR kProgram[] =
    u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n"
    u"包 示例.版面\n"
    u"\n"
    u"类 样本 <公开> {\n"
    u"    变量 甲 为 整数\n"
    u"    变量 乙 为 整数\n"
    u"    变量 丙 为 整数\n"
    u"\n"
    u"    方法 计算 <公开 类型 = 整数> {\n"
    u"        参数 n 为 整数\n"
    u"        参数 m 为 整数\n"
    u"        变量 和 为 整数 = 0\n"
    u"        如果 (n > 0) {\n"
    u"            和 = 和 + n\n"
    u"        }\n"
    u"        返回 (和);\n"
    u"    }\n"
    u"\n"
    u"    方法 空 {\n"
    u"    }\n"
    u"}\n";

// Holds one loaded program together with the font, metrics and settings it is laid out with. Tests
// edit the model through Find, call RenumberLines so that display rows match the edit, then look
// rows up with Row and pass them to the layout functions along with a Layout().
class EditorLayout : public ProgramDataTest {
protected:
    // The order matters: the font goes into both the device and the advance cache before the
    // metrics are measured, because every pixel value expected below follows from those metrics.
    void SetUp() override {
        // A negative lfHeight asks for a character height of 16 pixels; a positive one would mean
        // the height of the whole cell, line spacing included.
        font.lfHeight = -16;
        device.SelectFont(font);
        measure.SelectFont(font);
        MeasureEditorTextMetrics(metrics, device, true, setting.cell_gap_width);
        Load(kProgram);
    }
    // A layout stays tied to the fixture's setting: some tests flip a flag after making the layout
    // and expect the next call on that same layout to follow it. It should therefore not outlive
    // the fixture.
    NELayout Layout(double scale = 1.0) { return NELayout{setting, metrics, scale, measure}; }
    // Uses EXPECT rather than ASSERT because a fatal assertion can't return from a function that
    // yields a value. If the look-up fails, the caller still gets a position, so check its element
    // before following it when the row may not exist.
    ElementRowPos Row(std::int64_t row) {
        ElementRowPos pos;
        EXPECT_TRUE(data.FindRow(row, pos)) << row;
        return pos;
    }

    LOGFONTW font;
    CFixedTextMetrics device;
    // Declared after device because members are initialised in declaration order and the cache is
    // built on the device.
    CCharAdvanceCache measure{device};
    CNEDocSetting setting;
    EditorTextMetrics metrics;
};

}  // namespace

// Walks all rows from the class header to the end of the program, so a row that is missing, extra
// or out of order shifts the entries after it and shows up at its index.
TEST_F(EditorLayout, RowKindsAndHeightsOfASampleClass) {
    ASSERT_EQ(metrics.charHeight, 20);
    ASSERT_EQ(metrics.lineNumberColWidth, 44);
    CPrgElement* cls = Find(u"样本", kPrgKindClass);
    // Three attributes stand against a remark of two lines, and the class data takes three
    // sub-rows: the longer list decides. The two-line value text likewise gives 计算 two rows of
    // kind 8, where 空 has one.
    cls->AddAttribute(u"@文档", u"\"甲\"");
    cls->AddAttribute(u"@本地类", u"");
    cls->AddAttribute(u"@全局类", u"真");
    cls->SetLineText(u"一\n二");
    Find(u"计算", kPrgKindMethod)->SetValueText(u"返回一\n返回二");
    // Attributes and text lines add display rows, so the numbering must be refreshed before
    // GetDisplayRow or Row is used.
    data.RenumberLines();
    const std::int64_t first = cls->GetDisplayRow();
    // Rows from the class down: kind, sub-row, rows of the group and height. Table rows are 20 + 2 x 4
    // high, one pixel more on a group's last row; a header adds its element's gap (24 in a class, 36 at
    // the top); a line row is its gap (9) plus 20.
    const struct {
        // A null name marks the statement rows, for which only kind, sub-row, group size and
        // height are compared.
        const WCHAR* name;
        std::int64_t kind, subRow, groupRows;
        std::int32_t height;
    } rows[] = {
        {u"样本", 1, 0, 1, 36 + 28 + 1}, {u"样本", 10, 0, 3, 28},    {u"样本", 10, 1, 3, 28},
        {u"样本", 10, 2, 3, 29},         {u"甲", 4, 0, 1, 24 + 29},  {u"甲", 13, 0, 1, 29},
        {u"乙", 13, 0, 1, 29},           {u"丙", 13, 0, 1, 29},      {u"计算", 5, 0, 1, 24 + 29},
        {u"计算", 14, 0, 1, 29},         {u"计算", 8, 0, 2, 28},     {u"计算", 8, 1, 2, 29},
        {u"n", 6, 0, 1, 29},             {u"n", 15, 0, 1, 29},       {u"m", 15, 0, 1, 29},
        {u"和", 7, 0, 1, 9 + 29},        {u"和", 16, 0, 1, 29},      {nullptr, 18, 0, 1, 9 + 20},
        {nullptr, 18, 0, 1, 9 + 20},     {nullptr, 18, 0, 1, 9 + 20}, {u"空", 5, 0, 1, 24 + 29},
        {u"空", 14, 0, 1, 29},           {u"空", 8, 0, 1, 29},
    };
    const NELayout layout = Layout();
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const ElementRowPos pos = Row(first + std::int64_t(i));
        // Stops the test here, since the name check on the next line follows this pointer.
        ASSERT_TRUE(pos.element);
        if (rows[i].name) EXPECT_EQ(std::u16string(pos.element->GetName()), rows[i].name) << i;
        EXPECT_EQ(pos.rowKind, rows[i].kind) << i;
        EXPECT_EQ(pos.subRow, rows[i].subRow) << i;
        EXPECT_EQ(pos.groupRows, rows[i].groupRows) << i;
        EXPECT_EQ(GetRowHeight(layout, 800, pos), rows[i].height) << i;
    }
    // The table has to end exactly at the last row of the program; otherwise rows after 空 would go
    // unchecked.
    EXPECT_EQ(first + std::int64_t(std::size(rows)), data.GetTotalRows());

    // Folding the first variable's run leaves its header and its own row; folding the attribute table
    // leaves the class one data row.
    Find(u"甲", kPrgKindVariable)->SetEditFlags(PRG_EDIT_RUN_COLLAPSED);
    cls->SetEditFlags(PRG_EDIT_ONE_ROW);
    data.RenumberLines();
    // The three attribute rows shrink to one, so the first variable's header moves up to first + 2
    // and its own row to first + 3. The method header follows at first + 4, which shows that 乙 and
    // 丙 take no row at all.
    EXPECT_EQ(Row(first + 1).groupRows, 1);
    EXPECT_EQ(Row(first + 2).rowKind, 4);
    EXPECT_EQ(Row(first + 3).rowKind, 13);
    EXPECT_EQ(Row(first + 4).rowKind, 5);
}

// Indents grow in steps of 20 from the text origin at 92: the class sits on it, members at 112,
// and a local variable at 132 with depth 1. Parameters stay at their method's 112 because they
// belong to its table.
TEST_F(EditorLayout, IndentsAndGaps) {
    const NELayout layout = Layout();
    const struct {
        const WCHAR* name;
        int kind;
        std::int32_t indent;
        std::int64_t depth;
    } cases[] = {
        {u"样本", kPrgKindClass, 92, 0},     {u"甲", kPrgKindVariable, 112, 0},
        {u"计算", kPrgKindMethod, 112, 0},   {u"n", kPrgKindVariable, 112, 0},
        {u"和", kPrgKindVariable, 132, 1},
    };
    for (const auto& c : cases) {
        std::int64_t depth = -1;
        std::int32_t margin = 0;
        EXPECT_EQ(GetElementIndent(layout, *Find(c.name, c.kind), &depth, &margin), c.indent) << c.indent;
        EXPECT_EQ(depth, c.depth);
        // The margin is the same for every element, however deep it is; only the indent moves.
        EXPECT_EQ(margin, 92);
    }
    setting.draw_line_number = 0;
    EditorTextMetrics noNumbers;
    // Turning the setting off is not enough by itself: the metrics are measured again without the
    // number column, which takes its 44 pixels off the origin, 92 - 44 = 48.
    MeasureEditorTextMetrics(noNumbers, device, false, setting.cell_gap_width);
    // The extra parentheses keep the commas inside the braces from being read as separators of
    // macro arguments.
    EXPECT_EQ((NELayout{setting, noNumbers, 1.0, measure}).TextOrigin(), 48);

    CPrgElement* method = Find(u"空", kPrgKindMethod);
    EXPECT_EQ(GetTopGap(layout, *method, method->GetIndexInGroup()), 24);
    EXPECT_EQ(GetSeparatorColour(layout, *method, method->GetIndexInGroup()), -1);
    // The separator adds 12 pixels to the method's gap, 24 to 36, and gives it a colour where -1
    // meant that no line is drawn.
    setting.draw_method_separator = 1;
    EXPECT_EQ(GetTopGap(layout, *method, method->GetIndexInGroup()), 36);
    EXPECT_EQ(GetSeparatorColour(layout, *method, method->GetIndexInGroup()), DRC_DL_METHOD_SEPARATOR);
    EXPECT_EQ(GetTopGap(layout, *Find(u"n", kPrgKindVariable), 0), 0);
}

// Gaps, cell padding and indents follow the scale, while the text height of 20 and the origin of
// 92 come from the metrics and stay put. At 2.0 the expected values are one and a half times the
// base, not double: 24 to 36, 4 to 6, 20 to 30.
TEST_F(EditorLayout, DisplayScales) {
    const struct {
        double scale;
        std::int32_t classGap, cellGap, indent;
    } cases[] = {{1.0, 24, 4, 20}, {1.25, 30, 5, 25}, {2.0, 36, 6, 30}};
    CPrgElement* variable = Find(u"甲", kPrgKindVariable);
    for (const auto& c : cases) {
        const NELayout layout = Layout(c.scale);
        EXPECT_EQ(GetTopGap(layout, *variable, variable->GetIndexInGroup()), c.classGap) << c.scale;
        ElementRowPos header = Row(variable->GetDisplayRow());
        // At 1.25 this is 30 + 20 + 2 x 5 + 1 = 61. The last pixel is there because the header is
        // the last row of its own group.
        EXPECT_EQ(GetRowHeight(layout, 800, header), c.classGap + 20 + 2 * c.cellGap + 1) << c.scale;
        EXPECT_EQ(GetElementIndent(layout, *variable, nullptr, nullptr), 92 + c.indent) << c.scale;
    }
}

TEST_F(EditorLayout, StatementLinesWrapByRuns) {
    CPrgElement* method = Find(u"计算", kPrgKindMethod);
    // Child group 1 of a method is its body; the new line goes in front of the statements already
    // there.
    CPrgElementGroup& body = *method->GetChildGroup(1);
    CPrgElement* line = body.InsertNewElement(kPrgKindTextLine, 0);
    // 20 words of "abcd " (5 characters, 40 pixels each) and one long word of 60 characters.
    std::u16string text;
    for (int i = 0; i < 20; ++i) text += u"abcd ";
    text += std::u16string(60, u'x');
    line->SetLineText(text.c_str());
    data.RenumberLines();
    NERowCell cell;
    BuildLineCell(*line, cell, true, nullptr);
    const NELayout layout = Layout();
    const std::int32_t indent = GetElementIndent(layout, *line, nullptr, nullptr);
    ASSERT_EQ(indent, 132);
    std::vector<std::int64_t> starts;
    // 340 pixels of room past the indent and one widest (ideograph) character: 42 characters fit, 8 whole
    // words.
    WrapStatementLine(layout, indent + 16 + 340, *line, cell, starts);
    // The rows break after 8 words at 40 and 80. The four words left end at 100, where the
    // 60-character word no longer fits in the 22 characters of room, so it starts a row of its own
    // and is cut after 42 characters, at 142.
    EXPECT_EQ(starts, (std::vector<std::int64_t>{0, 40, 80, 100, 142}));
    // However narrow the window, 300 pixels (37 characters: 7 words) are kept.
    WrapStatementLine(layout, 10, *line, cell, starts);
    // Seven words make 35 characters, so rows start at 0, 35 and 70; the last six words end at
    // 100, and the long word is cut at 100 + 37 = 137. The vector still holds the previous result
    // when it is passed in, so the call must replace its contents, not append.
    EXPECT_EQ(starts, (std::vector<std::int64_t>{0, 35, 70, 100, 137}));
    const ElementRowPos pos = Row(line->GetDisplayRow());
    // Five wrapped rows of 20 pixels with 3 pixels between them: the spacing follows each row
    // except the last, hence 5 x 23 - 3.
    EXPECT_EQ(GetRowHeight(layout, 10, pos), GetTopGap(layout, *line, 0) + 5 * 23 - 3);
    setting.statment_line_auto_warp = 0;
    WrapStatementLine(layout, 10, *line, cell, starts);
    // With wrapping off the line stays one row, even in a window of 10 pixels.
    EXPECT_EQ(starts, std::vector<std::int64_t>{0});
}

TEST_F(EditorLayout, RowWalkMatchesTheModelOnAGeneratedProgram) {
    CWString text;
    ConvertUtf8ToWide(GenerateProgramText(3000).c_str(), text);
    Load(text.GetText());
    // Guards against a generator that yields too little: with more than 2000 rows, the check at
    // every 97th row runs at least 20 times.
    ASSERT_GT(data.GetTotalRows(), 2000);
    ElementRowPos pos = Row(0);
    // Starts at one because Row(0) has already supplied the first row. Inside the loop the count
    // equals the index of the row just reached, and once FindNextRow returns false it equals the
    // total.
    std::int64_t rows = 1;
    for (; FindNextRow(pos); ++rows) {
        ASSERT_EQ(pos.row, rows);
        if (rows % 97 == 0) {  // the walk agrees with a fresh look-up
            const ElementRowPos found = Row(rows);
            EXPECT_EQ(found.element, pos.element) << rows;
            EXPECT_EQ(found.rowKind, pos.rowKind) << rows;
            EXPECT_EQ(found.subRow, pos.subRow) << rows;
        }
    }
    EXPECT_EQ(rows, data.GetTotalRows());
}

TEST_F(EditorLayout, CellsOfTheSampleClassRows) {
    CPrgElement* cls = Find(u"样本", kPrgKindClass);
    cls->AddAttribute(u"@文档", u"\"甲\"");
    cls->AddAttribute(u"//旧", u"1");
    cls->SetLineText(u"见 mark://b1\n二");
    CPrgElement* method = Find(u"计算", kPrgKindMethod);
    method->SetValueText(u"返回一\n返回二");
    Find(u"甲", kPrgKindVariable)->SetModifiers(PRG_MOD_PUBLIC | PRG_MOD_STATIC);
    data.RenumberLines();
    // Flattens a row into one string, each cell as |text=style, so that a single comparison covers
    // the cell count, order, texts and styles. A cell with a fixed caption yields it through its
    // text source; otherwise its own text is used. The -1 asks for all cells.
    auto cells = [&](std::int64_t row) {
        std::vector<NERowCell> built;
        BuildRowCells(Row(row), built, kPrgDocKindText, -1, true, nullptr);
        std::u16string shown;
        for (const NERowCell& cell : built) {
            const WCHAR* label = GetCellLabelText(cell.textSource);
            shown += u"|" + std::u16string(label ? label : cell.text.GetText());
            shown += u"=" + std::u16string(1, char16_t(u'0' + (cell.style - DRC_T_NORMAL)));
        }
        return shown;
    };
    const std::int64_t first = cls->GetDisplayRow();
    // Styles are shown as one character counted from DRC_T_NORMAL (48): 0 normal, 1 a defined name, 5 a
    // data type; an empty cell keeps its column's style.
    const auto style = [](int item) { return std::u16string(1, char16_t(u'0' + (item - DRC_T_NORMAL))); };
    const std::u16string first0 = style(DRC_T_CLASS_GRID_FIRST_COL_HEADER);
    const std::u16string other = style(DRC_T_CLASS_GRID_OTHER_COL_HEADER);
    EXPECT_EQ(cells(first), u"|类名=" + first0 + u"|基础类=" + other + u"|公开=" + other + u"|属性名=" + other +
                                u"|属性值=" + other + u"|备注=" + other);
    const std::u16string remark = style(DRC_T_REMARK);
    EXPECT_EQ(cells(first + 1), u"|样本=1|=5|真=" + style(DRC_T_BOOL_IMM) + u"|@文档=" +
                                    style(DRC_T_ATTR_GRID_PROP_NAME) + u"|\"甲\"=" + style(DRC_T_STRING_IMM) +
                                    u"|见 mark://b1=" + remark);
    // The second sub-row leaves the name, base class and public cells blank, since they belong to
    // the element and not to one attribute. The attribute whose name starts with // takes the
    // remark style in both its name and its value.
    EXPECT_EQ(cells(first + 2), u"|=0|=0|=0|//旧=" + remark + u"|1=" + remark + u"|二=" + remark);

    cls->SetEditFlags(PRG_EDIT_ONE_ROW);
    data.RenumberLines();
    const std::u16string hidden = style(DRC_T_HIDDEN_MARK);
    // Folded to one row, the table shows marks instead of content: one for the attributes and
    // another for the remark, which has more than one line.
    EXPECT_EQ(cells(first + 1), u"|样本=1|=5|真=" + style(DRC_T_BOOL_IMM) + u"|[隐藏]=" + hidden + u"|=0|[多行备注]=" + hidden);

    // The remark's link is a run of its own.
    cls->SetEditFlags(0);
    data.RenumberLines();
    std::vector<NERowCell> built;
    // Passing 5 asks for the remark cell alone, the sixth of the class row.
    BuildRowCells(Row(first + 1), built, kPrgDocKindText, 5, true, nullptr);
    EXPECT_TRUE(built[0].text.IsEmpty());  // only the asked cell is built
    // The first run is the text before the link and the second is the link itself. The assertion
    // keeps the index below within range.
    ASSERT_EQ(built[5].runs.size(), 2u);
    EXPECT_EQ(built[5].runs[1].style, DRC_T_BOOKMARK_LINK_REMARK);

    const std::int64_t variable = Find(u"甲", kPrgKindVariable)->GetDisplayRow();
    // The variable's display row is its table header, so its data is one row further down. The
    // three flags read public, static and reference; only the first two modifiers were set.
    EXPECT_EQ(cells(variable + 1), u"|甲=1|整数=5|真=" + style(DRC_T_BOOL_IMM) + u"|真=" + style(DRC_T_BOOL_IMM) +
                                       u"|假=" + style(DRC_T_BOOL_IMM) + u"|=0|=0|=0|=" + remark);
    const std::int64_t methodRow = method->GetDisplayRow();
    const std::u16string inner = style(DRC_T_GRID_INNER_HEADER);
    EXPECT_EQ(cells(methodRow + 2), u"|返回值类型:=" + inner + u"|整数=5|返回值备注:=" + inner + u"|返回一=" + remark);
    // The labels and the return type appear on the first sub-row only; later ones carry just their
    // line of the return remark.
    EXPECT_EQ(cells(methodRow + 3), u"|=0|=0|=0|返回二=" + remark);
    std::vector<NERowCell> component;
    BuildRowCells(Row(methodRow), component, kPrgDocKindComponent, -1, true, nullptr);
    // The document kind changes captions, not only data: the same method header reads differently
    // in a component document.
    EXPECT_EQ(std::u16string(GetCellLabelText(component[0].textSource)), u"部件方法名");
    EXPECT_EQ(std::u16string(GetCellLabelText(component[2].textSource)), u"类别");
}

TEST_F(EditorLayout, ColumnWidthsOfTheSampleClass) {
    const NELayout layout = Layout();
    CPrgElement* a = Find(u"甲", kPrgKindVariable);
    CPrgElement* b = Find(u"乙", kPrgKindVariable);
    // Each kind of content is put on a different variable of the run, so the widths below show
    // that the table takes the maximum over all its rows. A remark counts by its longest line, not
    // by its whole text.
    a->SetValueText(u"12345");      // 5 characters: 40 + 26
    b->AddAttribute(u"@属性", u"x");
    b->SetLineText(u"长长长长长长长长长长长长\n短");  // 12 characters
    data.RenumberLines();
    NEColumnWidths widths;
    ComputeColumnWidths(layout, Row(a->GetDisplayRow()), widths);
    EXPECT_EQ(widths.key, a);
    const std::int32_t* w = widths.widths;
    // Ideographs take two cells of 8 pixels.
    EXPECT_EQ(w[kColumnName], 5 * 16 + 20);      // "成员变量名" and room for the icon
    EXPECT_EQ(w[kColumnDataType], 2 * 16 + 26);  // "整数" and the glyph
    EXPECT_EQ(w[kColumnInitialValue], 40 + 26);
    EXPECT_EQ(w[kColumnRemark], 12 * 16);
    EXPECT_EQ(w[kColumnAttributeName], 8 + 2 * 16 + 8);  // "[隐藏]" (and the caption) wider than "@属性"
    EXPECT_EQ(w[kColumnAttributeValue], 3 * 16);         // the caption "属性值", wider than the value and its button

    // Every row of the run asks for the same table: nothing is recomputed.
    widths.widths[kColumnRemark] = -7;
    ComputeColumnWidths(layout, Row(b->GetDisplayRow()), widths);
    EXPECT_EQ(widths.widths[kColumnRemark], -7);

    // Folding the run counts its first variable only; a user width wider than the cap is drawn at it.
    a->SetEditFlags(PRG_EDIT_RUN_COLLAPSED);
    // User widths are stored in units of 65535 per widest character, 16 pixels here. This one asks
    // for 200 x 16 = 3200 pixels and is held at the setting's limit.
    CNEPrgDocData::SetUserColumnWidth(*a, kUndoWidthInitialValue, 200 * 65535);
    data.RenumberLines();
    NEColumnWidths folded;
    ComputeColumnWidths(layout, Row(a->GetDisplayRow()), folded);
    // The long remark belongs to 乙, which the fold hides, so the column falls back to the width of
    // its caption.
    EXPECT_EQ(folded.widths[kColumnRemark], std::int32_t(metrics.labelWidths[kLabelRemark]));
    EXPECT_EQ(folded.widths[kColumnInitialValue], setting.max_adjusting_col_width);
    CNEPrgDocData::SetUserColumnWidth(*a, kUndoWidthInitialValue, 10 * 65535);
    // A matching key would make the call keep the old widths. Whoever reuses such a struct after a
    // change must clear the key first.
    folded.key = nullptr;
    ComputeColumnWidths(layout, Row(a->GetDisplayRow()), folded);
    EXPECT_EQ(folded.widths[kColumnInitialValue], 10 * 16);  // ten of the widest characters

    // A method and its parameters share one set: labels span their columns.
    CPrgElement* method = Find(u"计算", kPrgKindMethod);
    NEColumnWidths shared, viaParameter;
    ComputeColumnWidths(layout, Row(method->GetDisplayRow()), shared);
    ComputeColumnWidths(layout, Row(Find(u"n", kPrgKindVariable)->GetDisplayRow()), viaParameter);
    EXPECT_EQ(shared.key, method);
    EXPECT_EQ(viaParameter.key, method);
    EXPECT_TRUE(std::equal(std::begin(shared.widths), std::end(shared.widths), std::begin(viaParameter.widths)));
    EXPECT_EQ(shared.widths[10], shared.widths[kColumnName]);
    // This label covers two neighbouring columns, so it also takes in what lies between them: a
    // gap of 4 on either side and a border of 1.
    EXPECT_EQ(shared.widths[11], shared.widths[kColumnAttributeName] + shared.widths[kColumnAttributeValue] + 2 * 4 + 1);
    EXPECT_EQ(shared.widths[kColumnName], std::int32_t(metrics.methodNameColWidth) + 20);
}

// Widths kept across paints: a table is measured once while nothing changes, and every change that can
// widen a cell (typed text in each cell kind, a user width, a fold, an element added) or another font
// measures it again, so a kept width is never stale.
TEST_F(EditorLayout, WidthCacheMeasuresAgainOnlyAfterAChange) {
    CNEColumnWidthCache cache;
    CPrgElement* a = Find(u"甲", kPrgKindVariable);
    data.RenumberLines();
    const std::int64_t row = a->GetDisplayRow();
    // The lambda returns by value, so a result saved earlier keeps its widths when the cache
    // measures again. The layout is built on every call and so picks up the current metrics.
    const auto kept = [&] { return cache.Get(Layout(), Row(row), data.GetContentRevision()); };
    // Starts from an empty struct each time, so no earlier key can stop the measurement; this is
    // the reference for the cached result.
    const auto fresh = [&] {
        NEColumnWidths widths;
        ComputeColumnWidths(Layout(), Row(row), widths);
        return widths;
    };
    const auto same = [](const NEColumnWidths& x, const NEColumnWidths& y) {
        return x.key == y.key && std::equal(std::begin(x.widths), std::end(x.widths), std::begin(y.widths));
    };
    EXPECT_TRUE(same(kept(), fresh()));
    const std::int64_t once = cache.GetMeasuredCount();
    EXPECT_EQ(once, 1);
    for (std::int64_t r = row; r < row + 3; ++r) cache.Get(Layout(), Row(r), data.GetContentRevision());
    EXPECT_EQ(cache.GetMeasuredCount(), once) << "the run's rows and a repaint measure nothing";

    const WCHAR* longText = u"长长长长长长长长长长长长长长长长";
    CPrgElement* b = Find(u"乙", kPrgKindVariable);
    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    // The changes add up, so their order matters. Unfolding brings back the widths that the
    // earlier edits to 乙 produced, and the added element needs a name longer than longText, or the
    // name column would not change. All of them leave the run's first row in place, so the fixed
    // row number stays valid.
    const Change changes[] = {
        {"name", [&] { WriteCellText(*b, kCellName, 0, longText); }},
        {"data type", [&] { WriteCellText(*b, kCellDataType, 0, longText); }},
        {"initial value", [&] { WriteCellText(*b, kCellValue, 0, u"1234567890123"); }},
        {"remark", [&] { WriteCellText(*b, kCellRemark, 0, longText); }},
        {"attribute name", [&] { WriteCellText(*b, kCellAttributeName, 0, u"@长长长长长长长"); }},
        {"attribute value", [&] { WriteCellText(*b, kCellAttributeValue, 0, u"\"长长长长长长长长\""); }},
        {"user width", [&] { CNEPrgDocData::SetUserColumnWidth(*a, kUndoWidthInitialValue, 30 * 65535); }},
        {"run folded", [&] { a->SetEditFlags(a->GetEditFlags() | PRG_EDIT_RUN_COLLAPSED); }},
        {"run unfolded", [&] { a->SetEditFlags(a->GetEditFlags() & ~PRG_EDIT_RUN_COLLAPSED); }},
        {"element added", [&] {
             CPrgElement* added = b->GetGroup()->InsertNewElement(kPrgKindVariable, b->GetIndexInGroup() + 1);
             added->SetName(u"长长长长长长长长长长长长长长长长长长长");
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        const NEColumnWidths before = kept();
        // Taken after the cache has been filled for the current state, so the later difference
        // counts only what the change itself causes.
        const std::int64_t measured = cache.GetMeasuredCount();
        change.apply();
        data.RenumberLines();
        EXPECT_TRUE(same(kept(), fresh()));
        EXPECT_FALSE(same(kept(), before)) << "the change widens a column of the run";
        // The cache was asked twice since the change, yet the count rises by one: the second
        // request found the new widths already kept.
        EXPECT_EQ(cache.GetMeasuredCount(), measured + 1);
    }

    // Another font (metrics measured again) measures the table again.
    const std::int64_t measured = cache.GetMeasuredCount();
    LOGFONTW bigger = font;
    bigger.lfHeight = -32;
    device.SelectFont(bigger);
    measure.SelectFont(bigger);
    MeasureEditorTextMetrics(metrics, device, true, setting.cell_gap_width);
    EXPECT_TRUE(same(kept(), fresh()));
    EXPECT_EQ(cache.GetMeasuredCount(), measured + 1);
}

TEST_F(EditorLayout, TableWidth) {
    const NELayout layout = Layout();
    const ElementRowPos row = Row(Find(u"甲", kPrgKindVariable)->GetDisplayRow() + 1);
    NEColumnWidths widths;
    ComputeColumnWidths(layout, row, widths);
    // Member variables: name, type, public, static, reference, initial value (+2), attribute name,
    // attribute value (+2) and remark, each with its gaps and borders; the class member is one indent in.
    std::int32_t expected = 20;
    // Each column adds a gap of 4 on both sides and 2 for borders to its text width. The two extra
    // 2s in the check below belong to the initial value and attribute value columns.
    for (int column : {0, 1, 12, 13, 14, 2, 4, 5, 6}) expected += widths.widths[column] + 2 * 4 + 2;
    EXPECT_EQ(GetTableWidth(layout, row, widths), expected + 2 + 2);
}

TEST_F(EditorLayout, LastShownElementOfABlock) {
    Load(u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n"
         u"包 示例.块\n"
         u"\n"
         u"类 样本 {\n"
         u"    方法 m {\n"
         u"        如果 (a > 0) {\n"
         u"            b = 1\n"
         u"            如果 (b > 0) {\n"
         u"                c = 2\n"
         u"            }\n"
         u"        }\n"
         u"        否则 {\n"
         u"            d = 3\n"
         u"        }\n"
         u"        返回 ()\n"
         u"    }\n"
         u"}\n");
    CPrgElementGroup& body = *Find(u"m", kPrgKindMethod)->GetChildGroup(1);
    ASSERT_GE(body.GetCount(), 3);
    CPrgElement* ifStatement = body.GetAt(0);
    CPrgElement* elseStatement = body.GetAt(1);
    // These checks pin down which statement is which before the child groups are followed by
    // index: group 0 holds a statement's parameter lines and group 1 its block.
    ASSERT_TRUE(ifStatement->IsBuiltinStatement(44));
    ASSERT_TRUE(elseStatement->IsBuiltinStatement(45));
    CPrgElement* inner = ifStatement->GetChildGroup(1)->GetAt(1);
    CPrgElement* deepest = inner->GetChildGroup(1)->GetAt(0);
    // In this mode the result may be a sibling: the 如果 block runs on to the 否则 that follows it. In
    // the other mode the search stays inside the block and ends at its innermost last line, c = 2.
    EXPECT_EQ(FindLastShownDescendant(*ifStatement, true), elseStatement);  // classic: the lines join
    EXPECT_EQ(FindLastShownDescendant(*ifStatement, false), deepest);
    EXPECT_EQ(FindLastShownDescendant(*elseStatement, true), elseStatement->GetChildGroup(1)->GetAt(0));
    EXPECT_EQ(FindLastShownDescendant(*body.GetAt(2), false), nullptr);  // no block
    inner->SetEditFlags(PRG_EDIT_BLOCK_COLLAPSED);  // its parameter lines stay shown: the last of them
    data.RenumberLines();
    ASSERT_GT(inner->GetChildGroupCount(0), 0);
    const CPrgElement* lastOperand = inner->GetChildGroup(0)->GetAt(inner->GetChildGroupCount(0) - 1);
    // A display row of zero or more confirms that the operand is still shown although the block
    // under it is collapsed.
    ASSERT_GE(lastOperand->GetDisplayRow(), 0);
    EXPECT_EQ(FindLastShownDescendant(*ifStatement, false), lastOperand);
    inner->SetEditFlags(PRG_EDIT_BLOCK_COLLAPSED | PRG_EDIT_FOLDED);  // nothing of it below its own row
    data.RenumberLines();
    // With its parameter lines hidden as well, the inner statement is itself the last row shown in
    // the outer block.
    EXPECT_EQ(FindLastShownDescendant(*ifStatement, false), inner);
}
