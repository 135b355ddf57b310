// The rewriting of compiled method bodies: static members and constants qualified with the class that
// declares them (and its package when that differs), objects made the first argument of static property
// methods. Each row is one statement in a method of a small program of two packages; the declaration
// passes run and the statement is read back as text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/tests/test_back_end.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

using Texts = std::vector<std::u16string>;

constexpr const char16_t* kOtherPackage =
    uR"(<Quarr程序 类型 = "通常" 版本 = 1 />

包 示例.基础

类 外基 <公开>
{
    变量 共 <公开 静态 类型 = 整数>
}
)";

constexpr const char16_t* kProgram =
    uR"(<Quarr程序 类型 = "通常" 版本 = 1 />

包 示例.改写

类 基 <公开>
{
    变量 量 <公开 静态 类型 = 整数>
    常量 限 <公开 类型 = 整数 值 = 5>

    方法 读 <公开 静态 属性读 类型 = 整数>
    参数 o <类型 = 基>
    {
        返回 (1)
    }

    方法 本做
    {
        变量 y <类型 = 整数>
        变量 b <类型 = 基>
        基本做
    }

    方法 静做 <静态>
    {
        变量 y <类型 = 整数>
        基静做
    }
}

类 派 <基础类 = 基>
{
    方法 做
    {
        变量 y <类型 = 整数>
        变量 b <类型 = 基>
        派做
    }
}

类 外派 <基础类 = 示例.基础.外基>
{
    方法 做
    {
        外派做
    }
}

类 他
{
    方法 做
    {
        变量 y <类型 = 整数>
        变量 b <类型 = 基>
        他做
    }
}
)";

struct RewriteRow {
    const char* name;
    const char16_t* cls;  // the class and method whose placeholder line the statement replaces
    const char16_t* method;
    std::u16string statement;
    std::u16string rewritten;  // empty when the statement was emptied
    Texts messages;
};

constexpr const char16_t* kPlaceholders[] = {u"基本做", u"基静做", u"派做", u"外派做", u"他做"};

std::u16string Replace(std::u16string text, const std::u16string& from, const std::u16string& to) {
    const std::size_t at = text.find(from);
    if (at != std::u16string::npos) text.replace(at, from.size(), to);
    return text;
}

const CPrgElement* FindMember(const CPrgElementGroup& group, const char16_t* name) {
    for (std::int64_t i = 0; i < group.GetCount(); ++i)
        if (group.GetAt(i)->HasName(name)) return group.GetAt(i);
    return nullptr;
}

// The last statement of the method's body, as text.
std::u16string LastStatementText(const CPrgElementGroup& top, const char16_t* cls, const char16_t* method) {
    const CPrgElement* owner = FindMember(top, cls);
    const CPrgElement* found = owner ? FindMember(*owner->GetChildGroupIfAny(1), method) : nullptr;
    const CPrgElementGroup* body = found ? found->GetChildGroupIfAny(1) : nullptr;
    if (!body || body->IsEmpty()) return u"?";
    CMMem rendered;
    body->GetAt(body->GetCount() - 1)->RenderStatementText(rendered, 0, nullptr, nullptr);
    return std::u16string(reinterpret_cast<const WCHAR*>(rendered.GetData()), rendered.GetSize() / 2);
}

class EmbeddedCodeRewriting : public testing::TestWithParam<RewriteRow> {};

TEST_P(EmbeddedCodeRewriting, StaticAccessesAreQualified) {
    const RewriteRow& row = GetParam();
    std::u16string program = kProgram;
    const std::u16string placeholder = std::u16string(row.cls) + row.method;
    for (const char16_t* other : kPlaceholders)
        program = Replace(program, u"        " + std::u16string(other) + u"\n",
                          other == placeholder ? u"        " + row.statement + u"\n" : u"");
    CTestProject project;
    project.LoadDocumentText(kOtherPackage, u"改写\\基础.tsq");
    CPrgDocData* document = project.LoadDocumentText(program, u"改写\\改写.tsq");
    ASSERT_NE(document, nullptr);
    project.RunDeclarationPasses();
    EXPECT_EQ(LastStatementText(document->GetTopGroup(), row.cls, row.method), row.rewritten);
    EXPECT_EQ(project.MessageTexts(), row.messages);
}

const RewriteRow kRewriteRows[] = {
    {"OwnStaticMemberStays", u"基", u"本做", u"量 = 1", u"量 = 1", {}},
    {"BaseClassMemberGetsItsClass", u"派", u"做", u"量 = 1", u"基.量 = 1", {}},
    {"ClassOfAnotherPackageGetsItsPackage", u"外派", u"做", u"共 = 1", u"示例.基础.外基.共 = 1", {}},
    {"ObjectBeforeAStaticMemberIsReplaced",
     u"他",
     u"做",
     u"b.量 = 1",
     u"基.量 = 1",
     {u"发现未以\"类名.成员名\"格式访问静态/常量成员\"量\",将被自动替换为基于其所处类\"基\"进行访问."}},
    {"DerivedClassNameBecomesTheDeclaringClass", u"他", u"做", u"y = 派.量", u"y = 基.量", {}},
    {"OwnPropertyGetsThisObject", u"基", u"本做", u"y = 读", u"y = 读 (本对象)", {}},
    {"PropertyOfAnObjectFromAnotherClass", u"他", u"做", u"y = b.读", u"y = 基.读 (b)", {}},
    {"PropertyOfAnObjectInsideItsClass", u"基", u"本做", u"y = b.读", u"y = 读 (b)", {}},
};

// A property method named without an object where no object can be found: the rewrite fails (the
// statement is emptied) with its message.
TEST(EmbeddedCodeRewriting, PropertyWithoutAnObjectFails) {
    std::u16string program = kProgram;
    for (const char16_t* placeholder : kPlaceholders)
        program = Replace(program, u"        " + std::u16string(placeholder) + u"\n", u"");
    CTestProject project;
    project.LoadDocumentText(kOtherPackage, u"改写\\基础.tsq");
    CPrgDocData* document = project.LoadDocumentText(program, u"改写\\改写.tsq");
    ASSERT_NE(document, nullptr);
    project.RunDeclarationPasses();
    const CPrgElementGroup& top = document->GetTopGroup();
    auto* getter =
        const_cast<CPrgElement*>(FindMember(*FindMember(top, u"基")->GetChildGroupIfAny(1), u"读"));
    struct Case {
        const char16_t* cls;
        const char16_t* method;
        std::u16string message;
    };
    const Case cases[] = {
        {u"基", u"静做", u"在静态方法\"静做\"中无法找到所欲访问属性读/写方法\"读\"的所处对象"},
        {u"他", u"做", u"当前语句所处类\"他\"无法转换为所欲访问属性读/写方法\"读\"的所处类\"基\""},
    };
    for (const Case& c : cases) {
        auto* method =
            const_cast<CPrgElement*>(FindMember(*FindMember(top, c.cls)->GetChildGroupIfAny(1), c.method));
        CPrgElementGroup* body = method->GetChildGroup(1);
        CPrgElement* node = body->InsertNewElement(kPrgKindStatement, body->GetCount());
        node->ResetWithName(u"读");
        auto* data = new CPrgElementCompilingData;
        data->resolvedElement = getter;
        node->SetCompilingData(data);
        project.helper.messages.clear();
        EXPECT_EQ(project.context.QualifyStaticAccess(node, 0), 0);
        ASSERT_EQ(project.helper.messages.size(), 1u);
        EXPECT_EQ(project.helper.messages[0].text, c.message);
    }
}

// A constant folds to its value wherever it is named, so no class is put in front of it.
const RewriteRow kConstantRows[] = {
    {"InheritedConstantStaysItsValue", u"派", u"做", u"y = 限", u"y = 5", {}},
    {"OwnConstantStaysItsValue", u"基", u"本做", u"y = 限 + 1", u"y = 6", {}},
};

INSTANTIATE_TEST_SUITE_P(FrontEndLooseEnds, EmbeddedCodeRewriting, testing::ValuesIn(kConstantRows),
                         [](const testing::TestParamInfo<RewriteRow>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(Statements, EmbeddedCodeRewriting, testing::ValuesIn(kRewriteRows),
                         [](const testing::TestParamInfo<RewriteRow>& info) { return info.param.name; });

}  // namespace
