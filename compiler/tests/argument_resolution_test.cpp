// Tests of the converting value check (conversion calls put in place of a value), the reference-class
// test, the argument check against a parameter's required and matching types, and the boolean literal
// and name placeholders of expanded embedded code.
#include <gtest/gtest.h>

#include <string>

#include "base/ptr_array.h"
#include "compiler/element_helpers.h"
#include "compiler/statement_nodes.h"
#include "compiler/tests/program_builder.h"
#include "compiler/tests/test_back_end.h"
#include "compiler/type_helpers.h"
#include "compiler/value_conversion.h"

namespace {

// Builds small programs in memory and compares the results and messages of the conversion,
// argument and placeholder functions with expected ones. ResolutionFixture supplies a plain class,
// classes of several alias categories and a call statement whose argument group takes the nodes
// under test; ArgumentResolutionTest adds parameters and a checking helper. Types, flags and
// resolved elements are set by hand, so a test has to fill in whatever the checked function reads.
// Messages gather in the project's helper, which Check clears before each call.
constexpr int kInt = 3, kLong = 5, kDouble = 7, kText = 9;

CDataTypeRef Basic(int id) { return CDataTypeRef{id}; }
CDataTypeRef Class(CPrgElement* cls) {
    CDataTypeRef type;
    type.classElement = cls;
    return type;
}
CDataTypeRef ArrayOf(CDataTypeRef type) {
    type.dimensionCount = 1;
    return type;
}

// The rendered buffer is measured in bytes, so its size is halved to get UTF-16 units, and the
// length is passed explicitly so that no terminator is needed.
std::u16string Render(const CPrgElement* node) {
    CMMem rendered;
    node->RenderStatementText(rendered, 0, nullptr, nullptr);
    return std::u16string(reinterpret_cast<const WCHAR*>(rendered.GetData()), rendered.GetSize() / 2);
}

class ResolutionFixture : public testing::Test {
protected:
    ResolutionFixture() {
        top = &project.NewDocument(u"示例.参数", u"a.tsq")->GetTopGroup();
        // 金额 is the plain class. The other four each carry an alias category, so that tests can
        // set the special treatment of a category against the ordinary case.
        money = AddClass(u"金额", 0);
        native = AddClass(u"本地", kAliasCategoryNativeClass);
        constant = AddClass(u"颜色", kAliasCategoryConstantClass);
        value = AddClass(u"值类", kAliasCategoryNativeValue);
        counter = AddClass(u"计数", kAliasCategoryNativeInteger);
        method = AddChild(money, 1, kPrgKindMethod, u"做");
        holder = AddStatement(method, u"f (a)");
    }

    CPrgElement* AddClass(const WCHAR* name, int category) {
        CPrgElement* cls = AddElement(top, kPrgKindClass, name);
        DataOf(cls)->MakeDeclaration().aliasCategory = category;
        return cls;
    }

    // A fresh argument of the call holder: a leaf of the type (an immediate with a literal text).
    CPrgElement* Argument(const CDataTypeRef& type, const WCHAR* text = u"v", bool immediate = false) {
        // The node is placed in the call's real argument group, behind what is already there,
        // because a conversion puts its call into the tree where the value stood.
        CPrgElementGroup* arguments = holder->GetChildGroup(0);
        CPrgElement* node = arguments->InsertNewElement(kPrgKindStatement, arguments->GetCount());
        node->SetName(text);
        node->SetMethodType(kPrgStatementLeaf);
        DataOf(node)->dataType = type;
        if (immediate) DataOf(node)->flags |= PECD_IMMEDIATE_VALUE;
        return node;
    }

    // Holds the document, so the raw pointers declared below refer into it and must not be used
    // once it is gone.
    CTestProject project;
    CPrgElementGroup* top;
    CPrgElement *money, *native, *constant, *value, *counter, *method, *holder;
};

class ConversionResolutionTest : public ResolutionFixture {};

TEST_F(ConversionResolutionTest, ConvertingModePutsACallOfTheConversionMethodInPlaceOfTheValue) {
    CPrgElement* fromInt = AddChild(money, 1, kPrgKindMethod, u"从整数");
    // The method converting from a value is static and takes that value as its parameter, whereas
    // the one converting to another type is called on the value. That explains the two rendered
    // forms, 金额.从整数 (5) and 钱.到长整数 ().
    fromInt->SetModifiers(PRG_MOD_STATIC);
    DataOf(fromInt)->flags2 |= PECD2_FROM_CONVERSION;
    DataOf(fromInt)->dataType = Class(money);
    CPrgElement* parameter = AddChild(fromInt, 0, kPrgKindVariable, u"n", u"整数");
    DataOf(parameter)->dataType = Basic(kInt);
    CPrgElement* toLong = AddChild(money, 1, kPrgKindMethod, u"到长整数", u"长整数");
    DataOf(toLong)->flags2 |= PECD2_TO_CONVERSION;
    DataOf(toLong)->dataType = Basic(kLong);

    CPrgElement* bound = AddChild(method, 0, kPrgKindVariable, u"p", u"金额");
    CPrgElement* integer = Argument(Basic(kInt), u"5", true);
    // Binds the literal to a parameter of the outer call, so that the test can see where this
    // binding ends up after the conversion.
    DataOf(integer)->boundParameter = bound;
    // The check may redirect this pointer. Afterwards slot refers to the conversion call, while
    // integer still refers to the literal, now nested inside that call.
    CPrgElement* slot = integer;
    bool replaced = false;
    EXPECT_EQ(project.context.CheckValueConversion(Class(money), &slot, holder, true, &replaced), 1);
    EXPECT_TRUE(replaced);
    EXPECT_EQ(Render(slot), u"金额.从整数 (5)");
    EXPECT_EQ(GetNodeType(slot).classElement, money);
    // The call stands where the value stood and so inherits its binding to p. The literal has
    // become the argument of the conversion and is bound to n instead.
    EXPECT_EQ(slot->GetCompilingData()->boundParameter, bound);
    EXPECT_EQ(integer->GetCompilingData()->boundParameter, parameter);
    // The composite's second element, the method name, must resolve to the conversion method;
    // rendered text alone would not show that.
    EXPECT_EQ(slot->GetGroup0ElementAt(1)->GetCompilingData()->resolvedElement, fromInt);

    CPrgElement* amount = Argument(Class(money), u"钱");
    slot = amount;
    EXPECT_EQ(project.context.CheckValueConversion(Basic(kLong), &slot, holder, true, &replaced), 1);
    EXPECT_TRUE(replaced);
    EXPECT_EQ(Render(slot), u"钱.到长整数 ()");
    EXPECT_EQ(GetNodeType(slot).basicTypeId, kLong);

    // Without converting mode the value stays and the plain rules answer.
    CPrgElement* plain = Argument(Basic(kInt), u"6", true);
    // The variable replaced is still true from the call before, so the expectation of false also
    // proves that it is written when nothing is converted.
    slot = plain;
    // The result is 0 although a fitting conversion method exists, because that method is used
    // only in converting mode.
    EXPECT_EQ(project.context.CheckValueConversion(Class(money), &slot, nullptr, false, &replaced), 0);
    EXPECT_FALSE(replaced);
    EXPECT_EQ(slot, plain);
    // Neither the two conversions nor the refusal produces a message here; the refusal shows only
    // in the result.
    EXPECT_TRUE(project.helper.messages.empty());
}

TEST_F(ConversionResolutionTest, OnlyClassesOtherThanValueAliasesAreReferenceTypes) {
    struct Row {
        CDataTypeRef type;
        bool reference;
    };
    // An alias alone does not decide the answer: 本地 counts as a reference type, while the
    // constant, value and integer aliases do not. An array is not one either, even when its
    // elements are of a reference class.
    const Row rows[] = {{Class(money), true},          {Class(native), true},   {Class(constant), false},
                        {Class(value), false},         {Class(counter), false}, {Basic(kText), false},
                        {ArrayOf(Class(money)), false}};
    for (const Row& row : rows) EXPECT_EQ(IsReferenceClassType(Argument(row.type)), row.reference);
}

class ArgumentResolutionTest : public ResolutionFixture {
protected:
    // A parameter of the type with the required-type mode and matching-type category given (-1: none).
    CPrgElement* Parameter(const CDataTypeRef& type, int required, int matching) {
        // Each call adds another parameter named 参 to the same method. The shared name keeps the
        // expected messages equal in form from row to row.
        CPrgElement* parameter = AddChild(method, 0, kPrgKindVariable, u"参");
        DataOf(parameter)->dataType = type;
        DataOf(parameter)->MakeDeclaration().requiredTypeMode = required;
        DataOf(parameter)->MakeDeclaration().matchingTypeIndex = matching;
        return parameter;
    }

    // The argument pointer is this function's own copy, so a node put in its place during the
    // check would not reach the caller.
    std::pair<int, std::u16string> Check(CPrgElement* parameter, CPrgElement* argument,
                                         CPrgElement* previous = nullptr) {
        project.helper.messages.clear();
        const int result =
            project.context.CheckArgumentForParameter(parameter, &argument, false, holder, previous);
        // Only the first message is handed back, and an empty text stands for none, so a row can
        // expect silence in the same way as a message.
        return {result, project.helper.messages.empty() ? u"" : project.helper.messages[0].text};
    }
};

TEST_F(ArgumentResolutionTest, RequiredTypesAndCategoriesDecideWhatAnArgumentMayBe) {
    CPrgElement* variable = AddChild(method, 1, kPrgKindVariable, u"变", u"整数");
    DataOf(variable)->dataType = Basic(kInt);
    // These two nodes serve several rows. The first counts as a variable because it resolves to
    // one, the second as a type name because of its flag; both have type 整数, so the type alone
    // cannot decide the rows that use them.
    CPrgElement* named = Argument(Basic(kInt), u"变");
    DataOf(named)->resolvedElement = variable;
    CPrgElement* typeName = Argument(Basic(kInt), u"整数");
    DataOf(typeName)->flags |= PECD_CLASS_REFERENCE;
    struct Row {
        CDataTypeRef parameterType;
        // A value of -1 switches the rule off. As the rows show, required mode 0 wants a writable
        // variable, 1 an immediate or constant and 2 a data type.
        int required, matching;
        CPrgElement* argument;
        int result;
        const char16_t* message;
    };
    // Mode 0 wants the very same type, so a 整数 variable is refused for a 长整数 parameter. In the
    // matching rows the parameter stays 整数 and the category decides instead: 长整数 passes category 0
    // without a message, and an array of 金额 passes 12 while a single 金额 does not.
    const Row rows[] = {
        {Basic(kInt), -1, -1, Argument(Basic(kInt), u"1", true), 1, u""},
        {Basic(kInt), -1, -1, Argument(Basic(kText), u"\"a\"", true), 0,
         u"无法将数据类型\"文本型\"转换到\"整数\""},
        {Basic(kInt), 0, -1, named, 1, u""},
        {Basic(kLong), 0, -1, named, 0,
         u"\"做\"的\"参\"参数只能接受可写入的变量或参数,"
         u"但是所提供的参数值数据类型\"整数\"不与该参数的数据类型"
         u"\"长整数\"完全相同(除非使用\"@匹配类型\"属性指定了匹配类型)."},
        {Basic(kInt), 0, -1, Argument(Basic(kInt), u"1", true), 0,
         u"\"做\"的\"参\"参数只能接受可写入的变量或参数"},
        {Basic(kInt), 1, -1, Argument(Basic(kInt), u"1", true), 1, u""},
        {Basic(kInt), 1, -1, named, 0, u"\"做\"的\"参\"参数只能接受立即数或常量"},
        {Basic(kInt), 2, 6, typeName, 1, u""},
        {Basic(kInt), 2, 6, named, 0, u"\"做\"的\"参\"参数只能接受数据类型"},
        {Basic(kInt), -1, 0, Argument(Basic(kLong)), 1, u""},
        {Basic(kInt), -1, 0, Argument(Basic(kDouble)), 1,
         u"将\"小数\"数据类型数据转换到\"通用整数型\"时存在数据精度损失的情况"},
        {Basic(kInt), -1, 0, Argument(Basic(kText)), 0, u"无法将数据类型\"文本型\"转换到\"通用整数型\""},
        {Basic(kInt), -1, 0, Argument(Class(counter)), 1, u""},
        {Basic(kInt), -1, 2, Argument(Basic(kText)), 0,
         u"无法将数据类型\"文本型\"转换到\"通用非文本基本型\""},
        {Basic(kInt), -1, 3, Argument(Basic(kText)), 1, u""},
        {Basic(kInt), -1, 4, Argument(Class(native)), 1, u""},
        {Basic(kInt), -1, 4, Argument(Class(money)), 0, u"无法将数据类型\"示例.参数.金额\"转换到\"本地类\""},
        {Basic(kInt), -1, 5, Argument(Class(money)), 1, u""},
        {Basic(kInt), -1, 12, Argument(ArrayOf(Class(money))), 1, u""},
        {Basic(kInt), -1, 12, Argument(Class(money)), 0,
         u"无法将数据类型\"示例.参数.金额\"转换到\"通用类数组\""},
        {Basic(kInt), -1, 14, Argument(ArrayOf(Basic(kText))), 1, u""},
    };
    // Result and message are both compared because acceptance can come with a message: 小数 given
    // for category 0 yields 1 together with a notice of lost precision. The streamed mode and
    // category identify the failing row.
    for (const Row& row : rows) {
        const auto [result, message] =
            Check(Parameter(row.parameterType, row.required, row.matching), row.argument);
        EXPECT_EQ(result, row.result) << row.required << " " << row.matching;
        EXPECT_EQ(message, row.message) << row.required << " " << row.matching;
    }
}

TEST_F(ArgumentResolutionTest, RulesOfThePreviousArgument) {
    CPrgElement* integer = Argument(Basic(kInt));
    CPrgElement* longer = Argument(Basic(kLong));
    // Category 15 wants the type of the argument before it, so 整数 after 整数 passes and 长整数 after 整数
    // does not.
    EXPECT_EQ(Check(Parameter(Basic(kInt), -1, 15), Argument(Basic(kInt)), integer).first, 1);
    EXPECT_EQ(Check(Parameter(Basic(kInt), -1, 15), Argument(Basic(kLong)), integer).second,
              u"为被调用方法\"做\"的参数\"参\"提供的参数值数据类型\"长整数\"与为其前方参数提供的参数值数据类"
              u"型\"整数\"不一致");
    // Category 16 is looser: 整数 and 长整数 go together in either order, but text after a number is
    // still refused.
    EXPECT_EQ(Check(Parameter(Basic(kInt), -1, 16), Argument(Basic(kLong)), integer).first, 1);
    EXPECT_EQ(Check(Parameter(Basic(kInt), -1, 16), Argument(Basic(kInt)), longer).first, 1);
    EXPECT_EQ(Check(Parameter(Basic(kInt), -1, 16), Argument(Basic(kText)), integer).first, 0);
    // Category 17 compares with the template argument of the class before it. A preceding 整数 has
    // no such class, so the argument is refused even though the two types are equal.
    EXPECT_EQ(Check(Parameter(Basic(kInt), -1, 17), Argument(Basic(kInt)), integer).second,
              u"为被调用方法\"做\"参数\"参\"的前一参数提供的参数值数据类型\"整数\"不为模板实现类");
    // One entry in the replacement list is enough for 金额 to count as a template implementation
    // class here. The entry is 整数, so 整数 passes after a 金额 value and 长整数 is refused.
    TEMPLATE_REPLACEMENT replacement{kInt, nullptr};
    DataOf(money)->MakeExtension().replacementTypes.Append(&replacement, sizeof replacement);
    CPrgElement* instance = Argument(Class(money));
    EXPECT_EQ(Check(Parameter(Basic(kInt), -1, 17), Argument(Basic(kInt)), instance).first, 1);
    EXPECT_EQ(Check(Parameter(Basic(kInt), -1, 17), Argument(Basic(kLong)), instance).second,
              u"为被调用方法\"做\"的参数\"参\"提供的参数值数据类型\"长整数\"与其前方参数值对应的模板参数数据"
              u"类型\"整数\"不一致");
}

TEST(PlaceholderResolutionTest, BooleanLiteralsAndNamePlaceholdersAreAppended) {
    CTestProject project;
    CPrgElementGroup* top = &project.NewDocument(u"示例.占位", u"p.tsq")->GetTopGroup();
    CPrgElement* cls = AddElement(top, kPrgKindClass, u"类");
    CPrgElement* member = AddChild(cls, 1, kPrgKindVariable, u"成员", u"整数");
    // Starts with text in it, so the test shows that the literals are added behind what the buffer
    // holds.
    CWString buffer(u"x = ");
    AppendBooleanLiteral(buffer, true, &project.helper);
    buffer.Append(u", ");
    AppendBooleanLiteral(buffer, false, &project.helper);
    EXPECT_EQ(std::u16string(buffer.GetText()), u"x = true, false");
    // The list and the code text are shared by all rows and never cleared, so each row is also
    // checked against what earlier rows left.
    CMPtrArray names;
    CWString code;
    struct Row {
        CPrgElement* element;
        bool fullType, standAlone;
        const char16_t* appended;
    };
    // The marks have a fixed order: the name, then the full-type mark, then the stand-alone
    // suffix. None of them contains the element's name, which is why the list beside the text is
    // needed.
    const Row rows[] = {{member, false, false, u"@<-=!n!=->"},
                        {member, false, true, u"@<-=!n!=->@<-=!op!=->n"},
                        {cls, true, false, u"@<-=!n!=->@<-=!fd!=->"},
                        {cls, true, true, u"@<-=!n!=->@<-=!fd!=->@<-=!op!=->n"}};
    std::u16string expected;
    for (const Row& row : rows) {
        if (row.fullType)
            WriteFullTypePlaceholder(row.element, names, code, row.standAlone);
        else
            WriteNamePlaceholder(row.element, names, code, row.standAlone);
        expected += row.appended;
        EXPECT_EQ(std::u16string(code.GetText()), expected);
        // The newest entry must be the element just written, so that the order of the list follows
        // the order of the placeholders in the text.
        EXPECT_EQ(names.GetAt(names.GetCount() - 1), row.element);
    }
    // Four rows give four entries: a row that writes two or three marks still adds its element
    // just once.
    EXPECT_EQ(names.GetCount(), 4);
}

}  // namespace
