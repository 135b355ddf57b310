// Find and replace in an editor window: stepping from match to match in both directions, wrapping
// around, replacing the selected match, replacing all with one undo step (whose undo and redo give back
// statements of every shape), and whole words (EditorViewFindReplace*); the find walk's own rules seen
// through the window, which are the document's find requests' (EditorFind*): the wrap that ends at its
// start, the painter's highlight, and requests through another document's viewer.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "editor/document/ne_com_lib_plugin.h"
#include "editor/document/ne_document.h"
#include "editor/editing/ne_cell_text.h"
#include "editor/tests/window/editing_fixture.h"
#include "editor/tests/window/viewer_gui_fixture.h"
#include "editor/view/ne_doc_viewer.h"
#include "editor/view/ne_find_walk.h"
#include "ui/recording_surface.h"

namespace {

constexpr WCHAR kFindProgram[] =
    u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n"
    u"包 示例.查找\n"
    u"\n"
    u"类 样本 {\n"
    u"    变量 ab 为 整数\n"
    u"    方法 计算 {\n"
    u"        ab = ab + ab\n"
    u"        abc = 1\n"
    u"    }\n"
    u"}\n";

class EditorViewFindReplace : public EditorEditingFixture {
protected:
    void SetUp() override {
        EditorViewFixture::SetUp();
        OpenText(kFindProgram);
        variable = Find(u"ab", kPrgKindVariable);
        CPrgElementGroup* body = Find(u"计算", kPrgKindMethod)->GetChildGroup(1);
        sum = body->GetAt(0);
        other = body->GetAt(1);
    }
    // One request with the pattern in statements (scope 34) unless told, whole words and case.
    std::int64_t Step(int operation, const WCHAR* replacement = nullptr, int scope = 34) {
        wrapped = 0;
        return view->FindOrReplace(NEFindRequest{pattern, kFindMatchCase | kFindWholeWord, scope}, operation,
                                   replacement, &wrapped);
    }
    // The selection as (element row, caret character, anchor character).
    void ExpectSelected(const CPrgElement& e, std::int64_t caret, std::int64_t anchor, std::int64_t cell = 0) {
        EXPECT_EQ(Sel().caretRow, GetFirstDataRow(e));
        EXPECT_EQ(Sel().anchorRow, GetFirstDataRow(e));
        EXPECT_EQ(Sel().caretCell, cell);
        EXPECT_EQ(Sel().caretChar, caret);
        EXPECT_EQ(Sel().anchorChar, anchor);
    }

    const WCHAR* pattern = u"ab";
    CPrgElement* variable = nullptr;
    CPrgElement* sum = nullptr;    // ab = ab + ab
    CPrgElement* other = nullptr;  // abc = 1
    BOOL wrapped = 0;
};

TEST_F(EditorViewFindReplace, NextTwiceThenPreviousAndWrapAround) {
    PutCaret(*other, 0, 7);
    // Forward from the end of the last statement: around the end to the first match, caret at its start.
    EXPECT_EQ(Step(1), 1);
    EXPECT_TRUE(wrapped);
    ExpectSelected(*sum, 0, 2);
    EXPECT_EQ(Step(1), 1);
    EXPECT_FALSE(wrapped);
    ExpectSelected(*sum, 5, 7);
    // Back again: the caret at the match's end.
    EXPECT_EQ(Step(0), 1);
    ExpectSelected(*sum, 2, 0);
    // Backward from the first match: around the start to the last one.
    EXPECT_EQ(Step(0), 1);
    EXPECT_TRUE(wrapped);
    ExpectSelected(*sum, 12, 10);
}

// The walk's wrap and misses, seen through the window's selection.
class EditorFindStep : public EditorViewFindReplace {};

TEST_F(EditorFindStep, TheWrapEndsAtItsStartAndAMissKeepsTheSelection) {
    // The one match lies before the start in the start cell: found after wrapping, back at the start.
    PutCaret(*other, 0, 7);
    pattern = u"1";
    EXPECT_EQ(Step(1), 1);
    EXPECT_TRUE(wrapped);
    ExpectSelected(*other, 6, 7);
    // Nothing found leaves the selection alone.
    const ViewSelection before = Sel();
    pattern = u"zz";
    EXPECT_EQ(Step(1), 0);
    EXPECT_EQ(Step(0), 0);
    EXPECT_TRUE(Sel() == before);
}

TEST_F(EditorViewFindReplace, DeclarationCellsInEveryScope) {
    PutCaret(*other, 0, 0);
    EXPECT_EQ(Step(1, nullptr, -1), 1);
    EXPECT_TRUE(wrapped);
    ExpectSelected(*variable, 0, 2, CellOf(*variable, kColumnName));
    EXPECT_EQ(Step(1, nullptr, -1), 1);
    ExpectSelected(*sum, 0, 2);
}

TEST_F(EditorViewFindReplace, ReplacingTheSelectedMatchSelectsTheNext) {
    // The caret one character before a match: it is only selected.
    PutCaret(*sum, 0, 4);
    EXPECT_EQ(Step(1, u"xy"), 1);
    EXPECT_EQ(CellText(*sum), u"ab = ab + ab");
    ExpectSelected(*sum, 5, 7);
    // Now selected: replaced, and the next match selected.
    EXPECT_EQ(Step(1, u"xy"), 1);
    EXPECT_EQ(CellText(*sum), u"ab = xy + ab");
    ExpectSelected(*sum, 10, 12);
    // Backward with the caret at a match's end replaces it and selects the one before.
    PutCaret(*sum, 0, 12);
    EXPECT_EQ(Step(0, u"cd"), 1);
    EXPECT_EQ(CellText(*sum), u"ab = xy + cd");
    ExpectSelected(*sum, 2, 0);
    EXPECT_TRUE(Undo());
    EXPECT_EQ(CellText(*sum), u"ab = xy + ab");
    EXPECT_TRUE(Undo());
    EXPECT_EQ(CellText(*sum), u"ab = ab + ab");
}

TEST_F(EditorViewFindReplace, ReplaceAllIsOneUndoStepAndCountsOccurrences) {
    EXPECT_EQ(Step(2), 3);  // counted only
    EXPECT_EQ(CellText(*sum), u"ab = ab + ab");
    EXPECT_EQ(Steps(), 0);
    EXPECT_EQ(Step(2, u"total"), 3);
    EXPECT_EQ(CellText(*sum), u"total = total + total");
    EXPECT_EQ(CellText(*other), u"abc = 1");
    EXPECT_EQ(std::u16string(variable->GetName()), u"ab");  // outside scope 34
    EXPECT_EQ(Steps(), 1);
    EXPECT_TRUE(Undo());
    EXPECT_EQ(CellText(*sum), u"ab = ab + ab");
    // Every scope: the variable's name too.
    EXPECT_EQ(Step(2, u"q", -1), 4);
    EXPECT_EQ(std::u16string(variable->GetName()), u"q");
    EXPECT_EQ(CellText(*sum), u"q = q + q");
}

// Whole words against names that hold the pattern: "abc" holds "ab", "ab" holds "b"; counted by replace
// all without a replacement, over the statements "ab = ab + ab" and "abc = 1".
TEST_F(EditorViewFindReplace, AWholeWordInsideALongerNameIsNotFound) {
    const struct {
        const WCHAR* pattern;
        std::uint32_t options;
        std::int64_t count;
    } cases[] = {
        {u"ab", kFindMatchCase | kFindWholeWord, 3}, {u"ab", kFindMatchCase, 4},
        {u"b", kFindWholeWord, 0},                   {u"b", 0, 4},
        {u"abc", kFindWholeWord, 1},                 {u"AB", kFindWholeWord, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(view->FindOrReplace(NEFindRequest{c.pattern, c.options, 34}, 2, nullptr, &wrapped), c.count)
            << std::string(c.pattern, c.pattern + std::char_traits<WCHAR>::length(c.pattern)) << " " << c.options;
    // Stepping from the start never stops inside "abc".
    PutCaret(*sum, 0, 12);
    EXPECT_EQ(Step(1), 1);
    ExpectSelected(*sum, 0, 2);
    EXPECT_TRUE(wrapped);
}

TEST_F(EditorViewFindReplace, AReadOnlyDocumentRefusesReplacements) {
    data.SetReadOnly(true);
    PutCaret(*sum, 0, 0);
    EXPECT_EQ(Step(2, u"xy"), 0);
    EXPECT_EQ(Step(1, u"xy"), 0);
    EXPECT_EQ(CellText(*sum), u"ab = ab + ab");
    EXPECT_EQ(Step(1), 1);  // finding still works
}

// Replace all over statements of several shapes, one undo step: the undo gives back the text form, every
// element's id, edit flags and modifier word; the redo gives back the replaced statements with the ids,
// flags and words they had right after the replacement.
class EditorViewFindReplaceShapes : public EditorEditingFixture {
protected:
    struct ElementState {
        std::uint64_t id;
        int kind;
        std::uint32_t editFlags;
        std::uint32_t modifiers;
        bool operator==(const ElementState&) const = default;
    };
    // Every element in tree order, the operands of statements included.
    static void CollectStates(const CPrgElementGroup& group, std::vector<ElementState>& out) {
        for (std::int64_t i = 0; i < group.GetCount(); ++i) {
            CPrgElement& e = *group.GetAt(i);
            out.push_back({e.GetId(), e.GetKind(), e.GetEditFlags(), e.GetModifiers()});
            for (int which = 0; which < 2; ++which)
                if (const CPrgElementGroup* children = e.GetChildGroupIfAny(which)) CollectStates(*children, out);
        }
    }
    // A statement and its operands: method type, name, value and line texts, edit flags and modifiers.
    static std::u16string Shape(const CPrgElement& e) {
        std::u16string out =
            u"[" + std::u16string(e.GetName()) + u"|" + e.GetValueText() + u"|" + e.GetLineText();
        for (std::int64_t word : {std::int64_t(e.GetMethodType()), std::int64_t(e.GetEditFlags()),
                                  std::int64_t(e.GetModifiers())}) {
            const std::string digits = "|" + std::to_string(word);
            out.append(digits.begin(), digits.end());
        }
        if (const CPrgElementGroup* operands = e.GetChildGroupIfAny(0))
            for (std::int64_t i = 0; i < operands->GetCount(); ++i) out += Shape(*operands->GetAt(i));
        return out + u"]";
    }
    std::vector<ElementState> States() {
        std::vector<ElementState> out;
        CollectStates(data.GetTopGroup(), out);
        return out;
    }
};

TEST_F(EditorViewFindReplaceShapes, UndoAndRedoGiveBackTextIdsAndFlags) {
    const struct {
        const char* shape;
        const WCHAR* line;      // as loaded; null: the raw draft inserted below
        const WCHAR* replaced;  // the cell text after replacing 和 by 合计
    } cases[] = {
        {"remark", u"和 = n  // 和 的 说明", u"合计 = n  // 合计 的 说明"},
        {"folded block", u"如果 (和 > n) {\n            和 = 和 + n\n        }", u"如果 (合计 > n)"},
        {"nested call", u"甲 = 求(求(和, n), 和)", u"甲 = 求 (求 (合计, n), 合计)"},
        {"raw draft", nullptr, u"合计 = = 和和"},
    };
    std::u16string text =
        u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n包 示例.替换\n\n类 样本 {\n    变量 甲 为 整数\n"
        u"    方法 计算 {\n        参数 n 为 整数\n";
    for (const auto& c : cases)
        if (c.line) text += u"        " + std::u16string(c.line) + u"\n";
    text += u"    }\n}\n";
    OpenText(text);
    CPrgElementGroup* statements = Find(u"计算", kPrgKindMethod)->GetChildGroup(1);
    CPrgElement* draft = statements->InsertNewElement(kPrgKindStatement, statements->GetCount());
    draft->ConvertToRawTextStatement();
    draft->SetValueText(u"和 = = 和和");
    CPrgElement* block = statements->GetAt(1);
    block->SetEditFlags(block->GetEditFlags() | PRG_EDIT_BLOCK_COLLAPSED);
    data.RenumberLines();
    view->RefreshView(0, false);
    const std::u16string original = Text();
    const std::vector<ElementState> originalStates = States();

    BOOL wrapped = 0;
    EXPECT_EQ(view->FindOrReplace(NEFindRequest{u"和", kFindMatchCase | kFindWholeWord, 34}, 2, u"合计", &wrapped), 8);
    EXPECT_EQ(Steps(), 1);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(CellText(*statements->GetAt(std::int64_t(i))), cases[i].replaced) << cases[i].shape;
    EXPECT_EQ(CellText(*block->GetChildGroup(1)->GetAt(0)), u"合计 = 合计 + n");
    EXPECT_EQ(draft->GetMethodType(), kPrgStatementRawText);  // still a draft: its text does not parse
    const std::u16string replaced = Text();
    const std::vector<ElementState> replacedStates = States();

    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(Undo());
        EXPECT_EQ(Text(), original) << "round " << round;
        EXPECT_TRUE(States() == originalStates) << "round " << round;
        ASSERT_TRUE(Redo());
        EXPECT_EQ(Text(), replaced) << "round " << round;
        EXPECT_TRUE(States() == replacedStates) << "round " << round;
    }
}

// Every statement replace all rewrites ends as the typed line of its new text compiles: the same kind of
// statement, names, texts, remark, flags and operands, a line that does not parse kept as a draft.
TEST_F(EditorViewFindReplaceShapes, ReplacedStatementsAreWhatTheTypedLineCompilesTo) {
    OpenText(
        u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n包 示例.替换\n\n类 样本 {\n    变量 甲 为 整数\n"
        u"    方法 计算 {\n        参数 n 为 整数\n"
        u"        和 = n * 2  // 和 的 说明\n"
        u"        甲 = 求(求(和, n), 和 * 和)\n"
        u"        如果 (和 > n) {\n            和 = -和\n        }\n"
        u"        @ 和\n"
        u"    }\n}\n");
    CPrgElementGroup* body = Find(u"计算", kPrgKindMethod)->GetChildGroup(1);
    CPrgElement* draft = body->InsertNewElement(kPrgKindStatement, body->GetCount());
    draft->ConvertToRawTextStatement();
    draft->SetValueText(u"和 = = 和和");
    std::vector<CPrgElement*> statements;
    for (std::int64_t i = 0; i < body->GetCount(); ++i) statements.push_back(body->GetAt(i));
    statements.push_back(body->GetAt(2)->GetChildGroup(1)->GetAt(0));
    data.RenumberLines();
    view->RefreshView(0, false);

    BOOL wrapped = 0;
    EXPECT_EQ(view->FindOrReplace(NEFindRequest{u"和", kFindMatchCase | kFindWholeWord, 34}, 2, u"合计 + 1",
                                  &wrapped),
              10);
    EXPECT_NE(statements[1]->GetMethodType(), kPrgStatementRawText);  // the nested call parsed
    std::vector<std::u16string> texts, shapes;
    for (CPrgElement* e : statements) {
        texts.push_back(CellText(*e));
        shapes.push_back(Shape(*e));
    }
    ASSERT_TRUE(Undo());
    for (std::size_t i = 0; i < statements.size(); ++i) {
        WriteCellText(*statements[i], kCellLine, 0, texts[i].c_str());
        statements[i]->ReparseStatement();
        EXPECT_EQ(Shape(*statements[i]), shapes[i]) << i;
    }
    EXPECT_EQ(draft->GetMethodType(), kPrgStatementRawText);
}

// Replace all of a name by a name renames the names of a parsed statement's tree, keeping its operands
// (their ids show which way it went); any other replacement parses the replaced line. Either way the
// statement, its shown text and the text form are what typing the replaced line gives, the undo gives
// back the text form, ids, flags and words, and the redo the replaced ones.
TEST_F(EditorViewFindReplaceShapes, NameForNameRenamesTheTreeAsTheReplacedLineParses) {
    constexpr std::uint32_t kWhole = kFindMatchCase | kFindWholeWord;
    const struct {
        const char* what;
        const WCHAR* line;
        const WCHAR* pattern;
        std::uint32_t options;
        const WCHAR* replacement;
        const WCHAR* typed;  // the line with the replacement typed in
        std::int64_t count;
        bool inTree;
    } cases[] = {
        {"call arguments", u"甲 = 求(求(和, n), 和 * 和)", u"和", kWhole, u"合计", u"甲 = 求(求(合计, n), 合计 * 合计)", 3, true},
        {"callee", u"求(和, n)", u"求", kWhole, u"算", u"算(和, n)", 1, true},
        {"member access", u"对象.甲 = 对象.求(和)", u"对象", kWhole, u"物体", u"物体.甲 = 物体.求(和)", 2, true},
        {"prefix of a longer name", u"和值 = 和 + 和值", u"和", kWhole, u"合计", u"和值 = 合计 + 和值", 1, true},
        {"case folded", u"ab = AB + aB", u"ab", kFindWholeWord, u"cd", u"cd = cd + cd", 3, true},
        {"remark without it", u"和 = n  // 说明", u"和", kWhole, u"合计", u"合计 = n  // 说明", 1, true},
        {"inside a longer name", u"和值 = 和 + 和值", u"和", kFindMatchCase, u"合计", u"合计值 = 合计 + 合计值", 3, false},
        {"text literal", u"输出(\"和\" + 和)", u"和", kWhole, u"合计", u"输出(\"合计\" + 合计)", 2, false},
        {"remark", u"和 = n  // 和 的 说明", u"和", kWhole, u"合计", u"合计 = n  // 合计 的 说明", 2, false},
        {"remark skipped", u"和 = n  // 和 的 说明", u"和", kWhole | kFindSkipComments, u"合计",
         u"合计 = n  // 和 的 说明", 1, false},
        {"a word of the language", u"和 = n", u"和", kWhole, u"整数", u"整数 = n", 1, false},
        {"not one name", u"和 = n", u"和", kWhole, u"合计 + 1", u"合计 + 1 = n", 1, false},
        {"an operator in the name", u"和 = n", u"和", kWhole, u"合×计", u"合×计 = n", 1, false},
        {"a command renamed", u"返回 (和)", u"返回", kWhole, u"结果", u"结果 (和)", 1, false},
    };
    const auto operandIds = [](const CPrgElement& statement) {
        std::vector<std::uint64_t> ids;
        std::vector<const CPrgElement*> pending{&statement};
        while (!pending.empty()) {
            const CPrgElement* e = pending.back();
            pending.pop_back();
            for (std::int64_t i = 0; i < e->GetGroup0Count(); ++i) {
                ids.push_back(e->GetGroup0ElementAt(i)->GetId());
                pending.push_back(e->GetGroup0ElementAt(i));
            }
        }
        return ids;
    };
    for (const auto& c : cases) {
        OpenText(u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n包 示例.改名\n\n类 样本 {\n    变量 甲 为 整数\n"
                 u"    变量 对象 为 样本\n    方法 计算 {\n        参数 n 为 整数\n        变量 和 为 整数\n        " +
                 std::u16string(c.line) + u"\n    }\n}\n");
        CPrgElementGroup* body = Find(u"计算", kPrgKindMethod)->GetChildGroup(1);
        CPrgElement& statement = *body->GetAt(body->GetCount() - 1);
        ASSERT_NE(statement.GetMethodType(), kPrgStatementRawText) << c.what;
        const std::vector<std::uint64_t> ids = operandIds(statement);
        ASSERT_FALSE(ids.empty()) << c.what;
        const std::u16string original = Text();
        const std::vector<ElementState> originalStates = States();

        BOOL wrapped = 0;
        EXPECT_EQ(view->FindOrReplace(NEFindRequest{c.pattern, c.options, 34}, 2, c.replacement, &wrapped), c.count)
            << c.what;
        EXPECT_EQ(Steps(), 1) << c.what;
        EXPECT_EQ(operandIds(statement) == ids, c.inTree) << c.what;
        const std::u16string replaced = Text(), shown = CellText(statement), shape = Shape(statement);
        const std::vector<ElementState> replacedStates = States();
        ASSERT_TRUE(Undo()) << c.what;
        EXPECT_EQ(Text(), original) << c.what;
        EXPECT_TRUE(States() == originalStates) << c.what;
        ASSERT_TRUE(Redo()) << c.what;
        EXPECT_EQ(Text(), replaced) << c.what;
        EXPECT_TRUE(States() == replacedStates) << c.what;

        ASSERT_TRUE(Undo()) << c.what;
        WriteCellText(statement, kCellLine, 0, c.typed);
        statement.ReparseStatement();
        EXPECT_EQ(Shape(statement), shape) << c.what;
        EXPECT_EQ(CellText(statement), shown) << c.what;
        EXPECT_EQ(Text(), replaced) << c.what;
    }
}

// The painter marks the document's last find text while its highlight is on, and only then.
class EditorFindHighlight : public EditorViewFindReplace {};

TEST_F(EditorFindHighlight, ThePainterFollowsTheDocumentsHighlight) {
    CNEComLibPlugin library;
    CComQDocument* made = nullptr;
    ASSERT_EQ(library.GetDocManager().CreateDocument(u"q", &made), 0);
    auto* document = static_cast<CComNEDocument*>(made);
    CWString report;
    document->GetData().Clear();
    ASSERT_TRUE(document->GetData().LoadFromSourceText(kFindProgram, &report));
    document->GetData().RenumberLines();
    host.size = UiSize{800, 1000};  // every row shown
    CNEPrgViewerWnd window(nullptr, document->GetData(), &owner, setting);
    ASSERT_TRUE(window.Create(&host));
    const COLORREF found = setting.GetColour(DRC_T_FINDING_TEXT);
    const auto marked = [&] {
        CRecordingSurface surface;
        window.OnPaint(surface, UiRect{0, 0, host.size.cx, host.size.cy}, nullptr);
        int n = 0;
        for (const CRecordedDraw& d : surface.GetDraws())
            n += d.kind == CRecordedDraw::Kind::Text && d.colour == found && d.text == u"ab";
        return n;
    };
    IComDocFindReplace& find = document->GetFindReplace();
    EXPECT_EQ(find.FindReplace(u"ab", nullptr, 3, kFindMatchCase | kFindWholeWord, 34, nullptr, nullptr, 0, 0, 0), 0);
    EXPECT_EQ(marked(), 0);  // the text is set, the highlight not asked for
    find.FindReplace(u"ab", nullptr, 3, kFindMatchCase | kFindWholeWord, 34, nullptr, nullptr, 1, 0, 0);
    EXPECT_EQ(marked(), 3);  // the statements' three, not the variable's name
    find.ClearFindHighlight();
    EXPECT_EQ(marked(), 0);
    window.OnDestroy();
    document->Release();
}

}  // namespace

namespace {

class EditorViewFindReplacePane : public EditorViewerGuiFixture {
protected:
    void SetUp() override {
        statements = 3;
        EditorViewerGuiFixture::SetUp();
    }
    static std::u16string Text(CComNEDocument& of) {
        CWString out;
        of.GetData().WriteSourceText(out);
        return std::u16string(out.GetText());
    }
};

// Requests through a viewer that shows another document.
class EditorFindForeignViewer : public EditorViewFindReplacePane {};

}  // namespace

TEST_F(EditorFindForeignViewer, AnotherDocumentsViewerFindsAndReplacesNothing) {
    if (IsSkipped()) return;
    CComQDocViewer* viewer = document->CreateViewer(frame, &owner);
    ASSERT_TRUE(viewer);
    CComQDocument* made = nullptr;
    ASSERT_EQ(plugin.GetDocManager().CreateDocument(u"q", &made), 0);
    auto* other = static_cast<CComNEDocument*>(made);
    CWString report;
    other->GetData().Clear();
    ASSERT_TRUE(other->GetData().LoadFromSourceText(ProgramWithStatements(statements).c_str(), &report));
    other->GetData().RenumberLines();
    const std::u16string before = Text(*document);
    IComDocFindReplace& find = other->GetFindReplace();
    for (int mode = 0; mode < 2; ++mode)  // previous, next
        EXPECT_EQ(find.FindReplace(u"和", nullptr, mode, kFindMatchCase, 34, viewer, nullptr, 0, 0, 0), 0) << mode;
    for (int mode = 0; mode < 3; ++mode)  // replacing: previous, next, all
        EXPECT_EQ(find.FindReplace(u"和", u"总", mode, kFindMatchCase, 34, viewer, nullptr, 0, 0, 0), 0) << mode;
    EXPECT_EQ(Text(*document), before);
    EXPECT_EQ(Text(*other), before);
    // The viewer's own document finds through it.
    EXPECT_EQ(document->GetFindReplace().FindReplace(u"和", nullptr, 1, kFindMatchCase, 34, viewer, nullptr, 0, 0, 0), 1);
    static_cast<CComNEDocViewer*>(viewer)->DetachFromDocument();
    other->Release();
}

TEST_F(EditorViewFindReplacePane, ReplaceAllThroughTheFindPaneIsOneStep) {
    if (IsSkipped()) return;
    CComQDocViewer* viewer = document->CreateViewer(frame, &owner);
    ASSERT_TRUE(viewer);
    const auto text = [this] { return Text(*document); };
    const std::u16string before = text();
    IComDocFindReplace& find = document->GetFindReplace();
    BOOL passed = 0;
    EXPECT_EQ(find.FindReplace(u"和", u"总", 2, kFindMatchCase, 34, viewer, &passed, 0, 0, 0), 3);
    EXPECT_EQ(text().find(u"和"), std::u16string::npos);
    auto* own = static_cast<CComNEDocViewer*>(viewer);
    ASSERT_TRUE(own->GetView()->RunStandardCommand(2, nullptr));
    EXPECT_EQ(text(), before);
    static_cast<CComNEDocViewer*>(viewer)->DetachFromDocument();
}
