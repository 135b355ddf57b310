// Statement text: rendering trees, parsing lines into trees, the fixed point of render and parse, the
// parser's message ids, and re-parsing raw statements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/compile/compile_message_ids.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "model/statements/statement_render.h"

namespace {

// Each UTF-16 unit is encoded on its own, into one, two or three bytes by its size. 和 (U+548C)
// takes the last branch and gives E5 92 8C. The result goes only into failure messages and traces,
// or to both sides of a comparison, so that a failing case prints readable text.
std::string Utf8(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// GetSize counts bytes, so half of it is the number of UTF-16 units. A buffer without a block
// gives an empty string, which keeps a null pointer away from the string constructor.
std::u16string Units(const CMMem& buffer) {
    const auto* p = reinterpret_cast<const char16_t*>(buffer.GetBlock());
    return p ? std::u16string(p, static_cast<std::size_t>(buffer.GetSize() / 2)) : std::u16string();
}

// Renders with no target element, so only the text comes back. The test of target positions calls
// RenderStatementText itself.
std::u16string Render(const CPrgElement* e) {
    CMMem buffer;
    e->RenderStatementText(buffer, 0);
    return Units(buffer);
}

// The tree as text: a node is its name and its operands in parentheses, a leaf its name, a raw
// statement its text in brackets.
std::u16string Dump(const CPrgElement* e) {
    // The method type is tested before the name, because a leaf and a node can carry the same
    // name: a leaf foo dumps as "foo", a call without operands as "foo()". The parsing tests rely
    // on that difference.
    if (e->GetMethodType() == kPrgStatementLeaf) return e->GetName();
    if (e->GetMethodType() == kPrgStatementRawText) return u"[" + std::u16string(e->GetValueText()) + u"]";
    // An element with neither name nor operands stands for an empty statement or an omitted
    // operand. Without this line the omitted operand of "f(, b)" would dump as "f((), b)", which
    // Build could not read back as the same tree.
    if (IsEmptyText(e->GetName()) && !e->HasGroup0Children()) return u"";
    std::u16string out = e->GetName();
    out += u"(";
    for (std::int64_t i = 0; i < e->GetGroup0Count(); ++i) {
        if (i > 0) out += u", ";
        out += Dump(e->GetGroup0ElementAt(i));
    }
    return out + u")";
}

// A method body in a fresh document to hold statements.
class StatementTest : public ::testing::Test {
protected:
    // The new document already has a class as the second element of its top group. Child group 1
    // of the class takes the method, and child group 1 of the method takes the statements. An
    // element's operands are in child group 0, so body and operands stay apart.
    void SetUp() override {
        CPrgElement* cls = doc->GetTopGroup().GetAt(1);
        method = cls->GetChildGroup(1)->InsertNewElement(kPrgKindMethod, 0);
        body = method->GetChildGroup(1);
    }
    // The fixture gives up its hold with Release, not delete. Elements that the tests point to
    // belong to the document, so no test frees them.
    void TearDown() override { doc->Release(); }

    // Removes a statement from the body (which stays, even when emptied).
    void Drop(CPrgElement* s) { body->RemoveElements(body->IndexOf(s), 1); }
    // Inserting at the current count appends, so statements stand in the body in the order in
    // which a test makes them.
    CPrgElement* NewStatement() { return body->InsertNewElement(kPrgKindStatement, body->GetCount()); }
    // The element is returned even when the parse is expected to fail, so a caller can still drop
    // or inspect it. The failure message shows at most 60 units, since some tests pass lines of
    // 100000 characters.
    CPrgElement* Parse(const char16_t* text, int expected = kCompileMsgNone) {
        CPrgElement* s = NewStatement();
        EXPECT_EQ(s->SetStatementFromText(text), expected) << Utf8(std::u16string(text).substr(0, 60));
        return s;
    }
    // Builds a tree written as Dump writes it: "name(operand, ...)" is a node, a bare name a leaf.
    CPrgElement* Build(const std::u16string& text) {
        std::size_t pos = 0;
        return BuildAt(nullptr, text, pos);
    }
    // Recursive descent over Dump's notation. On entry pos is at the first character of an item,
    // on return just after it, and each call hands over to the next through that shared position.
    // The notation must be well formed, with ", " between operands, because the text is indexed
    // without checks for a missing parenthesis.
    CPrgElement* BuildAt(CPrgElement* parent, const std::u16string& text, std::size_t& pos) {
        // The name runs up to the next parenthesis or comma, or to the end of the text. Operator
        // names such as "&&" or "$取数组成员" need no special case, as they hold none of the three
        // characters.
        std::size_t end = text.find_first_of(u"(),", pos);
        if (end == std::u16string::npos) end = text.size();
        const std::u16string name = text.substr(pos, end - pos);
        pos = end;
        const bool hasOperands = pos < text.size() && text[pos] == u'(';
        // An empty name without parentheses is an omitted operand and becomes an unnamed node, not
        // a leaf. In "f(a, )" the second call starts at ")", reads an empty name and adds that
        // node, so f gets two operands.
        if (!hasOperands) return name.empty() ? Node(parent, u"") : Leaf(parent, name.c_str());
        CPrgElement* node = Node(parent, name.c_str());
        // The increment steps over "(". If ")" follows at once, as in "f()", no operand is built;
        // otherwise f would get one unnamed operand and stand for a different tree.
        if (text[++pos] != u')') {
            // After each operand pos is at "," or ")". For "f(a, g)" the first call stops at the
            // comma, adding 2 skips the comma and its blank, the second call reads g and stops at
            // ")", and the loop ends.
            for (BuildAt(node, text, pos); text[pos] == u',';) BuildAt(node, text, pos += 2);  // ", "
        }
        ++pos;
        return node;
    }
    // A node of the operator or call name with the operands given, under parent (or in the body).
    CPrgElement* Node(CPrgElement* parent, const char16_t* name) {
        // Operands are built from left to right and each must land behind the ones before it. The
        // index is far beyond any operand count used here, so the group's size need not be asked
        // for.
        CPrgElement* e =
            parent ? parent->GetChildGroup(0)->InsertNewElement(kPrgKindStatement, 1 << 30) : NewStatement();
        e->SetName(name);
        return e;
    }
    CPrgElement* Leaf(CPrgElement* parent, const char16_t* name) {
        CPrgElement* e = Node(parent, name);
        // The type is what sets a leaf apart from a call without operands; the name alone would
        // not tell them apart when the tree is rendered or dumped.
        e->SetMethodType(kPrgStatementLeaf);
        return e;
    }

    CPrgDocData* doc = new CPrgDocData(kPrgDocKindText);
    // Kept beside body for the test that asks the method itself whether it contains flagged
    // statements.
    CPrgElement* method = nullptr;
    CPrgElementGroup* body = nullptr;
};

// ---- spacing ----

TEST(StatementSpacingTest, BlankBeforeTokenFollowsTheLastCharacter) {
    struct Case {
        const char16_t* before;
        // The mark is a position in the buffer. Where it equals the buffer's present length no
        // blank is written: "x" with mark 1 takes "-" as "x-", while "a" with no mark takes "b" as
        // "a b".
        std::int64_t startMark;  // in units; -1 for none
        const char16_t* token;
        const char16_t* expected;
    };
    // The last character written and the first of the token decide together. An opening bracket or
    // a dot before the token suppresses the blank, and so does a closing bracket, comma or dot
    // that begins it; "a[i]" followed by "[" stays tight, while "a" followed by "[" gets a blank.
    const Case cases[] = {
        {u"", -1, u"a", u"a"},         {u"a", -1, u"b", u"a b"},         {u"a ", -1, u"b", u"a b"},
        {u"a,", -1, u"b", u"a, b"},    {u"a,", -1, u")", u"a, )"},       {u"{", -1, u"x", u"{ x"},
        {u"f", -1, u"(", u"f ("},      {u"(", -1, u"a", u"(a"},          {u"a", -1, u")", u"a)"},
        {u"a", -1, u",", u"a,"},       {u"a", -1, u".b", u"a.b"},        {u"a.", -1, u"b", u"a.b"},
        {u"a", -1, u"[", u"a ["},      {u"a[", -1, u"i", u"a[i"},        {u"i", -1, u"]", u"i]"},
        {u"a[i]", -1, u"[", u"a[i]["}, {u"(整数)", 4, u"x", u"(整数)x"}, {u"x", 1, u"-", u"x-"},
    };
    for (const Case& c : cases) {
        CMMem buffer;
        buffer.Append(c.before, static_cast<std::int64_t>(std::u16string(c.before).size()) * 2);
        const std::u16string token(c.token);
        // The units differ between the calls: the buffer and the mark count bytes, hence the
        // factor 2, while the token length is passed in characters.
        AppendTokenWithSpacing(c.startMark < 0 ? -1 : c.startMark * 2, buffer, c.token,
                               static_cast<std::int64_t>(token.size()));
        EXPECT_EQ(Units(buffer), std::u16string(c.expected));
    }
    // Both calls pass mark 0. It matches the empty buffer at "a", but no longer matches once "a"
    // is written, so "=" gets its blank.
    CMMem buffer;
    AppendCharSpaced(0, buffer, u'a');
    AppendCharSpaced(0, buffer, u'=');
    EXPECT_EQ(Units(buffer), u"a =");
    EXPECT_NE(buffer.GetEnd(), nullptr);
    EXPECT_EQ(CMMem().GetEnd(), nullptr);
}

// ---- rendering ----

TEST_F(StatementTest, RenderingPlacesParenthesesOnlyWherePrecedenceNeedsThem) {
    struct Case {
        const char16_t* tree;
        const char16_t* text;
    };
    // Nested + or * of the same operator loses its parentheses, so +(a, +(b, c)) gives "a + b +
    // c", while -(a, -(b, c)) must keep them to mean the same. Nested < keeps them on either side.
    // 返回 without operands is written bare as a statement, but as "返回 ()" inside an expression.
    // Operators with the wrong number of operands, such as +(a), render as nothing.
    const Case cases[] = {
        {u"-(a, -(b, c))", u"a - (b - c)"},
        {u"/(a, *(b, c))", u"a / (b * c)"},
        {u"-(a, b, c)", u"a - b - c"},
        {u"-(-(a, b), c)", u"a - b - c"},
        {u"+(a, +(b, c))", u"a + b + c"},
        {u"*(a, *(b, c))", u"a * b * c"},
        {u"==(<(a, b), c)", u"a < b == c"},
        {u"<(a, <(b, c))", u"a < (b < c)"},
        {u"<(<(a, b), c)", u"(a < b) < c"},
        {u"*(a, %(b, c))", u"a * (b % c)"},
        {u"+(a, -(b, c))", u"a + (b - c)"},
        {u"-(+(a, b), c)", u"a + b - c"},
        {u"=(a, =(b, c))", u"a = b = c"},
        {u"||(&&(a, b), &&(c, d))", u"a && b || c && d"},
        {u"&&(||(a, b), c)", u"(a || b) && c"},
        {u"$取数组成员(+(a, b), +(i, 1))", u"(a + b) [i + 1]"},
        {u"$取数组成员(a, i, j)", u"a [i][j]"},
        {u"$类型转换(整数, +(a, b))", u"(整数)(a + b)"},
        {u"=(y, $类型转换(整数, x))", u"y = (整数)x"},
        {u".($类型转换(整数, a), b)", u"((整数)a).b"},
        {u"$取负数(+(a, b))", u"-(a + b)"},
        {u"*($取负数(a), b)", u"-a * b"},
        {u"-(a, $取负数(b))", u"a - -b"},
        {u".(a, f(x), g)", u"a.f (x).g"},
        {u"f()", u"f ()"},
        {u"f(a, g(b, c), h())", u"f (a, g (b, c), h ())"},
        {u"返回()", u"返回"},
        {u"否则()", u"否则"},
        {u"如果()", u"如果 ()"},
        {u"为调试版()", u"为调试版 ()"},
        {u"返回(-1)", u"返回 (-1)"},
        {u"循环(, 10, i)", u"循环 (, 10, i)"},
        {u"f(a, )", u"f (a, )"},
        {u"+(a)", u""},
        {u"+(返回(), 1)", u"返回 () + 1"},
        {u"=(x, +(a))", u"x ="},
        {u"$取负数(a, b)", u""},
        {u"属于(a, B)", u"a 属于 B"},
    };
    // The trees are built by hand and not parsed, so the renderer is tested apart from the parser
    // and also on shapes such as $取负数(a, b).
    for (const Case& c : cases) EXPECT_EQ(Render(Build(c.tree)), std::u16string(c.text)) << Utf8(c.tree);
}

TEST_F(StatementTest, RenderingReportsWhereTheTargetStartsAndKeepsRawText) {
    CPrgElement* s = Build(u"=(a, +(b, *(c, d)))");
    CPrgElement* sum = s->GetGroup0ElementAt(1);
    CPrgElement* product = sum->GetGroup0ElementAt(1);
    // The position counts characters and is the text's length just before the target is written,
    // blank not yet included. For the sum that is the length of "a =", 3, though b itself stands
    // at index 4; for the product it is the length of "a = b +", 7. The statement itself starts at
    // 0.
    for (auto [target, expected] : {std::pair{sum, 3}, std::pair{product, 7}, std::pair{s, 0}}) {
        CMMem buffer;
        // Starting from -1 makes a position that was never set fail the check, even where 0 is
        // expected.
        std::int64_t position = -1;
        s->RenderStatementText(buffer, 0, target, &position);
        EXPECT_EQ(Units(buffer), u"a = b + c * d");
        EXPECT_EQ(position, expected);
    }
    // The formatted text is kept raw: "x = 5 ++" would not parse as a statement, yet it renders
    // exactly as written.
    CPrgElement* raw = body->AddStatementFormat(u"x = %d ++", 5);
    EXPECT_EQ(Render(raw), u"x = 5 ++");
    EXPECT_EQ(Render(NewStatement()), u"");
}

// ---- parsing ----

TEST_F(StatementTest, ParsingBuildsTheTree) {
    struct Case {
        const char16_t* text;
        const char16_t* tree;
    };
    // Context decides several cases. The outer "=" assigns, but inside an operand or parentheses
    // it compares, so "f(a = 1)" holds ==. A bare name as a statement becomes a call, foo to
    // foo(), while inside an expression it stays a leaf. A minus folds into a number, so "-(-5)"
    // gives 5, but before a name it makes $取负数. Chains of one operator flatten: "a + (b + c)" has
    // three operands, "a - (b - c)" stays nested.
    const Case cases[] = {
        {u"a = b + c * d", u"=(a, +(b, *(c, d)))"},
        {u"f(x == 1)", u"f(==(x, 1))"},
        {u"f(a = 1)", u"f(==(a, 1))"},
        {u"x = (a = b)", u"=(x, ==(a, b))"},
        {u"-5", u"-5"},
        {u"返回 -1", u"返回(-1)"},
        {u"a - 1", u"-(a, 1)"},
        {u"x = -(5)", u"=(x, -5)"},
        {u"x = -(-5)", u"=(x, 5)"},
        {u"x = a - -5", u"=(x, -(a, -5))"},
        {u"a[i]", u"$取数组成员(a, i)"},
        {u"a [i][j] = b", u"=($取数组成员(a, i, j), b)"},
        {u"f(x)[0]", u"$取数组成员(f(x), 0)"},
        {u"(整数) x", u"$类型转换(整数, x)"},
        {u"y = (a.b.C)x", u"=(y, $类型转换(.(a, b, C), x))"},
        {u"(整数)(长整数)-x", u"$类型转换(整数, $类型转换(长整数, $取负数(x)))"},
        {u"f(a) + b", u"+(f(a), b)"},
        {u"否则如果 a > 0", u"否则(>(a, 0))"},
        {u"否则 如果 a > 0", u"否则(>(a, 0))"},
        {u"否则 a > 0", u"否则(>(a, 0))"},
        {u"如果 a > b && c", u"如果(&&(>(a, b), c))"},
        {u"foo", u"foo()"},
        {u"返回", u"返回()"},
        {u"真", u"真"},
        {u"本对象", u"本对象"},
        {u"a.b", u".(a, b())"},
        {u"a.b.c", u".(a, b, c())"},
        {u"(a + b)", u"+(a, b)"},
        {u"a.f (x)", u".(a, f(x))"},
        {u"a + b.c", u"+(a, .(b, c))"},
        {u"a.b.c = 1", u"=(.(a, b, c), 1)"},
        {u"f(, b)", u"f(, b)"},
        {u"f(a,)", u"f(a, )"},
        {u"f()", u"f()"},
        {u"a + b + c", u"+(a, b, c)"},
        {u"a + (b + c)", u"+(a, b, c)"},
        {u"a - b - c", u"-(a, b, c)"},
        {u"a - (b - c)", u"-(a, -(b, c))"},
        {u"a + b - c", u"-(+(a, b), c)"},
        {u"a = b = c", u"=(a, =(b, c))"},
        {u"x = a 属于 B", u"=(x, 属于(a, B))"},
        {u"x = -a * b", u"=(x, *($取负数(a), b))"},
        {u"x ＝ ａ×２", u"=(x, *(a, 2))"},
        // Typed operators and full-width forms run on from a name or a number, or open a token.
        {u"x = a×b", u"=(x, *(a, b))"},
        {u"x = 总数×单价", u"=(x, *(总数, 单价))"},
        {u"x = 2×a", u"=(x, *(2, a))"},
        {u"x = 1.5÷a", u"=(x, /(1.5, a))"},
        {u"x = a≤b", u"=(x, <=(a, b))"},
        {u"x = a ≠ b", u"=(x, !=(a, b))"},
        {u"x\u3000= a。b", u"=(x, .(a, b))"},
        {u"s = “a”", u"=(s, \"a\")"},
        {u"s = \"a×b\" + c", u"=(s, +(\"a×b\", c))"},
        {u"s = c // a×b", u"=(s, c)"},
        {u"c = a 且 b 或 d", u"=(c, ||(&&(a, b), d))"},
        {u"s = 'a' + \"b\\\"c\"", u"=(s, +('a', \"b\\\"c\"))"},
        {u"@ 原样 a × b", u"@ 原样 a × b"},
    };
    for (const Case& c : cases) {
        CPrgElement* s = Parse(c.text);
        EXPECT_EQ(Dump(s), std::u16string(c.tree)) << Utf8(c.text);
    }
}

// Parse makes the check by comparing the returned id with the one given. The id depends on the
// kind of fault: "a[1" is a bracket mismatch, "a +" is bad syntax for want of an operand, and "a
// b" is misplaced because no operator joins the names.
TEST_F(StatementTest, BrokenStatementsGiveTheirMessage) {
    struct Case {
        const char16_t* text;
        int id;
    };
    const Case cases[] = {
        {u"a.5", kCompileMsgNameAfterDot},
        {u"a.(b)", kCompileMsgNameAfterDot},
        {u"a.-b", kCompileMsgNameAfterDot},
        {u"x = \"abc", kCompileMsgMissingDoubleQuote},
        {u"x = \"abc\\", kCompileMsgMissingDoubleQuote},
        {u"x = 'a", kCompileMsgMissingSingleQuote},
        {u"a[1", kCompileMsgBracketMismatch},
        {u"f(a))", kCompileMsgBracketMismatch},
        {u"f(a]", kCompileMsgBracketMismatch},
        {u")", kCompileMsgBracketMismatch},
        {u"a $ b", kCompileMsgMisplacedChar},
        {u"x = a ! b", kCompileMsgMisplacedChar},
        {u"a b", kCompileMsgMisplacedChar},
        {u"if x", kCompileMsgMisplacedChar},
        {u"f a + b", kCompileMsgMisplacedChar},
        {u"b a = 真", kCompileMsgMisplacedChar},
        {u"x = ()", kCompileMsgMisplacedChar},
        {u"f(a b)", kCompileMsgMisplacedChar},
        {u"x = { 1 }", kCompileMsgMisplacedChar},
        {u"x = (a) + b", kCompileMsgBadSyntax},
        {u"a +", kCompileMsgBadSyntax},
        {u"* a", kCompileMsgBadSyntax},
        {u"x = [1]", kCompileMsgBadSyntax},
        {u"a.", kCompileMsgBadSyntax},
        {u"x = ×a", kCompileMsgBadSyntax},
        {u"x = a ＋", kCompileMsgBadSyntax},
        {u"a $ b × c", kCompileMsgMisplacedChar},
        {u"x = \"a × b", kCompileMsgMissingDoubleQuote},
    };
    for (const Case& c : cases) Parse(c.text, c.id);
}

TEST_F(StatementTest, CommentsAndEmptyStatements) {
    // The remark is stored without its slashes and without the blanks around it, apart from the
    // tree. Rendering leaves it out, which is why the line holding only "// note" renders as an
    // empty text below.
    CPrgElement* s = Parse(u"x = 1  // 设置  ");
    EXPECT_EQ(Dump(s), u"=(x, 1)");
    EXPECT_EQ(std::u16string(s->GetLineText()), u"设置");
    CPrgElement* comment = Parse(u"// note");
    EXPECT_EQ(std::u16string(comment->GetName()), u"");
    EXPECT_FALSE(comment->HasGroup0Children());
    EXPECT_EQ(std::u16string(comment->GetLineText()), u"note");
    EXPECT_EQ(Render(comment), u"");
    CPrgElement* blank = Parse(u"   ");
    EXPECT_EQ(Dump(blank), u"");
    EXPECT_EQ(std::u16string(blank->GetLineText()), u"");
    // The slashes inside the quoted text do not start the remark; the search for it has to skip
    // literals.
    EXPECT_EQ(std::u16string(Parse(u"a = \"//x\" //y")->GetLineText()), u"y");
}

// Every statement of the corpus is written back exactly as it reads, so render and parse agree.
TEST_F(StatementTest, CorpusReachesAFixedPointOfRenderAndParse) {
    // The lines are already in the renderer's own spacing: a blank before "(" and before the first
    // "[", and none between "][" or after a cast. A line added in another style, such as "f(a)",
    // would fail the first comparison even though it parses.
    const char16_t* corpus[] = {
        u"a = b + c * d",
        u"x = (a + b) * c",
        u"总数 = 总数 + 数量 * 单价 - 折扣 / 2",
        u"a = b = c",
        u"x = a - (b - c) / (d % e)",
        u"x = a * (b % c) + (a + b) [i + 1]",
        u"如果 (a < b == c)",
        u"如果 ((a < b) < c || a < (b < c))",
        u"如果 ((a || b) && c && 取反 (d))",
        u"x = -y",
        u"x = -(a + b) * -5",
        u"x = a - -b",
        u"y = (整数)x + (小数)(a + b)",
        u"y = (长整数)-x",
        u"y = (a.b.C)x",
        u"z = ((整数)a).b",
        u"a [i] = b [i + 1][j]",
        u"f (a, g (b, h (c, d [0])), k ())",
        u"本对象.名称 = 父对象.名称 + \"后缀\"",
        u"a.f (x).g = 2",
        u"a.b ()",
        u"x = 0x1F + 12345678901 + 1.5 + 'a' + '\\n'",
        u"s = \"带\\\"引号\\\"的文本\"",
        u"ok = 真 && a != 假 || 为调试版 ()",
        u"对象 = 空对象",
        u"如果 (对象 属于 控件.按钮)",
        u"如果 (a > 0)",
        u"否则 (a < 0)",
        u"否则",
        u"循环 (1, 10, i)",
        u"循环 (, n, i, 2)",
        u"循环 (10, 0, k, -1)",
        u"循环",
        u"判断循环 (a < 10 && b)",
        u"返回",
        u"返回 (-1)",
        u"返回 (a + 1)",
        u"到循环尾",
        u"跳出循环",
        u"调试检查 (a > 0, \"失败\")",
        u"挂接事件 (对象, 1)",
        u"取消事件挂接 (对象)",
        u"x = 位与 (位左移 (a, 2), 0xFF)",
        u"编译出错 (\"未完成\")",
        u"为调试版 ()",
        u"f (, b)",
        u"f (a, )",
        u"foo ()",
        u"@ 目标代码 a × b;",
    };
    for (const char16_t* text : corpus) {
        CPrgElement* s = Parse(text);
        const std::u16string first = Render(s);
        EXPECT_EQ(first, std::u16string(text)) << Utf8(text);
        CPrgElement* again = Parse(first.c_str());
        EXPECT_EQ(Render(again), first) << Utf8(text);
        // Equal texts alone would not show that the second parse built the same tree, so the trees
        // are compared as well.
        EXPECT_EQ(Dump(again), Dump(s)) << Utf8(text);
    }
}

TEST_F(StatementTest, SettingTextReplacesNameAndOperandsOnly) {
    CPrgElement* s = Parse(u"如果 a > b");
    // This statement is in the block of 如果, not among its operands. It must outlive the new text
    // as the very same element, which the pointer comparison below checks.
    CPrgElement* inner = s->GetChildGroup(1)->AddStatementFormat(u"x = 1");
    s->SetModifiers(PRG_MOD_REPARSE);
    s->SetEditFlags(PRG_EDIT_BLOCK_COLLAPSED);
    const std::uint64_t id = s->GetId();
    ASSERT_EQ(s->SetStatementFromText(u"判断循环 (i < 10)  // 再来"), kCompileMsgNone);
    EXPECT_EQ(Dump(s), u"判断循环(<(i, 10))");
    EXPECT_EQ(std::u16string(s->GetLineText()), u"再来");
    EXPECT_EQ(s->GetId(), id);
    EXPECT_EQ(s->GetModifiers(), 0u);
    // The parse adds the folded flag and keeps the collapsed one that was set before, whereas the
    // modifiers are cleared to 0, so the request to parse again does not linger.
    EXPECT_EQ(s->GetEditFlags(), PRG_EDIT_BLOCK_COLLAPSED | PRG_EDIT_FOLDED);
    ASSERT_EQ(s->GetChildGroupCount(1), 1);
    EXPECT_EQ(s->GetChildGroup(1)->GetAt(0), inner);
    // The operands belong to the statement and to the document.
    CPrgElement* comparison = s->GetGroup0ElementAt(0);
    EXPECT_EQ(comparison->GetParent(), s);
    EXPECT_EQ(comparison->GetDocument(), doc);
    // New operands must also be entered in the document's lookup by id, down to the nested ones;
    // here it is the 10 in "i < 10".
    EXPECT_EQ(doc->FindElementById(comparison->GetGroup0ElementAt(1)->GetId()),
              comparison->GetGroup0ElementAt(1));
    EXPECT_TRUE(doc->CheckTree(false, nullptr));

    // A failure leaves everything as it was.
    EXPECT_EQ(s->SetStatementFromText(u"a +"), kCompileMsgBadSyntax);
    EXPECT_EQ(Dump(s), u"判断循环(<(i, 10))");
    EXPECT_EQ(std::u16string(s->GetLineText()), u"再来");

    // Text can be set only on elements of the statement kind. All three ways into the parser
    // refuse a variable with the same message.
    CPrgElement* variable = body->InsertNewElement(kPrgKindVariable, 0);
    EXPECT_EQ(variable->SetStatementFromText(u"x = 1"), kCompileMsgNotStatement);
    EXPECT_EQ(variable->ParseStatementText(u"x = 1", false), kCompileMsgNotStatement);
    EXPECT_EQ(variable->ReparseStatement(), kCompileMsgNotStatement);
}

// A parse issues ids as the element-by-element parse made its elements: one for the parsed statement, then
// one per operand in the order the descent makes them, operands that dissolve into their parents and the
// operands of a parse that fails included. Documents store these ids, so they must not drift.
TEST_F(StatementTest, ParsingIssuesIdsInTheOrderOperandsAreMade) {
    // In "s = a + b + c" the statement takes 1 and its operands take 3, 4, 6, 7 and 8. The 5 went
    // to the inner "a + b", which merged into the outer sum, so gaps are expected. "a = (" uses
    // only 1, as it is refused before operands are made, while "f (a, b c)" uses 6 although it
    // fails.
    struct Case {
        const char16_t* text;
        int result;
        std::uint64_t issued;                 // ids the parse used up
        std::vector<std::uint64_t> operands;  // the operands' ids in tree order, from the counter before
    } cases[] = {
        {u"a = b + 1", kCompileMsgNone, 6, {3, 4, 5, 6}},
        {u"f (x, , y)", kCompileMsgNone, 7, {3, 5, 6}},
        {u"x = -5", kCompileMsgNone, 4, {3, 4}},
        {u"s = a + b + c", kCompileMsgNone, 8, {3, 4, 6, 7, 8}},
        {u"t = a[i][j]", kCompileMsgNone, 10, {3, 4, 6, 7, 9}},
        {u"@ raw code", kCompileMsgNone, 1, {}},
        {u"a = (", kCompileMsgBracketMismatch, 1, {}},
        {u"f (a, b c)", kCompileMsgMisplacedChar, 6, {}},
        {u"g (h (1), 2 3)", kCompileMsgMisplacedChar, 8, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.text));
        CPrgElement* s = NewStatement();
        // Read after the statement is made, so the statement's own id is not counted and the
        // numbers in the table do not depend on earlier cases.
        const std::uint64_t before = doc->GetIdCounter();
        EXPECT_EQ(s->SetStatementFromText(c.text), c.result);
        EXPECT_EQ(doc->GetIdCounter() - before, c.issued);
        std::vector<std::uint64_t> operands;
        // Walks the tree with a stack, each parent before its operands. Operands are pushed last
        // to first so that they are popped first to last, which gives the ids in the order of the
        // table.
        std::vector<const CPrgElement*> pending{s};
        while (!pending.empty()) {
            const CPrgElement* e = pending.back();
            pending.pop_back();
            if (e != s) operands.push_back(e->GetId() - before);
            for (std::int64_t i = e->GetGroup0Count() - 1; i >= 0; --i)
                pending.push_back(e->GetGroup0ElementAt(i));
        }
        EXPECT_EQ(operands, c.operands);
        for (std::uint64_t id : operands) EXPECT_NE(doc->FindElementById(before + id), nullptr);
    }
}

// The same call treats an operand differently from a statement: "a = 1" compares instead of
// assigning, and "g" stays a leaf instead of becoming g(). The operand is changed in place, so its
// pointer serves for both calls and the results show through s.
TEST_F(StatementTest, OperandsParseAsExpressions) {
    CPrgElement* s = Parse(u"f (x)");
    CPrgElement* argument = s->GetGroup0ElementAt(0);
    ASSERT_EQ(argument->SetStatementFromText(u"a = 1"), kCompileMsgNone);
    EXPECT_EQ(Dump(s), u"f(==(a, 1))");
    ASSERT_EQ(argument->SetStatementFromText(u"g"), kCompileMsgNone);
    EXPECT_EQ(Dump(s), u"f(g)");
}

TEST_F(StatementTest, FlaggedAndRawStatementsAreParsedAgain) {
    CPrgElement* raw = body->AddStatementFormat(u"x = a+b // 求和");
    CPrgElement* broken = body->AddStatementFormat(u"x = (");
    CPrgElement* loop = Parse(u"循环 (1, 10, i)");
    CPrgElement* nested = loop->GetChildGroup(1)->AddStatementFormat(u"如果 i > 5");
    CPrgElement* flagged = Parse(u"y = 1  // 保留");
    // The name is changed directly in the tree, past the parser, and the flag sits on the operand,
    // not on the statement. Parsing again must still take in the whole statement, keep the new 2
    // and keep the remark.
    flagged->GetGroup0ElementAt(1)->SetName(u"2");
    flagged->GetGroup0ElementAt(1)->SetModifiers(PRG_MOD_REPARSE);
    CPrgElement* clean = Parse(u"z = 3");
    clean->GetGroup0ElementAt(1)->SetName(u"4");  // not flagged: stays as edited
    EXPECT_TRUE(flagged->ContainsFlaggedStatement());
    // The query looks at a statement and its operands, not at its block: the raw statement inside
    // the loop does not count, and neither does the flagged one in the method's body.
    EXPECT_FALSE(loop->ContainsFlaggedStatement());
    EXPECT_FALSE(method->ContainsFlaggedStatement());

    // Called on the class, it reaches the statements of its method and also those in nested
    // blocks, such as the one inside the loop.
    doc->GetTopGroup().GetAt(1)->ReparseFlaggedStatements();
    EXPECT_EQ(Dump(raw), u"=(x, +(a, b))");
    EXPECT_EQ(std::u16string(raw->GetLineText()), u"求和");
    // A raw statement that still does not parse keeps its text and stays raw, so nothing the user
    // typed is lost.
    EXPECT_EQ(Dump(broken), u"[x = (]");
    EXPECT_EQ(Dump(nested), u"如果(>(i, 5))");
    EXPECT_EQ(Dump(flagged), u"=(y, 2)");
    EXPECT_EQ(std::u16string(flagged->GetLineText()), u"保留");
    EXPECT_FALSE(flagged->ContainsFlaggedStatement());
    EXPECT_EQ(Dump(clean), u"=(z, 4)");
    EXPECT_TRUE(doc->CheckTree(false, nullptr));
}

// Hostile lines: nesting, length and random token soup never crash, and whatever parses renders to a
// text that parses to the same text again.
TEST_F(StatementTest, HostileLinesAreRefusedCleanly) {
    auto nest = [](int depth, const char16_t* inner) {
        std::u16string text(static_cast<std::size_t>(depth), u'(');
        text += inner;
        text.append(static_cast<std::size_t>(depth), u')');
        return text;
    };
    auto repeat = [](int times, const char16_t* piece) {
        std::u16string text;
        for (int i = 0; i < times; ++i) text += piece;
        return text;
    };
    struct Case {
        std::u16string text;
        int id;
    };
    // Each "(a)" or "[b]" makes four tokens: 1000 of them, about 4000 tokens, are accepted and
    // 1400, about 5600, are refused. Nesting has its own limit, between 1000 and 1100 levels. The
    // 1000 open parentheses stay under the token limit, so they get the bracket message instead of
    // bad syntax.
    const Case cases[] = {
        {nest(100000, u"1"), kCompileMsgBadSyntax},  // too many tokens
        // Units that make more than one token each (a cast after each ")", an operator before each "["),
        // up to and past the limit.
        {u"x = " + repeat(1400, u"(a)") + u"b", kCompileMsgBadSyntax},
        {u"x = a" + repeat(1400, u"[b]"), kCompileMsgBadSyntax},
        {u"x = a" + repeat(1000, u"[b]"), kCompileMsgNone},
        {std::u16string(100000, u'(') + u"1", kCompileMsgBadSyntax},
        {std::u16string(1000, u'(') + u"1", kCompileMsgBracketMismatch},
        {u"x = " + nest(1100, u"1"), kCompileMsgBadSyntax},  // nested too deep
        {u"x = " + std::u16string(1100, u'-') + u"a", kCompileMsgBadSyntax},
        {u"x = " + nest(1000, u"1"), kCompileMsgNone},
    };
    for (const Case& c : cases) Parse(c.text.c_str(), c.id);

    // The 1000 additions after the first a make one flat sum of 1001 operands, not 1000 nested
    // ones. A long chain therefore does not run into the limit on nesting.
    std::u16string chain = u"s = a";
    for (int i = 0; i < 1000; ++i) chain += i % 2 ? u" + a" : u" + b";
    CPrgElement* sum = Parse(chain.c_str());
    EXPECT_EQ(sum->GetGroup0ElementAt(1)->GetGroup0Count(), 1001);
    EXPECT_EQ(Render(sum), chain);
}

// Lines whose trees once rendered to texts that read back as other trees: the parser refuses them
// with its message, or the renderer writes a text that reads back to the same tree.
using StatementRoundTrip = StatementTest;

TEST_F(StatementRoundTrip, WhatParsesReadsBackAsTheSameTree) {
    // For a refused line rendered is null, and it is read only after the id is known to be
    // kCompileMsgNone. A new case with that id must give its text.
    const struct {
        const char16_t* text;
        int id;
        const char16_t* rendered;  // for an accepted line
    } cases[] = {
        {u"a=且=a", kCompileMsgBadSyntax, nullptr},  // 且 and 或 written between blanks are operators
        {u"a=或", kCompileMsgBadSyntax, nullptr},
        {u"x = 且", kCompileMsgBadSyntax, nullptr},
        {u"x = a.或", kCompileMsgBadSyntax, nullptr},
        {u"x = a 且 b", kCompileMsgNone, u"x = a && b"},
        {u"x = a且b", kCompileMsgNone, u"x = a且b"},   // one name
        {u"x = 1 .a", kCompileMsgNone, u"x = (1).a"},  // "1.a" would read as a number
        {u"x = -2 .a(3)", kCompileMsgNone, u"x = (-2).a (3)"},
        {u"x = 1.5", kCompileMsgNone, u"x = 1.5"},
        {u"x = \"t\" .a", kCompileMsgNone, u"x = \"t\".a"},
        {u"(a + 1) = b", kCompileMsgNone, u"(a + 1) = b"},  // "a + 1 = b" would compare
        {u"(a + 1) * (2) = c", kCompileMsgNone, u"((a + 1) * 2) = c"},
        {u"(真) = 1", kCompileMsgNone, u"(真) = 1"},
        {u"(a[1]) = b", kCompileMsgNone, u"a [1] = b"},
        {u"a[1] = b", kCompileMsgNone, u"a [1] = b"},
        {u"a + b = c", kCompileMsgNone, u"a + b = c"},
        {u"a.b = f(x)", kCompileMsgNone, u"a.b = f (x)"},
        {u"f(x) = 1", kCompileMsgNone, u"f (x) = 1"},
        {u"如果 (a + 1) = b", kCompileMsgNone, u"如果 (a + 1) == b"},
        {u"a = b - (7) = c = d", kCompileMsgNone, u"a = (b - 7) = c = d"},  // a nested target too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf8(c.text));
        CPrgElement* s = Parse(c.text, c.id);
        // An accepted line must pass two checks: the exact text, which shows where the renderer
        // adds parentheses, and the equal tree after parsing that text again.
        if (c.id == kCompileMsgNone) {
            const std::u16string rendered = Render(s);
            EXPECT_EQ(Utf8(rendered), Utf8(c.rendered));
            CPrgElement* again = Parse(rendered.c_str());
            EXPECT_EQ(Utf8(Dump(again)), Utf8(Dump(s)));
            Drop(again);
        }
        Drop(s);
    }
}

// Random statements over a small vocabulary: the parser answers with one of its messages, and whatever
// it accepts is written as a text that reads back to the same text. Statement keywords stand first
// only, as they do in programs.
TEST_F(StatementTest, RandomStatementsRenderToAFixedPoint) {
    const char16_t* keywords[] = {u"返回", u"如果", u"否则", u"循环", u"调试检查"};
    const char16_t* words[] = {u"a",  u"b",    u"f",     u"1",   u"0x2", u"-",    u"+",
                               u"*",  u"/",    u"%",     u"(",   u")",   u"[",    u"]",
                               u",",  u".",    u"=",     u"==",  u"<=",  u"!=",   u"&&",
                               u"||", u"整数", u"\"t\"", u"'c'", u"真",  u"属于", u"本对象"};
    // The fixed seed gives the same 20000 lines on every run, so a failure can be repeated. A
    // change to the word lists or to the order of calls to next changes all later lines.
    std::uint32_t seed = 12345;
    // A linear congruential generator that relies on unsigned wraparound. The upper 16 bits are
    // used because the low bits of such a generator repeat after short periods. n must not be 0.
    auto next = [&seed](std::uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    int parsed = 0;
    for (int round = 0; round < 20000; ++round) {
        std::u16string text;
        // About a quarter of the lines begin with a keyword. The 5 is the size of keywords and
        // must change with it, unlike the count of words, which is computed below.
        if (next(4) == 0) text = std::u16string(keywords[next(5)]) + u" ";
        // Takes 1 to 12 words and puts a blank after each, so neighbours cannot run together: "="
        // and "==" stay two tokens, and "1" and "a" do not become one.
        for (std::uint32_t i = 0, n = 1 + next(12); i < n; ++i) {
            const char16_t* word = words[next(sizeof words / sizeof words[0])];
            text += word;
            text += u' ';
        }
        CPrgElement* s = NewStatement();
        const int result = s->SetStatementFromText(text.c_str());
        // The messages about missing quotes are absent from the list because the vocabulary holds
        // only closed literals; one of them here would be an error in the parser.
        const bool known = result == 0 || result == kCompileMsgBadSyntax ||
                           result == kCompileMsgBracketMismatch || result == kCompileMsgNameAfterDot ||
                           result == kCompileMsgMisplacedChar;
        EXPECT_TRUE(known) << result << " " << Utf8(text);
        if (result == 0) {
            ++parsed;
            const std::u16string first = Render(s);
            CPrgElement* again = NewStatement();
            EXPECT_EQ(again->SetStatementFromText(first.c_str()), kCompileMsgNone)
                << Utf8(text) << " -> " << Utf8(first);
            // Only the texts are compared here, not the trees. The first rendering may differ from
            // the random line, but rendering what it parses to must change nothing more.
            EXPECT_EQ(Render(again), first) << Utf8(text);
            Drop(again);
        }
        // Both statements are removed in each round, so the body does not grow over the 20000
        // rounds.
        Drop(s);
    }
    // The checks on rendering run only for accepted lines. Should the parser come to refuse nearly
    // everything, the loop would pass without testing much, and this bound would catch it.
    EXPECT_GT(parsed, 500);
}

}  // namespace
