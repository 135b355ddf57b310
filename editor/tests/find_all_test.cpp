// Finding all occurrences in a program: which texts each scope searches, skipping comments, hidden
// attribute values, counting every occurrence while reporting each text once.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "base/name_rules.h"
#include "editor/document/ne_com_lib_plugin.h"
#include "editor/document/ne_document.h"
#include "editor/tests/editor_options_fixture.h"
#include "editor/tests/program_fixture.h"
#include "editor/view/ne_find_all.h"
#include "model/prg_attribute.h"
#include "model/prg_element_group.h"
#include "plugin_api/com_query.h"

namespace {

// The counts in the tests are tied to this text: 目标 stands once in the class remark, once in the
// comment line, once as a variable name and three times in the statement, 6 in all. Without
// comments the name and two in the statement remain, 3.
constexpr const char16_t* kProgram =
    u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n包 示例.查找\n\n"
    u"类 甲 <公开>  // 备注里的目标\n{\n"
    u"    // 注释行 目标\n"
    u"    变量 目标 <公开 类型 = 整数 @附加文本 = \"隐藏值\">\n"
    u"    变量 Abc <公开 类型 = 整数>\n"
    u"    方法 计算 <公开>\n    {\n"
    u"        目标 = 目标 + 1  // 目标\n"
    u"    }\n"
    u"}\n";

class EditorFind : public ProgramDataTest {
protected:
    void SetUp() override {
        Load(kProgram);
        // Index 0 is the @附加文本 attribute, although 公开 and 类型 stand before it in the source. The
        // flag is set on the loaded element, as the program text has no sign of it.
        Find(u"目标", kPrgKindVariable)->GetAttributeAt(0)->SetFlags(1);  // the value is hidden
    }
    // One reported text with its kind. In the expected lists below, 0 goes with names, 5 with an
    // attribute value, 6 with a remark and 8 with whole lines.
    struct Found {
        int kind;
        std::u16string text;
        bool operator==(const Found&) const = default;
        // Googletest finds this function by argument-dependent lookup and uses it in failure
        // messages. Units outside ASCII are written as numbers, since a narrow stream cannot take
        // them as characters.
        friend void PrintTo(const Found& f, std::ostream* os) {
            *os << f.kind << ":";
            for (char16_t c : f.text) *os << (c < 128 ? std::string(1, char(c)) : "U+" + std::to_string(int(c))) << "";
        }
    };
    // Returns the number of occurrences and leaves the reported texts in found, which is emptied
    // first so that each call stands alone. The two can differ: three hits in one statement return
    // 3 but add one entry.
    std::int64_t FindAll(const WCHAR* pattern, std::uint32_t options, int scope, bool hidden = false) {
        found.clear();
        return FindAllInProgram(data.GetTopGroup(), NEFindRequest{pattern, options, scope, hidden},
                                [this](CPrgElement&, int kind, const WCHAR* text) { found.push_back({kind, text}); });
    }
    std::vector<Found> found;
};

TEST_F(EditorFind, ScopesOptionsAndCounts) {
    const struct {
        const WCHAR* pattern;
        std::uint32_t options;
        int scope;
        std::int64_t count;
        std::vector<Found> texts;
    } cases[] = {
        // Scope 14 (names): the remark, the comment line and the statement are not searched.
        {u"目标", 0, 14, 1, {{0, u"目标"}}},
        // Statements: three occurrences in one text reported once; with comments skipped, two.
        {u"目标", 0, 34, 3, {{8, u"目标 = 目标 + 1  // 目标"}}},
        {u"目标", kFindSkipComments, 34, 2, {{8, u"目标 = 目标 + 1"}}},
        // Scope 33: comment lines only, never statements; skipped with the comments.
        {u"目标", 0, 33, 1, {{8, u"注释行 目标"}}},
        {u"目标", kFindSkipComments, 33, 0, {}},
        // Everything: the remark, the comment line, the name and the statement.
        {u"目标", 0, -1, 6, {{6, u"备注里的目标"}, {8, u"注释行 目标"}, {0, u"目标"}, {8, u"目标 = 目标 + 1  // 目标"}}},
        {u"目标", kFindSkipComments, -1, 3, {{0, u"目标"}, {8, u"目标 = 目标 + 1"}}},
        // Case and whole words.
        {u"abc", 0, 14, 1, {{0, u"Abc"}}},
        {u"abc", kFindMatchCase, 14, 0, {}},
        {u"目", kFindWholeWord, 14, 0, {}},
        {u"", 0, -1, 0, {}},
    };
    for (const auto& c : cases) {
        // This call fills found, so it has to run before the comparison on the next line. The
        // single 目 fails as a whole word because 标, right after it, is a name character; the empty
        // pattern finds nothing in any text.
        EXPECT_EQ(FindAll(c.pattern, c.options, c.scope), c.count) << c.scope << " " << c.options;
        EXPECT_EQ(found, c.texts) << c.scope << " " << c.options;
    }
}

// The first match in text[from, to) by the definition: units equal (a to z folded when case is ignored)
// and, for whole words, no name character beside an edge where the pattern has one.
std::int64_t FirstMatchByDefinition(const std::u16string& text, const std::u16string& pattern,
                                    std::uint32_t options, std::int64_t from, std::int64_t to) {
    // Shifts a to z to upper case by 32, so b (98) becomes B (66), and leaves other units alone,
    // letters beyond ASCII included.
    const auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; };
    const bool ignoreCase = !(options & kFindMatchCase), whole = (options & kFindWholeWord) != 0;
    const std::int64_t n = std::int64_t(pattern.size()), length = std::int64_t(text.size());
    // A match has to end within the range: for a two-unit pattern and the range [3, 4), 3 + 2
    // exceeds 4, so the loop does not run and the result is -1.
    for (std::int64_t at = from; at + n <= to; ++at) {
        bool equal = true;
        for (std::int64_t i = 0; i < n && equal; ++i)
            equal = ignoreCase ? fold(text[at + i]) == fold(pattern[i]) : text[at + i] == pattern[i];
        if (!equal) continue;
        // Looks at the whole text, not just the range. In abAabcX a search for abc from 3 is
        // refused as a whole word because of the A at 2, outside the range.
        if (whole && IsIdentifierChar(pattern[0]) && at > 0 && IsIdentifierChar(text[at - 1])) continue;
        // The right edge is likewise tested against the text's length and not against to. The
        // pattern must have at least one unit, as its last one is read at n - 1.
        if (whole && IsIdentifierChar(pattern[n - 1]) && at + n < length && IsIdentifierChar(text[at + n]))
            continue;
        return at;
    }
    return -1;
}

TEST(EditorFindPattern, ForwardSearchFindsWhatTheDefinitionFinds) {
    // Matches at the start, across and at the edges of eight-unit blocks and in the last units; near
    // misses (the first unit without the rest) right before matches; both cases of letters.
    const std::u16string texts[] = {
        u"和a和bc和和xyz和AbcABC和 abx abc_abc 目标和目标 x和",
        u"abAabcXabcaBcabCx目标目标目目标 (和) ab",
        u"和",
    };
    // The pattern of a blank and a bracket covers edges that are punctuation, where the whole-word
    // rule asks nothing of the neighbours; the others are single units, words and both cases of
    // letters.
    const std::u16string patterns[] = {u"和", u"abc", u"ABC", u"目标", u"c和", u" (", u"x"};
    const std::uint32_t optionSets[] = {0, kFindMatchCase, kFindWholeWord, kFindMatchCase | kFindWholeWord};
    for (const std::u16string& text : texts)
        for (const std::u16string& pattern : patterns)
            for (const std::uint32_t options : optionSets) {
                const NEFindRequest request{pattern.c_str(), options, -1, false};
                const std::int64_t length = std::int64_t(text.size());
                // Tries every range, empty ones included: a text of one unit gives [0, 0), [0, 1)
                // and [1, 1). Short ranges catch a search that reads whole blocks and accepts a
                // match reaching past to. The assertion stops at the first difference, so one
                // fault does not flood the log.
                for (std::int64_t from = 0; from <= length; ++from)
                    for (std::int64_t to = from; to <= length; ++to)
                        ASSERT_EQ(FindPatternIn(request, text.c_str(), length, from, to, false),
                                  FirstMatchByDefinition(text, pattern, options, from, to))
                            << "pattern " << pattern.size() << " units, options " << options << ", [" << from
                            << ", " << to << ") of " << length;
            }
}

TEST_F(EditorFind, StatementsReportTheirOwnTextsAndEveryOccurrence) {
    // Takes the place of the program loaded in SetUp.
    Load(
        u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n包 示例.查找\n\n"
        u"类 甲\n{\n"
        u"    方法 计算\n    {\n"
        u"        目标 = 目标 + 目标 * 目标 - 目标  // 目标 目标 目标\n"
        u"        目标 = 目标 + 1\n"
        u"        输出 (目标)  // 目标\n"
        u"        返回\n"
        u"    }\n"
        u"}\n");
    // The first statement has five occurrences in code and three in its comment, the second two,
    // and the third one in code and one in its comment: 8 + 2 + 2 = 12. The line 返回 has none and
    // is not reported.
    EXPECT_EQ(FindAll(u"目标", kFindMatchCase | kFindWholeWord, 34), 12);
    EXPECT_EQ(found, (std::vector<Found>{{8, u"目标 = 目标 + 目标 * 目标 - 目标  // 目标 目标 目标"},
                                         {8, u"目标 = 目标 + 1"},
                                         {8, u"输出 (目标)  // 目标"}}));
}

TEST_F(EditorFind, HiddenAttributeValuesOnlyWhenAsked) {
    // The value is skipped because SetUp flagged it as hidden; scope and options are the same in
    // both calls, so the last argument alone makes the difference.
    EXPECT_EQ(FindAll(u"隐藏值", 0, 31, false), 0);
    EXPECT_EQ(FindAll(u"隐藏值", 0, 31, true), 1);
    // The reported text includes the quotes, as the value is searched in its source form.
    EXPECT_EQ(found, (std::vector<Found>{{5, u"\"隐藏值\""}}));
}

}  // namespace


namespace {

// Runs the search through a document's find interface, where EditorFind above calls the function
// on bare program data.
class EditorFindDocument : public EditorOptionsLookTest {
protected:
    void SetUp() override {
        EditorOptionsLookTest::SetUp();
        CComQDocument* made = nullptr;
        ASSERT_EQ(plugin.GetDocManager().CreateDocument(u"q", &made), 0);
        document = static_cast<CComNEDocument*>(made);
        CWString report;
        // The document is cleared before loading, and its lines are numbered after it, because the
        // reports carry line numbers that the test compares with the statement's ordinal.
        document->GetData().Clear();
        ASSERT_TRUE(document->GetData().LoadFromSourceText(kProgram, &report));
        document->GetData().RenumberLines();
        find = QueryComInterface<IComDocFindReplace>(document);
        ASSERT_NE(find, nullptr);
    }
    void TearDown() override {
        // The document is released before the base fixture is torn down.
        document->Release();
        EditorOptionsLookTest::TearDown();
    }
    // A static function, because the interface takes the callback as an integer; the fixture comes
    // back through user. The cast hides the signature from the compiler, so these parameters must
    // match what the search passes. The text is copied into the report.
    static void Collect(const WCHAR* text, std::int64_t line, std::uint64_t id, INT_PTR user) {
        reinterpret_cast<EditorFindDocument*>(user)->reports.push_back({text, line, id});
    }
    struct Report {
        std::u16string text;
        std::int64_t line;
        std::uint64_t id;
    };

    CNEComLibPlugin plugin;
    CComNEDocument* document = nullptr;
    IComDocFindReplace* find = nullptr;
    std::vector<Report> reports;
};

TEST_F(EditorFindDocument, FindAllCountsEveryOccurrenceAndReportsEachTextOnce) {
    // -1 is the scope before any search has been made.
    EXPECT_EQ(find->GetFindScopeIndex(), -1);
    // Starts at 1 so that the check for false below proves that the call wrote to it.
    BOOL passed = 1;
    EXPECT_EQ(find->FindReplace(u"目标", nullptr, 2, kFindSkipComments, 34, nullptr, &passed, 0,
                                reinterpret_cast<INT_PTR>(&Collect), reinterpret_cast<INT_PTR>(this)),
              2);
    EXPECT_FALSE(passed);
    // An assertion, since the lines below read the first entry.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].text, u"目标 = 目标 + 1");
    EXPECT_GT(reports[0].line, 0);
    // Walks the tree in document order to the first statement, which is the single one in the
    // program, to get the id and ordinal the report must carry.
    const CPrgElement* statement = document->GetData().GetTopGroup().GetAt(0);
    while (statement && statement->GetKind() != kPrgKindStatement) statement = statement->NextInTreeOrder();
    ASSERT_NE(statement, nullptr);
    EXPECT_EQ(reports[0].id, statement->GetId());
    EXPECT_EQ(reports[0].line, statement->GetOrdinal());
    // The search leaves its scope, options and text behind as the document's current ones,
    // replacing the -1 seen at the start.
    EXPECT_EQ(find->GetFindScopeIndex(), 34);
    EXPECT_EQ(find->GetFindOptions(), kFindSkipComments);
    EXPECT_EQ(std::u16string(find->GetLastFindText()), u"目标");
    // The first caption is eight units long, so the prefix stops just before the separator.
    EXPECT_EQ(std::u16string(find->GetFindScopeNames()).substr(0, 8), u"非定义表及方法体");
}

TEST_F(EditorFindDocument, FindTextRefusedReplacementsAndOtherViewers) {
    // The text stands in the statement 目标 = 目标 + 1, so scope 34 finds it and scope 33 does not.
    EXPECT_TRUE(find->FindText(u"目标 + 1", 0, 34));
    EXPECT_FALSE(find->FindText(u"目标 + 1", 0, 33));  // comment lines only
    EXPECT_FALSE(find->FindText(u"", 0, -1));
    // Read-only data makes the replacement return 0. It is switched back before the next call, so
    // that the next 0 has a cause of its own.
    document->GetData().SetReadOnly(true);
    EXPECT_EQ(find->FindReplace(u"目标", u"新", 2, 0, -1, nullptr, nullptr, 0, 0, 0), 0);
    document->GetData().SetReadOnly(false);
    EXPECT_EQ(find->FindReplace(u"目标", nullptr, 1, 0, -1, nullptr, nullptr, 0, 0, 0), 0);  // no viewer of its own
    // The highlight is switched on by request 3 and off again.
    find->FindReplace(u"目标", nullptr, 3, 0, -1, nullptr, nullptr, 1, 0, 0);
    // Reads the state from the document's own find object, so the check does not depend on what
    // the interface says of itself.
    EXPECT_TRUE(document->GetFindReplace().IsHighlightOn());
    find->ClearFindHighlight();
    EXPECT_FALSE(document->GetFindReplace().IsHighlightOn());
}

}  // namespace
