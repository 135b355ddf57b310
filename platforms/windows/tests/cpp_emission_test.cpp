// The C++ back end's line-mapped emission: which element a line maps to under the generator's rule and
// how many lines a text becomes.
#include <gtest/gtest.h>

#include <string>

#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "platforms/windows/cppgen/cpp_emit.h"

namespace {

// package, class C { method m { x = 1 } }; marks are attached where a test asks.
class CppEmission : public testing::Test {
protected:
    // Parses a tiny program and keeps pointers into its tree. The top group holds the package at 0
    // and the class at 1; group 1 of the class holds its methods, and group 1 of the method holds
    // its body, so the last path ends at "x = 1". The kind check stops the test if the parser ever
    // shapes the tree differently.
    void SetUp() override {
        document = new CPrgDocData(kPrgDocKindText);
        document->Clear();
        CWString report;
        ASSERT_TRUE(document->LoadFromSourceText(u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n包 示例.包\n\n类 C\n{\n"
                                                 u"    方法 m\n    {\n        x = 1\n    }\n}\n",
                                                 &report));
        package = document->GetTopGroup().GetAt(0);
        cls = document->GetTopGroup().GetAt(1);
        statement = cls->GetChildGroupIfAny(1)->GetAt(0)->GetChildGroupIfAny(1)->GetAt(0);
        ASSERT_EQ(statement->GetKind(), kPrgKindStatement);
    }
    // Runs even when an assertion stops SetUp, which is why the document is created before the
    // first assertion. The element pointers belong to the document's tree and must not be used
    // after this.
    void TearDown() override { document->Release(); }

    // Gives the element new compiling data that carries nothing but the id, in place of data from
    // a real compile.
    static void Mark(CPrgElement* element, std::uint64_t id) {
        auto* data = new CPrgElementCompilingData();
        data->lineElementId = id;
        element->SetCompilingData(data);
    }
    static std::u16string Text(const CGenCodeWriter& writer) { return writer.GetText().GetText(); }

    CPrgDocData* document = nullptr;
    CPrgElement* package = nullptr;
    CPrgElement* cls = nullptr;
    CPrgElement* statement = nullptr;
};

TEST_F(CppEmission, StatementTakesItsFirstMarkedOperandWithItsKind) {
    // Group 0 of a statement holds its operands. Only the second one is marked, so the search has
    // to pass over the unmarked first operand to find 23.
    CPrgElement* operand = statement->GetChildGroupIfAny(0)->GetAt(1);
    Mark(operand, 23);
    CGenCodeWriter writer;
    EmitCppLines(writer, statement, 0, u"x = 1;");
    EXPECT_EQ(writer.GetEntry(0).sourceMark, 23);
    EXPECT_EQ(writer.GetEntry(0).kind, operand->GetKind());
}

TEST_F(CppEmission, NoMarkGivesZeroAndKindMinusOne) {
    Mark(cls, 5);  // a marked element after the package is not the package's
    CGenCodeWriter writer;
    EmitCppLines(writer, package, 0, u"a");
    EmitCppLines(writer, nullptr, 0, u"b");
    // Each call above writes one line, so entry 0 comes from the package and entry 1 from the null
    // element.
    for (std::int64_t line : {0, 1}) {
        EXPECT_EQ(writer.GetEntry(line).sourceMark, 0);
        EXPECT_EQ(writer.GetEntry(line).kind, -1);
    }
    EXPECT_EQ(GetElementSourceMark(package).sourceMark, 5) << "the Go generator's rule stays as it was";
}

TEST_F(CppEmission, LineModel) {
    Mark(cls, 7);
    struct Case {
        std::u16string text;
        std::int64_t indent;
        std::u16string written;
        std::int64_t lines;
    };
    // An empty text still makes one line, and a trailing line break opens another empty one, so
    // "a\n" gives two. Indentation goes on lines with content only: with indent 4, the blank line
    // in the middle of the second case stays without spaces.
    const Case cases[] = {
        {u"", 0, u"\r\n", 1},
        {u"a\r\n\r\nb", 4, u"    a\r\n\r\n    b\r\n", 3},
        {u"\r\nvoid C::f ()\r\n{", 0, u"\r\nvoid C::f ()\r\n{\r\n", 3},
        {u"a\n", 0, u"a\r\n\r\n", 2},
    };
    for (const Case& c : cases) {
        CGenCodeWriter writer;
        EmitCppLines(writer, cls, c.indent, c.text.c_str());
        EXPECT_EQ(Text(writer), c.written);
        ASSERT_EQ(writer.GetLineCount(), c.lines);
        // The mark is repeated on every line of a text, not just on its first.
        for (std::int64_t line = 0; line < c.lines; ++line) EXPECT_EQ(writer.GetEntry(line).sourceMark, 7);
    }
}

TEST_F(CppEmission, FailedFormatGivesOneEmptyLine) {
    CGenCodeWriter writer;
    // A null format still has to produce its line, because later entries are counted from it. The
    // second call shows that the writer goes on normally, with the indent applied.
    EmitCppLinesF(writer, cls, nullptr, 1);
    EmitIndentedCppLinesF(writer, cls, 4, u"%s", u"x");
    EXPECT_EQ(Text(writer), u"\r\n    x\r\n");
    EXPECT_EQ(writer.GetLineCount(), 2);
}

}  // namespace
