// Calls of embedded methods through a whole compile: a library class of embedded methods written for the
// test, one calling statement per row. The call becomes the method's code with argument placeholders, its
// operands the arguments in the order the code uses them, and it carries the elements of its names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/tests/test_back_end.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

using Texts = std::vector<std::u16string>;

// The text stops after class 库, so further classes can be appended to the same document. The
// methods each exercise one thing: 交换 uses its arguments in reverse and leaves out c, 加 is not
// static and needs the object of the call, and 前缀 names a member without its class, which is an
// error when it is called.
constexpr const char16_t* kLibrary =
    uR"(<Quarr程序 类型 = "通常" 版本 = 1 />

包 示例.调用

类 目标 <公开>
{
}

类 库 <公开>
{
    变量 值 <公开 静态 类型 = 整数>
    变量 私 <静态 类型 = 整数>

    方法 交换 <公开 静态 @嵌入式方法 = "">
    参数 a <类型 = 整数>
    参数 b <类型 = 整数>
    参数 c <类型 = 整数>
    {
        @ swap(@<b>, @<a>)
    }

    方法 加 <公开 @嵌入式方法 = "">
    参数 x <类型 = 整数>
    {
        @ @sn<this>.add(@<x>)
    }

    方法 全部 <公开 静态 @嵌入式方法 = "">
    参数 a <类型 = 整数>
    参数 其余 <类型 = 整数 @可扩展 = "">
    {
        @ all(@<a>; @<其余>)
    }

    方法 描述 <公开 静态 @嵌入式方法 = "">
    参数 o <类型 = 目标>
    参数 n <类型 = 整数>
    {
        @ d<@pdt<o>, @pdt<n>>(@dtat_cls<@pdt<o>, obj>, @dtat_not_cls<@pdt<n>, val>, @sn<pm_count>, @sn<pm_types>)
    }

    方法 名 <公开 静态 @嵌入式方法 = "">
    {
        @ n(@<库.值>, @dt<目标>)
    }

    方法 常文 <公开 静态 @嵌入式方法 = "">
    参数 s <类型 = 文本型>
    {
        @ name(@pvpn<s>)
    }

    方法 类型表 <公开 静态 @嵌入式方法 = "">
    参数 o <类型 = 目标>
    参数 其余 <类型 = 整数 @可扩展 = "">
    {
        @ f<@pdt_list<o>>()
    }

    方法 前缀 <公开 静态 @嵌入式方法 = "">
    {
        @ g(@<值>)
    }

    方法 私用 <公开 静态 @嵌入式方法 = "">
    {
        @ h(@<库.私>)
    }
}
)";

// A class of one embedded method whose code fails at its definition: its calls reach the rewriting
// without a code line.
std::u16string FaultyMethod(const std::u16string& parameters, const std::u16string& code) {
    // The class is 错 and the method 坏 whatever the arguments, so a row calls it as 错.坏. The
    // parameter text needs its own indentation and closing line break, because the brace follows
    // it directly.
    return u"\n类 错 <公开>\n{\n    方法 坏 <公开 静态 @嵌入式方法 = \"\">\n" + parameters +
           u"    {\n        @ " + code + u"\n    }\n}\n";
}

// One call and everything expected of its statement. A row that fails leaves code, operands and
// names empty and lists messages instead.
struct CallRow {
    const char* name;
    std::u16string call;
    std::u16string code;  // the call's text afterwards; empty when the statement was emptied
    // Texts of the arguments in the order the code uses them, one for each argument placeholder in
    // code.
    Texts operands;
    // Names of the elements behind the name placeholders, one for each such placeholder and in the
    // same order.
    Texts names;
    Texts messages;
    // The default lets a row leave the field off. The text is placed between the library and the
    // calling class.
    std::u16string extra = u"";  // a class added to the program
};

class EmbeddedCodeCalls : public testing::TestWithParam<CallRow> {};

std::u16string CallerClass(const std::u16string& call) {
    // Three variables for the rows to use: l as the object of an instance call, t as an argument
    // of class type, and s as a text that is not constant.
    const std::u16string locals =
        u"        变量 l <类型 = 库>\n        变量 t <类型 = 目标>\n        变量 s <类型 = 文本型>\n";
    return u"\n类 甲\n{\n    方法 做\n    {\n" + locals + u"        " + call + u"\n    }\n}\n";
}

TEST_P(EmbeddedCodeCalls, CallBecomesTheMethodsCode) {
    const CallRow& row = GetParam();
    CTestProject project;
    // The calling class must come last, as the test finds it as the last top-level element and the
    // call as the last statement of its method.
    project.LoadDocumentText(std::u16string(kLibrary) + row.extra + CallerClass(row.call), u"调用\\调用.tsq");
    // The declaration passes alone: the names stay placeholders until output names exist.
    project.RunDeclarationPasses();
    const CPrgElementGroup& top = project.documents.GetAt(0).data->GetTopGroup();
    const CPrgElement* caller = top.GetAt(top.GetCount() - 1)->GetChildGroupIfAny(1)->GetAt(0);
    const CPrgElementGroup* body = caller->GetChildGroupIfAny(1);
    // The locals are part of the body too and stand before the call, so index 0 would be a
    // variable.
    const CPrgElement* statement = body->GetAt(body->GetCount() - 1);
    EXPECT_EQ(std::u16string(statement->GetName()), row.code);
    Texts operands, names;
    for (std::int64_t i = 0; i < statement->GetGroup0Count(); ++i)
        operands.push_back(statement->GetGroup0ElementAt(i)->GetName());
    EXPECT_EQ(operands, row.operands);
    // May be null for an emptied statement; the loop then adds nothing and the names compare as
    // empty.
    const CPrgElementCompilingData* data = statement->GetCompilingData();
    for (std::int64_t i = 0; data && i < data->Extension().nameList.GetCount(); ++i)
        names.push_back(static_cast<const CPrgElement*>(data->Extension().nameList.GetAt(i))->GetName());
    EXPECT_EQ(names, row.names);
    if (!row.code.empty()) {
        ASSERT_NE(data, nullptr);
        // Masking with both bits and comparing with both demands that the two are set together; a
        // plain truth test would pass with one.
        EXPECT_EQ(data->flags & (PECD_EMBEDDED_CODE | PECD_EMBEDDED_CALL),
                  PECD_EMBEDDED_CODE | PECD_EMBEDDED_CALL);
        ASSERT_NE(data->Declaration().relatedElement2, nullptr);
        // The element kept must be the called method, which is checked by its name occurring in
        // the call text: 交换 in 库.交换 (1, 2, 3).
        EXPECT_EQ(row.call.find(data->Declaration().relatedElement2->GetName()) != std::u16string::npos, true)
            << "the called method is kept";
    }
    // A fault in the embedded code itself yields two messages, one from its definition and one
    // from the call that then finds no usable code.
    EXPECT_EQ(project.MessageTexts(), row.messages);
}

// The place where an argument goes. These two strings have to stand above the table, because the
// rows build on them and objects of one file are initialized in the order of definition.
const std::u16string kArg = u"@<-=!p!=->";
const std::u16string kName = u"@<-=!n!=->";

// In 描述 (t, 7) the class-typed t yields a name placeholder and passes the class test, giving obj,
// while 7 yields int32 and passes the opposite test, giving val; the count is 2. In 全部 (1, 2, 3)
// the first value fills a and the rest are joined with commas. The type list of 类型表 starts at the
// named parameter itself, so (t, 1, 2) gives three types.
const CallRow kCallRows[] = {
    {"ArgumentsInTheOrderTheCodeUsesThemAndAnUnusedOneDropped",
     u"库.交换 (1, 2, 3)",
     u"swap(" + kArg + u", " + kArg + u")",
     {u"2", u"1"},
     {},
     {}},
    {"ObjectOfTheCallFirst", u"l.加 (5)", kArg + u".add(" + kArg + u")", {u"l", u"5"}, {}, {}},
    {"ExtensibleArgumentsJoined",
     u"库.全部 (1, 2, 3)",
     u"all(" + kArg + u"; " + kArg + u", " + kArg + u")",
     {u"1", u"2", u"3"},
     {},
     {}},
    {"ArgumentTypesAndTypeTests",
     u"库.描述 (t, 7)",
     u"d<" + kName + u"@<-=!fd!=->, int32>(obj, val, 2, \"Cn\")",
     {},
     {u"目标"},
     {}},
    {"NamesOfTheCodeKept",
     u"库.名 ()",
     u"n(" + kName + u"::" + kName + u", " + kName + u")",
     {},
     {u"库", u"值", u"目标"},
     {}},
    {"ConstantTextOfAnArgument", u"库.常文 (\"abc\")", u"name(abc)", {}, {}, {}},
    {"ConstantTextThatIsNoEnglishName",
     u"库.常文 (\"中文\")",
     u"name(中文)",
     {},
     {},
     {u"为所调用方法\"常文\"的\"s\"参数提供的立即数或常量文本值\"中文\"不为有效英文名称"}},
    {"VariableWhereConstantTextIsNeeded",
     u"库.常文 (s)",
     u"",
     {},
     {},
     {u"必须为所调用方法\"常文\"的\"s\"参数提供立即数或常量文本值"}},
    {"TypesOfTheArgumentsFromAParameterOn",
     u"库.类型表 (t, 1, 2)",
     u"f<" + kName + u"@<-=!fd!=->&, int32, int32>()",
     {},
     {u"目标"},
     {}},
    {"ArgumentWithoutType",
     u"库.类型表 (空对象, 1)",
     u"",
     {},
     {},
     {u"无法获取当前语句中为被调用方法\"类型表\"提供的第1个参数值的有效数据类型"}},
    {"ObjectInAStaticMethod",
     u"错.坏 ()",
     u"",
     {},
     {},
     {u"\"@sn<this>\"不能在静态嵌入式方法中使用", u"系统编译预处理器内部错误2"},
     FaultyMethod(u"", u"@sn<this>.f()")},
    {"NameWithoutClassPrefix",
     u"库.前缀 ()",
     u"",
     {},
     {},
     {u"在嵌入式方法\"前缀\"中访问非参数成员名称必须明确指定类名前缀"}},
    {"MemberThatIsNotPublic",
     u"库.私用 ()",
     u"",
     {},
     {},
     {u"在嵌入式方法\"私用\"中所访问的\"私\"成员必须为公开权限"}},
    {"ParameterUsedTwice",
     u"错.坏 (1)",
     u"",
     {},
     {},
     {u"嵌入式方法\"坏\"的\"a\"参数在嵌入文本行中被多次访问", u"系统编译预处理器内部错误2"},
     FaultyMethod(u"    参数 a <类型 = 整数>\n", u"k(@<a>, @<a>)")},
    {"MemberOfAnExtensibleParameter",
     u"错.坏 (t)",
     u"",
     {},
     {},
     {u"嵌入式方法\"坏\"的\"其余\"参数为可扩展参数,无法访问其子成员.", u"系统编译预处理器内部错误2"},
     FaultyMethod(u"    参数 其余 <类型 = 目标 @可扩展 = \"\">\n", u"m(@<其余.x>)")},
    {"CodeThatFailedAtItsDefinition",
     u"错.坏 ()",
     u"",
     {},
     {},
     {u"没有找到所指定的常量/变量/参数/方法名称\"未知\"", u"系统编译预处理器内部错误2"},
     FaultyMethod(u"", u"bad(@<未知>)")},
};

// The row name becomes part of the test name, so it has to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Calls, EmbeddedCodeCalls, testing::ValuesIn(kCallRows),
                         [](const testing::TestParamInfo<CallRow>& info) { return info.param.name; });

// Whether the name of the element or of anything under it holds the text.
bool Holds(const CPrgElement* element, const std::u16string& text) {
    // Tests the element itself before its children, so a call standing alone is found as well as
    // one nested in an expression.
    if (std::u16string(element->GetName()).find(text) != std::u16string::npos) return true;
    // Both child groups are searched, each to any depth; a group that does not exist is passed
    // over.
    for (int which = 0; which < 2; ++which) {
        const CPrgElementGroup* group = element->GetChildGroupIfAny(which);
        for (std::int64_t i = 0; group && i < group->GetCount(); ++i)
            if (Holds(group->GetAt(i), text)) return true;
    }
    return false;
}

// A call standing as an operand inside an expression: after the whole compile its names are the
// output names of what it names, as those of a call standing alone are.
TEST(EmbeddedCodeCallsCompiled, NamesOfACallInsideAnExpressionAreResolved) {
    // The method uses the call twice, first as an operand of an addition and then as a statement,
    // so both forms go through the same compile.
    const std::u16string program =
        uR"(<Quarr程序 类型 = "通常" 版本 = 1 />

包 示例.调用

类 库 <公开>
{
    变量 值 <公开 静态 类型 = 整数>

    方法 取 <公开 静态 类型 = 整数 @嵌入式方法 = "">
    {
        @ get(@<库.值>)
    }
}

类 甲
{
    方法 做
    {
        变量 v <类型 = 整数>
        v = 库.取 () + 1
        库.取 ()
    }
}
)";
    CTestProject project;
    // Needed because nothing calls 甲, whose body is read after the compile.
    project.KeepUnused();
    project.LoadDocumentText(program, u"调用\\调用.tsq");
    EXPECT_TRUE(project.Compile());
    EXPECT_EQ(project.MessageTexts(), Texts{});
    const CPrgElementGroup& top = project.documents.GetAt(0).data->GetTopGroup();
    const CPrgElement* method = top.GetAt(top.GetCount() - 1)->GetChildGroupIfAny(1)->GetAt(0);
    const CPrgElementGroup* body = method->GetChildGroupIfAny(1);
    // Guards the fixed indexes below: one variable and two statements.
    ASSERT_EQ(body->GetCount(), 3);
    // Starts at 1 to skip the variable declaration.
    for (std::int64_t i = 1; i < 3; ++i) {
        const CPrgElement* statement = body->GetAt(i);
        EXPECT_TRUE(Holds(statement, u"get(")) << i;
        // Finding get( shows that the code was inserted, and the absence of the placeholder that
        // the names in it were filled in.
        EXPECT_FALSE(Holds(statement, kName)) << i;
    }
}

}  // namespace
