// Constant folding: the arithmetic steps of both integer widths and of doubles (overflow never traps),
// the literal texts of folded values, and whole statements folded by the statement pass.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "compiler/constant_folding.h"
#include "compiler/tests/statement_fixture.h"
#include "model/compile/compile_message_texts.h"

namespace {

// Checks constant folding on two levels: single steps on FOLD_NUMBER values, and whole statements
// sent through a compile. The step tests give ApplyArithmeticStep an operation code, a value class
// and two operands; it leaves the result in the first operand and returns the loss and non-finite
// flags. Further tests pin the comparisons and the texts of folded values. The statement table
// then compares the lines and messages that come out of a compile, where a loss shows up as a
// message.
constexpr int kMul = 27, kDiv = 28, kMod = 29, kAdd = 30, kSub = 31;
constexpr std::int32_t kMin32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();

// Multiplication reports loss when the product does not fit, division also when a remainder is
// dropped, while addition and subtraction wrap silently. 46341 * 46341 is 2147488281, which wraps
// by 2^32 to -2147479015 with loss; kMax32 + 1 gives kMin32 without. The minimum divided by -1
// needs care in the step, because the plain C++ division is undefined there and traps on common
// processors.
TEST(FoldingArithmeticTest, IntegerStepsWrapAndReportLossWithoutTrapping) {
    constexpr int k32 = kFoldInt32, k64 = kFoldInt64;
    struct Row {
        int valueClass, op;
        std::int64_t v, u, result;
        bool loss;
    };
    const Row rows[] = {
        {k32, kDiv, kMin32, -1, kMin32, true},
        {k32, kMul, kMin32, -1, kMin32, true},
        {k32, kMod, kMin32, -1, 0, false},
        {k32, kMul, kMax32, 2, -2, true},
        {k32, kDiv, 7, 2, 3, true},
        {k32, kMod, 7, 2, 1, false},
        {k32, kAdd, kMax32, 1, kMin32, false},
        {k32, kSub, kMin32, 1, kMax32, false},
        {k32, kDiv, -8, 2, -4, false},
        {k32, kMul, 46341, 46341, -2147479015, true},
        {k64, kDiv, kMin64, -1, kMin64, true},
        {k64, kMul, kMin64, -1, kMin64, true},
        {k64, kMod, kMin64, -1, 0, false},
        {k64, kMul, kMax64, 2, -2, true},
        {k64, kAdd, kMax64, 1, kMin64, false},
        {k64, kSub, kMin64, 1, kMax64, false},
        {k64, kDiv, 7, 2, 3, true},
        {k64, kMul, 3037000500, 3037000500, -9223372036709301616, true},
    };
    for (const Row& row : rows) {
        FOLD_NUMBER v, u;
        v.i32 = static_cast<std::int32_t>(row.v);
        u.i32 = static_cast<std::int32_t>(row.u);
        v.i64 = row.v;
        u.i64 = row.u;
        const FOLD_STEP step = ApplyArithmeticStep(row.op, row.valueClass, v, u);
        // The step overwrites v, so the result is read from there, in the field of the row's
        // width; a 32-bit result is widened with its sign.
        EXPECT_EQ(row.valueClass == k32 ? v.i32 : v.i64, row.result)
            << row.op << " " << row.v << " " << row.u;
        EXPECT_EQ(step.loss, row.loss) << row.op << " " << row.v << " " << row.u;
    }
}

// Loss means that undoing the step does not give the operand back: 1 + 1e17 rounds to 1e17, and
// taking 1e17 away leaves 0, not 1. For 1 / 3, multiplying by 3 rounds back to 1, so the inexact
// quotient is not reported. Overflow to infinity sets nonFinite and not loss.
TEST(FoldingArithmeticTest, DoubleStepsAreCheckedByTheReverseOperation) {
    struct Row {
        int op;
        double v, u;
        const char16_t* text;
        bool loss, nonFinite;
    };
    const Row rows[] = {
        {kAdd, 0.1, 0.2, u"0.3", false, false},
        {kMul, 1e308, 10, nullptr, false, true},
        {kDiv, 1, 3, u"0.333333333333333", false, false},
        {kAdd, 1, 1e17, u"1E+17", true, false},
        {kMul, 5, 0, u"0", true, false},
        {kAdd, 1e-7, 1e-8, u"0", false, false},
    };
    for (const Row& row : rows) {
        FOLD_NUMBER v, u;
        v.d = row.v;
        u.d = row.u;
        const FOLD_STEP step = ApplyArithmeticStep(row.op, kFoldDouble, v, u);
        EXPECT_EQ(step.loss, row.loss) << row.op << " " << row.v << " " << row.u;
        EXPECT_EQ(step.nonFinite, row.nonFinite) << row.op << " " << row.v << " " << row.u;
        // The row without a text overflows, so only its flags are checked. The other texts are
        // rounded: the sum 1.1e-7 must read 0.
        if (!row.text) continue;
        CWString text;
        EXPECT_EQ(std::u16string(FormatFoldNumber(7, v, text)), row.text) << row.v;
    }
}

TEST(FoldingArithmeticTest, NearlyEqualAndExactComparisons) {
    FOLD_NUMBER a, b;
    a.d = 1.0;
    b.d = 1.0000001;
    // A gap of 1e-7 counts as equal for code 37, and code 38 gives the opposite answer. Code 34
    // still tells the same two values apart, so it applies no tolerance. A gap of 2e-6 is too wide
    // for code 37.
    EXPECT_TRUE(CompareFoldNumbers(37, kFoldDouble, a, b));
    EXPECT_FALSE(CompareFoldNumbers(38, kFoldDouble, a, b));
    EXPECT_TRUE(CompareFoldNumbers(34, kFoldDouble, a, b));
    b.d = 1.000002;
    EXPECT_FALSE(CompareFoldNumbers(37, kFoldDouble, a, b));
    EXPECT_TRUE(IsNearZero(1e-6) && IsNearZero(-1e-6) && !IsNearZero(1.1e-6));
}

// Bit results are written in hexadecimal at the width of their type: -1 gives eight digits for
// type 3 and sixteen for type 5, while 9 stays a plain digit.
TEST(FoldingArithmeticTest, LiteralTextsOfFoldedValues) {
    struct Row {
        int type;
        std::int64_t value;
        bool bits;
        const char16_t* text;
    };
    const Row rows[] = {
        {3, -2, false, u"-2"}, {5, kMin64, false, u"-9223372036854775808"}, {3, -1, true, u"0xFFFFFFFF"},
        {3, 9, true, u"9"},    {5, -1, true, u"0xFFFFFFFFFFFFFFFF"},        {0, 200, true, u"0xC8"},
    };
    for (const Row& row : rows) {
        FOLD_NUMBER value;
        value.i32 = static_cast<std::int32_t>(row.value);
        value.i64 = row.value;
        CWString text;
        EXPECT_EQ(std::u16string(row.bits ? FormatBitResult(row.type, value, text)
                                          : FormatFoldNumber(row.type, value, text)),
                  row.text);
    }
}

// Must stay above kFoldingRows: objects in one file are initialised in order of definition, and
// the rows read this text.
const std::u16string kLoss = u"立即数表达式计算过程中发现数值精度丢失现象";

class FoldingStatementTest : public testing::TestWithParam<StatementRow>, public StatementFixture {};

TEST_P(FoldingStatementTest, FoldsAsTheLanguageSays) { ExpectCompiled(GetParam()); }

// A row holds its name, the source lines, the lines and messages expected after the compile, and
// optionally a flag, false for a release build. 7 / 2 and 7 % 2 together give one loss message,
// since only the division drops something. 3 shifted left by 31 is 0x180000000; its low 32 bits
// are 0x80000000, hence the loss, while 1 shifted by 31 fits. A "-" is expected where 如果 (真) goes
// and its body stays, and also where an error is reported.
const StatementRow kFoldingRows[] = {
    {"MultiplyOverflow", {u"x = 2147483647 * 2"}, {u"x = -2"}, {kLoss}},
    {"DivisionRemainder", {u"x = 7 / 2", u"y = 7 % 2"}, {u"x = 3", u"y = 1"}, {kLoss}},
    {"DoubleSum", {u"d = 0.1 + 0.2"}, {u"d = 0.3"}, {}},
    {"DoubleOverflow", {u"d = 1e308 * 10"}, {u"d = INF"}, {u"浮点立即数表达式计算失败"}},
    {"ZeroFactor", {u"x = y * 0", u"x = 0 / y"}, {u"x = 0", u"x = 0"}, {}},
    {"ZeroDivisor", {u"x = y / 0"}, {u"-"}, {u"不能除于数值0"}},
    {"ChainOfThree", {u"d = 1 + 2 + d"}, {u"d = 1 + 2 + d"}, {}},
    {"BitNot",
     {u"x = 位取反 (0)", u"y = 位取反 (x)", u"y = 位取反 (0 - 1)", u"s = 位取反 (s)"},
     {u"x = 0xFFFFFFFF", u"y = 位取反 (x)", u"y = 0", u"s = 位取反 (s)"},
     {}},
    {"ShiftLeft",
     {u"x = 位左移 (1, 31)", u"y = 位左移 (3, 31)"},
     {u"x = 0x80000000", u"y = 0x80000000"},
     {kLoss}},
    {"NegativeShift", {u"x = 位右移 (1, 0 - 1)"}, {u"-"}, {u"位移命令的移动位数参数值必须大于等于0"}},
    {"IfFalseElse",
     {u"如果 (假)", u"  x = 1", u"否则 (x > 0)", u"  x = 2", u"否则", u"  x = 3"},
     {u"如果 (x > 0)", u"  x = 2", u"否则", u"  x = 3"},
     {}},
    {"IfTrue", {u"如果 (真)", u"  x = 1", u"否则", u"  x = 2"}, {u"-", u"  x = 1"}, {}},
    {"ElseTrue",
     {u"如果 (x > 0)", u"  x = 1", u"否则 (1 < 2)", u"  x = 2", u"否则", u"  x = 3"},
     {u"如果 (x > 0)", u"  x = 1", u"否则", u"  x = 2"},
     {}},
    {"WhileFalse", {u"判断循环 (假)", u"  x = 1", u"x = 2"}, {u"x = 2"}, {}},
    {"LoopNeverRuns", {u"循环 (10, 1, x, 1)", u"  y = 1"}, {}, {}},
    {"LoopStepZero", {u"循环 (1, 10, x, 0)"}, {u"-"}, {u"\"循环\"命令的\"变量递增值\"参数值不能为0"}},
    {"AfterReturn", {u"返回 (1)", u"x = 1"}, {u"返回 (1)"}, {}},
    {"AfterFoldedIf", {u"如果 (真)", u"  返回 (1)", u"x = 1"}, {u"-", u"  返回 (1)"}, {}},
    {"AssertRelease", {u"调试检查 (x > 0)", u"b = 为调试版 ()"}, {u"-", u"b = 假"}, {}, false},
    {"AssertDebug", {u"调试检查 (x > 0)", u"b = 为调试版 ()"}, {u"调试检查 (x > 0)", u"b = 真"}, {}},
    {"NearlyEqual", {u"b = 1.0 == 1.0000001", u"b = 1.0 < 1.0000001"}, {u"b = 真", u"b = 真"}, {}},
    {"LogicDecidedFirst",
     {u"b = 假 && 取反 (b)", u"b = 真 || 取反 (b)", u"b = 取反 (真)"},
     {u"b = 假", u"b = 真", u"b = 假"},
     {}},
    {"LongMinimum", {u"l = 9223372036854775807 + 1"}, {u"l = -9223372036854775808"}, {}},
};

INSTANTIATE_TEST_SUITE_P(Statements, FoldingStatementTest, testing::ValuesIn(kFoldingRows),
                         &StatementRowName);

}  // namespace
