// Statement text normalisation: semicolons, increments, compound assignments and counting loops.
#include "model/statements/statement_normalize.h"

#include <gtest/gtest.h>

#include <string>

#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

// The fixture gives each test a fresh document with one method, whose body holds two statements.
// Normalize passes the second one along with the text, because a loop that declares its variable
// needs a real place in a body where the declaration can be inserted. The body is shared by the
// calls within one test, so declarations from earlier calls stay there and shift later positions.
class NormalizeTest : public ::testing::Test {
protected:
    void SetUp() override {
        CPrgElement* method =
            doc->GetTopGroup().GetAt(1)->GetChildGroup(1)->InsertNewElement(kPrgKindMethod, 0);
        body = method->GetChildGroup(1);
        // A statement ahead of the one under test separates "just before the statement" from "at
        // the start of the body": the first declaration has to land at index 1, not 0.
        body->AddStatementFormat(u"a = 1");
        statement = body->AddStatementFormat(u"x");
    }
    // body and statement were reached through doc, so they must not be used once it is released.
    void TearDown() override { doc->Release(); }

    // The rewritten text, or "(unchanged)".
    std::u16string Normalize(const char16_t* text) {
        CWString out;
        // A null result means that no rewrite applies. Otherwise the text is copied into a string
        // of its own before out goes away at the end of the call.
        const WCHAR* result = NormalizeStatementText(statement, text, WideLength(text), out);
        return result ? std::u16string(result) : u"(unchanged)";
    }

    CPrgDocData* doc = new CPrgDocData(kPrgDocKindText);
    CPrgElementGroup* body = nullptr;
    CPrgElement* statement = nullptr;
};

TEST_F(NormalizeTest, RewritesTypedForms) {
    struct Case {
        const char16_t* text;
        const char16_t* expected;
    };
    // The loop rows give start, end, variable and step in that order. The end is exclusive, so k
    // <= 9 gives 10 and k >= 1 gives 0; a bound that is not a number gets "+ 1" or "- 1" as text,
    // and so does one whose sum would pass 64 bits. A start of 0, an end of 1 and a step of 1 are
    // left out: "k = 1; k <= 0" gives "(1, , k)" because 0 + 1 is 1. In the plain forms the sign
    // is folded in, so "i -= -3" adds 3.
    const Case cases[] = {
        {u"x = 1;", u"x = 1"},
        {u"x = 1 ;  // set", u"x = 1// set"},
        {u"x = \";\"", u"(unchanged)"},
        {u"x = \"a // b\";", u"x = \"a // b\""},
        {u";", u"(unchanged)"},
        {u"   ", u"(unchanged)"},
        {u"", u"(unchanged)"},
        {u"@ x++;", u"(unchanged)"},
        {u"  @ x;", u"(unchanged)"},
        {u"x = 1", u"(unchanged)"},
        {u"i++", u"i = i + 1"},
        {u"++i", u"i = i + 1"},
        {u"i--", u"i = i - 1"},
        {u"--i;", u"i = i - 1"},
        {u"a.b++", u"a.b = a.b + 1"},
        {u"a[i] ++ // next", u"a[i] = a[i] + 1// next"},
        {u"i += 10", u"i = i + 10"},
        {u"i -= 2;", u"i = i - 2"},
        {u"i -= -3", u"i = i + 3"},
        {u"i += 0x10", u"i = i + 16"},
        {u"i += 0", u"(unchanged)"},
        {u"i += k", u"(unchanged)"},
        {u"i+=5", u"(unchanged)"},
        {u"i += 5", u"i = i + 5"},
        {u"i -= 0x8000000000000000", u"(unchanged)"},
        // Steps and targets keep the value written, past 32 bits too; one past 64 bits is not rewritten.
        {u"i += 3000000000", u"i = i + 3000000000"},
        {u"i -= 9223372036854775807", u"i = i - 9223372036854775807"},
        {u"i += 99999999999999999999", u"(unchanged)"},
        {u"i += 999999999999999999", u"i = i + 999999999999999999"},
        {u"i += 007", u"i = i + 7"},
        {u"i += +4", u"i = i + 4"},
        {u"i += x1", u"(unchanged)"},
        {u"i += 1x", u"(unchanged)"},
        {u"i += 0x123456789ABCDEF01", u"(unchanged)"},
        {u"循环 (k = 0; k <= 3000000000; k++)", u"循环 (, 3000000001, k)"},
        {u"循环 (k = 0; k <= 99999999999999999999; k++)", u"循环 (, 99999999999999999999 + 1, k)"},
        {u"++", u"(unchanged)"},
        {u"循环 (i = 0; i < n; i += 2)", u"循环 (, n, i, 2)"},
        {u"循环 (k = 1; k <= n; k++)", u"循环 (1, n + 1, k)"},
        {u"循环 (k = 1; k <= 9; k++);", u"循环 (1, 10, k)"},
        {u"循环 (k = 1; k <= 0; k++)", u"循环 (1, , k)"},
        {u"循环 (k = 00; k < 01; k++)", u"循环 (, , k)"},
        {u"循环 (k = 0x0; k <= 0x1; k++)", u"循环 (, 2, k)"},
        {u"循环 (k = 10; k > 0; k--)", u"循环 (10, 0, k, -1)"},
        {u"循环 (k = 10; k >= 1; k -= 3) // down", u"循环 (10, 0, k, -3)// down"},
        {u"循环 (k = n; k >= m; k--)", u"循环 (n, m - 1, k, -1)"},
        {u"循环 (k = 0; k <= 0x7FFFFFFFFFFFFFFF; k++)", u"循环 (, 0x7FFFFFFFFFFFFFFF + 1, k)"},
        {u"循环 (i = 0; i > n; i++)", u"(unchanged)"},
        {u"循环 (i = 0; j < 10; i++)", u"(unchanged)"},
        {u"循环 (i == 0; i < 10; i++)", u"(unchanged)"},
        {u"循环 (i = ; i < 10; i++)", u"(unchanged)"},
        {u"循环 (i = 0; i < 10; i++; j++)", u"(unchanged)"},
        {u"循环 (i = 0; i < 10)", u"(unchanged)"},
        {u"循环 (i = 0; i < 10; i += k)", u"(unchanged)"},
        {u"循环 (i = 0; i < 10; i++) x", u"(unchanged)"},
        {u"循环体 (i = 0; i < 10; i++)", u"(unchanged)"},
        {u"循环 (ix = 0; i < 10; i++)", u"(unchanged)"},
        {u"循环 (s = \";\"; s < 10; s++)", u"循环 (\";\", 10, s)"},
        {u"循环 (s = ';'; s < 10; s++)", u"循环 (';', 10, s)"},
        {u"循环 (s = \";\"; s < \";\"; s++)", u"循环 (\";\", \";\", s)"},
        {u"循环 (小数 x = 0; x < 1; x++)", u"(unchanged)"},
        {u"循环 (如果 x = 0; x < 1; x++)", u"(unchanged)"},
        // Heads with brackets inside, or whose bracket does not close at the end.
        {u"循环 (k = f(1); k < g[2]; k++)", u"循环 (f(1), g[2], k)"},
        {u"循环 (k = (1; k < 2; k++)", u"(unchanged)"},
        {u"循环 (k = 1); k < 2; (k++)", u"(unchanged)"},
        {u"循环 (i = 0; i < 10; i++]", u"(unchanged)"},
        {u"循环 ();", u"循环 ()"},
        {u"循环 (;", u"循环 ("},
        // Increments of names that begin as the loop's keyword does.
        {u"循环++", u"循环 = 循环 + 1"},
        {u"循环.次数 += 2", u"循环.次数 = 循环.次数 + 2"},
        {u"循环体--;", u"循环体 = 循环体 - 1"},
        {u"循++", u"循 = 循 + 1"},
        // Longer lines: what makes a rewrite found at any place.
        {u"商品数量商品数量商品数量 += 12;", u"商品数量商品数量商品数量 = 商品数量商品数量商品数量 + 12"},
        {u"总数总数总数总数总数总数总数总数++", u"总数总数总数总数总数总数总数总数 = 总数总数总数总数总数总数总数总数 + 1"},
        {u"  总数总数总数总数总数总数 = 1 + 2 - 3 ;", u"总数总数总数总数总数总数 = 1 + 2 - 3"},
        {u"总数总数总数总数总数总数总数总数 = 1 + 2 - 3", u"(unchanged)"},
        // A mark whose second unit begins the next eight.
        {u"总数总数总数总++", u"总数总数总数总 = 总数总数总数总 + 1"},
        {u"总数总数总数总数总数总数总 -= 3", u"总数总数总数总数总数总数总 = 总数总数总数总数总数总数总 - 3"},
        {u"总数总数总数总数总数总数总数总 + 1 - 总数", u"(unchanged)"},
    };
    for (const Case& c : cases) EXPECT_EQ(Normalize(c.text), std::u16string(c.expected));
    // The table also holds typed loops that are refused, such as the one with 小数, so this shows
    // that a refusal leaves no declaration behind in the body.
    EXPECT_EQ(body->GetCount(), 2);  // no loop above declared a variable
}

// Rewrites longer than a line usually is come out whole, as the short ones do.
TEST_F(NormalizeTest, RewritesLongLines) {
    const std::u16string name(200, u'数');
    const std::u16string comment = u"// " + std::u16string(300, u'注');
    // The target is written twice, so 202 units of input become 407: 200 + 3 + 200 + 4.
    EXPECT_EQ(Normalize((name + u"++").c_str()), name + u" = " + name + u" + 1");
    // Here the blanks before the comment go while the comment stays, and the result reaches 716
    // units: 413 for the assignment and 303 for the comment.
    EXPECT_EQ(Normalize((name + u" -= 1234567  " + comment).c_str()),
              name + u" = " + name + u" - 1234567" + comment);
    EXPECT_EQ(Normalize((name + u" = 1;  " + comment).c_str()), name + u" = 1" + comment);
    const std::u16string k(300, u'计');
    // The name stands three times in the head but once in the result, so the output is much
    // shorter than the input. The inclusive 9 becomes the exclusive 10.
    EXPECT_EQ(Normalize((u"循环 (" + k + u" = 1; " + k + u" <= 9; " + k + u"++)").c_str()),
              u"循环 (1, 10, " + k + u")");
    // A start of 0 and an end of 1 both leave their places empty, but the commas stay so that the
    // variable and the step keep their positions.
    EXPECT_EQ(Normalize((u"循环 (" + k + u" = 0; " + k + u" < 1; " + k + u" += 3)").c_str()),
              u"循环 (, , " + k + u", 3)");
    // The long name is now the bound, not the counter. Its value is unknown, so the inclusive >=
    // is turned into an exclusive end by writing "- 1" after it.
    EXPECT_EQ(Normalize((u"循环 (i = 5; i >= " + k + u"; i -= 2)  " + comment).c_str()),
              u"循环 (5, " + k + u" - 1, i, -2)" + comment);
}

// Only the units given are read: what follows them (here a ";" or a step) is not part of the text.
TEST_F(NormalizeTest, ReadsTheLengthGivenOnly) {
    struct Case {
        const char16_t* text;
        std::int64_t length;
        const char16_t* expected;
    };
    // The lengths cut the texts to "x = 1", "i++", "x = i+" and "x = 1 ;". Reading one unit too
    // far would find a semicolon in the first and a second plus sign in the third, and the last
    // would gain its comment.
    const Case cases[] = {
        {u"x = 1;", 5, u"(unchanged)"},
        {u"i++;x", 3, u"i = i + 1"},
        {u"x = i++", 6, u"(unchanged)"},
        {u"x = 1 ; // c", 7, u"x = 1"},
    };
    for (const Case& c : cases) {
        CWString out;
        // The function is called directly because the fixture's Normalize measures the text up to
        // its terminator and could not pass a shorter length.
        const WCHAR* result = NormalizeStatementText(statement, c.text, c.length, out);
        EXPECT_EQ(result ? std::u16string(result) : u"(unchanged)", std::u16string(c.expected))
            << testing::PrintToString(std::u16string(c.text));
    }
}

TEST_F(NormalizeTest, LoopWithTypedVariableDeclaresItBeforeTheStatement) {
    EXPECT_EQ(Normalize(u"循环 (整数 i = 0; i < 10; i++)"), u"循环 (, 10, i)");
    // This has to stop the test on failure, since the lines below index into the body by these
    // positions.
    ASSERT_EQ(body->GetCount(), 3);
    CPrgElement* variable = body->GetAt(1);
    EXPECT_EQ(variable->GetKind(), kPrgKindVariable);
    EXPECT_EQ(std::u16string(variable->GetName()), u"i");
    EXPECT_EQ(std::u16string(variable->GetDataTypeText()), u"整数");
    // The same element has moved from index 1 to 2, so the declaration was inserted ahead of it
    // and the statement was not replaced.
    EXPECT_EQ(body->GetAt(2), statement);

    // The second declaration also goes directly before the statement, which puts it at index 2,
    // after the one for i. The count down to 0 needs no adjusted end because > is already
    // exclusive.
    EXPECT_EQ(Normalize(u"循环 (长整数 计数 = 5; 计数 > 0; 计数--)"), u"循环 (5, 0, 计数, -1)");
    EXPECT_EQ(std::u16string(body->GetAt(2)->GetDataTypeText()), u"长整数");
    // A typed loop variable must be one plain name, and there must be a place to declare it.
    EXPECT_EQ(Normalize(u"循环 (整数 a.b = 0; a.b < 10; a.b++)"), u"(unchanged)");
    // Without a type nothing has to be declared, so a dotted target is accepted here although the
    // typed loop above is refused.
    EXPECT_EQ(Normalize(u"循环 (a.b = 0; a.b < 10; a.b++)"), u"循环 (, 10, a.b)");
    CWString out;
    const WCHAR* loop = u"循环 (整数 i = 0; i < 10; i++)";
    // Without a statement there is no body to hold the variable, so the whole rewrite is refused;
    // dropping the declaration alone would leave a loop over an undeclared name.
    EXPECT_EQ(NormalizeStatementText(nullptr, loop, WideLength(loop), out), nullptr);
    // The count is 4: the first statement, the two declared variables and the statement under
    // test. The refused loops and the untyped one added nothing.
    EXPECT_EQ(body->GetCount(), 4);
}

TEST(NormalizeHelpersTest, IncrementFormsAndLanguageWords) {
    struct Case {
        const char16_t* text;
        std::int64_t step;
        const char16_t* name;
    };
    // The result is the signed step, and 0 means that the text is no increment. Blanks between
    // target and sign are accepted, as in "x --", but blanks around the whole form are not, so a
    // caller has to trim the range first. The step must be a whole number, which rules out 1.5,
    // and the target cannot be a number.
    const Case cases[] = {
        {u"i++", 1, u"i"},
        {u" x -- ", 0, u""},
        {u"x --", -1, u"x"},
        {u"++ y", 1, u"y"},
        {u"a.b -= 7", -7, u"a.b"},
        {u"a.b-=  7", -7, u"a.b"},
        {u"a += 1.5", 0, u""},
        {u"1 += 2", 0, u""},
        {u"a[f(i)]++", 1, u"a[f(i)]"},
        // Targets that cannot be written twice: open quotes or brackets, a comment, another sign.
        {u"x \"++", 0, u""},
        {u"--'a", 0, u""},
        {u"f(++", 0, u""},
        {u"a]++", 0, u""},
        {u"a // b++", 0, u""},
        {u"----x", 0, u""},
        {u"--x++", 0, u""},
    };
    for (const Case& c : cases) {
        const std::u16string text(c.text);
        // The name starts out filled so that the rows expecting an empty one prove that a refused
        // form clears it, not merely that it was left alone.
        CWString name(u"old");
        // The text is passed as a begin pointer and a pointer one past its last unit, so the range
        // alone sets where the form ends.
        EXPECT_EQ(ParseIncrementForm(text.data(), text.data() + text.size(), name), c.step) << c.step;
        EXPECT_EQ(std::u16string(name.GetText()), std::u16string(c.name));
    }
    EXPECT_EQ(LookupLanguageWordId(u"整数"), 3);
    EXPECT_EQ(LookupLanguageWordId(u"如果"), 44);
    // An unknown word, a word with a blank in front and a null pointer all give -1. The look-up
    // does not trim, so its caller must pass the bare word.
    EXPECT_EQ(LookupLanguageWordId(u"if"), -1);
    EXPECT_EQ(LookupLanguageWordId(u" 整数"), -1);
    EXPECT_EQ(LookupLanguageWordId(nullptr), -1);
}

}  // namespace
