// The editor's document data: conversion between display rows and element positions, which rows a
// selection covers, the viewer list, edit refusal, context paths of messages and the clipboard format.
#include "editor/document/ne_prg_doc_data.h"

#include <gtest/gtest.h>
#include <wx/dataobj.h>

#include <string>

#include "editor/tests/program_fixture.h"
#include "editor/view/ne_doc_viewer.h"
#include "editor/view/view_selection.h"
#include "ui/clipboard_format.h"
#include "ui/wx_convert.h"

namespace {

// 单成员类 has a single member, so folding it hides everything it holds. 计数器 mixes a constant,
// variables and a method with parameters, which gives several kinds of declaration table.
constexpr WCHAR kProgram[] =
    u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n"
    u"包 示例.计数\n"
    u"\n"
    u"类 计数器 <公开> {\n"
    u"    常量 上限 为 整数 = 10\n"
    u"    变量 总数 为 整数 <公开>\n"
    u"    变量 次数 为 整数\n"
    u"\n"
    u"    方法 累加 <公开 类型 = 整数> {\n"
    u"        参数 n 为 整数\n"
    u"        参数 m 为 整数\n"
    u"        变量 和 为 整数 = 0\n"
    u"        如果 (n > 0) {\n"
    u"            和 = 和 + n\n"
    u"        }\n"
    u"        返回 (和);\n"
    u"    }\n"
    u"}\n"
    u"\n"
    u"类 单成员类 {\n"
    u"    变量 唯一 为 整数\n"
    u"}\n";

class EditorDocumentsDataTest : public ProgramDataTest {
protected:
    // Runs before each test, so every test starts from the same rows. The row offsets used below,
    // such as the method's first parameter table at its row + 4, depend on the line counts set
    // here.
    void SetUp() override {
        Load(kProgram);
        // Several data rows: a three-line remark, two attributes, a two-line return remark.
        Find(u"总数", kPrgKindVariable)->SetLineText(u"一\n二\n三");
        Find(u"计数器", kPrgKindClass)->AddAttribute(u"@文档", u"\"甲\"");
        Find(u"计数器", kPrgKindClass)->AddAttribute(u"@本地类", u"");
        Find(u"累加", kPrgKindMethod)->SetValueText(u"第一行\n第二行");
        // The added lines and attributes change how many rows elements take, so the rows are
        // recomputed before any test asks for one.
        data.RenumberLines();
    }

    // The row starts at -5 in each field, a value no test expects, so a conversion that fails or
    // leaves a field unwritten shows up in the caller's comparison.
    RowPos ToRow(const ElementPos& position) {
        RowPos row{-5, -5, -5};
        EXPECT_TRUE(data.ElementPosToRowPos(position, row));
        return row;
    }
    // Positions hold the id as a signed number, where -1 stands for the place after the last row,
    // hence the cast.
    std::int64_t IdOf(const WCHAR* name, int kind) {
        return static_cast<std::int64_t>(Find(name, kind)->GetId());
    }
};

TEST_F(EditorDocumentsDataTest, EveryRowConvertsToAnElementPositionAndBack) {
    // Guards the loop below, which would pass without checking anything if the document had no
    // rows.
    ASSERT_GT(data.GetTotalRows(), 20);
    for (std::int64_t row = 0; row < data.GetTotalRows(); ++row) {
        ElementPos position;
        // The return value is the character offset. Cell 2 and character 7 are carried through
        // both conversions as they are, even on rows that have no such cell or text.
        EXPECT_EQ(data.RowPosToElementPos(RowPos{row, 2, 7}, position), 7) << row;
        EXPECT_NE(position.elementId, 0) << row;
        const RowPos back = ToRow(position);
        EXPECT_EQ(back.row, row) << "row kind " << position.rowKind << " sub-row " << position.subRow;
        EXPECT_EQ(back.cell, 2);
        EXPECT_EQ(back.character, 7);
    }
    // Filled with ones so that the zeros below prove the position is cleared. Valid rows run from
    // 0 to GetTotalRows() - 1, so the total itself and -1 are both outside.
    ElementPos outside{1, 1, 1, 1, 1};
    EXPECT_EQ(data.RowPosToElementPos(RowPos{data.GetTotalRows(), 1, 1}, outside), 0);
    EXPECT_EQ(outside.elementId, 0);
    EXPECT_EQ(outside.character, 0);
    EXPECT_EQ(data.RowPosToElementPos(RowPos{-1, 1, 1}, outside), 0);
}

TEST_F(EditorDocumentsDataTest, RowKindsOfOneDeclarationTable) {
    CPrgElement* method = Find(u"累加", kPrgKindMethod);
    const std::int64_t first = method->GetDisplayRow();
    const struct {
        std::int64_t row;
        // The method takes a header row (kind 5), a row for the return value (14) and one row for
        // each line of the return remark (8). The remark has two lines, so its rows have sub-rows
        // 0 and 1 in a group of 2.
        std::int64_t kind, subRow, groupRows;
    } rows[] = {{first, 5, 0, 1}, {first + 1, 14, 0, 1}, {first + 2, 8, 0, 2}, {first + 3, 8, 1, 2}};
    for (const auto& c : rows) {
        ElementRowPos pos;
        ASSERT_TRUE(data.FindRow(c.row, pos)) << c.row;
        EXPECT_EQ(pos.element, method);
        EXPECT_EQ(pos.rowKind, c.kind) << c.row;
        EXPECT_EQ(pos.subRow, c.subRow) << c.row;
        EXPECT_EQ(pos.groupRows, c.groupRows) << c.row;
    }
    // The header of a table belongs to the first element of the run: the row above the parameters
    // is reported as belonging to n, not to the method.
    ElementRowPos parameter;
    ASSERT_TRUE(data.FindRow(first + 4, parameter));
    EXPECT_EQ(parameter.rowKind, 6);  // the parameter table's header
    EXPECT_EQ(std::u16string(parameter.element->GetName()), u"n");
}

TEST_F(EditorDocumentsDataTest, ElementPositionsThatNeedAStandIn) {
    CPrgElement* lone = Find(u"单成员类", kPrgKindClass);
    CPrgElement* method = Find(u"累加", kPrgKindMethod);
    const std::int64_t methodRow = method->GetDisplayRow();
    // The flag is added to those already set. After renumbering, the hidden member has the display
    // row -1, so a position on it needs another row to stand in.
    lone->SetEditFlags(lone->GetEditFlags() | PRG_EDIT_FOLDED);
    data.RenumberLines();
    ASSERT_EQ(Find(u"唯一", kPrgKindVariable)->GetDisplayRow(), -1);
    // A sub-row past the end falls back to the last line and keeps cell and character: sub-row 2
    // of the two-line remark gives sub-row 1, at methodRow + 2 + 1. 总数 opens its run, so its row
    // is the header, its data starts at + 1 and sub-row 9 ends at + 3. Where another row stands
    // in, as for the folded member, or where row kind -1 asks for the first data row, both become
    // 0.
    const struct {
        const char* what;
        ElementPos position;
        RowPos expected;
    } cases[] = {
        {"folded away only member",
         {IdOf(u"唯一", kPrgKindVariable), 13, 0, 3, 4},
         {lone->GetDisplayRow() + 1, 0, 0}},
        {"after the last row", {-1, 18, 0, 3, 4}, {data.GetTotalRows() - 1, 0, 0}},
        {"third line of a two-line return remark",
         {IdOf(u"累加", kPrgKindMethod), 8, 2, 3, 4},
         {methodRow + 3, 3, 4}},
        {"first data row asked for", {IdOf(u"累加", kPrgKindMethod), -1, 0, 3, 4}, {methodRow + 1, 0, 0}},
        {"sub-row past the remark (after the run's header)",
         {IdOf(u"总数", kPrgKindVariable), 13, 9, 1, 1},
         {Find(u"总数", kPrgKindVariable)->GetDisplayRow() + 3, 1, 1}},
        {"header row", {IdOf(u"累加", kPrgKindMethod), 5, 0, 1, 1}, {methodRow, 1, 1}},
    };
    for (const auto& c : cases) {
        const RowPos row = ToRow(c.position);
        EXPECT_EQ(row.row, c.expected.row) << c.what;
        EXPECT_EQ(row.cell, c.expected.cell) << c.what;
        EXPECT_EQ(row.character, c.expected.character) << c.what;
    }
    RowPos unchanged{1, 2, 3};
    // An id that no element has is refused, not replaced by a nearby row.
    EXPECT_FALSE(data.ElementPosToRowPos(ElementPos{987654, 13, 0, 0, 0}, unchanged));
}

TEST_F(EditorDocumentsDataTest, SelectionCoversRows) {
    CPrgElement* element = Find(u"总数", kPrgKindVariable);
    // A member-variable row group of three rows (10 to 12); cell 6 is the attribute name, 8 the remark.
    const auto group = [&](std::int64_t row, std::int64_t kind = 13, std::int64_t rows = 3) {
        // The positions are made up and need not match the rows of the document. For kind 13 the
        // sub-row is the distance from row 10, so row 11 gives 1; for other kinds it is 0.
        return ElementRowPos{element, 0, kind, row, rows, kind == 13 ? row - 10 : 0};
    };
    // A selection lists anchor row, caret row, anchor cell, caret cell and whether whole rows are
    // selected. The result is 0 for a row not covered, 1 for one covered in part and 2 for one
    // covered whole. Direction matters: from 11 to 20 the selection leaves the group and row 11 is
    // whole, but from 5 to 11 the caret is inside the group and row 11 is not covered.
    const struct {
        const char* what;
        ViewSelection selection;
        ElementRowPos row;
        int expected;
    } cases[] = {
        {"no element", {10, 11, 0, 0, false}, ElementRowPos{}, 0},
        {"selection before the group", {1, 3, 0, 0, false}, group(11), 0},
        {"caret beyond the group", {11, 20, 6, 6, false}, group(11), 2},
        {"whole rows, caret on the group's first row", {20, 10, 0, 0, true}, group(11), 2},
        {"anchor before, caret inside", {5, 11, 0, 0, false}, group(11), 0},
        {"statement row", {11, 11, 0, 0, false}, group(11, 18, 1), 1},
        {"attribute names over two rows", {10, 11, 6, 6, false}, group(11), 1},
        {"attribute names, row past the caret", {10, 11, 6, 6, false}, group(12), 0},
        {"attribute name beside its value", {10, 11, 7, 6, false}, group(10), 1},
        {"cells that do not pair", {10, 11, 0, 6, false}, group(10), 0},
        {"one name cell", {11, 11, 0, 0, false}, group(11), 1},
        {"one name cell, another row", {11, 11, 0, 0, false}, group(12), 0},
        {"remark upwards", {12, 10, 8, 8, false}, group(10), 1},
        {"caret cell outside the row", {11, 11, 20, 20, false}, group(11), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.selection.ClassifyRow(c.row), c.expected) << c.what;
}

// Records what the document data tells its viewers, so the calls can be checked without showing a
// view.
class CountingViewer : public CComNEDocViewer {
public:
    void RefreshView(int options, bool) override {
        ++refreshes;
        lastOptions = options;
    }
    void InvalidateMarkMargin(int width) override { marginWidth = width; }
    void NoteClassStructureChanged(std::uint64_t tick) override { structureTick = tick; }

    int refreshes = 0;
    // -1 is a value that no refresh in the test passes, so the 0 expected later proves that a call
    // was made.
    int lastOptions = -1;
    int marginWidth = 0;
    std::uint64_t structureTick = 0;
};

TEST_F(EditorDocumentsDataTest, ViewerListDrivesEveryViewer) {
    CountingViewer first, second;
    // The viewers are local variables, so this reference has to outlast the one that RemoveViewer
    // gives back.
    first.AddRef();  // the test's own reference; the list takes the creation reference
    second.AddRef();
    data.AddViewer(&first);
    data.AddViewer(&second);
    // A null viewer is ignored, so the list keeps two entries.
    data.AddViewer(nullptr);
    EXPECT_EQ(data.GetViewers().size(), 2u);
    EXPECT_EQ(data.CreateViewer(nullptr, nullptr), nullptr);  // the viewer component is not there yet
    EXPECT_EQ(data.GetViewers().size(), 2u);

    // Both viewers are refreshed, but the options go only to the one named; the other gets 0.
    data.RefreshViews(&second, 5, true);
    EXPECT_EQ(first.lastOptions, 0);
    EXPECT_EQ(second.lastOptions, 5);
    data.InvalidateMarkMargins();
    EXPECT_EQ(first.marginWidth, 20);
    const std::int64_t revision = data.GetStructureRevision();
    data.MarkClassStructureChanged();
    EXPECT_EQ(data.GetStructureRevision(), revision + 1);
    EXPECT_NE(first.structureTick, 0u);
    // One tick is taken for the whole change and handed to each viewer, so viewers can be compared
    // by it.
    EXPECT_EQ(second.structureTick, first.structureTick);

    data.RemoveViewer(&first);
    EXPECT_EQ(first.GetRefCount(), 1);
    data.RemoveViewer(&first);  // no longer listed: nothing happens
    EXPECT_EQ(first.GetRefCount(), 1);
    EXPECT_EQ(data.GetViewers().size(), 1u);
    // Saving and loading the same data checks that a load refreshes the viewers still listed. The
    // second reaches two refreshes, while the first, already removed, stays at the one from
    // RefreshViews.
    CMMem bytes;
    CMemoryOutputStream stream(bytes);
    ASSERT_TRUE(data.SaveToStream(stream) && stream.Flush());
    CMemoryInputStream input(bytes.GetBlock(), bytes.GetSize());
    ASSERT_TRUE(data.LoadFrom(input, nullptr));
    EXPECT_EQ(second.refreshes, 2);
    EXPECT_EQ(first.refreshes, 1);
    data.RemoveViewer(&second);
    EXPECT_EQ(second.GetRefCount(), 1);
}

TEST_F(EditorDocumentsDataTest, EditsRefusedWhileReadOnlyUnlessInternal) {
    EXPECT_FALSE(data.IsEditRefused(nullptr));
    data.SetReadOnly(true);
    EXPECT_TRUE(data.IsEditRefused(nullptr));
    // An internal edit overrides the read-only state without clearing it; the two flags are set
    // and reset separately.
    data.SetInternalEdit(true);
    EXPECT_FALSE(data.IsEditRefused(nullptr));
    data.SetInternalEdit(false);
    data.SetReadOnly(false);
    EXPECT_FALSE(data.IsEditRefused(nullptr));
}

TEST_F(EditorDocumentsDataTest, ContextPathOfElementMessages) {
    const struct {
        const WCHAR* name;
        int kind;
        // The path runs from the inside out, with the method before its class and a slash between.
        // A variable adds nothing of its own, a class or method includes itself, and a package,
        // being in no class, gives an empty path.
        const char16_t* path;
    } cases[] = {{u"和", kPrgKindVariable, u"累加/计数器"},
                 {u"总数", kPrgKindVariable, u"计数器"},
                 {u"计数器", kPrgKindClass, u"计数器"},
                 {u"累加", kPrgKindMethod, u"累加/计数器"},
                 {u"示例.计数", kPrgKindPackage, u""}};
    for (const auto& c : cases) {
        // The earlier text must be replaced even when the result is empty, as it is for the
        // package.
        CWString path(u"stale");
        CNEPrgDocData::GetContextPath(*Find(c.name, c.kind), path);
        EXPECT_EQ(std::u16string(path.GetText()), c.path);
    }
    // Group 1 of a method is its body, where the variable 和 comes first and the 如果 statement
    // second.
    CPrgElement* statement = Find(u"累加", kPrgKindMethod)->GetChildGroup(1)->GetAt(1);
    ASSERT_EQ(statement->GetKind(), kPrgKindStatement);
    CWString path;
    CNEPrgDocData::GetContextPath(*statement, path);
    EXPECT_EQ(std::u16string(path.GetText()), u"累加/计数器");
    // Without a class name the whole path is empty, although the method still has its name.
    Find(u"计数器", kPrgKindClass)->SetName(u"");
    CNEPrgDocData::GetContextPath(*statement, path);
    EXPECT_EQ(std::u16string(path.GetText()), u"");
}

TEST_F(EditorDocumentsDataTest, ClipboardFormatRegisteredOncePerProcess) {
    // The count is taken after the fixture is set up but before the format is asked for. It can
    // stay the same only if the format was registered by then, and if neither the call below nor
    // another document data registers it again.
    const int formats = GetPrivateClipboardFormatCount();
    const wxDataFormat& format = CNEPrgDocData::GetClipboardFormat();
    CNEPrgDocData second(kPrgDocKindBinary, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(GetPrivateClipboardFormatCount(), formats);
    // Comparing addresses shows that every caller shares one format object, not just an equal one.
    EXPECT_EQ(&CNEPrgDocData::GetClipboardFormat(), &format);
    EXPECT_EQ(FromWxString(format.GetId()), u"QuarrNESrcClip");
}

}  // namespace

namespace {

TEST_F(EditorDocumentsDataTest, ColumnsOfElementsAndCells) {
    // The sub-row base is 1 for columns on the method's return-value row and 0 for those on the
    // first data row. A column's index depends on the table the element stands in: the initial
    // value is at 5 for the member variable, at 4 for the local one, and absent for a parameter.
    const struct {
        const WCHAR* name;
        int kind;
        int column;
        bool found;
        std::int64_t subRowBase;
        int index;
    } columns[] = {
        {u"累加", kPrgKindMethod, kColumnDataType, true, 1, 1},  // on the return-value row
        {u"累加", kPrgKindMethod, kColumnReturnRemark, true, 1, 3},
        {u"累加", kPrgKindMethod, kColumnName, true, 0, 0},
        {u"上限", kPrgKindConstant, kColumnInitialValue, true, 0, 2},
        {u"总数", kPrgKindVariable, kColumnInitialValue, true, 0, 5},
        {u"和", kPrgKindVariable, kColumnInitialValue, true, 0, 4},
        {u"n", kPrgKindVariable, kColumnInitialValue, false, 0, -1},
        {u"计数器", kPrgKindClass, kColumnRemark, true, 0, 5},
        {u"示例.计数", kPrgKindPackage, 3, false, 0, -1},
    };
    for (const auto& c : columns) {
        std::int64_t base = -9;
        int index = -1;
        EXPECT_EQ(FindColumnOfKind(*Find(c.name, c.kind), c.column, base, index), c.found) << c.column;
        // For a column that is not found the outputs are not compared, so the 0 and -1 in those
        // rows of the table are only fillers.
        if (!c.found) continue;
        EXPECT_EQ(base, c.subRowBase) << c.column;
        EXPECT_EQ(index, c.index) << c.column;
    }

    CPrgElement* method = Find(u"累加", kPrgKindMethod);
    const std::int64_t row = method->GetDisplayRow();
    CNEPrgDocData::CaretCellInfo info{};
    ASSERT_TRUE(data.GetCaretCellInfo(row + 1, 2, info));
    EXPECT_EQ(info.element, method);
    EXPECT_EQ(info.rowKind, 14);
    EXPECT_EQ(info.columnKind, 9);  // the method category
    // A header row also answers by cell: cell 0 gives the name column, although the row is of kind
    // 5 and holds no data.
    ASSERT_TRUE(data.GetCaretCellInfo(row, 0, info));
    EXPECT_EQ(info.rowKind, 5);
    EXPECT_EQ(info.columnKind, kColumnName);
    ASSERT_TRUE(data.GetCaretCellInfo(row + 3, 3, info));
    EXPECT_EQ(info.subRow, 1);
    // The return-value row has no cell 7, and in the next call the row itself is one past the
    // last; both are refused.
    EXPECT_FALSE(data.GetCaretCellInfo(row + 1, 7, info));
    EXPECT_FALSE(data.GetCaretCellInfo(data.GetTotalRows(), 0, info));

    ElementRowPos pos;
    ASSERT_TRUE(data.FindRow(row + 2, pos));
    EXPECT_EQ(std::u16string(GetRowRemarkText(pos)), u"第一行\n第二行");
    // This is the second of the three remark rows, yet the whole remark comes back, not just the
    // line on that row.
    ASSERT_TRUE(data.FindRow(Find(u"总数", kPrgKindVariable)->GetDisplayRow() + 2, pos));
    EXPECT_EQ(std::u16string(GetRowRemarkText(pos)), u"一\n二\n三");
    EXPECT_EQ(std::u16string(GetRowRemarkText(ElementRowPos{})), u"");
}

TEST_F(EditorDocumentsDataTest, NextShownElementWalksOnThroughBlocksAndParents) {
    CPrgElement* counter = Find(u"计数器", kPrgKindClass);
    CPrgElement* lone = Find(u"单成员类", kPrgKindClass);
    CPrgElement* method = Find(u"累加", kPrgKindMethod);
    CPrgElement* condition = method->GetChildGroup(1)->GetAt(1);
    ASSERT_EQ(condition->GetKind(), kPrgKindStatement);
    CPrgElement* operand = condition->GetChildGroupIfAny(0) ? condition->GetChildGroup(0)->GetAt(0) : nullptr;

    // The second argument is the index after which the search goes on in the element's own group.
    // The method is the last member, so the search leaves the class and reaches the next one.
    EXPECT_EQ(FindNextShownElement(*method, method->GetIndexInGroup()), lone);  // after the class
    // With -1 the search starts before the first element of the group, so it gives the first
    // top-level element even though counter is the one passed.
    EXPECT_EQ(FindNextShownElement(*counter, -1), data.GetTopGroup().GetAt(0));
    EXPECT_EQ(FindNextShownElement(*lone, lone->GetIndexInGroup()), nullptr);
    if (operand) {  // leaving a statement's operands goes on into its block
        // Clears the fold flags that could hide the block, then renumbers so that the shown state
        // is current.
        operand->SetEditFlags(0);
        condition->SetEditFlags(condition->GetEditFlags() & ~PRG_EDIT_FOLDED);
        data.RenumberLines();
        CPrgElement* block = condition->GetChildGroup(1)->GetAt(0);
        // The index is that of the last operand, so group 0 has nothing more and the search goes
        // on into group 1 of the same statement before trying the statement's siblings.
        EXPECT_EQ(FindNextShownElement(*operand, condition->GetChildGroup(0)->GetCount() - 1), block);
    }
    counter->SetEditFlags(counter->GetEditFlags() | PRG_EDIT_FOLDED);
    data.RenumberLines();
    CPrgElement* first = Find(u"上限", kPrgKindConstant);
    // The search starts at index 0 inside the folded class, where the remaining members are not
    // shown, so it climbs out to the following class.
    EXPECT_EQ(FindNextShownElement(*first, 0), lone);  // the folded members are skipped
}

}  // namespace
