// Tests of the line-mapped emitters: which source mark an element gives (its own, an operand's, a
// package's first marked neighbour) and the printf forms with their indents, and the numbered-message
// reporter.
#include "model/gen_code_emit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/prg_doc_data.h"
#include "model/prg_element.h"

namespace {

// Keeps the messages in call order, so a test can check the number of calls as well as their
// contents. The returned 0 is not looked at by these tests.
class Recorder : public IMessageOuter {
public:
    std::int64_t OutputMessage(CPrgElement* element, int kind, const WCHAR* text) override {
        seen.push_back({element, kind, text});
        return 0;
    }
    struct Seen {
        CPrgElement* element;
        int kind;
        // The text is copied out of the pointer during the call, so it can be compared by content
        // later, whatever becomes of the caller's buffer.
        std::u16string text;
    };
    std::vector<Seen> seen;
};

// package, class C { method m { x = 1 } }, with compiling data attached where a test asks for marks.
class GenCodeEmitTest : public testing::Test {
protected:
    // Loads the sample and walks down to its one statement by fixed positions: the package is
    // top-level element 0 and the class is 1, while child group 1 leads from class to method and
    // from method to statement. A change to the sample text has to keep these positions.
    void SetUp() override {
        document = new CPrgDocData(kPrgDocKindText);
        CWString report;
        document->Clear();
        ASSERT_TRUE(
            document->LoadFromSourceText(u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n包 示例.包\n\n类 C\n{\n"
                                         u"    方法 m\n    {\n        x = 1\n    }\n}\n",
                                         &report));
        package = document->GetTopGroup().GetAt(0);
        cls = document->GetTopGroup().GetAt(1);
        method = cls->GetChildGroupIfAny(1)->GetAt(0);
        statement = method->GetChildGroupIfAny(1)->GetAt(0);
        // Both operands of x = 1 sit in child group 0 and are indexed by the mark test. A fatal
        // failure here keeps the test body from running.
        ASSERT_EQ(statement->GetKind(), kPrgKindStatement);
        ASSERT_EQ(statement->GetChildGroupCount(0), 2);
    }
    void TearDown() override { document->Release(); }

    // The new data is handed to the element and not freed here. The tests mark an element at most
    // once.
    static void Mark(CPrgElement* element, std::uint64_t id) {
        auto* data = new CPrgElementCompilingData();
        data->lineElementId = id;
        element->SetCompilingData(data);
    }

    CPrgDocData* document = nullptr;
    CPrgElement* package = nullptr;
    CPrgElement* cls = nullptr;
    CPrgElement* method = nullptr;
    CPrgElement* statement = nullptr;
};

TEST_F(GenCodeEmitTest, SourceMarkOfElements) {
    // With no element there is neither mark nor kind, given as 0 and -1. An element without
    // compiling data also has mark 0 but still reports its kind.
    EXPECT_EQ(GetElementSourceMark(nullptr).sourceMark, 0);
    EXPECT_EQ(GetElementSourceMark(nullptr).kind, -1);
    EXPECT_EQ(GetElementSourceMark(method).sourceMark, 0) << "no compiling data";
    EXPECT_EQ(GetElementSourceMark(method).kind, kPrgKindMethod);

    Mark(method, 11);
    EXPECT_EQ(GetElementSourceMark(method).sourceMark, 11);

    CPrgElement* second = statement->GetChildGroupIfAny(0)->GetAt(1);
    // Marks are added from the least preferred to the most preferred, so each one has to displace
    // the last: second operand 23, first operand 22, the statement's own 21. In the opposite order
    // the later marks would change nothing.
    Mark(second, 23);
    EXPECT_EQ(GetElementSourceMark(statement).sourceMark, 23) << "a statement takes an operand's mark";
    EXPECT_EQ(GetElementSourceMark(statement).kind, kPrgKindStatement);
    Mark(statement->GetChildGroupIfAny(0)->GetAt(0), 22);
    EXPECT_EQ(GetElementSourceMark(statement).sourceMark, 22) << "the first operand's mark first";
    Mark(statement, 21);
    EXPECT_EQ(GetElementSourceMark(statement).sourceMark, 21) << "its own mark before its operands'";

    EXPECT_EQ(GetElementSourceMark(package).sourceMark, 0);
    // The package itself stays unmarked throughout. It borrows only the mark 5 from the class
    // after it, and the kind stays its own.
    Mark(cls, 5);
    EXPECT_EQ(GetElementSourceMark(package).sourceMark, 5)
        << "a package takes the first marked top-level element";
    EXPECT_EQ(GetElementSourceMark(package).kind, kPrgKindPackage);
    EXPECT_EQ(GetElementSourceMark(method->GetChildGroupIfAny(1)->GetAt(0)).sourceMark, 21);
}

TEST_F(GenCodeEmitTest, EmittersMapEveryLine) {
    Mark(method, 7);
    CGenCodeWriter writer;
    EmitCodeLines(writer, method, 4, u"a\r\nb");
    EmitCodeLinesF(writer, method, u"func %s() {\r\n}", u"Run");
    EmitIndentedCodeLinesF(writer, nullptr, 8, u"x = %d", 3);
    EXPECT_EQ(std::u16string(writer.GetText().GetText()),
              u"    a\r\n    b\r\nfunc Run() {\r\n}\r\n        x = 3\r\n");
    ASSERT_EQ(writer.GetLineCount(), 5);
    for (int line = 0; line < 4; ++line) {
        EXPECT_EQ(writer.GetEntry(line).sourceMark, 7) << line;
        EXPECT_EQ(writer.GetEntry(line).kind, kPrgKindMethod) << line;
    }
    EXPECT_EQ(writer.GetEntry(4).sourceMark, 0);
    EXPECT_EQ(writer.GetEntry(4).kind, -1);
}

// Number 2 has a text with two arguments and kind 3. Other numbers get a plain text and kind 0, so
// a mixed-up number shows in both fields.
const WCHAR* TableText(int number) { return number == 2 ? u"值 %s 超出 %d" : u"信息"; }
int TableKind(int number) { return number == 2 ? 3 : 0; }

TEST_F(GenCodeEmitTest, NumberedMessagesTakeTextAndKindFromTheTable) {
    const NumberedMessageTable table{TableText, TableKind};
    Recorder recorder;
    ReportNumberedMessage(&recorder, table, method, 2, u"x", 9);
    ReportNumberedMessage(&recorder, table, nullptr, 1);
    // Without a receiver the message is dropped, which is why two messages are recorded from three
    // calls.
    ReportNumberedMessage(nullptr, table, method, 2, u"y", 1);
    ASSERT_EQ(recorder.seen.size(), 2u);
    EXPECT_EQ(recorder.seen[0].element, method);
    EXPECT_EQ(recorder.seen[0].kind, 3);
    EXPECT_EQ(recorder.seen[0].text, u"值 x 超出 9");
    EXPECT_EQ(recorder.seen[1].kind, 0);
    EXPECT_EQ(recorder.seen[1].text, u"信息");
}

}  // namespace
