// The duplicate-name rule as a table: property pairs, members against methods, locals and parameters
// against the class's names, block scopes, global methods per package and overrides of virtual methods.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/tests/step_rerun.h"
#include "model/prg_element.h"

namespace {

// One source text and the package it is loaded into. Several documents of a row may name the same
// package; the global-method row does so to set methods of one package against each other across
// documents.
struct Document {
    const char16_t* package;
    std::u16string text;
};

// One case of the rule. The documents go in, and messages and virtuals are compared whole with
// what comes out, so an empty list demands that nothing was reported or that no method is left
// virtual.
struct Row {
    const char* name;
    // Loaded in this order. The global-method row expects the error at 乙.f of the second document
    // and the pointer back at 甲.f of the first, so reordering documents can call for other
    // messages.
    std::vector<Document> documents;
    // Compared in order as well as in content: an error is followed directly by the message that
    // points at the other element.
    std::vector<std::u16string> messages;
    std::vector<std::u16string> virtuals;  // "class.method" of every method still virtual afterwards
};

// The expected error for a repeated name. The element is the path it is shown at, and a local is
// shown under its class, not its method: the local 值 inside 甲.用 appears as 甲.值.
std::u16string Dup(const std::u16string& element, const std::u16string& name) {
    return Shown(element, kCompileMsgDuplicateName, name.c_str());
}
// The companion of Dup, naming where the other holder of the name stands. The two paths can be
// equal, as for a local 值 against the method 值 of the same class.
std::u16string Loc(const std::u16string& element, const std::u16string& name) {
    return Shown(element, kCompileMsgDuplicateNameLocation, name.c_str());
}

// A base class with one method 做 and a derived class with one method 做, each with the given head and
// parameters.
std::vector<Document> Override(const char16_t* baseHead, const char16_t* derivedHead,
                               const char16_t* derivedParameters = u"") {
    // The heads are pasted behind the method name, so they bring their own angle brackets. The
    // derived parameters land straight before the closing brace of 派 and must end with a line
    // break. Wrapping baseHead in a string makes the + signs join text instead of adding pointers.
    return {{u"示例.重名", u"类 基 <公开>\n{\n    方法 做 " + std::u16string(baseHead) +
                               u"\n}\n\n类 派 <公开 基础类 = 基>\n{\n    方法 做 " + derivedHead + u"\n" +
                               derivedParameters + u"}\n"}};
}

// In the block row five variables called a are declared, yet one pair of messages is expected:
// sibling blocks, a later declaration after them and another method are all free to reuse the
// name, while the block nested inside the second one is not. In the global-method row g is not
// static, 丙 is no global class and 丁 is in another package, which leaves 乙.f against 甲.f.
std::vector<Row> Rows() {
    // The faulty overrides differ in what they cost. One parameter too many is reported but both
    // methods stay virtual, whereas a base that forbids overriding, another public state or a
    // missing virtual attribute leaves 基.做 alone in the list.
    return {
        {"APropertyReadAndWriteMethodOfOneTypeFormOneProperty",
         {{u"示例.重名",
           uR"(
类 甲
{
    方法 值 <公开 属性读 类型 = 整数>
    方法 值 <公开 属性写>
    参数 v <类型 = 整数>
}
)"}},
         {},
         {}},
        {"APropertyPairOfTwoTypesIsReportedButNoDuplicate",
         {{u"示例.重名",
           uR"(
类 甲
{
    方法 值 <公开 属性读 类型 = 整数>
    方法 值 <公开 属性写>
    参数 v <类型 = 文本型>
}
)"}},
         {Shown(u"甲.值", kCompileMsgAccessorTypeMismatch, u"值"),
          Shown(u"甲.值", kCompileMsgOtherAccessorLocation, u"值")},
         {}},
        {"AMethodAfterAVariableOfItsName",
         {{u"示例.重名",
           uR"(
类 甲
{
    变量 名 <类型 = 整数>
    方法 名
    方法 别
}
)"}},
         {Dup(u"甲.名", u"名"), Loc(u"甲.名", u"名")},
         {}},
        {"AVariableAfterAMethodOfItsName",
         {{u"示例.重名",
           uR"(
类 甲
{
    方法 名 <类型 = 整数>
    常量 名 <类型 = 整数 值 = 1>
}
)"}},
         {Dup(u"甲.名", u"名"), Loc(u"甲.名", u"名")},
         {}},
        {"AMemberNamedLikeItsClass",
         {{u"示例.重名",
           uR"(
类 甲
{
    变量 甲 <类型 = 整数>
}
)"}},
         {Dup(u"甲", u"甲"), Loc(u"甲.甲", u"甲")},
         {}},
        {"ALocalNamedLikeAnOrdinaryMethodAndAParameterLikeAMethod",
         {{u"示例.重名",
           uR"(
类 甲
{
    方法 做
    方法 用
    参数 做 <类型 = 整数>
    {
        变量 用 <类型 = 整数>
    }
}
)"}},
         {},
         {}},
        {"ALocalNamedLikeAPropertyMethod",
         {{u"示例.重名",
           uR"(
类 甲
{
    方法 值 <公开 属性读 类型 = 整数>
    方法 写值 <公开 属性写>
    参数 v <类型 = 整数>
    方法 用
    {
        变量 值 <类型 = 整数>
        变量 写值 <类型 = 整数>
    }
}
)"}},
         {Dup(u"甲.值", u"值"), Loc(u"甲.值", u"值"), Dup(u"甲.写值", u"写值"), Loc(u"甲.写值", u"写值")},
         {}},
        {"ALocalNamedLikeAMemberOfABaseClassOrLikeAParameter",
         {{u"示例.重名",
           uR"(
类 基
{
    变量 数 <类型 = 整数>
}

类 甲 <基础类 = 基>
{
    方法 用
    参数 p <类型 = 整数>
    {
        变量 数 <类型 = 整数>
        变量 p <类型 = 整数>
    }
}
)"}},
         {Dup(u"甲.数", u"数"), Loc(u"基.数", u"数"), Dup(u"甲.p", u"p"), Loc(u"甲.p", u"p")},
         {}},
        {"BlocksForgetTheirNamesButMayNotRedeclareTheEnclosingOnes",
         {{u"示例.重名",
           uR"(
类 甲
{
    方法 用
    参数 b <类型 = 逻辑型>
    {
        如果 (b)
        {
            变量 a <类型 = 整数>
        }
        如果 (b)
        {
            变量 a <类型 = 整数>
            如果 (b)
            {
                变量 a <类型 = 小数>
            }
        }
        变量 a <类型 = 整数>
    }
    方法 另
    {
        变量 a <类型 = 整数>
    }
}
)"}},
         {Dup(u"甲.a", u"a"), Loc(u"甲.a", u"a")},
         {}},
        {"GlobalMethodsArePerPackage",
         {{u"示例.重名",
           uR"(
类 甲 <公开 @全局类 = 真>
{
    方法 f <公开 静态>
    方法 g <公开>
}
)"},
          {u"示例.重名",
           uR"(
类 乙 <公开 @全局类 = 真>
{
    方法 f <公开 静态>
    方法 g <公开>
}

类 丙 <公开>
{
    方法 f <公开 静态>
}
)"},
          {u"示例.其他",
           uR"(
类 丁 <公开 @全局类 = 真>
{
    方法 f <公开 静态>
}
)"}},
         {Shown(u"乙.f", kCompileMsgDuplicateGlobalMethod, u"f"), Loc(u"甲.f", u"f")},
         {}},
        {"AValidOverride",
         Override(u"<公开 @虚拟方法 = 可覆盖>", u"<公开 @虚拟方法 = 可覆盖>"),
         {},
         {u"基.做", u"派.做"}},
        {"AnOverrideWithOneParameterMore",
         Override(u"<公开 @虚拟方法 = 可覆盖>", u"<公开 @虚拟方法 = 可覆盖>", u"    参数 n <类型 = 整数>\n"),
         {Shown(u"基.做", kCompileMsgVirtualSignatureMismatch, u"基", u"做", u"派"),
          Shown(u"派.做", kCompileMsgDuplicateMethodLocation, u"做")},
         {u"基.做", u"派.做"}},
        {"AnOverrideOfAMethodThatMayNotBeOverridden",
         Override(u"<公开 @虚拟方法 = 不可覆盖>", u"<公开 @虚拟方法 = 可覆盖>"),
         {Shown(u"派.做", kCompileMsgVirtualNotOverridable, u"派", u"做", u"基"),
          Shown(u"基.做", kCompileMsgNotOverridableBaseLocation, u"做")},
         {u"基.做"}},
        {"AnOverrideOfAnotherPublicState",
         Override(u"<公开 @虚拟方法 = 可覆盖>", u"<@虚拟方法 = 可覆盖>"),
         {Shown(u"派.做", kCompileMsgVirtualVisibilityMismatch, u"派", u"做", u"基"),
          Shown(u"基.做", kCompileMsgVisibilityBaseLocation, u"做")},
         {u"基.做"}},
        {"AnOrdinaryMethodNamedLikeAVirtualBaseMethod",
         Override(u"<公开 @虚拟方法 = 可覆盖>", u"<公开>"),
         {Dup(u"基.做", u"做"), Loc(u"派.做", u"做")},
         {u"基.做"}},
        {"TwoEventReceivers",
         Override(u"<公开 接收事件 类型 = 整数>", u"<公开 接收事件 类型 = 整数>"),
         {},
         {}},
        {"AFartherBaseMemberAgainstANearerOne",
         {{u"示例.重名",
           uR"(
类 甲
{
    变量 数 <类型 = 整数>
}

类 乙 <基础类 = 甲>
{
    方法 数
}

类 丙 <基础类 = 乙>
{
}
)"}},
         {Dup(u"甲.数", u"数"), Loc(u"乙.数", u"数")},
         {}},
    };
}

// Lists methods in document order, then class order, then member order, which is the order the
// rows are written in. It looks at direct members of top-level elements and goes no deeper.
std::vector<std::u16string> VirtualMethods(const CTestProject& project) {
    std::vector<std::u16string> found;
    for (std::int64_t d = 0; d < project.documents.GetCount(); ++d) {
        const CPrgElementGroup& top = project.documents.GetAt(d).data->GetTopGroup();
        for (std::int64_t i = 0; i < top.GetCount(); ++i) {
            const CPrgElementGroup* members = top.GetAt(i)->GetChildGroupIfAny(1);
            // An element may have no member group; testing the pointer in the loop condition skips
            // it without a separate branch.
            for (std::int64_t m = 0; members && m < members->GetCount(); ++m) {
                const CPrgElementCompilingData* data = members->GetAt(m)->GetCompilingData();
                // A member may also lack compiling data, and then counts as not virtual.
                if (data && (data->flags & PECD_VIRTUAL))
                    found.push_back(std::u16string(top.GetAt(i)->GetName()) + u"." +
                                    members->GetAt(m)->GetName());
            }
        }
    }
    return found;
}

// The rows share one test body, so SCOPED_TRACE is what tells which row a failed check belongs to.
TEST(DuplicateNameResolution, ConflictRuleTable) {
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.name);
        CTestProject project;
        // Gives the documents of a row distinct file names, 重名\0.tsq, 重名\1.tsq and so on. It is
        // turned into a single character, so the digits last for ten documents.
        int number = 0;
        // ASSERT_NE leaves the whole test function, so a document that fails to load also ends the
        // rows after it.
        for (const Document& document : row.documents)
            ASSERT_NE(LoadPackageText(project, document.package, document.text,
                                      u"重名\\" + std::u16string(1, u'0' + number++) + u".tsq"),
                      nullptr);
        // Must run before VirtualMethods is asked, because the expected list describes the flags
        // as this step leaves them.
        EXPECT_EQ(RerunStep(project, &CPrgCompileContext::CheckAllClassNames), row.messages);
        EXPECT_EQ(VirtualMethods(project), row.virtuals);
    }
}

}  // namespace
