// Building a statement's elements by precedence against the bracketing pass and the tree builder's plan:
// the lines it takes give the same elements, with the same names, method types and ids, and the lines it
// leaves (unary operators, casts, empty arguments, faults, deep nesting) go to the builder, which gives
// their messages.
#include "model/statements/statement_precedence.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "model/statements/statement_plan.h"
#include "model/statements/statement_tree_builder.h"
#include "port/text_codec.h"

namespace {

std::string Utf8(const std::u16string& text) { return Utf16ToUtf8(text.data(), text.size()); }

// The element with its name, method type and id, and its operands below it, in tree order.
std::string Describe(const CPrgElement& element) {
    std::string out = Utf8(element.GetName()) + "/" + std::to_string(element.GetMethodType()) + "@" +
                      std::to_string(element.GetId());
    const CPrgElementGroup* operands = element.GetChildGroupIfAny(0);
    if (!operands) return out;
    EXPECT_GT(operands->GetCount(), 0) << out;  // no empty operand group is made
    out += "(";
    for (std::int64_t i = 0; i < operands->GetCount(); ++i)
        out += (i ? ", " : "") + Describe(*operands->GetAt(i));
    return out + ")";
}

struct Outcome {
    bool taken = false;       // the precedence parser took the line
    int builderResult = 0;    // the tree builder's message id, or 0
    std::string precedence;   // the elements, when made
    std::string builder;
    std::uint64_t precedenceIds = 0;  // ids each used up
    std::uint64_t builderIds = 0;
};

// Both ways over the tokens of one line, each in a document of its own, so that both start their ids alike.
class PrecedenceAgainstBuilder : public ::testing::Test {
protected:
    void TearDown() override {
        for (CPrgDocData* document : documents) document->Release();
    }

    // counter: the ids both documents issue from, when not 0.
    Outcome Run(const std::u16string& text, bool isExpressionPart = false, std::uint64_t counter = 0) {
        Outcome outcome;
        CStatementTokens tokens;
        if (tokens.Tokenize(text.c_str(), static_cast<std::int64_t>(text.size()), isExpressionPart) != 0 ||
            tokens.Count() == 0) {
            outcome.builderResult = -1;
            return outcome;
        }
        tokens.ParenthesiseKeywordOperands();
        CPrgDocData* first = NewDocument();
        CPrgDocData* second = NewDocument();
        if (counter != 0) {
            first->SetIdCounter(counter);
            second->SetIdCounter(counter);
        }
        CPrgElement* byPrecedence = NewStatement(first);
        CPrgElement* byBuilder = NewStatement(second);
        const std::uint64_t start = first->GetIdCounter();

        outcome.taken = parser.Parse(tokens);
        if (outcome.taken) {
            parser.TakeIds(first);
            parser.MakeElements(*byPrecedence, false);
            outcome.precedence = Describe(*byPrecedence);
        }
        outcome.precedenceIds = first->GetIdCounter() - start;

        CStatementPlan plan;
        plan.Reset();
        outcome.builderResult = tokens.WrapOperators();
        if (outcome.builderResult == 0) {
            CStatementTreeBuilder builder(tokens.Begin(), tokens.Count(), plan, second);
            std::int64_t next = 0;
            outcome.builderResult = builder.ParseExpressionSequence(0, 0, &next);
            if (outcome.builderResult == 0 && next < tokens.Count()) outcome.builderResult = -2;
        }
        outcome.builderIds = second->GetIdCounter() - start;
        if (outcome.builderResult == 0) {
            byBuilder->SetMethodType(plan.At(0).methodType);
            byBuilder->SetName(plan.At(0).name, plan.At(0).nameLength);
            if (plan.At(0).count > 0) MakeOperandElements(plan, 0, *byBuilder);
            outcome.builder = Describe(*byBuilder);
        }
        return outcome;
    }

    // A line the precedence parser took gives the elements and ids of the builder's plan, and the builder
    // takes it too.
    void ExpectAgreement(const std::u16string& text, const Outcome& outcome) {
        if (!outcome.taken) return;
        EXPECT_EQ(outcome.builderResult, 0) << Utf8(text);
        EXPECT_EQ(outcome.precedence, outcome.builder) << Utf8(text);
        EXPECT_EQ(outcome.precedenceIds, outcome.builderIds) << Utf8(text);
    }

    CPrgDocData* NewDocument() {
        documents.push_back(new CPrgDocData(kPrgDocKindText));
        return documents.back();
    }
    static CPrgElement* NewStatement(CPrgDocData* document) {
        CPrgElementGroup& top = document->GetTopGroup();
        return top.InsertNewElement(kPrgKindStatement, top.GetCount());
    }

    CPrecedenceParser parser;  // one for every line, as the statement parser keeps it
    std::vector<CPrgDocData*> documents;
};

TEST_F(PrecedenceAgainstBuilder, PlainLinesGiveTheElementsOfTheBuildersPlan) {
    const char16_t* const lines[] = {
        u"a",
        u"5",
        u"\"文本\"",
        u"真",
        u"a = 1",
        u"和 = 和 + n * 5",
        u"和 = (和 * 3 + 7) % 上限",
        u"a = b = c",
        u"a = b + c = d",
        u"s = a + b + c",
        u"d = a - b - c",
        u"q = a / b / c",
        u"s = (a + b) + (c + d)",
        u"s = a + (b + c)",
        u"x = a * b + c * d - e / f % g",
        u"ok = a < b && c >= d || e != f && g == h",
        u"t = a[i][j]",
        u"t = a[i + 1] + b[f(x)]",
        u"v = 对象.成员.方法(1, 2).字段",
        u"r = o.m(a, b + c)[0]",
        u"p = o 属于 类名",
        u"f ()",
        u"f (x)",
        u"f (a, b + c, g (h (1), 2))",
        // Wide lists nested in wide lists, the deepest last, after the short lines above: the lists below
        // a list are made while its own operands are still being made.
        u"x = f (a, b, c, g (d, e, h (k, m, n, p (1, 2, 3, 4, q + r + s))), t) + u * v",
        u"输出 (\"结果: \" + 说明 + 5)",
        u"如果 (和 > 5 && n != 0)",
        u"如果 a = b",
        u"返回 (和)",
        u"返回 和 + 1",
        u"循环 (1, n, i)",
        u"x = (5)",
        u"x = ((a + b))",
        u"y = -5 + a",
        u"c = 'x'",
    };
    for (const char16_t* line : lines) {
        const Outcome outcome = Run(line);
        EXPECT_TRUE(outcome.taken) << Utf8(line);
        EXPECT_FALSE(outcome.precedence.empty()) << Utf8(line);
        ExpectAgreement(line, outcome);
    }
    // As an operand's text, "=" compares.
    for (const char16_t* line : {u"a = 1", u"a = b + c"}) {
        const Outcome outcome = Run(line, true);
        EXPECT_TRUE(outcome.taken) << Utf8(line);
        ExpectAgreement(line, outcome);
    }
}

// What the precedence parser leaves goes to the builder whole: its message, or its plan for the forms the
// builder has rules of its own for.
TEST_F(PrecedenceAgainstBuilder, OtherLinesAreLeftToTheBuilder) {
    const char16_t* const lines[] = {
        u"x = -a",               // unary minus
        u"x = -(a + b)",
        u"x = - -5",
        u"x = (整数) y",         // casts
        u"x = (a.b) y",
        u"f (x, , y)",           // empty arguments
        u"f (, x)",
        u"f (x,)",
        u"a b",                  // faults
        u"a = ",
        u"= a",
        u"a + + b",
        u"f (a, b c)",
        u"g (h (1), 2 3)",
        u"a, b",
        u"(a + b) c",
        u"5 (x)",
    };
    for (const char16_t* line : lines) {
        const Outcome outcome = Run(line);
        EXPECT_FALSE(outcome.taken) << Utf8(line);
        EXPECT_EQ(outcome.precedenceIds, 0u) << Utf8(line);
    }
}

// Deep nesting is the builder's: it refuses what passes its limit, and the precedence parser never takes
// what the builder would refuse.
TEST_F(PrecedenceAgainstBuilder, DeepLinesAreLeftToTheBuilder) {
    for (int depth : {8, 200, 300, 1100}) {
        std::u16string chain = u"s = a";
        for (int i = 0; i < depth; ++i) chain += u" + a";
        std::u16string nested = u"x = ";
        for (int i = 0; i < depth; ++i) nested += u"f (";
        nested += u"1";
        for (int i = 0; i < depth; ++i) nested += u")";
        std::u16string assignments = u"a";
        for (int i = 0; i < depth; ++i) assignments += u" = a";
        for (const std::u16string& line : {chain, nested, assignments}) {
            SCOPED_TRACE(depth);
            const Outcome outcome = Run(line);
            EXPECT_EQ(outcome.taken, depth <= 200) << Utf8(line.substr(0, 20));
            ExpectAgreement(line, outcome);
            if (depth > 1024) {
                EXPECT_NE(outcome.builderResult, 0);
            }
        }
    }
}

// Random expressions of the plain forms, and random runs of tokens: every line the precedence parser takes
// agrees with the builder, and it takes every plain one.
class RandomLines {
public:
    explicit RandomLines(unsigned seed) : m_random(seed) {}

    std::u16string Plain(int budget) { return Expression(budget); }

    std::u16string Soup(int length) {
        static const char16_t* const pieces[] = {u"a", u"b", u"f", u"1", u"-2", u"\"t\"", u"真", u"+", u"-",
                                                 u"*", u"/", u"%", u"<", u"==", u"&&", u"||", u"=", u".",
                                                 u"(", u")", u"[", u"]", u",", u"属于", u"如果", u"整数"};
        std::u16string line;
        for (int i = 0; i < length; ++i) line += std::u16string(pieces[Pick(std::size(pieces))]) + u" ";
        return line;
    }

private:
    std::size_t Pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(m_random); }

    std::u16string Primary(int budget) {
        static const char16_t* const names[] = {u"a", u"b", u"总数", u"x1"};
        static const char16_t* const literals[] = {u"1", u"25", u"-3", u"\"t\"", u"'c'", u"真", u"假"};
        const std::size_t kind = budget <= 0 ? Pick(2) : Pick(6);
        if (kind == 0) return names[Pick(std::size(names))];
        if (kind == 1) return literals[Pick(std::size(literals))];
        if (kind == 2) return u"(" + Expression(budget - 1) + u" + 1)";  // never a lone name: that casts
        if (kind == 3) return std::u16string(names[Pick(std::size(names))]) + u"[" + Expression(budget - 1) + u"]";
        std::u16string call = kind == 4 ? u"f (" : u"o.g (";
        const std::size_t arguments = Pick(3);
        for (std::size_t i = 0; i < arguments; ++i) call += (i ? u", " : u"") + Expression(budget - 1);
        return call + u")";
    }

    std::u16string Expression(int budget) {
        static const char16_t* const operators[] = {u" + ", u" - ", u" * ", u" / ", u" % ", u" < ", u" >= ",
                                                    u" == ", u" != ", u" && ", u" || ", u" = ", u".", u" 属于 "};
        std::u16string line = Primary(budget - 1);
        const std::size_t more = budget > 0 ? Pick(4) : 0;
        for (std::size_t i = 0; i < more; ++i) {
            const char16_t* op = operators[Pick(std::size(operators))];
            // A member is a name after the dot.
            line += op + (op[0] == u'.' ? std::u16string(u"m") : Primary(budget - 1));
        }
        return line;
    }

    std::mt19937 m_random;
};

TEST_F(PrecedenceAgainstBuilder, RandomLinesAgree) {
    RandomLines lines(80);
    // Some lines issue their ids across the last id the documents issue, from which they start again at 1.
    const std::uint64_t counters[] = {0, 0, 0, kLastIssuedElementId - 6, kLastIssuedElementId,
                                      kLastIssuedElementId + 9};
    for (int i = 0; i < 3000; ++i) {
        const std::u16string line = lines.Plain(1 + i % 4);
        const Outcome outcome = Run(line, i % 3 == 0, counters[i % std::size(counters)]);
        EXPECT_TRUE(outcome.taken) << Utf8(line);
        ExpectAgreement(line, outcome);
    }
    for (int i = 0; i < 6000; ++i) {
        const std::u16string line = lines.Soup(1 + i % 9);
        ExpectAgreement(line, Run(line, i % 2 == 0));
    }
}

}  // namespace
