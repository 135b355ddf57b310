// The completion list's decision and sources per cell kind: word edges, comment and text lines, name
// cells, attribute names and values, data-type paths through packages, constant types, the limit and
// pinyin initials.
#include <gtest/gtest.h>

#include "base/attr_table.h"
#include "base/hashed_text.h"
#include "base/prg_element_kind.h"
#include "editor/assist/completion.h"
#include "editor/assist/tests/assist_fixture.h"
#include "editor/document/ne_row_model.h"
#include "editor/editing/ne_cell_text.h"

namespace {

// A platform's attribute rows: a dotted one and one without a point (never taken from a project table).
const CPrgAttrDef kProjectRows[] = {
    {1, u"@平台.库", HashWideText(u"@平台.库"), 0, u"", kAttrValueText, u"", 0, u"", u"", 0, nullptr, -1, -1, 0},
    {2, u"@平台无点", HashWideText(u"@平台无点"), 0, u"", kAttrValueText, u"", 0, u"", u"", 0, nullptr, -1, -1, 0},
    {0, u"", 0, 0, u"", 0, u"", 0, u"", u"", 0, nullptr, -1, -1, 0},
};

// Data rows: the table header kind plus 9.
constexpr int kClassRow = kRowFirstData + 1, kMemberConstantRow = kRowFirstData + 2,
              kMemberVariableRow = kRowFirstData + 4;

// Runs the completion for one described cell and keeps the outcome. items and shown always belong
// to the latest call, so a test can call Offered or OnLine for its effect alone and then check
// them.
class EditorCompletion : public AssistProject {
protected:
    // The texts offered for the cell; shown tells whether a list applies at all.
    std::vector<std::u16string> Offered(CPrgElement* element, int rowKind, int cellKind, const std::u16string& text,
                                        std::int64_t caret = -1, std::int64_t subRow = 0) {
        CompletionRequest request;
        request.cellText = text;
        // A negative caret stands for the end of the text, the usual place while typing.
        request.caret = caret < 0 ? std::int64_t(text.size()) : caret;
        request.rowKind = rowKind;
        request.cellKind = cellKind;
        request.element = element;
        request.subRow = subRow;
        request.group = &group;
        request.projectAttributes = kProjectRows;
        // Starting from an empty list keeps an earlier call's items out of the texts and counts
        // checked afterwards.
        items = CompletionItems{};
        shown = CollectCompletion(request, *comparator, items);
        std::vector<std::u16string> texts;
        for (const TipListItem& item : items.GetItems()) texts.push_back(item.text);
        return texts;
    }
    std::vector<std::u16string> OnLine(const std::u16string& text, std::int64_t caret = -1) {
        return Offered(Statement(), kRowStatement, kCellLine, text, caret);
    }

    CompletionItems items;
    bool shown = false;
};

// Caret 1 in 局甲 splits the word, so no list applies; caret 2 is at its end and the local is
// offered.
TEST_F(EditorCompletion, ListsOnlyAtTheEndOfAWord) {
    EXPECT_TRUE(Has(OnLine(u"局甲", 2), u"局甲"));
    OnLine(u"局甲", 1);
    EXPECT_FALSE(shown);
    EXPECT_TRUE(Has(OnLine(u"zgr"), u"中国人"));  // pinyin initials
    OnLine(u"局甲 ", 3);  // after a blank nothing is being typed
    EXPECT_FALSE(shown);
}

TEST_F(EditorCompletion, CommentLinesNeverAndTextLinesOnlyAsProgramText) {
    OnLine(u"  // zg");
    EXPECT_FALSE(shown);
    // The new line goes into the group that holds the statement, so it has the same surroundings
    // as real code in the body. It is then offered as a comment row, and only the leading @ in its
    // text makes the list apply.
    CPrgElement* line = Statement()->GetGroup()->InsertNewElement(kPrgKindTextLine, 0);
    line->SetLineText(u"zg");
    Offered(line, kRowComment, kCellLine, u"zg");
    EXPECT_FALSE(shown);
    line->SetLineText(u"@ zg");
    EXPECT_TRUE(Has(Offered(line, kRowComment, kCellLine, u"@ zg"), u"中国人"));
}

TEST_F(EditorCompletion, NameCellsOfferCommonWordsOnlyForTheirFirstWord) {
    CPrgElement* member = Find(u"成员", kPrgKindVariable);
    EXPECT_TRUE(Has(Offered(member, kMemberVariableRow, kCellName, u"zg"), u"中国"));
    // Here zg is the second word of the name, so the same letters that gave 中国 give no list.
    Offered(member, kMemberVariableRow, kCellName, u"x zg");
    EXPECT_FALSE(shown);
}

TEST_F(EditorCompletion, AttributeNamesWithoutTheirSignAndProjectRowsOnlyDotted) {
    CPrgElement* member = Find(u"成员", kPrgKindVariable);
    // Typing the bare sign lists the names with the sign taken off: @平台.库 appears as 平台.库, while
    // the row without a point is left out.
    std::vector<std::u16string> names = Offered(member, kMemberVariableRow, kCellAttributeName, u"@");
    EXPECT_TRUE(Has(names, u"属性变量"));
    EXPECT_TRUE(Has(names, u"平台.库"));
    EXPECT_FALSE(Has(names, u"平台无点"));
    for (const TipListItem& item : items.GetItems()) EXPECT_EQ(item.image, kImageAttributeName);
}

TEST_F(EditorCompletion, TemplateImplementationListsClassesForTheLastItem) {
    CPrgElement* holder = Find(u"子容器", kPrgKindClass);
    ASSERT_GT(holder->GetAttributeCount(), 0);
    // The attribute's row is looked up by name and passed on as the sub-row, which tells the
    // completion whose value is being typed. The loop relies on the fixture's 子容器 carrying @模板实现类.
    std::int64_t row = 0;
    while (std::u16string_view(holder->GetAttributeAt(row)->GetName()) != u"@模板实现类") ++row;
    // Only the text after the last comma is matched, so zg finds 中国人 and the finished item 子 is
    // not offered again.
    const std::vector<std::u16string> offered = Offered(holder, kClassRow, kCellAttributeValue, u"子, zg", -1, row);
    EXPECT_TRUE(Has(offered, u"中国人"));
    EXPECT_FALSE(Has(offered, u"子"));
}

TEST_F(EditorCompletion, DataTypePathsThroughPackages) {
    CPrgElement* member = Find(u"成员", kPrgKindVariable);
    // A path ending in a dot lists the package's classes. With 包甲.包 the next part of the path is
    // still being typed, and the offer is that part alone, 包乙.
    EXPECT_TRUE(Has(Offered(member, kMemberVariableRow, kCellDataType, u"包甲.包乙."), u"乙类"));
    EXPECT_TRUE(Has(Offered(member, kMemberVariableRow, kCellDataType, u"包甲.包"), u"包乙"));
    EXPECT_TRUE(Has(Offered(member, kMemberVariableRow, kCellDataType, u"y"), u"用户"));
    // A constant's type: constant classes and type keywords only.
    CPrgElement* constant = Find(u"子常", kPrgKindConstant);
    // The letter y fits both 颜色 and 用户, but only the first is a constant class; below, z does the
    // same for the keyword 整数 against the ordinary class 中国人.
    std::vector<std::u16string> offered = Offered(constant, kMemberConstantRow, kCellDataType, u"y");
    EXPECT_TRUE(Has(offered, u"颜色"));
    EXPECT_FALSE(Has(offered, u"用户"));
    offered = Offered(constant, kMemberConstantRow, kCellDataType, u"z");
    EXPECT_TRUE(Has(offered, u"整数"));
    EXPECT_FALSE(Has(offered, u"中国人"));
}

TEST_F(EditorCompletion, NothingIsAddedAfterTheLimit) {
    std::u16string text = u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n包 多\n\n";
    // The digit repeats every ten classes, but the last character differs for each i, so all 300
    // names are distinct. Each begins with 类, so the letter l fits every one and the limit is what
    // ends the list.
    for (int i = 0; i < 300; ++i) text += u"类 类" + std::u16string(1, char16_t(u'0' + i % 10)) + u"号" +
                                           std::u16string(1, char16_t(0x4E00 + i)) + u" <公开>\n{\n}\n";
    CNEPrgDocData many{kPrgDocKindText, nullptr, nullptr, nullptr, 0};
    Load(many, text.c_str(), u"\\工程\\多.q");
    CPrgElement* member = Find(u"成员", kPrgKindVariable);
    Offered(member, kMemberVariableRow, kCellDataType, u"l");
    EXPECT_EQ(items.GetCount(), kCompletionLimit);
    // A statement line gathers its candidates from more sources than a type cell, and the same
    // limit has to hold there.
    OnLine(u"l");
    EXPECT_EQ(items.GetCount(), kCompletionLimit);
    // many is local while the group belongs to the fixture, so the group has to let go of it
    // before the test returns.
    group.Clear();
}

}  // namespace
