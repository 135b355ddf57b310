// Tests of reporting numbered messages: kinds by band, counting, the element a message is delivered on
// and the has-problems mark of documents.
#include "compiler/compile_message.h"

#include <gtest/gtest.h>

#include "compiler/tests/program_builder.h"
#include "compiler/tests/test_back_end.h"

namespace {

// A document that counts how often its flag word is changed through the flag interface.
class CountingDocument : public CPrgDocData {
public:
    CountingDocument() : CPrgDocData(kPrgDocKindText) {}
    // Returning newFlags unchanged accepts the requested change, so a test can check both the
    // number of calls and the flag that ends up in the word.
    std::uint32_t FilterFlags(std::uint32_t newFlags) override {
        ++flagChanges;
        return newFlags;
    }
    int flagChanges = 0;
};

// Every test starts with a fresh project that holds one counting document, and with a named
// element of that document to report on.
class CompileMessageTest : public testing::Test {
protected:
    CompileMessageTest() {
        document = new CountingDocument;
        project.AddDocument(document, u"a.tsq");
        // Index 1 is the second element of the top group. The tests need it to belong to this
        // document, because the mark is looked for there.
        element = document->GetTopGroup().GetAt(1);
        element->SetName(u"窗口");
    }

    CTestProject project;
    CountingDocument* document;
    CPrgElement* element;
};

// The table is run against one project, so messages and counts pile up from row to row. Each row
// therefore checks the kind of the newest message and how much the two counters grew.
TEST_F(CompileMessageTest, KindFollowsTheBandAndOnlyWarningsAndErrorsCount) {
    const struct {
        int id;
        int kind;
        std::int64_t errors, warnings;
    } cases[] = {
        {kCompileMsgCategoryAndName, kCompileMessageInfo, 0, 0},
        {kCompileMsgNoteSelfArgumentInserted, kCompileMessageInfo, 0, 0},
        {kCompileMsgEmptyAttributeIgnored, kCompileMessageWarning, 0, 1},
        {kCompileMsgExpressionTypeUnknown, kCompileMessageWarning, 0, 1},
        {kCompileMsgNotStatement, kCompileMessageError, 1, 0},
        {kCompileMsgSourceInfoFailed, kCompileMessageError, 1, 0},
    };
    for (const auto& c : cases) {
        // Taken before the report, since the counters still hold the earlier rows. The fourth row,
        // for example, starts with one warning already counted and must add one more.
        const std::int64_t errors = project.helper.GetErrorCount(),
                           warnings = project.helper.GetWarningCount();
        ReportCompileMessage(project.context, nullptr, c.id, u"甲", u"乙");
        EXPECT_EQ(project.helper.messages.back().kind, c.kind) << c.id;
        EXPECT_EQ(project.helper.GetErrorCount() - errors, c.errors) << c.id;
        EXPECT_EQ(project.helper.GetWarningCount() - warnings, c.warnings) << c.id;
    }
    // The front message is still the one from the first row, whose text joins its two arguments: 甲
    // and 乙 give "甲: 乙".
    EXPECT_EQ(project.helper.messages.front().text, u"甲: 乙");
    EXPECT_EQ(document->flagChanges, 0);  // no element, no mark
}

TEST_F(CompileMessageTest, ArgumentsAreFormattedIntoTheCatalogueText) {
    // The arguments fill the text in the order given: the name, then dimension 2, index 12 and
    // highest index 9.
    ReportCompileMessage(project.context, element, kCompileMsgArrayIndexOutOfRange, u"表", 2, 12, 9);
    ReportCompileMessage(project.context, element, kCompileMsgDefaultValueLossRange, u"参", u"70000",
                         u"短整数", std::int64_t{-32768}, std::int64_t{32767});
    // This has to be an ASSERT, because the lines below index messages 0 and 1 and would read past
    // the end if a report were lost.
    ASSERT_EQ(project.helper.messages.size(), 2u);
    EXPECT_EQ(project.helper.messages[0].text,
              u"数组\"表\"第2索引位置处维的成员访问索引值12超出了最大可索引值9");
    EXPECT_EQ(project.helper.messages[0].element, element);
    EXPECT_EQ(
        project.helper.messages[1].text,
        u"参数\"参\"的默认值\"70000\"转换到数据类型\"短整数\"时存在数值精度损失的情况(有效值范围为 -32768 到 "
        u"32767)");
}

// The message has an element, unlike the reports in the band test, so the missing mark here is due
// to the kind of message alone.
TEST_F(CompileMessageTest, InformationLeavesTheDocumentUnmarked) {
    ReportCompileMessage(project.context, element, kCompileMsgNoteCallObjectMoved, u"甲");
    EXPECT_EQ(document->GetFlags() & PRG_DOC_FLAG_COMPILE_PROBLEMS, 0u);
    EXPECT_EQ(document->flagChanges, 0);
}

TEST_F(CompileMessageTest, ProblemsMarkTheDocumentOnceThroughItsFlagInterface) {
    // A warning is enough to set the mark, and setting it goes through FilterFlags once.
    ReportCompileMessage(project.context, element, kCompileMsgDeprecatedUseWarning, u"甲");
    EXPECT_NE(document->GetFlags() & PRG_DOC_FLAG_COMPILE_PROBLEMS, 0u);
    EXPECT_EQ(document->flagChanges, 1);
    // An error on a document that is already marked must not call the flag interface again, so the
    // count stays at 1.
    ReportCompileMessage(project.context, element, kCompileMsgClassNotFound, u"甲");
    EXPECT_EQ(document->flagChanges, 1);
}

TEST_F(CompileMessageTest, AMessageOnACopyIsDeliveredOnTheUsersElement) {
    CPrgDocData* userDocument = project.NewDocument(u"示例.用户", u"b.tsq");
    CPrgElement* original = userDocument->GetTopGroup().GetAt(0);
    // Setting sourceElement turns the fixture's element into a copy of original, which lives in
    // another document. Delivery and marking can then be told apart.
    DataOf(element)->sourceElement = original;
    ReportCompileMessage(project.context, element, kCompileMsgClassNotFound, u"甲");
    EXPECT_EQ(project.helper.messages.back().element, original);
    EXPECT_EQ(GetReportElement(element), original);
    // The mark goes on the document of the element the finding concerns.
    EXPECT_NE(document->GetFlags() & PRG_DOC_FLAG_COMPILE_PROBLEMS, 0u);
    EXPECT_EQ(userDocument->GetFlags() & PRG_DOC_FLAG_COMPILE_PROBLEMS, 0u);
    // Null passes through as null, and an element without a sourceElement is its own report
    // element.
    EXPECT_EQ(GetReportElement(nullptr), nullptr);
    EXPECT_EQ(GetReportElement(original), original);
}

TEST_F(CompileMessageTest, TargetLanguageOfTheProjectType) {
    EXPECT_EQ(project.context.GetTargetLanguage(), kTargetLanguageCpp);
    // The language is read through the environment's pointer on each call, so a change shows at
    // once on the same context. A null pointer gives kTargetLanguageNone.
    project.environment.targetLanguage = &TestGoLanguage();
    EXPECT_EQ(project.context.GetTargetLanguage(), kTargetLanguageGo);
    project.environment.targetLanguage = nullptr;
    EXPECT_EQ(project.context.GetTargetLanguage(), kTargetLanguageNone);
}

}  // namespace
