// Tests of the type and name helpers: which integer types hold the values of which (both bounds),
// type letters, output names with their package, the emitted test and the conversion-method look-up.
#include "compiler/type_helpers.h"

#include <gtest/gtest.h>

#include <string>

#include "compiler/tests/program_builder.h"
#include "compiler/tests/test_back_end.h"

namespace {

// Checks the type and name helpers on small class declarations built directly in a document,
// without running a compile. The fixture supplies a package and adds classes of a chosen alias
// category; the tests then set output names, flags and member types on the element data. Range and
// letter rules are checked through tables of rows, while naming, emission and conversion look-up
// are checked step by step, often by changing one element and asking again. The constants are
// basic type ids and match the order of the back end's native type names.
constexpr int kByte = 0, kShort = 1, kChar = 2, kInt = 3, kLong = 5, kFloat = 6, kDouble = 7, kBool = 8,
              kText = 9;

CDataTypeRef Basic(int id) { return CDataTypeRef{id}; }
// Only the class is set; the other fields keep their defaults, so the reference is neither an
// array nor a chosen basic type.
CDataTypeRef Class(CPrgElement* cls) {
    CDataTypeRef type;
    type.classElement = cls;
    return type;
}

// Google Test builds a new fixture for each test, so classes and flags set in one test do not
// reach the next. The pointer top refers into a document owned by project.
class TypeHelpersTest : public testing::Test {
protected:
    TypeHelpersTest() { top = &project.NewDocument(u"示例.类型", u"a.tsq")->GetTopGroup(); }

    CPrgElement* AddClass(const WCHAR* name, int aliasCategory) {
        CPrgElement* cls = AddElement(top, kPrgKindClass, name);
        // Category 0 makes an ordinary class; the tests pass the named categories for native and
        // constant classes.
        DataOf(cls)->MakeDeclaration().aliasCategory = aliasCategory;
        return cls;
    }
    // Both bounds belong to the range: 0 and 255 describe a type that holds 255 but not 256.
    CPrgElement* RangeAlias(const WCHAR* name, std::int64_t min, std::int64_t max) {
        CPrgElement* cls = AddClass(name, kAliasCategoryNativeInteger);
        DataOf(cls)->MakeDeclaration().valueRangeMin = min;
        DataOf(cls)->MakeDeclaration().valueRangeMax = max;
        return cls;
    }

    CTestProject project;
    CPrgElementGroup* top;
};

// A range fits when its minimum is not below and its maximum not above the other's. Short is
// -32768..32767 and char 0..65535, so neither holds the other. Where a side has no range, as with
// boolean, text or an ordinary class, the answer is true: there is nothing to object to, which
// does not mean that the values convert.
TEST_F(TypeHelpersTest, ARangeIsWithinAnotherOnlyWhenBothBoundsFit) {
    const CDataTypeRef octet = Class(RangeAlias(u"八位", 0, 255));
    const CDataTypeRef small = Class(RangeAlias(u"小", -10, 10));
    const CDataTypeRef plainClass = Class(AddClass(u"普通", 0));
    struct Row {
        // The field wider is the type asked to hold the other; in the rows that expect false it
        // may well be the smaller one.
        CDataTypeRef wider, narrower;
        // With unsignedBytes the byte type counts as 0..255 instead of -128..127. That is why char
        // holds it only with the flag set, and 0..255 likewise.
        bool unsignedBytes, within;
        const char* what;
    };
    const Row rows[] = {
        // Equal widths with different minima hold each other's values neither way.
        {Basic(kShort), Basic(kChar), false, false, "short holds char"},
        {Basic(kChar), Basic(kShort), false, false, "char holds short"},
        {Basic(kInt), Basic(kChar), false, true, "int holds char"},
        {Basic(kChar), Basic(kByte), false, false, "char holds signed byte"},
        {Basic(kChar), Basic(kByte), true, true, "char holds unsigned byte"},
        {Basic(kShort), Basic(kByte), true, true, "short holds unsigned byte"},
        {Basic(kByte), Basic(kShort), false, false, "byte holds short"},
        {Basic(kLong), Basic(kInt), false, true, "long holds int"},
        {Basic(kInt), Basic(kLong), false, false, "int holds long"},
        {Basic(kDouble), Basic(kLong), false, true, "double holds long"},
        {Basic(kFloat), Basic(kDouble), false, false, "float holds double"},
        {Basic(kDouble), Basic(kFloat), false, true, "double holds float"},
        {Basic(kLong), Basic(kFloat), false, false, "long holds float"},
        {Basic(kBool), Basic(kInt), false, true, "boolean has no range"},
        {Basic(kInt), Basic(kText), false, true, "text has no range"},
        {plainClass, Basic(kInt), false, true, "an ordinary class has no range"},
        {octet, Basic(kByte), true, true, "0..255 holds unsigned byte"},
        {octet, Basic(kByte), false, false, "0..255 holds signed byte"},
        {Basic(kByte), octet, false, false, "signed byte holds 0..255"},
        {Basic(kShort), octet, false, true, "short holds 0..255"},
        {octet, small, false, false, "0..255 holds -10..10"},
        {Basic(kByte), small, false, true, "byte holds -10..10"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(IsRangeWithin(row.wider, row.narrower, row.unsignedBytes), row.within) << row.what;
}

TEST_F(TypeHelpersTest, EveryTypeHasItsLetter) {
    // A constant class takes the letter of the type of its constants: text here, so it answers S
    // and not the C of an ordinary class.
    CPrgElement* textConstants = AddClass(u"文本常量", kAliasCategoryConstantClass);
    DataOf(textConstants)->MakeDeclaration().constClassType = kText;
    struct Row {
        CDataTypeRef type;
        WCHAR letter;
    };
    // Case carries meaning: n is the int type and N a native integer alias, F is float and f
    // double, w a native class and W a native struct. A reference with nothing set falls back to
    // C, like an ordinary class.
    const Row rows[] = {
        {Basic(kByte), u'b'},
        {Basic(kShort), u's'},
        {Basic(kChar), u'c'},
        {Basic(kInt), u'n'},
        {Basic(4), u'p'},
        {Basic(kLong), u'l'},
        {Basic(kFloat), u'F'},
        {Basic(kDouble), u'f'},
        {Basic(kBool), u'B'},
        {Basic(kText), u'S'},
        {Class(AddClass(u"程序本地", kAliasCategoryProgramNative)), u'w'},
        {Class(AddClass(u"本地", kAliasCategoryNativeClass)), u'w'},
        {Class(AddClass(u"结构", kAliasCategoryNativeStruct)), u'W'},
        {Class(RangeAlias(u"范围", 0, 9)), u'N'},
        {Class(AddClass(u"值", kAliasCategoryNativeValue)), u'v'},
        {Class(AddClass(u"参考", kAliasCategoryNativeReference)), u'r'},
        {Class(textConstants), u'S'},
        {Class(AddClass(u"普通", 0)), u'C'},
        {CDataTypeRef{}, u'C'},
    };
    for (const Row& row : rows) {
        CWString name;
        EXPECT_EQ(GetTypeLetter(row.type), row.letter) << std::u16string(row.type.GetName(name)).size();
    }
}

// What counts is the package, not the document: the class is in a.tsq and its first referrer in
// b.tsq, yet the name stays bare because both packages agree in name and output name.
TEST_F(TypeHelpersTest, AScopedOutputNameCarriesThePackageUnlessTheReferrerSharesIt) {
    CPrgElement* cls = AddClass(u"甲", 0);
    DataOf(cls)->SetOutName(u"Jia");
    DataOf(top->GetAt(0))->SetOutName(u"pkg");
    CPrgElementGroup* same = &project.NewDocument(u"示例.类型", u"b.tsq")->GetTopGroup();
    CPrgElementGroup* other = &project.NewDocument(u"示例.别处", u"c.tsq")->GetTopGroup();
    DataOf(same->GetAt(0))->SetOutName(u"pkg");
    DataOf(other->GetAt(0))->SetOutName(u"other");
    CPrgElement* user = AddElement(same, kPrgKindClass, u"乙");
    // One buffer serves all the calls, so each result is copied into a string before the next call
    // can overwrite it.
    CWString buffer;
    EXPECT_EQ(std::u16string(GetScopedOutName(cls, user, u".", false, buffer)), u"Jia");
    EXPECT_EQ(std::u16string(GetScopedOutName(cls, same->GetAt(0), u".", false, buffer)), u"Jia");
    EXPECT_EQ(std::u16string(GetScopedOutName(cls, other->GetAt(0), u"::", false, buffer)), u"pkg::Jia");
    // Without a referrer there is no shared package, so the prefix is written; the empty separator
    // joins it directly as "pkgJia".
    EXPECT_EQ(std::u16string(GetScopedOutName(cls, nullptr, u"", false, buffer)), u"pkgJia");
    DataOf(cls)->MakeExtension().altOutName.Assign(u"std::string");
    // When the alternative name is asked for, it is returned whole, without package or separator.
    // With the flag off, the next call ignores it and builds the scoped name as before.
    EXPECT_EQ(std::u16string(GetScopedOutName(cls, other->GetAt(0), u".", true, buffer)), u"std::string");
    EXPECT_EQ(std::u16string(GetScopedOutName(cls, other->GetAt(0), u".", false, buffer)), u"pkg.Jia");
}

TEST_F(TypeHelpersTest, OutputNameAndHashPreferTheAlternativeNameWhenAsked) {
    CPrgElement* cls = AddClass(u"甲", 0);
    DataOf(cls)->SetOutName(u"Jia");
    std::uint32_t hash = 0;
    EXPECT_EQ(std::u16string(GetOutNameAndHash(cls, true, &hash)), u"Jia");
    // For the ordinary output name the hash has to equal the one stored in the declaration.
    EXPECT_EQ(hash, DataOf(cls)->Declaration().outNameHash);
    DataOf(cls)->MakeExtension().altOutName.Assign(u"ab");
    EXPECT_EQ(std::u16string(GetOutNameAndHash(cls, true, &hash)), u"ab");
    // The hash multiplies by 5 and adds each unit: 97 for "a", then 5 * 97 + 98 = 583 for "ab".
    // Setting the lowest bit keeps it from being zero, and the mask clears the top bit; 583 is odd
    // and small, so neither changes it.
    EXPECT_EQ(hash, ((5u * u'a' + u'b') | 1u) & 0x7fffffffu);
    EXPECT_EQ(std::u16string(GetOutNameAndHash(cls, false, &hash)), u"Jia");
}

// Each element is asked before any mark is set, and the two refused ones that get a mark are asked
// again. The marks differ: the aliased class needs the component-export bit in flags2, the member
// the emitted bit in flags.
TEST_F(TypeHelpersTest, OrdinaryClassesAreEmittedUnlessTemplateBasesOthersOnlyWhenMarked) {
    CPrgElement* ordinary = AddClass(u"普通", 0);
    CPrgElement* templateBase = AddClass(u"模板", 0);
    DataOf(templateBase)->flags |= PECD_TEMPLATE_BASE;
    CPrgElement* aliased = AddClass(u"别名", kAliasCategoryNativeClass);
    DataOf(aliased)->MakeExtension().altOutName.Assign(u"Native");
    CPrgElement* member = AddChild(ordinary, 1, kPrgKindVariable, u"数", u"整数");
    DataOf(member);
    EXPECT_TRUE(IsEmitted(ordinary));
    EXPECT_FALSE(IsEmitted(templateBase));
    EXPECT_FALSE(IsEmitted(aliased));
    EXPECT_FALSE(IsEmitted(member));
    DataOf(aliased)->flags2 |= PECD2_COMPONENT_EXPORT;
    DataOf(member)->flags |= PECD_EMITTED;
    EXPECT_TRUE(IsEmitted(aliased));
    EXPECT_TRUE(IsEmitted(member));
}

// A to-conversion belongs to the source class and is found by its return type; a from-conversion
// belongs to the target class and is found by its parameter's type. Both need their mark.
TEST_F(TypeHelpersTest, ConversionMethodsComeFromTheTextTablesOrTheMarkedMembers) {
    CPrgElement* money = AddClass(u"金额", 0);
    CPrgElement* toInt = AddChild(money, 1, kPrgKindMethod, u"到整数", u"整数");
    DataOf(toInt)->dataType = Basic(kInt);
    DataOf(toInt)->flags2 |= PECD2_TO_CONVERSION;
    // Its return type would fit a conversion to long, but it has no mark, so that look-up has to
    // give null.
    CPrgElement* unmarked = AddChild(money, 1, kPrgKindMethod, u"到长整数", u"长整数");
    DataOf(unmarked)->dataType = Basic(kLong);
    CPrgElement* fromLong = AddChild(money, 1, kPrgKindMethod, u"从长整数");
    DataOf(fromLong)->flags2 |= PECD2_FROM_CONVERSION;
    DataOf(AddChild(fromLong, 0, kPrgKindVariable, u"值", u"长整数"))->dataType = Basic(kLong);
    CPrgElement* textToInt = AddClass(u"读数", 0);
    // The table is indexed by the target's basic type. The look-up only hands the entry back, so a
    // class element serves here as a recognizable pointer.
    project.context.fromTextMethods[kInt] = textToInt;

    CPrgCompileContext& context = project.context;
    EXPECT_EQ(context.FindConversionMethod(Class(money), Basic(kInt)), toInt);
    EXPECT_EQ(context.FindConversionMethod(Class(money), Basic(kLong)), nullptr);
    EXPECT_EQ(context.FindConversionMethod(Basic(kLong), Class(money)), fromLong);
    // The types must match exactly: the class offers a conversion from long, and an int is not
    // widened to reach it.
    EXPECT_EQ(context.FindConversionMethod(Basic(kInt), Class(money)), nullptr);
    EXPECT_EQ(context.FindConversionMethod(Basic(kText), Basic(kInt)), textToInt);
    // No registered text conversion: none, without looking at any class.
    EXPECT_EQ(context.FindConversionMethod(Basic(kText), Basic(kShort)), nullptr);
    // One dimension turns the type into an array of texts, and the entry registered for text to
    // int must not be used for it.
    CDataTypeRef texts = Basic(kText);
    texts.dimensionCount = 1;
    EXPECT_EQ(context.FindConversionMethod(texts, Basic(kInt)), nullptr);
}

}  // namespace
