// The one nesting limit of program documents: a tree at the limit comes back from every form, the
// writers refuse a deeper one with a message, and the readers and the statement parser never build one.
#include "model/nesting_limit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/input_stream.h"
#include "base/output_stream.h"
#include "model/compile/compile_message_ids.h"
#include "model/compile/compile_message_texts.h"
#include "model/forms/tests/forms_sample.h"
#include "model/forms/tests/text_form_support.h"

namespace {

// The deepest element of the group (the first one found at the greatest level).
CPrgElement* DeepestElement(const CPrgElementGroup& group) {
    CPrgElement* deepest = nullptr;
    int deepestLevel = 0;
    for (std::int64_t i = 0; i < group.GetCount(); ++i) {
        CPrgElement* e = group.GetAt(i);
        if (GetNestingLevel(e) > deepestLevel) deepest = e, deepestLevel = GetNestingLevel(e);
        for (int which = 0; which < 2; ++which)
            if (const CPrgElementGroup* child = e->GetChildGroupIfAny(which); child && !child->IsEmpty())
                if (CPrgElement* below = DeepestElement(*child); GetNestingLevel(below) > deepestLevel)
                    deepest = below, deepestLevel = GetNestingLevel(below);
    }
    return deepest;
}

enum class Shape { kBlocks, kOperands };

// The sample program grown to exactly kMaxNestingDepth levels: by nested 如果 blocks, or by one
// statement whose operands are nested calls.
struct DeepProgram : SampleDocument {
    explicit DeepProgram(Shape shape) {
        if (shape == Shape::kBlocks) {
            CPrgElement* node = ifStatement;
            while (MeasureNestingDepth(&doc->GetTopGroup()) < kMaxNestingDepth)
                node = node->GetChildGroup(1)->AddStatementFormat(u"如果 (真)");
        } else {
            // The statement f(f(...f(1)...)) with n calls keeps its last operand n levels below its own.
            const int calls = kMaxNestingDepth - GetNestingLevel(lastStatement);
            std::u16string text;
            for (int k = 0; k < calls; ++k) text += u"求值(";
            text += u"1" + std::u16string(calls, u')');
            EXPECT_EQ(lastStatement->SetStatementFromText(text.c_str()), 0);
        }
        EXPECT_EQ(MeasureNestingDepth(&doc->GetTopGroup()), kMaxNestingDepth);
        // As a text load does, so that the sample's raw statement compares equal.
        for (std::int64_t i = 0; i < doc->GetTopGroup().GetCount(); ++i)
            doc->GetTopGroup().GetAt(i)->ReparseFlaggedStatements();
        doc->RenumberLines();
    }

    // One level more than the readers take, made through the element interface.
    void Deepen() {
        CPrgElement* deepest = DeepestElement(doc->GetTopGroup());
        deepest->GetChildGroup(0)->InsertNewElement(kPrgKindStatement, 0)->ResetWithName(u"真");
        ASSERT_TRUE(ExceedsNestingLimit(&doc->GetTopGroup()));
    }
};

struct Saved {
    bool ok;
    int error;
    std::string message;
    CMMem bytes;
};

// The document saved in the kind's form through its stream writer.
Saved SaveAs(CPrgDocData& doc, int kind) {
    doc.SetKind(kind);
    Saved saved;
    CMemoryOutputStream stream(saved.bytes);
    saved.ok = doc.SaveToStream(stream) && stream.Flush();
    saved.error = stream.GetErrorCode();
    saved.message = U8(stream.GetErrorText());
    return saved;
}

CPrgDocData* LoadAs(const CMMem& bytes, int kind) {
    auto* doc = new CPrgDocData(kind);
    CMemoryInputStream stream(bytes.GetData(), bytes.GetSize());
    if (doc->LoadFromStream(stream, nullptr)) return doc;
    doc->Release();
    return nullptr;
}

TEST(NestingLimit, TreeAtTheLimitComesBackFromEveryForm) {
    for (Shape shape : {Shape::kBlocks, Shape::kOperands}) {
        for (int kind : {kPrgDocKindText, kPrgDocKindBinary}) {
            SCOPED_TRACE(testing::Message() << "shape " << int(shape) << " kind " << kind);
            DeepProgram program(shape);
            const Saved saved = SaveAs(*program.doc, kind);
            ASSERT_TRUE(saved.ok) << saved.message;
            CPrgDocData* loaded = LoadAs(saved.bytes, kind);
            ASSERT_NE(loaded, nullptr);
            EXPECT_EQ(MeasureNestingDepth(&loaded->GetTopGroup()), kMaxNestingDepth);
            const std::string back = DumpTree(*loaded), made = DumpTree(*program.doc);
            const auto differs = std::mismatch(back.begin(), back.end(), made.begin(), made.end());
            EXPECT_TRUE(back == made) << "from " << (differs.first - back.begin()) << ": "
                                      << std::string(differs.first, std::min(differs.first + 300, back.end()))
                                      << "\nmade: "
                                      << std::string(differs.second, std::min(differs.second + 300, made.end()));
            loaded->Release();
        }
        DeepProgram program(shape);
        CMMem packed;
        EXPECT_TRUE(program.doc->SavePackedForm(packed));
        CPrgDocData* clone = nullptr;
        ASSERT_TRUE(program.doc->Clone(&clone));
        EXPECT_EQ(MeasureNestingDepth(&clone->GetTopGroup()), kMaxNestingDepth);
        clone->Release();
    }
}

TEST(NestingLimit, WritersRefuseADeeperTreeWithAMessage) {
    for (Shape shape : {Shape::kBlocks, Shape::kOperands}) {
        SCOPED_TRACE(int(shape));
        DeepProgram program(shape);
        program.Deepen();
        for (int kind : {kPrgDocKindText, kPrgDocKindBinary}) {
            const Saved saved = SaveAs(*program.doc, kind);
            EXPECT_FALSE(saved.ok) << kind;
            EXPECT_EQ(saved.error, kStreamMalformed) << kind;
            EXPECT_NE(saved.message.find(std::to_string(kMaxNestingDepth)), std::string::npos) << kind;
            EXPECT_EQ(saved.bytes.GetSize(), 0) << kind;
        }
        program.doc->SetKind(kPrgDocKindBinary);
        CMMem packed;
        EXPECT_FALSE(program.doc->SavePackedForm(packed));
        CPrgDocData* clone = program.doc;
        EXPECT_FALSE(program.doc->Clone(&clone));  // a copy no form could hold is not made either
        EXPECT_EQ(clone, nullptr);
    }
}

// The component's payload writer checks the limit as it walks down; a start class it leaves out is still
// looked into, as a check before the walk would.
TEST(NestingLimit, PayloadWriterRefusesADeeperTreeAlsoInsideTheStartClassItLeavesOut) {
    const struct {
        const char* name;
        bool deepen;
        bool inStartClass;
        bool saved;
    } cases[] = {
        {"one level too deep", true, false, false},
        {"one level too deep in the left-out start class", true, true, false},
        {"at the limit in the left-out start class", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeepProgram program(Shape::kBlocks);
        if (c.deepen) program.Deepen();
        if (c.inStartClass) program.classA->SetName(u"启动类");
        CMMem bytes;
        CMemoryOutputStream stream(bytes);
        EXPECT_EQ(program.doc->SavePackedPayload(stream), c.saved);
        if (!c.saved) {
            EXPECT_EQ(stream.GetErrorCode(), kStreamMalformed);
            EXPECT_NE(U8(stream.GetErrorText()).find(std::to_string(kMaxNestingDepth)), std::string::npos);
        }
        CMMem packed;
        EXPECT_EQ(program.doc->SavePackedForm(packed), c.saved);
        EXPECT_EQ(packed.GetSize() > 0, c.saved);
    }
}

// What no writer makes, the readers refuse: the binary records past the limit, a text form block that
// would open past it; a statement whose operands would pass it stays unparsed.
TEST(NestingLimit, ReadersNeverBuildADeeperTree) {
    DeepProgram blocks(Shape::kBlocks);
    blocks.Deepen();
    CMMem records;
    CMemoryOutputStream out(records);
    ASSERT_TRUE(blocks.doc->GetTopGroup().SaveToStream(out) && out.Flush());  // the group form has no check
    auto* other = new CPrgDocData(kPrgDocKindBinary);
    CMemoryInputStream in(records.GetData(), records.GetSize());
    EXPECT_FALSE(other->GetTopGroup().LoadFromStream(in, nullptr));
    EXPECT_EQ(in.GetErrorCode(), kStreamMalformed);
    other->Release();

    // Here the deepest 如果 of the text gets a block, one level too deep.
    DeepProgram deeper(Shape::kBlocks);
    CWString text;
    deeper.doc->WriteSourceText(text);
    std::string source = U8(text.GetText());
    const std::string innermost = "如果 (真)";
    const std::size_t at = source.rfind(innermost);
    ASSERT_NE(at, std::string::npos);
    source.insert(at + innermost.size(), "\r\n{\r\n如果 (真)\r\n{\r\n}\r\n}");
    bool ok = true;
    std::string report;
    CPrgDocData* loaded = LoadText(source, &ok, &report);
    EXPECT_FALSE(ok);
    EXPECT_NE(report.find(U8(GetCompileMessageText(kCompileMsgBadGroupPlace))), std::string::npos);
    loaded->Release();

    // One call more around the statement at the limit: the statement is kept as its text.
    DeepProgram operands(Shape::kOperands);
    text.Free();
    operands.doc->WriteSourceText(text);
    source = U8(text.GetText());
    const std::size_t first = source.find("求值 ("), last = source.find("(1)");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(last, std::string::npos);
    source.insert(last + 3, ")");
    source.insert(first, "求值 (");
    loaded = LoadText(source, &ok, &report);
    EXPECT_TRUE(ok) << report;
    EXPECT_LT(MeasureNestingDepth(&loaded->GetTopGroup()), kMaxNestingDepth);
    loaded->Release();
}

TEST(NestingLimit, ParserAndCopiesStopAtTheLimit) {
    SampleDocument sample;
    const int room = kMaxNestingDepth - GetNestingLevel(sample.lastStatement);
    for (int calls : {room, room + 1}) {
        std::u16string statement;
        for (int k = 0; k < calls; ++k) statement += u"求值(";
        statement += u"1" + std::u16string(calls, u')');
        EXPECT_EQ(sample.lastStatement->SetStatementFromText(statement.c_str()) == 0, calls <= room) << calls;
    }
    // The statement at the limit copied one level further down is refused.
    CPrgElementGroup* block = sample.lastStatement->GetChildGroup(1);
    CPrgElement* holder = block->AddStatementFormat(u"如果 (真)");
    EXPECT_FALSE(
        holder->GetChildGroup(1)->CopyElementsFrom(sample.lastStatement->GetGroup(), 2, 0, nullptr, nullptr));
    EXPECT_FALSE(ExceedsNestingLimit(&sample.doc->GetTopGroup()));
}

// A line of the plain forms is refused past the limit by the levels of the operands it makes: an operand
// applying the same chained operator dissolves into its application and adds none.
TEST(NestingLimit, PlainLinesStopAtTheLimitByTheLevelsOfTheirOperands) {
    SampleDocument sample;
    CPrgElement* statement = sample.lastStatement;
    while (kMaxNestingDepth - GetNestingLevel(statement) > 3)
        statement = statement->GetChildGroup(1)->AddStatementFormat(u"如果 (真)");
    const int room = kMaxNestingDepth - GetNestingLevel(statement);
    std::u16string sum = u"s = a", nestedSum = u"s = a", nestedDifference = u"d = a";
    for (int i = 0; i < 100; ++i) {
        sum += u" + a";
        nestedSum += u" + (a";
        nestedDifference += u" - (a";
    }
    nestedSum += u" + 1" + std::u16string(100, u')');  // "(a)" alone would cast
    nestedDifference += u" - 1" + std::u16string(100, u')');
    const struct {
        std::u16string text;
        int levels;  // of non-empty operand lists below the statement
    } cases[] = {
        {u"x = a", 1},
        {u"x = a * (b + c)", 3},
        {u"x = f (g (1))", 3},
        {u"x = f (g (h (1)))", 4},
        {u"x = a * (b + (c * d))", 4},
        {u"d = a - (a - (a - a))", 4},
        {sum, 2},
        {nestedSum, 2},
        {nestedDifference, 102},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(U8(c.text.substr(0, 30).c_str()));
        EXPECT_EQ(statement->SetStatementFromText(c.text.c_str()) == 0, c.levels <= room);
    }
}

}  // namespace
