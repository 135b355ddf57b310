// Renaming names in a parsed statement's tree: which names count as plain names, and a rename giving the
// tree that parsing the line with the names replaced gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/name_rules.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "model/statements/statement_rename.h"

namespace {

std::u16string Render(const CPrgElement& e) {
    CMMem buffer;
    e.RenderStatementText(buffer, 0);
    const auto* p = reinterpret_cast<const char16_t*>(buffer.GetBlock());
    return p ? std::u16string(p, std::size_t(buffer.GetSize() / 2)) : std::u16string();
}

// Method type, name, remark, edit flags and operands, at every level.
std::u16string Tree(const CPrgElement& e) {
    std::u16string out = u"[" + std::u16string(e.GetName()) + u"|" + e.GetLineText();
    for (std::int64_t word : {std::int64_t(e.GetMethodType()), std::int64_t(e.GetEditFlags())})
        for (char c : "|" + std::to_string(word)) out += char16_t(c);
    for (std::int64_t i = 0; i < e.GetGroup0Count(); ++i) out += Tree(*e.GetGroup0ElementAt(i));
    return out + u"]";
}

// The text with every whole name run equal to from written as to, quoted runs included.
std::u16string ReplaceNames(const std::u16string& text, const std::u16string& from, const std::u16string& to,
                            int& count) {
    std::u16string out;
    count = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (!IsIdentifierStartChar(text[i]) || (i > 0 && IsIdentifierChar(text[i - 1]))) {
            out += text[i++];
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && IsIdentifierChar(text[end])) ++end;
        const std::u16string run = text.substr(i, end - i);
        count += run == from;
        out += run == from ? to : run;
        i = end;
    }
    return out;
}

class StatementRename : public ::testing::Test {
protected:
    void SetUp() override {
        CPrgElement* cls = doc->GetTopGroup().GetAt(1);
        body = cls->GetChildGroup(1)->InsertNewElement(kPrgKindMethod, 0)->GetChildGroup(1);
    }
    void TearDown() override { doc->Release(); }

    CPrgElement* Parse(const std::u16string& text) {
        CPrgElement* s = body->InsertNewElement(kPrgKindStatement, body->GetCount());
        EXPECT_EQ(s->SetStatementFromText(text.c_str()), 0);
        return s;
    }
    std::vector<CPrgElement*> Collect(CPrgElement& s, const std::u16string& name, bool* ok = nullptr) {
        std::vector<CPrgElement*> named;
        const bool collected =
            CollectStatementNames(s, [&](const WCHAR* text) { return name == text; }, named);
        if (ok) *ok = collected;
        return named;
    }

    CPrgDocData* doc = new CPrgDocData(kPrgDocKindText);
    CPrgElementGroup* body = nullptr;
};

TEST(StatementRenameNames, PlainNamesReadAsOneNameTokenAnywhere) {
    const struct {
        const WCHAR* text;
        bool plain;
    } cases[] = {
        {u"和", true},       {u"total_2", true},  {u"_x", true},
        {u"整数", false},    {u"返回", false},    {u"真", false},
        {u"且", false},      {u"或", false},      {u"否则如果", false},
        {u"合 计", false},   {u"2和", false},     {u"合×计", false},
        {u"ＡＢ", false},    {u"和。", false},    {u"", false},
        {u"a.b", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPlainStatementName(c.text), c.plain) << std::u16string(c.text).size();
    const std::u16string longest(64, u'名'), tooLong(65, u'名');
    EXPECT_TRUE(IsPlainStatementName(longest.c_str()));
    EXPECT_FALSE(IsPlainStatementName(tooLong.c_str()));
}

// For each line: the names of the tree equal to 和 (the statement itself too), and the occurrences of 和
// in its text; where every occurrence is a name of the tree, renaming them gives what parsing the
// replaced line gives, and a second rename back gives the first tree.
TEST_F(StatementRename, RenamedTreesAreWhatTheReplacedLineParsesTo) {
    const struct {
        const char16_t* line;
        std::size_t names;
    } cases[] = {
        {u"和 = 和 + n * 3", 2},
        {u"甲 = 求 (求 (和, n), 和 * 和)", 3},
        {u"和 (1, 2)", 1},
        {u"和", 1},
        {u"对象.和 = 和.求 (和 [和 + 1])", 4},
        {u"y = (和)x + (和.类)-和", 3},
        {u"如果 (和 > 0 && 取反 (和))", 2},
        {u"返回 (和)", 1},
        {u"循环 (1, 和, i)", 1},
        {u"和值 = 和 + 值和", 1},
        {u"x = 和  // 说明", 1},
        {u"输出 (\"和\" + 和)", 1},
        {u"x = 和  // 和 的说明", 1},
    };
    for (const auto& c : cases) {
        CPrgElement* s = Parse(c.line);
        const std::u16string before = Tree(*s);
        const std::vector<CPrgElement*> named = Collect(*s, u"和");
        EXPECT_EQ(named.size(), c.names) << named.size();
        int occurrences = 0;
        const std::u16string replaced =
            ReplaceNames(Render(*s) + (*s->GetLineText() ? u"  // " + std::u16string(s->GetLineText()) : u""),
                         u"和", u"合计", occurrences);
        if (std::size_t(occurrences) != named.size()) continue;  // a literal or remark holds it too
        RenameStatementNames(*s, named, u"合计");
        EXPECT_EQ(Tree(*s), Tree(*Parse(replaced))) << named.size();
        RenameStatementNames(*s, Collect(*s, u"合计"), u"和");
        EXPECT_EQ(Tree(*s), before);
    }
}

// The operands lose their compiler data, as a parse's new operands have none; the statement keeps its own.
TEST_F(StatementRename, TheRenameDropsTheOperandsCompilerData) {
    CPrgElement* s = Parse(u"甲 = 求 (和, 1)");
    CPrgElement* call = s->GetGroup0ElementAt(1);
    s->SetCompilingData(new CPrgElementCompilingData);
    call->SetCompilingData(new CPrgElementCompilingData);
    call->GetGroup0ElementAt(1)->SetCompilingData(new CPrgElementCompilingData);
    RenameStatementNames(*s, Collect(*s, u"和"), u"合计");
    EXPECT_NE(s->GetCompilingData(), nullptr);
    EXPECT_EQ(call->GetCompilingData(), nullptr);
    EXPECT_EQ(call->GetGroup0ElementAt(1)->GetCompilingData(), nullptr);
    EXPECT_EQ(Render(*s), u"甲 = 求 (合计, 1)");
}

// Trees a parse would not leave as they are refuse: each is parsed, then changed as the case says.
TEST_F(StatementRename, TreesAParseWouldChangeRefuse) {
    const struct {
        const char* what;
        void (*change)(CPrgElement& statement);
    } cases[] = {
        {"raw text", [](CPrgElement& s) { s.ConvertToRawTextStatement(); }},
        {"flagged operand", [](CPrgElement& s) { s.GetGroup0ElementAt(1)->SetModifiers(PRG_MOD_REPARSE); }},
        {"attribute record", [](CPrgElement& s) { s.AddAttribute(u"@备注", u"1"); }},
        {"operand remark", [](CPrgElement& s) { s.GetGroup0ElementAt(0)->SetLineText(u"说明"); }},
        {"unfolded statement", [](CPrgElement& s) { s.SetEditFlags(PRG_EDIT_BLOCK_COLLAPSED); }},
        {"unfolded operand", [](CPrgElement& s) { s.GetGroup0ElementAt(1)->SetEditFlags(0); }},
        {"operand one row", [](CPrgElement& s) { s.GetGroup0ElementAt(1)->SetEditFlags(PRG_EDIT_FOLDED | PRG_EDIT_ONE_ROW); }},
        {"operand block",
         [](CPrgElement& s) { s.GetGroup0ElementAt(0)->GetChildGroup(1)->InsertNewElement(kPrgKindStatement, 0); }},
    };
    for (const auto& c : cases) {
        CPrgElement* s = Parse(u"和 = 求 (和)");
        bool ok = true;
        Collect(*s, u"和", &ok);
        EXPECT_TRUE(ok) << c.what;
        c.change(*s);
        Collect(*s, u"和", &ok);
        EXPECT_FALSE(ok) << c.what;
    }
}

}  // namespace
