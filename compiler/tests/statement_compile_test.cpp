// The statement pass on operators and calls: operand lists, result types, casts, comparisons, property
// assignments, array indexes, call binding with default values, static methods called on an object,
// generated loop variables and the rules of the built-in commands.
#include <gtest/gtest.h>

#include <string>

#include "compiler/statement_nodes.h"
#include "compiler/tests/statement_fixture.h"

namespace {

// Class 乙 beside 甲: a public constant and a static method whose argument defaults to it; in 甲 a
// constant, methods with and without defaults, static methods taking a 甲 first, a property and arrays.
class CallFixture : public StatementFixture {
public:
    // The base fixture has already built class 甲 and its method 做 when this runs, so everything
    // here is appended: 乙 after 甲, the members after 做, the arrays after the other locals.
    // AddLines appends too, which puts the statements of a test behind all locals.
    CallFixture() {
        other = AddElement(top, kPrgKindClass, u"乙");
        other->SetModifiers(PRG_MOD_PUBLIC);
        AddConstant(other, u"上限", u"100")->SetModifiers(PRG_MOD_PUBLIC);
        CPrgElement* take = AddMethod(other, u"取", u"整数", PRG_MOD_PUBLIC | PRG_MOD_STATIC);
        // The default is written with its class because the call that takes it over stands in 甲:
        // "乙.取 ()" compiles to "乙.取 (乙.上限)". The default of 求 below names a constant of 甲 itself
        // and needs no class in front.
        AddChild(take, 0, kPrgKindVariable, u"n", u"整数")->AddAttribute(u"@默认值", u"乙.上限");
        AddConstant(cls, u"下限", u"1");
        CPrgElement* ask = AddMethod(cls, u"求", u"整数", 0);
        AddChild(ask, 0, kPrgKindVariable, u"n", u"整数")->AddAttribute(u"@默认值", u"下限");
        // A first parameter of the method's own class is what permits the dynamic form: "o.静 (1)"
        // becomes "甲.静 (o, 1)", with the object moved to the head of the arguments.
        CPrgElement* twice = AddMethod(cls, u"静", u"整数", PRG_MOD_STATIC);
        AddChild(twice, 0, kPrgKindVariable, u"o", u"甲");
        AddChild(twice, 0, kPrgKindVariable, u"n", u"整数");
        CPrgElement* three = AddMethod(cls, u"静三", u"整数", PRG_MOD_STATIC);
        AddChild(three, 0, kPrgKindVariable, u"o", u"甲");
        AddChild(three, 0, kPrgKindVariable, u"n", u"整数");
        AddChild(three, 0, kPrgKindVariable, u"k", u"整数")->AddAttribute(u"@默认值", u"1");
        // A setter takes the assigned value as its one parameter and has no result type, so "o.宽 =
        // 5" can be turned into the call "o.宽 (5)".
        CPrgElement* setter = AddMethod(cls, u"宽", nullptr, PRG_MOD_PUBLIC);
        setter->SetMethodType(kPrgMethodPropertySetter);
        AddChild(setter, 0, kPrgKindVariable, u"v", u"整数");
        // The result is a 甲, so a call of 造 can be followed by a member, as in "造 (5).值 ()";
        // called without an object inside 甲, it gets 本对象 as its first argument.
        CPrgElement* make = AddMethod(cls, u"造", u"甲", PRG_MOD_STATIC);
        AddChild(make, 0, kPrgKindVariable, u"o", u"甲");
        AddChild(make, 0, kPrgKindVariable, u"n", u"整数");
        AddMethod(cls, u"值", u"整数", 0);
        // Ten elements make 9 the last valid index. The two dimensions of m below serve the row
        // that gives it one index.
        AddChild(method, 1, kPrgKindVariable, u"a", u"整数[10]");
        AddChild(method, 1, kPrgKindVariable, u"m", u"整数[2][3]");
    }

    // Adds an 整数 constant and returns it, so that the caller can still make it public, as 乙.上限
    // must be for use from 甲.
    CPrgElement* AddConstant(CPrgElement* owner, const WCHAR* name, const WCHAR* value) {
        CPrgElement* constant = AddChild(owner, 1, kPrgKindConstant, name, u"整数");
        constant->SetValueText(value);
        return constant;
    }

    // The type may be null, as for the setter; AddElement then leaves the data type unset.
    CPrgElement* AddMethod(CPrgElement* owner, const WCHAR* name, const WCHAR* type,
                           std::uint32_t modifiers) {
        CPrgElement* added = AddChild(owner, 1, kPrgKindMethod, name, type);
        added->SetModifiers(modifiers);
        return added;
    }

    CPrgElement* other;
};

// GoogleTest constructs the fixture anew for each row, so a row sees neither statements nor
// messages of another, and the numbering of generated loop variables starts again at rg_1.
class StatementsRowTest : public testing::TestWithParam<StatementRow>, public CallFixture {};

// Body and messages are compared whole and in order, so an extra message fails a row just as a
// missing one does.
TEST_P(StatementsRowTest, CompilesAsTheLanguageSays) { ExpectCompiled(GetParam()); }

// A refused statement stays in the expected body as "-", and the lines after it are still
// compiled: "x = a [10]" is emptied while "x = a [9]" survives. Immediates are folded before the
// index check, which is why "a [0 - 1]" is reported with index -1. The property row shows two
// entries for one line, the setter call and an emptied statement.
const StatementRow kOperatorRows[] = {
    {"TextAndNumber",
     {u"t = \"abc\" + 1", u"t = 1 + \"abc\""},
     {u"t = \"abc1\"", u"t = \"1abc\""},
     {u"当前语句执行了文本和数值混合相加的操作,将优先基于文本数据类型进行运算.",
      u"当前语句执行了文本和数值混合相加的操作,将优先基于文本数据类型进行运算."}},
    {"DirectCast", {u"x = (整数) 3.5"}, {u"x = (整数)3.5"}, {}},
    {"NullCastToClass", {u"o = (甲) 空对象"}, {u"o = 空对象"}, {}},
    {"NullCastToInteger",
     {u"x = (整数) 空对象"},
     {u"-"},
     {u"不能将所指定数据\"空对象\"转换到数据类型\"整数\""}},
    {"NullEqualsNull", {u"b = 空对象 == 空对象", u"b = 空对象 != 空对象"}, {u"b = 真", u"b = 假"}, {}},
    {"ClassAgainstInteger",
     {u"b = o == x"},
     {u"-"},
     {u"无法将数据类型\"示例.语句.甲\"与数据类型\"整数\"进行比较"}},
    {"PropertyStatement", {u"o.宽 = 5"}, {u"o.宽 (5)", u"-"}, {}},
    {"ArrayDimensions",
     {u"x = m [1]"},
     {u"-"},
     {u"所访问数据\"m\"不是数组变量或者维数不匹配(需求2维,实际提供了1维)"}},
    {"ArrayNegativeIndex", {u"x = a [0 - 1]"}, {u"-"}, {u"数组\"a\"第0索引位置处维的成员访问索引\"-1\"无效"}},
    {"ArrayIndexTooLarge",
     {u"x = a [10]", u"x = a [9]"},
     {u"-", u"x = a [9]"},
     {u"数组\"a\"第0索引位置处维的成员访问索引值10超出了最大可索引值9"}},
    {"ValueAlone",
     {u"1 + 2", u"真"},
     {u"-", u"-"},
     {u"\"+\"只能作为语句参数使用", u"\"真\"只能作为语句参数使用"}},
    {"SelfInStaticMethod", {u"x = 静 (本对象, 1)"}, {u"x = 静 (本对象, 1)"}, {}},
};

// The row name becomes the end of the test's name, so it has to be unique within its table and
// made of ASCII letters and digits.
INSTANTIATE_TEST_SUITE_P(Operators, StatementsRowTest, testing::ValuesIn(kOperatorRows), &StatementRowName);

// The body may have more or fewer entries than the lines. "循环 (0, 10)" gains a variable in front
// and is filled up to four arguments, "循环 (3, 4)" makes one pass and loses its arguments, comment
// and blank lines vanish, and so does a statement behind 跳出循环 in the same block. In "o.静 (1, 2)"
// the object is counted as an argument, hence 3 against the 2 required.
const StatementRow kCallRows[] = {
    {"DefaultOfAnotherClass", {u"x = 乙.取 ()"}, {u"x = 乙.取 (乙.上限)"}, {}},
    {"DefaultOfOwnClass", {u"x = 求 ()"}, {u"x = 求 (下限)"}, {}},
    {"PackageQualifiedClass", {u"x = 示例.语句.甲.静 (o, 1)"}, {u"x = 甲.静 (o, 1)"}, {}},
    {"ConstantOfAClass", {u"x = 乙.上限", u"// 说明", u""}, {u"x = 100"}, {}},
    {"OneArgumentTooMany", {u"x = 求 (1, 2)"}, {u"-"}, {u"为\"求\"所提供的参数数目为2个,不等于所需求的1个."}},
    {"StaticCalledOnObject", {u"x = o.静 (1)"}, {u"x = 甲.静 (o, 1)"}, {}},
    {"StaticCalledOnObjectFails",
     {u"x = o.静 (1, 2)"},
     {u"-"},
     {u"为\"静\"所提供的参数数目为3个,不等于所需求的2个.",
      u"注意: "
      u"根据Quarr语法在以动态格式调用静态方法(该方法首参数数据类型必须为方法所处类本身)时的自动转换规则,"
      u"调用对象被自动转移到了被调用方法\"静\"参数表的首部."}},
    {"LoopVariableGenerated",
     {u"循环 (0, 10)", u"循环 ()"},
     {u"变量 rg_1", u"循环 (0, 10, rg_1, 1)", u"循环"},
     {}},
    {"OnePassLoop", {u"循环 (3, 4)"}, {u"循环"}, {}},
    {"ReturnWithoutValue",
     {u"返回 ()"},
     {u"-"},
     {u"方法\"做\"的返回值数据类型被定义为\"整数\",但是\"返回\"语句没有提供对应的数据."}},
    {"ElseAfterPlainStatement",
     {u"x = 1", u"否则"},
     {u"x = 1", u"-"},
     {u"\"否则\"语句必须位于一个\"如果\"语句或携带有一个参数的另一个\"否则\"语句后面"}},
    {"BreakOutsideLoop", {u"跳出循环 ()"}, {u"-"}, {u"\"跳出循环\"语句必须位于循环体中"}},
    {"BreakInsideLoop",
     {u"判断循环 (b)", u"  跳出循环 ()", u"  x = 1"},
     {u"判断循环 (b)", u"  跳出循环"},
     {}},
    {"UserCompileError", {u"编译出错 (\"x\")"}, {u"-"}, {u"用户指定编译出错,错误信息为: \"x\""}},
    {"TemplateTypeOutsideTemplate",
     {u"x = (模板类型1) y"},
     {u"-"},
     {u"模板数据类型\"模板类型1\"只允许在模板基础类中使用"}},
    {"LoopArgumentCount",
     {u"循环 (1, 2, x, 1, 5)"},
     {u"-"},
     {u"为\"循环\"所提供的参数数目为5个,不能满足0到4个的要求."}},
    {"IfWithoutCondition", {u"如果 ()"}, {u"-"}, {u"为\"如果\"所提供的参数数目为0个,不等于所需求的1个."}},
    {"HookNeedsAnObject", {u"挂接事件 (x)"}, {u"-"}, {u"无法将数据类型\"整数\"转换到非数组类数据类型"}},
};

// The three tables feed the same test, so each instantiation needs its own prefix; it also lets a
// filter run one table alone.
INSTANTIATE_TEST_SUITE_P(Calls, StatementsRowTest, testing::ValuesIn(kCallRows), &StatementRowName);

// Text "+" over converted immediates, a 长整数 index checked whole, and a static method called in the
// dynamic form at the head of a chain.
const StatementRow kLooseEndRows[] = {
    {"TextPlusImmediatesFoldsTheirValues",
     {u"t = \"abc\" + 0x10", u"t = \"abc\" + 'A'", u"t = 1.5 + \"\""},
     {u"t = \"abc16\"", u"t = \"abcA\"", u"t = \"1.5\""},
     {u"当前语句执行了文本和数值混合相加的操作,将优先基于文本数据类型进行运算.",
      u"当前语句执行了文本和数值混合相加的操作,将优先基于文本数据类型进行运算.",
      u"当前语句执行了文本和数值混合相加的操作,将优先基于文本数据类型进行运算."}},
    {"TextPlusKeepsTextOperands",
     {u"t = t + 1 + t"},
     {u"t = t + \"1\" + t"},
     {u"当前语句执行了文本和数值混合相加的操作,将优先基于文本数据类型进行运算."}},
    {"TextPlusWithoutConversion",
     {u"t = t + x"},
     {u"-"},
     {u"当前语句执行了文本和数值混合相加的操作,将优先基于文本数据类型进行运算.",
      u"无法将数据类型\"整数\"转换到\"文本型\""}},
    {"LongIndexCheckedWhole",
     {u"x = a [4294967296]", u"x = a [0x100000003]", u"x = a [2147483648]"},
     {u"-", u"-", u"-"},
     {u"数组\"a\"第0索引位置处维的成员访问索引\"4294967296\"无效",
      u"数组\"a\"第0索引位置处维的成员访问索引\"0x100000003\"无效",
      u"数组\"a\"第0索引位置处维的成员访问索引\"2147483648\"无效"}},
    {"StaticCallHeadingAChain",
     {u"o = 造 (5)", u"x = 造 (5).值 ()"},
     {u"o = 造 (本对象, 5)", u"x = 造 (本对象, 5).值 ()"},
     {}},
};

// The long indexes of this table are chosen for what 32 bits would make of them: 4294967296 would
// become 0 and 0x100000003 would become 3, both valid for a, and 2147483648 would turn negative.
// Only a check of the full value refuses the first two.
INSTANTIATE_TEST_SUITE_P(FrontEndLooseEnds, StatementsRowTest, testing::ValuesIn(kLooseEndRows),
                         &StatementRowName);

// These tests look at nodes, types and links that the rendered text does not show, or change the
// program between two steps, which a table row cannot do.
class StatementsTreeTest : public testing::Test, public CallFixture {};

// The bit commands type their result by both operands, whatever their order.
TEST_F(StatementsTreeTest, FrontEndLooseEndsBitCommandTypeHoldsBothOperands) {
    AddLines({u"x = 位与 (s, c)", u"x = 位与 (c, s)", u"x = 位或 (s, x)", u"l = 位异或 (x, l)",
              u"s = 位左移 (s, x)"});
    Compile();
    // One basic type id per statement, in the order of the lines. 整数 is 3, and 字符 with 短整数 gives
    // it in both orders; the 长整数 operand gives 5. The shift stays at 1 although its count x is 整数,
    // so the count does not widen the result.
    const int expected[] = {3, 3, 3, 5, 1};
    const CPrgElementGroup* body = method->GetChildGroupIfAny(1);
    std::size_t row = 0;
    for (std::int64_t i = 0; i < body->GetCount(); ++i) {
        const CPrgElement* statement = body->GetAt(i);
        // The locals share the body with the statements and must not advance row.
        if (statement->GetKind() != kPrgKindStatement) continue;
        ASSERT_LT(row, std::size(expected));
        // Operand 0 of an assignment is its target and operand 1 the value, here the bit command.
        EXPECT_EQ(GetNodeType(statement->GetGroup0ElementAt(1)).basicTypeId, expected[row]) << row;
        ++row;
    }
    // Without this a body with too few statements would end the loop early and still pass.
    EXPECT_EQ(row, std::size(expected));
}

TEST_F(StatementsTreeTest, AChainOfAdditionsIsOneNodeTypedByItsWidestOperand) {
    AddLines({u"d = 1 + 2 + d", u"x = c + s"});
    Compile();
    const CPrgElementGroup* body = method->GetChildGroup(1);
    // The two statements are the last elements of the body, so counting from the end skips the
    // locals.
    const CPrgElement* sum = body->GetAt(body->GetCount() - 2)->GetGroup0ElementAt(1);
    // Three operands in one node: the additions are not nested, and 1 + 2 is not folded to 3 ahead
    // of d.
    EXPECT_EQ(sum->GetGroup0Count(), 3);
    EXPECT_EQ(GetNodeType(sum).basicTypeId, 7);
    EXPECT_FALSE(IsImmediateNode(sum));
    // 字符 with 短整数: neither holds the other, so both go to 整数.
    EXPECT_EQ(GetNodeType(body->GetAt(body->GetCount() - 1)->GetGroup0ElementAt(1)).basicTypeId, 3);
}

TEST_F(StatementsTreeTest, ACastBetweenUnrelatedClassesCallsTheirConversionMethod) {
    CPrgElement* third = AddElement(top, kPrgKindClass, u"丙");
    CPrgElement* fromFirst = AddMethod(third, u"从甲", u"丙", PRG_MOD_PUBLIC | PRG_MOD_STATIC);
    AddChild(fromFirst, 0, kPrgKindVariable, u"v", u"甲");
    AddChild(method, 1, kPrgKindVariable, u"p", u"丙");
    // This first compile runs before the casts exist. Were they already in the body, they would be
    // compiled before 从甲 carries the conversion flag, which is set by hand on the next line.
    Compile();
    DataOf(fromFirst)->flags2 |= PECD2_FROM_CONVERSION;
    AddLines({u"p = (丙) o", u"p = (丙) x"});
    // Only the statement pass runs again, on the program with the flag in place.
    project.context.CompileStatements();
    const Lines body = Body();
    // Guards the index size() - 2 below.
    ASSERT_GE(body.size(), 2u);
    EXPECT_EQ(body[body.size() - 2], u"p = 丙.从甲 (o)");
    EXPECT_EQ(body.back(), u"-");
    EXPECT_EQ(Messages().back(), u"不能将所指定数据\"整数\"转换到数据类型\"示例.语句.丙\"");
}

TEST_F(StatementsTreeTest, APropertyAssignedInsideAnotherNodeIsRefused) {
    // A valid statement is parsed first, and its innermost operand is then replaced by an
    // assignment in the tree.
    AddLines({u"b = 取反 (b)"});
    CPrgElement* inner = method->GetChildGroup(1)->GetAt(method->GetChildGroup(1)->GetCount() - 1);
    // Operand 1 of the assignment is the call of 取反, and operand 0 of that is its argument b.
    inner = inner->GetGroup0ElementAt(1)->GetGroup0ElementAt(0);
    inner->ResetStatement();
    ASSERT_EQ(inner->ParseStatementText(u"o.宽 = 5", false), 0);
    Compile();
    // One message and one emptied statement: the refusal inside takes the whole statement with it
    // and causes no further messages in the nodes around it.
    EXPECT_EQ(Messages(), (Lines{u"赋值操作符语句不能作为其它语句的参数"}));
    EXPECT_EQ(Body(), (Lines{u"-"}));
}

TEST_F(StatementsTreeTest, AGeneratedLoopVariableIsAnIntegerMadeByTheCompiler) {
    AddLines({u"循环 (0, 10)", u"循环 (0, 5)"});
    Compile();
    // Each loop gets a variable of its own directly in front of it, and the numbers run on within
    // the method.
    EXPECT_EQ(Body(), (Lines{u"变量 rg_1", u"循环 (0, 10, rg_1, 1)", u"变量 rg_2", u"循环 (0, 5, rg_2, 1)"}));
    const CPrgElement* variable = method->GetChildGroup(1)->GetAt(method->GetChildGroup(1)->GetCount() - 2);
    EXPECT_EQ(GetNodeType(variable).basicTypeId, 3);
    const CPrgElement* loop = method->GetChildGroup(1)->GetAt(method->GetChildGroup(1)->GetCount() - 1);
    // The third argument must be linked to the very element inserted before the loop, not merely
    // carry the same name.
    EXPECT_EQ(loop->GetGroup0ElementAt(2)->GetCompilingData()->resolvedElement, variable);
}

}  // namespace
