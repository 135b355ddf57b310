// Two front-end steps taken a part of the program at a time give the messages of two separate walks:
// every message of the first step before the first of the second, wherever the documents and methods
// that give them stand. A build prepares and declares a document at a time (an analysis-only compile
// walks twice); a program without embedded methods compiles the statements of a method and qualifies
// its static accesses in turn, then checks its body rules (one with an embedded method walks apart).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/prg_element_kind.h"
#include "compiler/tests/program_builder.h"
#include "compiler/tests/test_back_end.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"

namespace {

using Texts = std::vector<std::u16string>;
// One entry per document: "1" a finding of the first step, "2" one of the second, "-" none; "|" starts
// the findings of the document's next method.
using Findings = std::vector<std::string>;

std::u16string Digit(std::size_t number) { return std::u16string(1, static_cast<char16_t>(u'0' + number)); }

bool Has(const std::string& findings, char step) { return findings.find(step) != std::string::npos; }

// "1": a condition naming no valid macro (preparation), "2": an invalid member name (declaration).
Texts DeclarationMessages(const Findings& findings, bool analysisOnly) {
    CTestProject project;
    if (analysisOnly) project.KeepUnused();
    for (std::size_t d = 0; d < findings.size(); ++d) {
        const std::u16string n = Digit(d);
        CPrgElementGroup* top = &project.NewDocument((u"示例.包" + n).c_str(), u"序\\" + n + u".tsq")->GetTopGroup();
        CPrgElement* cls = AddElement(top, kPrgKindClass, (u"类" + n).c_str());
        AddChild(cls, 1, kPrgKindVariable, u"好", u"整数");
        for (std::size_t k = 0; k < findings[d].size(); ++k) {
            const std::u16string name = n + Digit(k);
            if (findings[d][k] == '1')
                AddChild(cls, 1, kPrgKindVariable, (u"条件" + name).c_str(), u"整数")
                    ->AddAttribute(u"@编译条件", (u"\"坏" + name + u"\"").c_str());
            if (findings[d][k] == '2') AddChild(cls, 1, kPrgKindVariable, (u"1名" + name).c_str(), u"整数");
        }
    }
    project.RunDeclarationPasses();
    return project.MessageTexts();
}

// "1": a line that may only be an argument (statements), "2": a static method called through an object
// (qualifying), "3": a method with a return type that returns nothing (body rules), "4": an event
// definition whose body declares a local (body rules, on a method whose rules change what calls read),
// "5": an event definition without a body (no message).
std::u16string StatementDocument(std::size_t number, const std::string& findings) {
    const std::u16string n = Digit(number);
    std::u16string text = u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n包 示例.包" + n + u"\n\n类 类" + n +
                          u" <公开>\n{\n    方法 静 <公开 静态>\n    {\n    }\n";
    std::size_t method = 0;
    for (std::size_t start = 0; start <= findings.size(); ++method) {
        const std::size_t end = std::min(findings.find('|', start), findings.size());
        const std::string own = findings.substr(start, end - start);
        start = end + 1;
        if (Has(own, '4') || Has(own, '5')) {
            text += u"\n    方法 事" + Digit(method) + u" <公开 定义事件 类型 = 整数>\n";
            if (Has(own, '4')) text += u"    {\n        变量 k <类型 = 整数>\n    }\n";
            continue;
        }
        const std::u16string type = Has(own, '3') ? u" 类型 = 整数" : u"";
        text += u"\n    方法 做" + Digit(method) + u" <公开" + type + u">\n    {\n        变量 o <类型 = 类" + n +
                u">\n";
        if (Has(own, '2')) text += u"        o.静 ()\n";
        if (Has(own, '1')) text += u"        1 + 1\n";
        text += u"    }\n";
    }
    return text + u"}\n";
}

// A document whose embedded method makes the compile take the two walks one after the other.
const char16_t kEmbedded[] = uR"(<Quarr程序 类型 = "通常" 版本 = 1 />

包 示例.嵌入

类 嵌入类 <公开>
{
    方法 嵌入 <公开 @嵌入式方法 = "">
    {
        @ use();
    }
}
)";

Texts CompileMessages(const Findings& findings, bool withEmbeddedMethod) {
    CTestProject project;
    for (std::size_t d = 0; d < findings.size(); ++d)
        project.LoadDocumentText(StatementDocument(d, findings[d]), u"序\\" + Digit(d) + u".tsq");
    if (withEmbeddedMethod) project.LoadDocumentText(kEmbedded, u"序\\嵌入.tsq");
    project.KeepUnused();
    project.Compile();
    return project.MessageTexts();
}

std::size_t CountFindings(const Findings& findings) {
    std::size_t count = 0;
    for (const std::string& document : findings)
        count += document.size() - std::count(document.begin(), document.end(), '-') -
                 std::count(document.begin(), document.end(), '|') -
                 std::count(document.begin(), document.end(), '5');
    return count;
}

// A row: what it lays out, and the findings of each document.
struct Layout {
    const char* layout;
    Findings findings;
};

TEST(DocumentTurns, TheFirstStepsMessagesComeBeforeTheSecondsMessages) {
    const Layout rows[] = {
        {"a second-step finding before a later first-step one", {"1", "2", "1"}},
        {"the first document's second-step message waits for the second's", {"2", "1", "2"}},
        {"both steps in the same documents", {"12", "12", "-"}},
        {"nothing left for the first step after the first message", {"2", "-", "-"}},
        {"both steps in the last document", {"-", "-", "12"}},
        {"no message at all", {"-", "-", "-"}},
        {"first-step findings on both sides of a second-step one", {"1", "1", "2", "1"}},
        {"a method's second-step message waits for a later method's", {"2|1", "-"}},
        {"methods of one document on both sides of a second-step one", {"1|2|1", "2"}},
    };
    const struct {
        const char* pair;
        Texts (*messages)(const Findings& findings, bool apart);
    } pairs[] = {{"prepare and declare", &DeclarationMessages}, {"compile and qualify", &CompileMessages}};
    for (const auto& pair : pairs)
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(pair.pair) + ": " + row.layout);
            const Texts inTurn = pair.messages(row.findings, false);
            EXPECT_EQ(inTurn.size(), CountFindings(row.findings));
            EXPECT_EQ(inTurn, pair.messages(row.findings, true));
        }
}

// Without lines of target code the body rules take their turn after a method's qualifying: their
// messages still follow every message of the statement steps, in the order of their own walk.
TEST(DocumentTurns, TheBodyRulesMessagesFollowTheStatementSteps) {
    const Layout rows[] = {
        {"a rule's finding before later findings of both statement steps", {"3", "1", "2"}},
        {"every step in every document", {"123", "123"}},
        {"a method's rule waits for a later method's statements", {"3|1", "-"}},
        {"a method's rule waits for a later method's qualifying", {"3|2", "3"}},
        {"rules of two documents around statement findings", {"3", "12", "3"}},
        {"a qualifying message after a rule-free method", {"2", "3|1"}},
        {"an event definition's rule before later statement findings", {"4", "12"}},
        {"an event definition between a rule and statement findings", {"3|4", "2|1"}},
        {"a silent event definition before rules and statement findings", {"5|3", "1|2"}},
        {"only rules", {"3", "3|3"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.layout);
        const Texts inTurn = CompileMessages(row.findings, false);
        EXPECT_EQ(inTurn.size(), CountFindings(row.findings));
        EXPECT_EQ(inTurn, CompileMessages(row.findings, true));
    }
}

}  // namespace
