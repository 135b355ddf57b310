// Tests of the declaration passes on cases the program text form cannot write: invalid member names,
// attribute records with empty values or invalid names, statements named by words of the language, and
// the tidying of blank statement lines in method bodies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/tests/program_builder.h"
#include "compiler/tests/test_back_end.h"

namespace {

using Texts = std::vector<std::u16string>;

// Each test gets a fresh project holding one document, whose class 甲 has the method 做 returning
// 整数. Tests add the odd elements to these, then either run a whole compile and compare the
// messages and what is left, or call TidyMethodBody directly on the method.
class DeclareTest : public testing::Test {
protected:
    DeclareTest() {
        project.KeepUnused();
        top = &project.NewDocument(u"示例.程序", u"a.tsq")->GetTopGroup();
        cls = AddElement(top, kPrgKindClass, u"甲");
        method = AddChild(cls, 1, kPrgKindMethod, u"做", u"整数");
    }

    // 做 has a return type but gets no return statement in several tests, so the message about that
    // is filtered out here. Otherwise it would turn up in lists that are about something else.
    Texts MessageTexts() const {
        Texts texts;
        for (const RecordedMessage& m : project.helper.messages)
            if (!IsMissingReturnValueMessage(m)) texts.push_back(m.text);
        return texts;
    }

    // Group 1 holds the members of a class or the lines of a method. With a count of 0 the loop is
    // skipped, so a missing group is not dereferenced.
    std::vector<std::u16string> BodyNames(const CPrgElement* owner) const {
        std::vector<std::u16string> names;
        for (std::int64_t i = 0; i < owner->GetChildGroupCount(1); ++i)
            names.push_back(owner->GetChildGroupIfAny(1)->GetAt(i)->GetName());
        return names;
    }

    CTestProject project;
    CPrgElementGroup* top;
    CPrgElement* cls;
    CPrgElement* method;
};

// 1甲 fails on its leading digit and 甲 乙 on the blank inside it. Each gives one message, in the
// order added, and only then are the remaining names compared: 做 from the fixture and the valid 乙.
TEST_F(DeclareTest, InvalidMemberNamesAreRemoved) {
    AddChild(cls, 1, kPrgKindVariable, u"1甲", u"整数");
    AddChild(cls, 1, kPrgKindVariable, u"甲 乙", u"整数");
    AddChild(cls, 1, kPrgKindVariable, u"乙", u"整数");
    EXPECT_FALSE(project.Compile());
    EXPECT_EQ(
        MessageTexts(),
        (Texts{u"无效的成员名称\"1甲\",必须以中文/英文字母/下划线字符开头,后跟中文/英文字母/下划线字符/数字.",
               u"无效的成员名称\"甲 "
               u"乙\",必须以中文/英文字母/下划线字符开头,后跟中文/英文字母/下划线字符/数字."}));
    EXPECT_EQ(BodyNames(cls), (std::vector<std::u16string>{u"做", u"乙"}));
}

// Of the eight records two survive. The format and empty-value messages come out from the last
// record to the first, and the unknown-name message for @测试.分组.3任意 follows them all, although that
// record was added seventh.
TEST_F(DeclareTest, AttributeRecordsAreKeptWarnedOrRemoved) {
    cls->AddAttribute(u"@文档", u"\"x\"");
    cls->AddAttribute(u"@测试.3任意", u"\"y\"");  // only the part before the last point is checked
    cls->AddAttribute(u"@备注", u"");
    // There is no point in this name, so the whole of it is checked and the digit after @ fails.
    cls->AddAttribute(u"@3坏", u"\"z\"");
    // A commented-out record is dropped without a message, so it shows only in the final count.
    cls->AddAttribute(u"//@注释", u"\"w\"");
    cls->AddAttribute(u"字体.3坏", u"1");              // every part of a property path is checked
    cls->AddAttribute(u"@测试.分组.3任意", u"\"v\"");  // a name with points of its own: no row has it
    // Up to its last point this reads @测试. and so ends in an empty part, which makes it a format
    // error rather than an unknown name.
    cls->AddAttribute(u"@测试..坏", u"\"u\"");
    EXPECT_FALSE(project.Compile());
    EXPECT_EQ(
        MessageTexts(),
        (Texts{
            u"成员\"甲\"的属性\"@测试..坏\"名称格式无效,必须以中文/英文字母/下划线字符开头,后跟中文/英文字母/"
            u"下划线字符/数字.",
            u"成员\"甲\"的属性\"字体.3坏\"名称格式无效,必须以中文/英文字母/下划线字符开头,后跟中文/英文字母/"
            u"下划线字符/数字.",
            u"成员\"甲\"的属性\"@3坏\"名称格式无效,必须以中文/英文字母/下划线字符开头,后跟中文/英文字母/"
            u"下划线字符/数字.",
            u"成员\"甲\"的\"@备注\"属性的属性值为空,该属性将被忽略.",
            u"没有找到名为\"@测试.分组.3任意\"的全局或项目特定属性"}));
    ASSERT_EQ(cls->GetAttributeCount(), 2);
    EXPECT_EQ(std::u16string(cls->GetAttributeAt(0)->GetName()), u"@文档");
    EXPECT_EQ(std::u16string(cls->GetAttributeAt(1)->GetName()), u"@测试.3任意");
}

TEST_F(DeclareTest, StatementsNamedByAWordOfTheLanguageInTheWrongFormAreCleared) {
    // An operator marked as a leaf has no operands to work on.
    CPrgElement* leafOperator = AddChild(method, 1, kPrgKindStatement, u"+");
    leafOperator->SetMethodType(kPrgStatementLeaf);
    // Here a type name is used as if it were a method called with the argument 1.
    CPrgElement* call = AddChild(method, 1, kPrgKindStatement, u"整数");
    AddChild(call, 0, kPrgKindStatement, u"1")->SetMethodType(kPrgStatementLeaf);
    AddStatement(method, u"返回 (1)");
    EXPECT_FALSE(project.Compile());
    EXPECT_EQ(MessageTexts().size(), 2u);
    ASSERT_EQ(method->GetChildGroupCount(1), 1);  // the two cleared lines were blank, and tidied away
    EXPECT_EQ(std::u16string(method->GetChildGroup(1)->GetAt(0)->GetName()), u"返回");
}

TEST_F(DeclareTest, EveryElementGetsCompilingDataWithItsLine) {
    AddChild(method, 1, kPrgKindVariable, u"x", u"整数");
    CPrgElement* statement = AddStatement(method, u"返回 (x + 2)");
    EXPECT_TRUE(project.Compile());
    ASSERT_NE(statement->GetCompilingData(), nullptr);
    EXPECT_EQ(statement->GetCompilingData()->lineElementId, statement->GetId());
    // For 返回 (x + 2) the first step reaches the sum and the second its right operand 2. That
    // operand must carry the id of the whole statement, not its own.
    CPrgElement* operand = statement->GetGroup0ElementAt(0)->GetGroup0ElementAt(1);
    ASSERT_NE(operand->GetCompilingData(), nullptr);
    EXPECT_EQ(operand->GetCompilingData()->lineElementId, statement->GetId());
    EXPECT_EQ(cls->GetCompilingData()->lineElementId, cls->GetId());
}

TEST_F(DeclareTest, ABlankLineHandsItsBlockToAPreviousLineWithoutOne) {
    CPrgElement* loop = AddStatement(method, u"返回 (1)");
    CPrgElement* blank = AddChild(method, 1, kPrgKindStatement, u"// 说明");
    AddStatement(blank, u"返回 (2)");
    // This line's block holds nothing but another blank line, so nothing is left to hand on and
    // both disappear.
    CPrgElement* lastBlank = AddChild(method, 1, kPrgKindStatement, u"");
    AddChild(lastBlank, 1, kPrgKindStatement, u"");
    TidyMethodBody(method);
    EXPECT_EQ(BodyNames(method), (std::vector<std::u16string>{u"返回"}));
    ASSERT_EQ(loop->GetChildGroupCount(1), 1);
    EXPECT_EQ(std::u16string(loop->GetChildGroup(1)->GetAt(0)->GetName()), u"返回");
}

TEST_F(DeclareTest, AMethodWhoseBodyIsOnlyCommentsLosesItsBody) {
    AddChild(method, 1, kPrgKindStatement, u"// 一");
    AddChild(method, 1, kPrgKindStatement, u"");
    TidyMethodBody(method);
    // The group itself must be gone, not just empty, so code that reads a method's body has to
    // accept null.
    EXPECT_EQ(method->GetChildGroupIfAny(1), nullptr);
}

}  // namespace
