// The built-in functions of text-table values, the cookie table, and how a call finds its function.
#include "base/expr_functions.h"

#include <gtest/gtest.h>

#include <string>

#include "base/text_property_table.h"

namespace {

// The value of one expression evaluated on table, or "<fails>".
std::u16string Eval(CTextPropertyTable& table, const std::u16string& expression) {
    // The expression is passed as a start and an end pointer. A failure becomes the text
    // "<fails>", which keeps it apart from a call that succeeds with an empty result, such as
    // Pick(0, "").
    const WCHAR* p = expression.data();
    CWString result;
    if (!table.EvalExpression(p, expression.data() + expression.size(), result, nullptr, 0))
        return u"<fails>";
    return result.GetText();
}

// Cuts each UTF-16 unit down to one char, so characters such as 中 come out garbled. That is
// acceptable only because the text serves as a label in failure messages.
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

}  // namespace

TEST(ExprFunctions, BuiltInResults) {
    // An expected result of "<fails>" means that the evaluation itself is refused, for instance
    // for a wrong number of arguments or a name in the wrong case.
    struct Case {
        const char16_t* expression;
        const char16_t* result;
    };
    // Arithmetic wraps at 32 bits: 65536 * 65536 is 2^32 and leaves 0, and 2147483647 squared
    // leaves 1, so a third factor of 2147483647 returns itself. Division runs left to right and
    // truncates: 100 / 5 / 3 goes 20, then 6; a zero divisor anywhere gives 0. A word such as x
    // reads as the number 0. As a truth value the empty text counts as true, but yes and True do
    // not. Pick clamps its index to the list and trims the item, so index 5 of "a,b,c" gives c.
    const Case cases[] = {
        {u"nAdd(1)", u"<fails>"},
        {u"nAdd(1, 2, 3)", u"6"},
        {u"nAdd(2147483647, 1)", u"-2147483648"},
        {u"nAdd(99999999999, 0)", u"2147483647"},  // arguments saturate as they are read
        {u"nSub(10, 3, 4)", u"3"},
        {u"nSub(-2147483648, 1)", u"2147483647"},
        {u"nMul(-3, 4, 5)", u"-60"},
        {u"nMul(65536, 65536)", u"0"},
        {u"nMul(2147483647, 2147483647, 2147483647)", u"2147483647"},
        {u"nDiv(7, 2)", u"3"},
        {u"nDiv(-7, 2)", u"-3"},
        {u"nDiv(5, 0)", u"0"},
        {u"nDiv(8, 2, 0, 4)", u"0"},
        {u"nDiv(100, 5, 3)", u"6"},
        {u"nDiv(-2147483648, -1)", u"-2147483648"},
        {u"nDiv(-2147483648, -1, 2)", u"-1073741824"},
        {u"nDiv(x, 3)", u"0"},
        {u"nGreater(10, 9)", u"true"},
        {u"nGreater(9, 10)", u"false"},
        {u"nGreaterEqual(3, 3)", u"true"},
        {u"nEqual(007, 7)", u"true"},
        {u"nNotEqual(1, 2)", u"true"},
        {u"nLesser(x, 1)", u"true"},
        {u"nLesserEqual(2, 1)", u"false"},
        {u"nGreater(1, 2, 3)", u"<fails>"},
        {u"IsEmptyStr(\"\")", u"true"},
        {u"IsEmptyStr(a)", u"false"},
        {u"tEqual(Abc, aBC)", u"true"},
        {u"tNotEqual(Abc, aBC)", u"false"},
        {u"tcEqual(Abc, aBC)", u"false"},
        {u"tcNotEqual(Abc, aBC)", u"true"},
        {u"tcEqual(中, 中)", u"true"},
        {u"bEqual(1, true)", u"true"},
        {u"bEqual(假, 0)", u"true"},
        {u"bEqual(真, yes)", u"false"},
        {u"bNotEqual(\"\", 0)", u"true"},
        {u"And(1, true, 真)", u"true"},
        {u"And(1, yes)", u"false"},
        {u"Or(0, false, \"\")", u"true"},
        {u"Or(0, false, yes)", u"false"},
        {u"And(1)", u"<fails>"},
        {u"IsTrue(\"\")", u"true"},
        {u"IsTrue(yes)", u"false"},
        {u"IsTrue(True)", u"false"},
        {u"IsFalse(0)", u"true"},
        {u"Pick(5, \"a,b,c\")", u"c"},
        {u"Pick(-1, \"a,b,c\")", u"a"},
        {u"Pick(1, \" x y , z \")", u"z"},
        {u"Pick(0, \" x y , z \")", u"x y"},
        {u"Pick(2, \"a,b,\")", u""},
        {u"Pick(0, \"\")", u""},
        {u"nadd(1, 2)", u"<fails>"},
        {u"nAdd(1, 2) + x + nSub(5, 1)", u"3x4"},
    };
    // One table serves all cases. It has no parent, cookie table or function rows of its own, so
    // the built-in functions alone give the answers.
    CUniqueTextPropertyTable table;
    for (const Case& c : cases) EXPECT_EQ(Eval(table, c.expression), c.result) << Narrow(c.expression);
}

TEST(ExprFunctions, CookieTableIsSharedWhileParsing) {
    CUniqueTextPropertyTable table, cookieParent;
    CNotSortedTextPropertyTable cookie;
    // With no cookie table set, GetCook falls back to its default argument, and SetCook stores
    // nothing: IsHasCook right after it still says false. SetCook and RemoveCook add no text, so
    // the joined result is just "false".
    EXPECT_EQ(Eval(table, u"GetCook(k, d)"), u"d");
    EXPECT_EQ(Eval(table, u"SetCook(k, v) + IsHasCook(k) + RemoveCook(k)"), u"false");

    table.SetCookieTable(&cookie);
    cookie.SetParent(&cookieParent);
    cookieParent.GetStore()->Set(u"up", u"P");
    // Entries are evaluated in the order of the text, so a keeps the "v" that k held at that
    // point, although k is set again and removed later. The entries without a name are there for
    // their effect on the cookie table. GetCook also finds "up", which is stored only in the
    // cookie table's parent.
    ASSERT_TRUE(
        table.LoadFromText(u"= SetCook(k, v) a = GetCook(k, d) b = IsHasCook(k) c = GetCook(up, d)"
                           u"= SetCook(k, w) = RemoveCook(k) e = GetCook(k, d) f = GetCook(\"\", d)"));
    EXPECT_EQ(std::u16string(table.GetValue(u"a", nullptr)), u"v");
    EXPECT_EQ(std::u16string(table.GetValue(u"b", nullptr)), u"true");
    EXPECT_EQ(std::u16string(table.GetValue(u"c", nullptr)), u"P");
    EXPECT_EQ(std::u16string(table.GetValue(u"e", nullptr)), u"d");  // both entries of k removed
    EXPECT_EQ(std::u16string(table.GetValue(u"f", nullptr)), u"d");
    EXPECT_EQ(Eval(table, u"IsHasCook(up)"), u"false");  // the store only, not its parents
}

TEST(ExprFunctions, IsAccessableLooksInTheTableAndItsDirectParentOnly) {
    CUniqueTextPropertyTable grandparent, parent, table;
    parent.SetParent(&grandparent);
    table.SetParent(&parent);
    // The value is empty on purpose: being present is what counts, not having content.
    table.GetStore()->Set(u"own", u"");
    parent.GetStore()->Set(u"x", u"1");
    grandparent.GetStore()->Set(u"far", u"1");
    EXPECT_EQ(Eval(table, u"IsAccessable(own)"), u"true");
    EXPECT_EQ(Eval(table, u"IsAccessable(x)"), u"true");
    // "far" lies two levels up, beyond the direct parent.
    EXPECT_EQ(Eval(table, u"IsAccessable(far)"), u"false");
}

namespace {
// Doubles its first argument, a result the built-in nAdd could not give for the same call. It
// reads argument 0 unchecked and relies on its row, which asks for exactly two arguments.
void Twice(CTextPropertyTable&, const CMTextArray& args, CWString& result) {
    result.Assign(args.GetAt(0));
    result.Append(args.GetAt(0));
}
// Returns the number of arguments it received, which shows what the parser passed on.
void Count(CTextPropertyTable&, const CMTextArray& args, CWString& result) {
    result.AssignInt(static_cast<int>(args.GetCount()));
}
// The number in a row is the argument count it accepts, and -1 accepts a varying count. The test
// below shows the limits: Count(a, b, c) gives 3 but Count() fails, while None( ), with 0, is
// called with an empty list.
const ExprFunctionRow kOwnRows[] = {
    {MakeHashedText(u"nAdd"), 2, Twice},
    {MakeHashedText(u"Count"), -1, Count},
    {MakeHashedText(u"None"), 0, Count},
    {MakeHashedText(u""), 0, nullptr},
};
}  // namespace

TEST(ExprFunctions, OwnRowsComeFirstAndArityDecidesTheMatch) {
    CUniqueTextPropertyTable table;
    table.SetFunctionTable(kOwnRows);
    EXPECT_EQ(Eval(table, u"nAdd(ab, x)"), u"abab");
    EXPECT_EQ(Eval(table, u"nAdd(1, 2, 3)"), u"6");  // three arguments: the built-in row
    EXPECT_EQ(Eval(table, u"Count(a, b, c)"), u"3");
    EXPECT_EQ(Eval(table, u"Count()"), u"<fails>");
    EXPECT_EQ(Eval(table, u"None( )"), u"0");

    // Calls CallFunction directly, without an expression to parse.
    CMTextArray args;
    args.Add(u"7");
    args.Add(u"8");
    CWString result;
    // Old text is put in first to show that a failed lookup empties the result instead of leaving
    // the caller with a stale value.
    result.Assign(u"stale");
    EXPECT_FALSE(table.CallFunction(u"Missing", args, result));
    EXPECT_TRUE(result.IsEmpty());
    // The return value says only that a function was found and run; the answer to 7 > 8 is in the
    // result text.
    EXPECT_TRUE(table.CallFunction(u"nGreater", args, result));
    EXPECT_EQ(std::u16string(result.GetText()), u"false");
}
