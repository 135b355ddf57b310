// Pass kinds of classes, the C++ literals of values and member references of the C++ back end.
#include <gtest/gtest.h>

#include <string>

#include "model/compile/compiling_data.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "platforms/windows/build/pw_compiler.h"
#include "platforms/windows/cppgen/class_gen_context.h"
#include "platforms/windows/cppgen/cpp_type_helpers.h"
#include "port/text_codec.h"

namespace {

// Gives an element the compiling data that a build would otherwise have attached, with just its
// output name filled in. The pointer is returned so that a test can set further fields on the data
// the element now holds.
CPrgElementCompilingData* DataWithName(CPrgElement* element, const WCHAR* outName) {
    auto* data = new CPrgElementCompilingData();
    data->SetOutName(outName);
    element->SetCompilingData(data);
    return data;
}

TEST(CppTypeHelpers, PassKinds) {
    CPrgDocData* document = new CPrgDocData(kPrgDocKindText);
    document->Clear();
    CWString report;
    ASSERT_TRUE(document->LoadFromSourceText(u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n包 a\n\n类 C\n{\n}\n", &report));
    // Entry 0 of the top group is the package, so the class is entry 1.
    CPrgElement* cls = document->GetTopGroup().GetAt(1);
    CPrgElementCompilingData* data = DataWithName(cls, u"C");
    // The position in this array is the alias category, from 0 to 7. Categories 0 and 4 both give
    // a program object, and 1 and 2 both give a native class.
    const CppPassKind expected[] = {kPassProgramObject, kPassNativeClass, kPassNativeClass, kPassNativeStruct,
                                    kPassProgramObject, kPassNativeInteger, kPassNativeValue, kPassNativeReference};
    CDataTypeRef type;
    type.classElement = cls;
    for (int category = 0; category <= 7; ++category) {
        // The same data object is changed in each round, so the pass kind has to be worked out
        // from the current category at each call.
        data->MakeDeclaration().aliasCategory = category;
        EXPECT_EQ(GetClassPassKind(cls), expected[category]) << category;
        EXPECT_EQ(IsTextOrQuarrObjectType(type), expected[category] == kPassProgramObject) << category;
        // The comparison relies on the order of the enumerators: the kinds up to kPassNativeStruct
        // count as objects, those after it do not. Moving an enumerator would change the meaning
        // of this check.
        EXPECT_EQ(IsTextOrObjectType(type), expected[category] <= kPassNativeStruct) << category;
    }
    CDataTypeRef text;
    // Type 9 is text. It has no class element, so it has to be accepted through its type number
    // alone.
    text.basicTypeId = 9;
    EXPECT_TRUE(IsTextOrQuarrObjectType(text));
    document->Release();
}

TEST(CppTypeHelpers, LongTextLiteralsBecomePieces) {
    std::u16string out;
    // 1200 characters make pieces of 500, 500 and 200, each in its own _T ( ), which the C++
    // compiler joins again as neighbouring literals.
    AppendTextLiteral(u"\"" + std::u16string(1200, u'x') + u"\"", out);
    const std::u16string joint = u"\") _T (\"";
    const std::size_t first = out.find(joint);
    const std::size_t second = out.find(joint, first + 1);
    ASSERT_NE(second, std::u16string::npos);
    EXPECT_EQ(out.find(joint, second + 1), std::u16string::npos) << "three pieces";
    // The first piece is _T ( with 4 characters, the opening quote and 500 letters, so its closing
    // quote stands at position 505.
    EXPECT_EQ(first, 4 + 501u) << "_T ( and the quote with 500 characters";
    // The last 203 characters are the opening quote, the remaining 200 letters, the closing quote
    // and the bracket.
    EXPECT_EQ(out.substr(out.size() - 203), u"\"" + std::u16string(200, u'x') + u"\")");

    // The 500th counted character is the backslash of an escape: the cut comes after the escape.
    out.clear();
    // After 499 letters the backslash is number 500. Cutting right there would leave it in front
    // of the closing quote and separate it from its n, so the piece takes one character more.
    AppendTextLiteral(u"\"" + std::u16string(499, u'x') + u"\\n" + std::u16string(10, u'y') + u"\"", out);
    EXPECT_NE(out.find(u"\\n\") _T (\"yyyyyyyyyy\")"), std::u16string::npos) << std::string(out.begin(), out.end());

    out.clear();
    // Exactly 500 letters fill one piece. Only the closing quote is left after them, and that must
    // not start a piece of its own.
    AppendTextLiteral(u"\"" + std::u16string(500, u'x') + u"\"", out);
    EXPECT_EQ(out.find(joint), std::u16string::npos) << "the last two characters are never split off";
}

TEST(CppTypeHelpers, AttributeValues) {
    struct Case {
        std::u16string value;
        // Number of the basic type the value is written for; -1 stands for none, and the value
        // then passes through unchanged.
        int type;
        // Wraps a text literal in _CT2 as well.
        bool setter;
        // Asks for a literal that shows its type by itself: 5 becomes 5ll for type 5, and 2
        // becomes 2.0f for type 6 or 2.0 for type 7. A value with an exponent, such as 1e5, stays
        // as it is.
        bool force;
        std::u16string literal;
    };
    // Only 真 gives TRUE; another word such as 是 gives FALSE. 5000000000 does not fit into 32 bits
    // and gets its ll even for type 3 without force, whereas 7 stays plain there. Types 0 and 1
    // are written with a cast in front of the number.
    const Case cases[] = {
        {u"真", 8, false, false, u"TRUE"},
        {u"假", 8, false, false, u"FALSE"},
        {u"是", 8, false, false, u"FALSE"},
        {u"\"ab\"", 9, false, false, u"_T (\"ab\")"},
        {u"\"ab\"", 9, true, false, u"_CT2 (_T (\"ab\"))"},
        {u"'a'", 3, false, false, u"_T ('a')"},
        {u"7", 0, false, false, u"(S_BYTE)7"},
        {u"7", 1, false, false, u"(SHORT)7"},
        {u"7", 3, false, false, u"7"},
        {u"5000000000", 5, false, false, u"5000000000ll"},
        {u"5000000000", 3, false, false, u"5000000000ll"},
        {u"5", 5, false, true, u"5ll"},
        {u"1.5", 6, false, false, u"1.5f"},
        {u"2", 6, false, false, u"2"},
        {u"2", 6, false, true, u"2.0f"},
        {u"1e5", 6, false, true, u"1e5"},
        {u"2", 7, false, true, u"2.0"},
        {u"1E5", 7, false, true, u"1E5"},
        {u"2.5", 7, false, true, u"2.5"},
        {u"x", -1, false, true, u"x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatAttributeValue(c.value, c.type, c.setter, c.force), c.literal)
            << std::string(c.value.begin(), c.value.end()) << " " << c.type;
}

TEST(CppTypeHelpers, MemberRefNameAndParameters) {
    CPrgDocData* document = new CPrgDocData(kPrgDocKindText);
    document->Clear();
    CWString report;
    ASSERT_TRUE(document->LoadFromSourceText(u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n包 a\n\n"
                                             u"类 C\n{\n    变量 m <类型 = 整数>\n\n    方法 f\n    参数 a <类型 = 整数>\n    参数 b <类型 = 整数>\n"
                                             u"    参数 t <类型 = 文本型>\n    参数 d <类型 = D @视窗.前缀文本 = \"const \">\n    {\n    }\n}\n\n"
                                             u"类 D\n{\n    变量 n <类型 = 整数>\n}\n",
                                             &report))
        << Utf16ToUtf8(report.GetText(), static_cast<std::size_t>(report.GetLength()));
    CPrgElementGroup& top = document->GetTopGroup();
    DataWithName(top.GetAt(0), u"pkg");
    CPrgElement* c = top.GetAt(1);
    CPrgElement* d = top.GetAt(2);
    DataWithName(c, u"C");
    DataWithName(d, u"D");
    CPrgElement* m = c->GetChildGroupIfAny(1)->GetAt(0);
    CPrgElement* n = d->GetChildGroupIfAny(1)->GetAt(0);
    DataWithName(m, u"m_own");
    DataWithName(n, u"m_other");
    CPWCompiler compiler;
    CPrgDocDataGroupEntry entry;
    CGenCodeWriter a, b, s;
    // The context belongs to class C in package pkg, and the names below are formed from that
    // point of view.
    CClassGenContext context(entry, compiler, c, u"\\out\\", u"pkg", a, b, s, nullptr);
    CWString name;
    // A member of the context's own class needs no qualifier, while one of another class is
    // written with its class name in front.
    EXPECT_EQ(std::u16string(context.GetMemberRefName(m, name)), u"m_own");
    EXPECT_EQ(std::u16string(context.GetMemberRefName(n, name)), u"D::m_other");
    CDataTypeRef type;
    type.classElement = d;
    // The third argument decides whether the package name is put in front as a namespace.
    EXPECT_EQ(std::u16string(context.GetTypeClassName(type, false, true, name)), u"pkg::D");
    EXPECT_EQ(std::u16string(context.GetTypeClassName(type, false, false, name)), u"D");

    // Group 1 lists the members in source order, so the variable m is entry 0 and the method f
    // entry 1. The parameters of the method are in its group 0.
    CPrgElement* method = c->GetChildGroupIfAny(1)->GetAt(1);
    const CPrgElementGroup* parameters = method->GetChildGroupIfAny(0);
    ASSERT_EQ(parameters->GetCount(), 4);
    // Two integers, a text and, with -1, a type given by its class element instead of a number.
    const int types[] = {3, 3, 9, -1};
    const char16_t* names[] = {u"a", u"b", u"t", u"d"};
    for (int i = 0; i < 4; ++i) {
        CPrgElementCompilingData* data = DataWithName(parameters->GetAt(i), names[i]);
        data->dataType.basicTypeId = types[i];
        if (types[i] < 0) data->dataType.classElement = d;
    }
    // Only b gets the reference modifier, so that a and b differ in nothing else.
    parameters->GetAt(1)->SetModifiers(parameters->GetAt(1)->GetModifiers() | PRG_MOD_REFERENCE);
    // a is passed by value and b by reference because of its modifier. Text and class objects
    // become references without one. The prefix text is put directly in front of the type, which
    // is why it brings its own space in "const ".
    EXPECT_EQ(std::u16string(context.BuildParamList(method, name)), u"INT a, INT& b, CQuarrString& t, const D& d");
    document->Release();
}

}  // namespace
