// Alias classes, program-native classes and embedded methods: the member rules and the mark rules as a
// table of small programs, and what a prepared embedded method becomes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/tests/program_builder.h"
#include "compiler/tests/step_rerun.h"
#include "model/prg_element.h"

namespace {

// Table entry that drives most of this file: a small program text and the messages that rerunning
// CheckAllClassNativeParts on it must give. ExpectRow loads each program into a project of its
// own, reruns that single step and compares the two lists. The later tests use the same loading
// path but look at the element tree afterwards, where refused base classes are gone, mark options
// have become flags and the body has become one line. The last test skips parsing and calls
// JoinEmbeddedBody on a tree built by hand.
struct Row {
    const char* name;
    const char16_t* program;
    // Compared as a whole and in order, so an extra, missing or reordered message fails the row.
    std::vector<std::u16string> messages;
};

// The program of one document of the package 示例.本地.
CPrgDocData* LoadProgram(CTestProject& project, const char16_t* program) {
    // The package name is part of some expected texts: the property-read row expects the type to
    // be shown as 示例.本地.普通.
    return LoadPackageText(project, u"示例.本地", program, u"本地\\本地.tsq");
}

// Looks up a top-level class, or with a null name returns the class itself. Members come from
// child group 1 only, so nested elements are not found. The result is null when nothing matches,
// and callers use it directly, so the names they pass must exist in their program text.
CPrgElement* Member(CPrgDocData* document, const WCHAR* cls, const WCHAR* name) {
    const CPrgElementGroup& top = document->GetTopGroup();
    for (std::int64_t i = 0; i < top.GetCount(); ++i) {
        if (!top.GetAt(i)->HasName(cls)) continue;
        if (!name) return top.GetAt(i);
        const CPrgElementGroup* members = top.GetAt(i)->GetChildGroupIfAny(1);
        for (std::int64_t m = 0; members && m < members->GetCount(); ++m)
            if (members->GetAt(m)->HasName(name)) return members->GetAt(m);
    }
    return nullptr;
}

// Expected messages are built with Shown from the reported element, the message id and its
// arguments. The element is written as class and member. A variable inside a method body appears
// under the class too: n in method 混 is 列表.n.
std::vector<Row> Rows() {
    // Programs mix accepted members with refused ones, so a row also proves what stays silent. In
    // the first, 句柄 passes because it has an output name and no value; 带值 fails for its value, 无名
    // for its missing output name and 实例 for not being static. In NeighbourNames, 甲 names itself
    // as parent, 乙 names the unknown zz and a parent c whose mark lacks has_body, while 丙 gets no
    // message although '@none' stands twice in its next list.
    return {
        {"AnAliasClassWrapsConstantsVariablesWithOutputNamesAndStaticMethods",
         uR"(
类 包装 <@别名 = "wrap_t" @别名类型 = 本地类>
{
    常量 最大 <类型 = 整数 值 = 9>
    变量 句柄 <类型 = 整数 @输出名 = "handle">
    变量 带值 <类型 = 整数 值 = 1 @输出名 = "v">
    变量 无名 <类型 = 整数>
    方法 实例
    方法 静态 <静态>
}
)",
         {Shown(u"包装.带值", kCompileMsgAliasMemberVariable, u"包装"),
          Shown(u"包装.无名", kCompileMsgAliasMemberVariable, u"包装"),
          Shown(u"包装.实例", kCompileMsgAliasClassMembers, u"包装")}},
        {"AnAliasClassIsNoConstantClass",
         uR"(
类 常量别名 <@别名 = "c_t" @常量类 = 整数>
{
}
)",
         {Shown(u"常量别名", kCompileMsgAliasIsConstantClass, u"常量别名")}},
        {"AnAliasClassDerivesOnlyFromAliasClasses",
         uR"(
类 普通
{
}

类 别名基 <@别名 = "b_t" @别名类型 = Quarr类>
{
}

类 别名子 <基础类 = 别名基 @别名 = "c_t" @别名类型 = Quarr类>
{
}

类 别名派生 <基础类 = 普通 @别名 = "d_t" @别名类型 = Quarr类>
{
}
)",
         {Shown(u"别名派生", kCompileMsgAliasClassBaseNotAlias, u"别名派生", u"普通")}},
        {"AProgramNativeClassUsesNoClassFeatures",
         uR"(
类 普通
{
}

类 本地基 <@本地类 = "真">
{
}

类 本地 <@本地类 = "真" 基础类 = 本地基>
{
    方法 虚 <@虚拟方法 = 可覆盖>
    方法 事件 <公开 接收事件 类型 = 整数>
    变量 对象 <类型 = 普通>
    变量 引用 <参考 类型 = 普通>
    变量 数 <类型 = 整数>
    变量 基值 <类型 = 本地基>
}
)",
         {Shown(u"本地", kCompileMsgNativeClassWithBase),
          Shown(u"本地.虚", kCompileMsgNativeClassVirtualMethod, u"本地"),
          Shown(u"本地.事件", kCompileMsgNativeClassEventMethod, u"本地"),
          Shown(u"本地.对象", kCompileMsgNativeClassQuarrMember, u"对象", u"普通", u"本地")}},
        {"AnEmbeddedMethodIsOrdinaryOrAPropertyReadMethodOfAPlainType",
         uR"(
类 普通
{
}

类 列表
{
    方法 事件 <公开 接收事件 类型 = 整数 @嵌入式方法 = "">
    {
        @ e();
    }
    方法 读 <属性读 类型 = 普通 @嵌入式方法 = "">
    {
        @ r();
    }
    方法 读数 <属性读 类型 = 整数 @嵌入式方法 = "">
    {
        @ n();
    }
    方法 虚 <@嵌入式方法 = "" @虚拟方法 = 可覆盖>
    {
        @ v();
    }
}
)",
         {Shown(u"列表.事件", kCompileMsgEmbeddedMethodKind, u"事件"),
          Shown(u"列表.读", kCompileMsgEmbeddedGetterType, u"读", u"示例.本地.普通"),
          Shown(u"列表.虚", kCompileMsgEmbeddedMethodVirtual, u"虚")}},
        {"TheMarkParsesAndFitsTheMethod",
         uR"(
类 列表
{
    方法 坏 <@嵌入式方法 = "has_body = 2">
    {
        @ b();
    }
    方法 取 <类型 = 整数 @嵌入式方法 = "has_body">
    {
        @ x();
    }
    方法 前 <类型 = 整数 @嵌入式方法 = "prev = '@none'">
    {
        @ x();
    }
    方法 头 <@嵌入式方法 = "body_header = '{', body_tail = '}', child = x">
    {
        @ x();
    }
}
)",
         {Shown(u"列表.坏", kCompileMsgEmbeddedMarkParseError, u"@嵌入式方法",
                u"\"has_body\"子属性的属性值\"2\"无效"),
          Shown(u"列表.取", kCompileMsgEmbeddedReturnTypeNotAllowed, u"取"),
          Shown(u"列表.前", kCompileMsgEmbeddedReturnTypeNotAllowed, u"前"),
          Shown(u"列表.头", kCompileMsgChildListWithoutBody, u"头"),
          Shown(u"列表.头", kCompileMsgBodyHeaderWithoutBody, u"头"),
          Shown(u"列表.头", kCompileMsgBodyTailWithoutBody, u"头")}},
        {"TheBodyHoldsCodeLinesOnly",
         uR"(
类 列表
{
    方法 空 <@嵌入式方法 = "">
    方法 混 <@嵌入式方法 = "">
    {
        @ a();
        变量 n <类型 = 整数>
    }
}
)",
         {Shown(u"列表.空", kCompileMsgEmbeddedMethodEmpty, u"空"),
          Shown(u"列表.n", kCompileMsgEmbeddedMethodContent)}},
        {"NeighbourNames",
         uR"(
类 列表
{
    方法 甲 <@嵌入式方法 = "name = a, has_body, parent = a">
    {
        @ a();
    }
    方法 乙 <@嵌入式方法 = "name = b, prev = '@none, zz', parent = c">
    {
        @ b();
    }
    方法 丙 <@嵌入式方法 = "name = c, next = '@none, a, @none', parent = a">
    {
        @ c();
    }
}
)",
         {Shown(u"列表.甲", kCompileMsgParentMarkIsSelf, u"a"),
          Shown(u"列表.乙", kCompileMsgEmbeddedMarkNotFound, u"zz"),
          Shown(u"列表.乙", kCompileMsgParentMarkWithoutBody, u"c", u"丙")}},
    };
}

// A new project for each row keeps elements and messages of one program out of the next. The trace
// adds the row name to a failure, since the assertions below are shared by all rows.
void ExpectRow(const Row& row) {
    SCOPED_TRACE(row.name);
    CTestProject project;
    // A fatal assertion leaves only this function, so a program that fails to load skips its
    // comparison and the caller's loop goes on with the next row.
    ASSERT_NE(LoadProgram(project, row.program), nullptr);
    EXPECT_EQ(RerunStep(project, &CPrgCompileContext::CheckAllClassNativeParts), row.messages);
}

// All rows run inside one test; the row name in the trace tells which one failed.
TEST(NativeMembersResolution, RuleTable) {
    for (const Row& row : Rows()) ExpectRow(row);
}

// The mark rules and the body of an embedded method are independent checks: a method that breaks both
// hears of both.
TEST(FrontEndLooseEnds, MarkRulesAndBodyOfAnEmbeddedMethodBothReport) {
    // 取 has a return type with has_body and no body at all; 混 has a header without has_body and a
    // variable between its code lines. The expected order is by method, with the mark message of
    // each before its body message.
    ExpectRow({"MarkAndBody",
               uR"(
类 列表
{
    方法 取 <类型 = 整数 @嵌入式方法 = "has_body">
    方法 混 <@嵌入式方法 = "body_header = '{'">
    {
        @ a();
        变量 n <类型 = 整数>
    }
}
)",
               {Shown(u"列表.取", kCompileMsgEmbeddedReturnTypeNotAllowed, u"取"),
                Shown(u"列表.取", kCompileMsgEmbeddedMethodEmpty, u"取"),
                Shown(u"列表.混", kCompileMsgBodyHeaderWithoutBody, u"混"),
                Shown(u"列表.n", kCompileMsgEmbeddedMethodContent)}});
}

// The step changes the tree as well as reporting: a base class it refuses is also removed from the
// declaration, so the tree agrees with the message.
TEST(NativeMembersResolution, RefusedBaseClassesAreDroppedAndAliasMembersMarked) {
    CTestProject project;
    CPrgDocData* document = LoadProgram(project,
                                        uR"(
类 普通
{
}

类 包装 <基础类 = 普通 @别名 = "wrap_t" @别名类型 = Quarr类>
{
    变量 句柄 <类型 = 整数 @输出名 = "handle">
}

类 本地基 <@本地类 = "真">
{
}

类 本地 <@本地类 = "真" 基础类 = 本地基>
{
}
)");
    ASSERT_NE(document, nullptr);
    // The checks below read what this step leaves behind, so they have to come after it.
    EXPECT_EQ(
        RerunStep(project, &CPrgCompileContext::CheckAllClassNativeParts),
        (std::vector<std::u16string>{Shown(u"包装", kCompileMsgAliasClassBaseNotAlias, u"包装", u"普通"),
                                     Shown(u"本地", kCompileMsgNativeClassWithBase)}));
    EXPECT_EQ(Member(document, u"本地", nullptr)->GetCompilingData()->Declaration().baseClass, nullptr);
    // 包装 was reported for its base, yet its member is still marked: a refused base does not stop
    // the handling of the class's members.
    EXPECT_TRUE(Member(document, u"包装", u"句柄")->GetCompilingData()->flags2 & PECD2_ALIAS_MEMBER);
    EXPECT_EQ(Member(document, u"包装", nullptr)->GetCompilingData()->Declaration().baseClass, nullptr);
}

// 遍历 checks the joined body and a '@none' neighbour, 选项 checks the remaining options together, and
// 平 checks options that depend on another one.
TEST(NativeMembersResolution, APreparedBodyIsOneCodeLineAndTheMarkIsCopied) {
    CTestProject project;
    CPrgDocData* document = LoadProgram(project,
                                        uR"(
类 列表
{
    方法 遍历 <@嵌入式方法 = "name = loop, has_body, child = '@none'">
    {
        @ begin();  // 开始
        @ while (more())
        {
            @ step();
        }
        // 注释
        @ end();
    }
    方法 选项 <@嵌入式方法 = "name = opt, has_loop_body, no_end_sem, lineal_parent, parent = loop, req_obj_param_pointer, req_str_param_text_pointer_u8, req_cpp_bool, body_header = '{', body_tail = '}'">
    {
        @ o();
    }
    方法 平 <@嵌入式方法 = "lineal_parent, req_str_param_text_pointer">
    {
        @ p();
    }
}
)");
    ASSERT_NE(document, nullptr);
    // All three marks are valid. A message here would mean that a method took the failure path,
    // and the checks below would then say little.
    EXPECT_EQ(RerunStep(project, &CPrgCompileContext::CheckAllClassNativeParts),
              std::vector<std::u16string>{});

    const CPrgElement* loop = Member(document, u"列表", u"遍历");
    const CPrgElementGroup* body = loop->GetChildGroupIfAny(1);
    ASSERT_NE(body, nullptr);
    // Several statements, one of them nested, and a comment have been replaced by a single
    // element.
    ASSERT_EQ(body->GetCount(), 1);
    const CPrgElement* line = body->GetAt(0);
    // Lines are joined by \r\n with none after the last. The trailing comment and the comment line
    // are gone, and so are the braces around step(): nesting shows only as four spaces of indent.
    EXPECT_EQ(std::u16string(line->GetName()), u"begin();\r\nwhile (more())\r\n    step();\r\nend();");
    EXPECT_EQ(line->GetMethodType(), kPrgStatementLeaf);
    // The nested statement is now part of the text; a child left behind would hold the same code a
    // second time.
    EXPECT_FALSE(line->HasChildrenInGroup(1));
    EXPECT_TRUE(line->GetCompilingData()->flags & PECD_EMBEDDED_CODE);

    const CPrgElementCompilingData* loopData = loop->GetCompilingData();
    // Masking with all the mark options makes this an exact check: has_body is set and no other
    // option has slipped in.
    EXPECT_EQ(loopData->flags & (PECD_EMBEDDED_METHOD | PECD_EMBED_MARK_OPTIONS | PECD_NO_FLOW_CHECK),
              PECD_EMBEDDED_METHOD | PECD_EMBED_HAS_BODY | PECD_NO_FLOW_CHECK);
    // Index 3 holds the child list. '@none' takes up an entry as a null pointer, which keeps it
    // apart from a mark that gives no child list.
    ASSERT_EQ(loopData->Extension().placementLists[3].GetCount(), 1);
    EXPECT_EQ(loopData->Extension().placementLists[3].GetAt(0), nullptr);

    const CPrgElement* options = Member(document, u"列表", u"选项");
    const CPrgElementCompilingData* optionData = options->GetCompilingData();
    // lineal_parent counts here because the mark also names a parent; compare 平 below.
    EXPECT_EQ(optionData->flags & PECD_EMBED_MARK_OPTIONS,
              PECD_EMBED_HAS_LOOP_BODY | PECD_EMBED_NO_END_SEM | PECD_EMBED_LINEAL_PARENT |
                  PECD_EMBED_OBJ_PARAM_POINTER | PECD_EMBED_TEXT_POINTER_U8);
    // This option lives in the second flag word, outside the mask used above.
    EXPECT_TRUE(optionData->flags2 & PECD2_EMBED_CPP_BOOL);
    ASSERT_EQ(optionData->Extension().placementLists[2].GetCount(), 1);
    // Index 2 holds the parent list. The mark name loop has been resolved to the element of 遍历
    // itself, which carries that name in its own mark.
    EXPECT_EQ(optionData->Extension().placementLists[2].GetAt(0), loop);
    EXPECT_EQ(std::u16string(optionData->Extension().bodyHeader.GetText()), u"{");
    EXPECT_EQ(std::u16string(optionData->Extension().bodyTail.GetText()), u"}");

    // lineal_parent without a parent list, and the text pointer without its UTF-8 form.
    EXPECT_EQ(Member(document, u"列表", u"平")->GetCompilingData()->flags & PECD_EMBED_MARK_OPTIONS,
              PECD_EMBED_TEXT_POINTER);
}

// A virtual method cannot be embedded. The message is covered by the rule table; this test covers
// the state left behind.
TEST(NativeMembersResolution, AFailedEmbeddedMethodBecomesAnOrdinaryOne) {
    CTestProject project;
    CPrgDocData* document = LoadProgram(project,
                                        uR"(
类 列表
{
    方法 虚 <@嵌入式方法 = "no_end_sem, req_cpp_bool" @虚拟方法 = 可覆盖>
    {
        @ v();
        @ w();
    }
}
)");
    ASSERT_NE(document, nullptr);
    RerunStep(project, &CPrgCompileContext::CheckAllClassNativeParts);
    const CPrgElement* method = Member(document, u"列表", u"虚");
    // Options must go together with the embedded flag, or an ordinary method would keep settings
    // from a mark that was refused.
    EXPECT_EQ(method->GetCompilingData()->flags & (PECD_EMBEDDED_METHOD | PECD_EMBED_MARK_OPTIONS), 0u);
    EXPECT_EQ(method->GetCompilingData()->flags2 & PECD2_EMBED_CPP_BOOL, 0u);
    // Both statements are still separate; a joined body would count 1.
    EXPECT_EQ(method->GetChildGroupIfAny(1)->GetCount(), 2);
}

// The tree is built by hand so that comments with and without children, and nesting two levels
// deep, can be placed exactly.
TEST(NativeMembersResolution, JoiningLeavesOutCommentsAndIndentsNestedLines) {
    CTestProject project;
    CPrgElementGroup* top = &project.NewDocument(u"示例.本地", u"j.tsq")->GetTopGroup();
    CPrgElement* method = AddChild(AddElement(top, kPrgKindClass, u"甲"), 1, kPrgKindMethod, u"m");
    // Makes an element that counts as a code line: a leaf statement with the embedded-code flag.
    // The comment elements below are added without either, which is how the join can tell them
    // apart.
    const auto code = [](CPrgElement* parent, const WCHAR* text) {
        CPrgElement* line = AddChild(parent, 1, kPrgKindStatement, text);
        line->SetMethodType(kPrgStatementLeaf);
        DataOf(line)->flags |= PECD_EMBEDDED_CODE;
        return line;
    };
    code(method, u"a();");
    // A comment that owns a code line: its own text is left out, but the child is kept and still
    // indented one level, as "    in_comment();" shows.
    CPrgElement* comment = AddChild(method, 1, kPrgKindStatement, u"// 注释");
    code(comment, u"in_comment();");
    AddChild(method, 1, kPrgKindStatement, u"// 只有注释");
    CPrgElement* outer = code(method, u"if (x)");
    // Two levels below the method, so deep() gets eight spaces.
    code(code(outer, u"if (y)"), u"deep();");
    code(method, u"z();");
    CWString text;
    EXPECT_TRUE(project.context.JoinEmbeddedBody(method->GetChildGroupIfAny(1), text, 0));
    EXPECT_EQ(std::u16string(text.GetText()),
              u"a();\r\n    in_comment();\r\nif (x)\r\n    if (y)\r\n        deep();\r\nz();");

    // A macro definition line is no code line.
    DataOf(outer)->MakeExtension().macroName.Assign(u"宏");
    // Empties the buffer so that the second call does not start with the text of the first.
    text.Free();
    EXPECT_FALSE(project.context.JoinEmbeddedBody(method->GetChildGroupIfAny(1), text, 0));
    // The helper collects messages over both calls, so a count of 1 also shows that the first join
    // reported nothing.
    ASSERT_EQ(project.helper.messages.size(), 1u);
    EXPECT_EQ(project.helper.messages[0].element, outer);
}

}  // namespace
