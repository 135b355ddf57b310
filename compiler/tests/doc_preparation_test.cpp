// Tests of document and element preparation: documents without a package, misplaced elements, the
// library bit of document compiling data, class look-up by name with its messages, temporary names,
// reserved name prefixes and the code of embedded target lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/embedded_line.h"
#include "compiler/tests/program_builder.h"
#include "compiler/tests/test_back_end.h"

namespace {

using Texts = std::vector<std::u16string>;

// Nothing is filtered here, so a test comparing this list also fails on an extra message.
Texts MessageTexts(const CTestProject& project) {
    Texts texts;
    for (const RecordedMessage& m : project.helper.messages) texts.push_back(m.text);
    return texts;
}

TEST(DocPreparationTest, ADocumentWhoseFirstElementIsAClassLeavesTheCompile) {
    CTestProject project;
    project.KeepUnused();
    auto* document = new CPrgDocData(kPrgDocKindText);
    // The element is named while it is still at index 1. Once the package at index 0 is removed,
    // it becomes the document's first element.
    document->GetTopGroup().GetAt(1)->SetName(u"甲");
    document->GetTopGroup().RemoveElements(0, 1);  // the package
    ASSERT_NE(project.AddDocument(document, u"a.tsq"), nullptr);
    project.NewDocument(u"示例.留下", u"b.tsq");
    EXPECT_FALSE(project.Compile());
    EXPECT_EQ(MessageTexts(project), Texts{u"发现文档没有包定义成员"});
    // The compile as a whole fails, but only the document without a package is taken off the list;
    // the other one stays.
    ASSERT_EQ(project.documents.GetCount(), 1);
    EXPECT_EQ(project.documents.GetAt(0).data->GetPackageElement()->GetName(), std::u16string(u"示例.留下"));
}

// 乙 and 丙 are both reported, one message each, but only 乙 is removed. Removing 丙 would take 丁 with
// it, so 丙 stays as the same element with an empty name and its block intact.
TEST(DocPreparationTest, AMisplacedStatementIsRemovedUnlessItHoldsABlock) {
    CTestProject project;
    CPrgElementGroup* top = &project.NewDocument(u"示例.程序", u"a.tsq")->GetTopGroup();
    CPrgElement* cls = AddElement(top, kPrgKindClass, u"甲");
    cls->AddAttribute(u"@强制输出", u"真");  // kept, though nothing reaches it
    AddChild(cls, 1, kPrgKindStatement, u"乙");
    CPrgElement* withBlock = AddChild(cls, 1, kPrgKindStatement, u"丙");
    AddChild(withBlock, 1, kPrgKindStatement, u"丁");
    EXPECT_FALSE(project.Compile());
    EXPECT_EQ(MessageTexts(project), (Texts{u"成员的数据无效", u"成员的数据无效"}));
    ASSERT_EQ(cls->GetChildGroupCount(1), 1);
    CPrgElement* kept = cls->GetChildGroup(1)->GetAt(0);
    EXPECT_EQ(kept, withBlock);
    EXPECT_EQ(kept->GetName(), std::u16string(u""));  // cleared
    EXPECT_EQ(kept->GetChildGroupCount(1), 1);
}

// The last operand of the last operand, and so on down the statement's operand tree.
CPrgElement* DeepestLastOperand(CPrgElement* statement) {
    // A statement without operands is returned itself. The caller asserts that this did not
    // happen, because the mark has to sit below the statement.
    CPrgElement* node = statement;
    while (node->GetChildGroupCount(0) > 0) node = node->GetGroup0ElementAt(node->GetChildGroupCount(0) - 1);
    return node;
}

TEST(DocPreparationTest, EveryStatementWithAnOperandMarkedToBeParsedAgainIsParsed) {
    // The body: 0 "甲 = 甲 + 1", 1 "如果 (甲 > 0)" with 2 "甲 = 甲 * 2" in its block, 3 "甲 = 甲 - 3". One
    // operand deep in one statement is marked; the statements before it need nothing.
    const struct {
        const char* what;
        // Index into the statements array, which follows the numbering above: 2 is the line inside
        // the block, although it is a child of statement 1.
        int marked;
    } cases[] = {
        {"the first statement", 0},
        {"a statement in the block of one that needs nothing", 2},
        {"a statement after one whose block needed nothing", 3},
    };
    for (const auto& c : cases) {
        // Compiling changes the tree, so each case builds its own project.
        CTestProject project;
        project.KeepUnused();
        CPrgElementGroup* top = &project.NewDocument(u"示例.程序", u"a.tsq")->GetTopGroup();
        CPrgElement* method = AddChild(AddElement(top, kPrgKindClass, u"类"), 1, kPrgKindMethod, u"做");
        AddChild(method, 1, kPrgKindVariable, u"甲", u"整数");
        CPrgElement* first = AddStatement(method, u"甲 = 甲 + 1");
        CPrgElement* branch = AddStatement(method, u"如果 (甲 > 0)");
        CPrgElement* inBlock = AddStatement(branch, u"甲 = 甲 * 2");
        CPrgElement* statements[] = {first, branch, inBlock, AddStatement(method, u"甲 = 甲 - 3")};
        CPrgElement* mark = DeepestLastOperand(statements[c.marked]);
        ASSERT_NE(mark, statements[c.marked]) << c.what;
        mark->SetModifiers(PRG_MOD_REPARSE);
        // The mark must be visible from the statement before the compile. Otherwise the check for
        // leftover marks below would pass even if nothing had been parsed again.
        ASSERT_TRUE(statements[c.marked]->ContainsFlaggedStatement()) << c.what;
        project.Compile();
        // All four statements are checked, not just the marked one: each must still have operands,
        // and no mark may remain anywhere in its tree.
        for (CPrgElement* statement : statements) {
            EXPECT_GT(statement->GetChildGroupCount(0), 0) << c.what;
            EXPECT_FALSE(statement->ContainsFlaggedStatement()) << c.what;
        }
    }
}

TEST(DocPreparationTest, LibraryDocumentsAreMarkedAndExcludedOnesKeepTheirData) {
    CTestProject project;
    project.KeepUnused();
    project.SetClassLibraryFolder(u"库\\");
    CPrgDocData* library = project.NewDocument(u"库.文本", u"库\\文本.tsq");
    CPrgDocData* own = project.NewDocument(u"示例.程序", u"示例\\程序.tsq");
    CPrgDocData* excluded = project.NewDocument(u"库.旧版", u"库\\旧版.tsq");
    excluded->AddFlags(PRG_DOC_FLAG_NOT_COMPILED);
    // Attached before the compile so that its address can be compared afterwards: the excluded
    // document must keep this very object, with the library bit set on it, rather than get a new
    // one.
    auto* kept = new CDocCompilingData;
    excluded->SetCompilingData(kept);
    EXPECT_TRUE(project.Compile());
    ASSERT_NE(library->GetCompilingData(), nullptr);
    EXPECT_TRUE(library->GetCompilingData()->IsLibrary());
    ASSERT_NE(own->GetCompilingData(), nullptr);
    EXPECT_FALSE(own->GetCompilingData()->IsLibrary());
    EXPECT_EQ(excluded->GetCompilingData(), kept);
    EXPECT_TRUE(kept->IsLibrary());
}

// Two packages each have a public class 丙, while 唯一 exists once, in the user's own document. The
// tests call ResolveClassByName directly without a compile, passing the user's package as the
// place to look from.
class ClassLookupTest : public testing::Test {
protected:
    ClassLookupTest() {
        for (const WCHAR* package : {u"示例.甲", u"示例.乙"}) {
            CPrgDocData* document = project.NewDocument(package, std::u16string(package) + u".tsq");
            AddElement(&document->GetTopGroup(), kPrgKindClass, u"丙")->SetModifiers(PRG_MOD_PUBLIC);
        }
        CPrgDocData* user = project.NewDocument(u"示例.用户", u"用户.tsq");
        package = user->GetPackageElement();
        AddElement(&user->GetTopGroup(), kPrgKindClass, u"唯一")->SetModifiers(PRG_MOD_PUBLIC);
    }

    CTestProject project;
    CPrgElement* package;
};

// An ambiguous name yields null, not the first match. The messages are a heading followed by one
// numbered line per candidate.
TEST_F(ClassLookupTest, ANameOfTwoClassesListsBothCandidates) {
    EXPECT_EQ(project.context.ResolveClassByName(package, u"丙", package), nullptr);
    EXPECT_EQ(MessageTexts(project), (Texts{u"找到了多个名为\"丙\"的匹配类,具体见下:",
                                            u"  --> 1. 类定义成员\"丙\"", u"  --> 2. 类定义成员\"丙\""}));
}

// Messages accumulate in the helper, so the silent look-up has to run, and be checked, before the
// one that reports.
TEST_F(ClassLookupTest, AnUnknownNameIsReportedOnlyWithAReportElement) {
    EXPECT_EQ(project.context.ResolveClassByName(package, u"戊", nullptr), nullptr);
    EXPECT_TRUE(project.helper.messages.empty());
    EXPECT_EQ(project.context.ResolveClassByName(package, u"戊", package), nullptr);
    EXPECT_EQ(MessageTexts(project), Texts{u"没有找到所指定名称的类\"戊\""});
}

TEST_F(ClassLookupTest, ExactlyOneClassIsFoundAndTemplateBasesAreLeftOut) {
    CPrgElement* found = project.context.ResolveClassByName(package, u"唯一", package);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetName(), std::u16string(u"唯一"));
    // Setting the flag on the class just found makes the same look-up fail, which shows that the
    // flag alone excludes it.
    DataOf(found)->flags |= PECD_TEMPLATE_BASE;
    EXPECT_EQ(project.context.ResolveClassByName(package, u"唯一", nullptr), nullptr);
}

TEST(DocPreparationTest, TemporaryNamesCountFromOneInEveryCompile) {
    CTestProject project;
    project.NewDocument(u"示例.程序", u"a.tsq");
    CWString buffer;
    // This uses up a number before the compile. Without a restart of the count, the first name
    // after the compile could not be rr_1.
    project.context.NewTempName(buffer);
    EXPECT_TRUE(project.Compile());
    EXPECT_EQ(std::u16string(project.context.NewTempName(buffer)), u"rr_1");
    EXPECT_EQ(std::u16string(project.context.NewTempName(buffer)), u"rr_2");
}

// The prefix needs three characters at the very start of the text: r_ is too short, xr_ starts
// with another letter, and in r__ the underscore itself serves as the middle character. Names such
// as rr_1 have this form.
TEST(DocPreparationTest, ReservedPrefixIsRorRAnyCharacterAndUnderscore) {
    const struct {
        const char16_t* text;
        bool reserved;
    } cases[] = {{u"rg_x", true}, {u"R1_", true},  {u"r__", true}, {u"r_", false},
                 {u"ra", false},  {u"xr_", false}, {u"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsReservedPrefixName(c.text), c.reserved) << std::u16string(c.text).size();
}

// Only one blank after @ is dropped, so the second case keeps a leading blank. In the first, the
// blanks before the comment go as well, leaving a = b; as the code.
TEST(EmbeddedLineTest, TheCodeRunsFromAfterTheBlankToTheLastCharacterBeforeAComment) {
    constexpr TARGET_RESERVED_WORD kNoWords[] = {{nullptr, 0}};
    // Two comment marks are given, and the first two cases end their code at a different one each.
    const TARGET_LANGUAGE_INFO language{kTargetLanguageCpp, kNoWords, {}, {u"//", u"--"}};
    CCompileEnvironment environment;
    environment.targetLanguage = &language;
    CPrgDocData* document = new CPrgDocData(kPrgDocKindText);
    CPrgElementGroup* top = &document->GetTopGroup();
    const struct {
        const char16_t* text;
        const char16_t* code;  // null: no embedded target line
    } cases[] = {{u"@ a = b;   // note", u"a = b;"},
                 {u"@  x -- y", u" x"},
                 {u"@", u""},
                 {u"@x = 1", nullptr},
                 {u"// @ x", nullptr}};
    for (const auto& c : cases) {
        CPrgElement* line = AddElement(top, kPrgKindTextLine, u"");
        line->SetLineText(c.text);
        CWString buffer;
        EXPECT_EQ(IsEmbeddedTargetLine(line), c.code != nullptr) << std::u16string(c.text).size();
        // For a line that is not embedded, the result must be an empty text and not a null
        // pointer, since a string is built from it directly.
        EXPECT_EQ(std::u16string(GetEmbeddedCode(line, buffer, environment)),
                  std::u16string(c.code ? c.code : u""));
    }
    CPrgElement* method = AddElement(top, kPrgKindMethod, u"甲");
    // A leaf statement in a method body counts too; there the text is read from the element's name
    // instead of a line text.
    CPrgElement* statement = AddChild(method, 1, kPrgKindStatement, u"@ call();");
    statement->SetMethodType(kPrgStatementLeaf);
    CWString buffer;
    EXPECT_TRUE(IsEmbeddedTargetLine(statement));
    EXPECT_EQ(std::u16string(GetEmbeddedCode(statement, buffer, environment)), u"call();");
    // This document was never added to a project, so the test releases it itself.
    document->Release();
}

}  // namespace
