// Tests of the value-conversion check (numeric types and their loss, literals, native integer aliases
// and their ranges, classes and the null object) and of the texts initial values are read from: choice
// indices and plain identifiers.
#include <gtest/gtest.h>

#include <string>

#include "compiler/attribute_checks.h"
#include "compiler/element_helpers.h"
#include "compiler/tests/program_builder.h"
#include "compiler/tests/test_back_end.h"

namespace {

// Checks whether a value may go into a target type and which message that produces, and separately
// how choice texts and plain names are read. The fixture prepares one class for each case and a
// method that holds the source nodes. A test makes a node with Source or NullObject and passes it
// to Check, which runs the context's conversion check and returns its result with the message.
// Result 1 means the conversion is allowed, even when a loss is reported; 0 means it is refused.
constexpr int kByte = 0, kShort = 1, kInt = 3, kDouble = 7, kText = 9;

class ValueConversionTest : public testing::Test {
protected:
    // The class derived has base as its base class, alias holds 0..255, and constant gets category
    // 4, whose classes do not take the null object. The method in holder only gives the source
    // nodes a parent.
    ValueConversionTest() {
        top = &project.NewDocument(u"示例.转换", u"a.tsq")->GetTopGroup();
        base = AddClass(u"基", 0);
        derived = AddClass(u"派生", 0);
        DataOf(derived)->MakeDeclaration().baseClass = base;
        alias = AddClass(u"字节范围", kAliasCategoryNativeInteger);
        DataOf(alias)->MakeDeclaration().valueRangeMin = 0;
        DataOf(alias)->MakeDeclaration().valueRangeMax = 255;
        constant = AddClass(u"颜色", 4);
        holder = AddElement(top, kPrgKindClass, u"用");
        method = AddChild(holder, 1, kPrgKindMethod, u"做");
    }

    CPrgElement* AddClass(const WCHAR* name, int aliasCategory) {
        CPrgElement* cls = AddElement(top, kPrgKindClass, name);
        DataOf(cls)->MakeDeclaration().aliasCategory = aliasCategory;
        return cls;
    }

    // A declared value of the type, or a literal of it when text is given.
    CPrgElement* Source(CDataTypeRef type, const WCHAR* literal = nullptr) {
        CPrgElement* node = AddChild(method, 1, kPrgKindStatement, literal ? literal : u"值");
        node->SetMethodType(kPrgStatementLeaf);
        DataOf(node)->dataType = type;
        // The flag makes the node's name count as the value itself, so the check can judge 100 and
        // not just the whole range of int.
        if (literal) DataOf(node)->flags |= PECD_IMMEDIATE_VALUE;
        return node;
    }

    CPrgElement* NullObject() {
        CPrgElement* node = AddChild(method, 1, kPrgKindStatement, u"空对象");
        node->SetMethodType(kPrgStatementLeaf);
        // The node gets no data type; the node id is what marks it as the null object.
        DataOf(node)->nodeId = kNodeIdNullObject;
        return node;
    }

    // The check's result, and the one message it reported (empty when none).
    std::pair<int, std::u16string> Check(const CDataTypeRef& target, CPrgElement* source) {
        // Messages of earlier checks would otherwise be counted below and returned as this one's.
        project.helper.messages.clear();
        // The check receives the address of the local pointer, so if it puts another node there,
        // the caller's pointer does not change.
        const int result = project.context.CheckValueConversion(target, &source, holder);
        EXPECT_LE(project.helper.messages.size(), 1u);
        return {result, project.helper.messages.empty() ? u"" : project.helper.messages[0].text};
    }

    static CDataTypeRef Basic(int id) { return CDataTypeRef{id}; }
    static CDataTypeRef Class(CPrgElement* cls) {
        CDataTypeRef type;
        type.classElement = cls;
        return type;
    }

    CTestProject project;
    CPrgElementGroup* top;
    CPrgElement *base, *derived, *alias, *constant, *holder, *method;
};

TEST_F(ValueConversionTest, NumericTypesConvertAndReportWhatTheyLose) {
    struct Row {
        int source;
        const WCHAR* literal;
        int target;
        int result;
        const char16_t* message;
    };
    // Int to short reports a loss for an unknown value and for 70000, which is above 32767, but
    // not for 100. 3.5 loses its fraction in an int. Text and numbers do not convert in either
    // direction, and the message then says so.
    const Row rows[] = {
        {kInt, nullptr, kShort, 1, u"将\"整数\"数据类型数据转换到\"短整数\"时存在数据精度损失的情况"},
        {kShort, nullptr, kInt, 1, u""},
        {kInt, u"100", kShort, 1, u""},
        {kInt, u"70000", kShort, 1,
         u"将\"整数\"数据类型数据\"70000\"转换到\"短整数\"时存在数据精度损失的情况"},
        {kDouble, u"3.5", kInt, 1, u"将\"小数\"数据类型数据\"3.5\"转换到\"整数\"时存在数据精度损失的情况"},
        {kInt, u"3", kDouble, 1, u""},
        {kText, nullptr, kInt, 0, u"无法将数据类型\"文本型\"转换到\"整数\""},
        {kInt, nullptr, kText, 0, u"无法将数据类型\"整数\"转换到\"文本型\""},
    };
    for (const Row& row : rows) {
        const auto [result, message] = Check(Basic(row.target), Source(Basic(row.source), row.literal));
        EXPECT_EQ(result, row.result) << row.source << " to " << row.target;
        EXPECT_EQ(message, row.message) << row.source << " to " << row.target;
    }
}

TEST_F(ValueConversionTest, AnIntegerAliasLosesWhatLeavesTheOtherRange) {
    // 0..255 lies within short, so nothing is reported. A signed byte ends at 127, so the next
    // check must report a loss.
    EXPECT_EQ(Check(Basic(kShort), Source(Class(alias))), (std::pair<int, std::u16string>{1, u""}));
    EXPECT_EQ(Check(Basic(kByte), Source(Class(alias))).second,
              u"将\"示例.转换.字节范围\"数据类型数据转换到\"字节\"时存在数据精度损失的情况");
    // The literal decides and not its int type: 200 is within 0..255 and passes silently, while
    // 300 is outside and still converts with result 1.
    EXPECT_EQ(Check(Class(alias), Source(Basic(kInt), u"200")).second, u"");
    EXPECT_EQ(Check(Class(alias), Source(Basic(kInt), u"300")).first, 1);
    EXPECT_EQ(Check(Class(alias), Source(Basic(kText))).first, 0);
}

TEST_F(ValueConversionTest, ClassesTakeTheirDerivedClassesAndTheNullObjectWhenTheyAreReferences) {
    // A derived class goes where its base is expected; the next check shows that the reverse is
    // refused.
    EXPECT_EQ(Check(Class(base), Source(Class(derived))).first, 1);
    EXPECT_EQ(Check(Class(derived), Source(Class(base))).first, 0);
    EXPECT_EQ(Check(Class(base), NullObject()).first, 1);
    EXPECT_EQ(Check(Class(constant), NullObject()).first, 0);
    EXPECT_EQ(Check(Basic(kText), NullObject()).first, 1);  // 0x80: the null object may stand for text
    // 0x141 has bit 0x80 clear, unlike the project's initial 0xB5, so the null object no longer
    // stands for text.
    project.environment.targetTraits = 0x141;
    EXPECT_EQ(Check(Basic(kText), NullObject()).first, 0);
}

TEST_F(ValueConversionTest, ArraysConvertOnlyToOpenArraysOfTheSameElementType) {
    // The type open keeps its default dimension size, while fixed asks for 3 elements and source
    // has 2. A different element type, or a target that is no array, is refused as well.
    CDataTypeRef open = Basic(kInt), fixed = Basic(kInt), source = Basic(kInt), texts = Basic(kText);
    open.dimensionCount = fixed.dimensionCount = source.dimensionCount = texts.dimensionCount = 1;
    fixed.dimensions[0] = 3;
    source.dimensions[0] = 2;
    EXPECT_EQ(Check(open, Source(source)).first, 1);
    EXPECT_EQ(Check(fixed, Source(source)).first, 0);
    EXPECT_EQ(Check(texts, Source(source)).first, 0);
    EXPECT_EQ(Check(Basic(kInt), Source(source)).first, 0);
    // Bit 0x20 is clear in 0x1C8, so the null object may stand for an array. The traits are then
    // put back to the initial value, where the bit is set.
    project.environment.targetTraits = 0x1C8;
    EXPECT_EQ(Check(open, NullObject()).first, 1);
    project.environment.targetTraits = 0xB5;  // 0x20: the null object is no array
    EXPECT_EQ(Check(open, NullObject()).first, 0);
}

TEST(InitialValueTextTest, AChoiceIsFoundByItsTextOrItsIndex) {
    struct Row {
        const WCHAR* choices;
        const WCHAR* value;
        int index;
    };
    // Indices start at 0. The second row shows that empty lines are not counted and that spaces
    // around both choice and value are ignored. A number is taken as an index only within the
    // list: "1" fits two choices, "2" and "-1" do not.
    const Row rows[] = {
        {u"东\n西\n南", u"西", 1}, {u"东\n\n 西 \n", u" 西", 1}, {u"东\n西", u"1", 1}, {u"东\n西", u"2", -1},
        {u"东\n西", u"-1", -1},    {u"东\n西", u"北", -1},       {u"", u"东", -1},     {u"东", u"", -1},
    };
    for (const Row& row : rows)
        EXPECT_EQ(IndexOfChoice(row.choices, row.value), row.index) << std::u16string(row.value).size();
}

TEST(InitialValueTextTest, APlainIdentifierIsNamesJoinedByPointsAndNoWordOfTheLanguage) {
    struct Row {
        const WCHAR* text;
        bool plain;
    };
    // "a." fails because no name follows the point, and "1a" because a name cannot begin with a
    // digit. "整数" and "真" are well formed but are words of the language, a type and a literal.
    const Row rows[] = {
        {u"上限", true}, {u"颜色.红", true}, {u"_a1", true},   {u"1a", false}, {u"a.", false},
        {u"a b", false}, {u"", false},       {u"整数", false}, {u"真", false}, {u"\"x\"", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(IsPlainIdentifierName(row.text), row.plain) << std::u16string(row.text).size();
}

}  // namespace
