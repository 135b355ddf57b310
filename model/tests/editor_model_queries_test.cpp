// The read-only questions the editor asks of the program model: texts derived from attributes, data
// type display texts, element tests, searches across a project's documents and the lookup record.
#include <gtest/gtest.h>

#include <string>

#include "base/lang_table.h"
#include "model/name_lookup_result.h"
#include "model/prg_data_type.h"
#include "model/tests/doc_group_fixture.h"
#include "model/tests/sample_document.h"
#include "model/wstring_ops.h"

// The text of "@默认值" is given back only when it is one plain value: the null object, a dotted
// name, quoted text, a number or a boolean. An expression such as "1 + 2" or a name ending in a
// dot gives empty text.
TEST(EditorModelQueries, InitialValueTextOfParameters) {
    SampleDocument s;
    struct Case {
        const char16_t* value;
        const char16_t* expected;
    } cases[] = {
        {u"空对象", u"空对象"}, {u"甲.乙.丙", u"甲.乙.丙"}, {u"\"文本\"", u"\"文本\""}, {u"12", u"12"},
        {u"真", u"真"},         {u"1 + 2", u""},          {u"甲.", u""},            {u"", u""},
    };
    for (const Case& c : cases) {
        // The old records are removed so that each case reads only its own value.
        s.params[0]->RemoveAttributes(0, s.params[0]->GetAttributeCount());
        s.params[0]->AddAttribute(u"@默认值", c.value);
        EXPECT_EQ(std::u16string(s.params[0]->GetInitialValueText()), c.expected);
    }
    s.vars[0]->AddAttribute(u"@默认值", u"1");  // not a parameter
    EXPECT_EQ(std::u16string(s.vars[0]->GetInitialValueText()), u"");
    // Null is accepted and gets class 0.
    EXPECT_EQ(ClassifyValueText(nullptr), 0);
}

// The name length leaves out the dimensions and the blank before them: "包.类甲 [3]" gives 4, the
// length of "包.类甲". A caller can use it to split the name from the brackets.
TEST(EditorModelQueries, DataTypeDisplayText) {
    struct Case {
        const char16_t* type;
        const char16_t* text;
        std::int64_t nameLength;
    } cases[] = {
        {u"整数", u"整数", 2},
        {u"整数[10]", u"整数 [10]", 2},
        {u"类甲", u"类甲", 2},
        {u"包.类甲[3]", u"包.类甲 [3]", 4},
    };
    for (const Case& c : cases) {
        CPrgDataType type;
        ASSERT_EQ(type.ParseText(c.type), 0) << std::u16string(c.type).size();
        CWString out;
        std::int64_t length = -1;
        EXPECT_EQ(std::u16string(type.GetText(out, &length)), c.text);
        EXPECT_EQ(length, c.nameLength);
    }
    // An open dimension after a sized one, as the model may hold it.
    CPrgDataType type;
    type.typeIndex = kLangIdInt;
    type.dimensionCount = 2;
    // Only the first dimension gets a size. The second is written as empty brackets, and the blank
    // stands only before the first bracket.
    type.dimensions[0] = 10;
    CWString out;
    // The length pointer may be null when only the text is wanted.
    EXPECT_EQ(std::u16string(type.GetText(out, nullptr)), u"整数 [10][]");
}

TEST(EditorModelQueries, DocCategory) {
    SampleDocument s;
    CWString out;
    // The value may be quoted or bare. In the first case the backslash and "n" are two characters
    // of the quoted value; read as a line break they end the category, so "other = 1" does not
    // become part of it.
    struct Case {
        const char16_t* value;
        const char16_t* category;
    } cases[] = {
        {u"\"category = 工具\\nother = 1\"", u"工具"},
        {u"category = 直接", u"直接"},
        {u"other = 1", u""},
        {u"\"\"", u""},
    };
    for (const Case& c : cases) {
        s.package->RemoveAttributes(0, s.package->GetAttributeCount());
        s.package->AddAttribute(u"@文档", c.value);
        EXPECT_EQ(std::u16string(s.package->GetDocCategory(out)), c.category);
    }
    // A category belongs to the package element; a class gives empty text. The package name, by
    // contrast, can be asked of an element deep in the document, here a method.
    EXPECT_EQ(std::u16string(s.classA->GetDocCategory(out)), u"");
    EXPECT_EQ(std::u16string(s.method->GetDocPackageName()), u"示例.包");
}

TEST(EditorModelQueries, TemplateMethods) {
    SampleDocument s;
    s.method->SetModifiers(PRG_MOD_STATIC);
    // A static method counts as a template method when its first parameter has one of the types
    // "模板类型1" to "模板类型8" or the method's own class, bare or with its package. The same class name
    // under another package does not count.
    struct Case {
        const char16_t* firstParameterType;
        bool isTemplate;
    } cases[] = {
        {u"模板类型1", true}, {u"模板类型8", true}, {u"模板类型9", false},
        {u"类甲", true},      {u"示例.包.类甲", true}, {u"别的.类甲", false}, {u"整数", false},
    };
    for (const Case& c : cases) {
        s.params[0]->SetDataTypeText(c.firstParameterType);
        EXPECT_EQ(s.method->IsTemplateMethod(), c.isTemplate);
    }
    // A type that passed above is put back, so the removed static modifier alone decides the
    // answer.
    s.params[0]->SetDataTypeText(u"模板类型1");
    s.method->SetModifiers(0);
    EXPECT_FALSE(s.method->IsTemplateMethod()) << "not static";
}

TEST(EditorModelQueries, BuiltinStatements) {
    SampleDocument s;
    const int ifRow = 44;
    // The row number is written out, so this stops the test if the table's rows shift.
    ASSERT_EQ(std::u16string(KeywordInfoTable[ifRow].name), u"如果");
    EXPECT_TRUE(s.ifStatement->IsBuiltinStatement(ifRow));
    CPrgElementGroup* body = s.method->GetChildGroup(1);
    // The keyword must end where the word ends: "如果x" is another name. Leading blanks are skipped,
    // and an element that is not a statement gives false.
    EXPECT_FALSE(body->AddStatementFormat(u"如果x")->IsBuiltinStatement(ifRow));
    EXPECT_TRUE(body->AddStatementFormat(u"  如果 x")->IsBuiltinStatement(ifRow));
    EXPECT_FALSE(s.method->IsBuiltinStatement(ifRow));
}

TEST(EditorModelQueries, EmbeddedMethodName) {
    SampleDocument s;
    // One letter and 63 more make 64 characters, the longest name accepted; adding "c" makes 65,
    // and the answer is empty text.
    const std::u16string name64 = u"a" + std::u16string(63, u'b');
    struct Case {
        std::u16string table;
        std::u16string name;
    } cases[] = {
        {u"name = run_1", u"run_1"},
        {u"name = " + name64, name64},
        {u"name = " + name64 + u"c", u""},
        {u"name = 1run", u""},
        {u"name = 中文", u""},
        {u"flags = 1\nname = first\nname = second", u"first"},
        {u"name = 1bad\nname = good", u""},  // only the first "name" decides
    };
    CWString out;
    for (const Case& c : cases) {
        s.method->RemoveAttributes(0, s.method->GetAttributeCount());
        s.method->AddAttribute(u"@嵌入式方法", c.table.c_str());
        EXPECT_EQ(std::u16string(s.method->GetEmbeddedMethodName(out)), c.name);
    }
}

TEST(EditorModelQueries, ElementTestsAndNameTable) {
    SampleDocument s;
    EXPECT_TRUE(s.params[0]->IsParameter());
    EXPECT_FALSE(s.vars[0]->IsParameter());
    EXPECT_TRUE(s.vars[0]->CanHaveValueText());
    EXPECT_FALSE(s.params[0]->CanHaveValueText());
    EXPECT_TRUE(s.vars[0]->HasValidName());
    s.vars[1]->SetName(u"//乙");
    // A name starting with "//" is not a valid one, although characters follow the slashes.
    EXPECT_FALSE(s.vars[1]->HasValidName());
    s.getter->SetMethodType(kPrgMethodPropertySetter);
    EXPECT_TRUE(s.getter->IsPropertySetter());
    s.getter->SetMethodType(kPrgMethodEventDefinition);
    s.getter->SetName(u"事件");
    CPrgElementGroup* members = s.classB->GetChildGroup(1);
    // The search takes the name together with its hash, and both must come from the same text.
    EXPECT_EQ(members->FindEventByName(u"事件", HashWideText(u"事件")), s.getter);
    EXPECT_EQ(members->FindEventByName(u"别的", HashWideText(u"别的")), nullptr);

    // "整数" (row 3) and "整数型" would both fit; the earlier row wins whatever its length.
    EXPECT_EQ(LookupBuiltinNamePrefix(u"整数abc", 10), &KeywordInfoTable[3]);
    EXPECT_EQ(LookupBuiltinNamePrefix(u"长整数", 3), &KeywordInfoTable[5]);
    // The second argument limits how many characters may be read. With 1, the two characters of
    // "整数" cannot match; a limit of 10 past the end of a shorter text does no harm to the match.
    EXPECT_EQ(LookupBuiltinNamePrefix(u"整数", 1), nullptr);
    EXPECT_EQ(LookupBuiltinNamePrefix(u"整数", 0), nullptr);
    EXPECT_TRUE(TextFromChar(0).IsEmpty());

    CMMem buffer;
    buffer.Append("abc", 3);
    // The size becomes 0 while a block may still be held. Detaching then gives null and leaves
    // capacity 0, so the caller has nothing to free.
    buffer.SetSize(0);
    EXPECT_EQ(buffer.DetachBlock(), nullptr);
    EXPECT_EQ(buffer.GetCapacity(), 0);
}

TEST(EditorModelQueries, NameLookupResultReleasesItsDocumentList) {
    struct Documents : CCommonRefBase {};
    auto* documents = new Documents;
    // Two references now exist, one for the test and one that the record will give up. After
    // Free() the count must be back at 1, and the test releases the last one itself.
    documents->AddRef();
    NameLookupResult record;
    // Init() marks the indexes and positions as "none" with -1, since 0 is a valid index.
    NameLookupResult::Init(&record);
    EXPECT_EQ(record.index, -1);
    EXPECT_EQ(record.documentIndex, -1);
    EXPECT_EQ(record.resolutionPositions[0], -1);
    record.documents = documents;
    record.text.Append("x", 1);
    NameLookupResult::Free(&record);
    EXPECT_EQ(documents->GetRefCount(), 1);
    EXPECT_EQ(record.documents, nullptr);
    EXPECT_EQ(record.text.GetSize(), 0);
    documents->Release();
}

class EditorModelQueriesProject : public DocGroupFixture {};

TEST_F(EditorModelQueriesProject, DerivedClassesAndMethodsAcrossDocuments) {
    CPrgElement* base = AddDocumentWithClass(u"甲.包", u"基");
    // This second document carries the same package name as the base class, so the bare "基" and
    // the full "甲.包.基" both mean that class. "乙.包.基" names another package and does not count.
    CPrgDocData* own = NewDocument(u"甲.包");
    CPrgElement* sameBare = AddClass(own, u"子一", true, u"基");
    CPrgElement* sameQualified = AddClass(own, u"子二", true, u"甲.包.基");
    AddClass(own, u"无关", true, u"乙.包.基");
    Add(own);
    CPrgDocData* other = NewDocument(u"丙.包");
    CPrgElement* otherBare = AddClass(other, u"子三", true, u"基");
    Add(other);
    CPrgDocData* shadowing = NewDocument(u"丁.包");
    AddClass(shadowing, u"基");  // its own 基: the bare name means that one
    AddClass(shadowing, u"子四", true, u"基");
    Add(shadowing);

    CMPtrArray derived;
    // The three hits are "子一", "子二" and "子三", in the order in which the documents were added. "子四"
    // is left out because its own document has a class "基".
    ASSERT_EQ(group.FindDerivedClasses(base, derived), 3);
    EXPECT_EQ(derived.GetAt(0), sameBare);
    EXPECT_EQ(derived.GetAt(1), sameQualified);
    EXPECT_EQ(derived.GetAt(2), otherBare);
    EXPECT_EQ(group.FindClassInPackage(u"子二", own->GetPackageElement()), sameQualified);
    // The search stays within the given package: "子三" exists, but in "丙.包".
    EXPECT_EQ(group.FindClassInPackage(u"子三", own->GetPackageElement()), nullptr);

    // A method found in the base class; the class's own method of the same name wins.
    CPrgElement* inBase = base->GetChildGroup(1)->InsertNewElement(kPrgKindMethod, 0);
    inBase->SetName(u"运行");
    EXPECT_EQ(group.FindMethodInClass(sameBare, u"运行"), inBase);
    CPrgElement* inChild = sameBare->GetChildGroup(1)->InsertNewElement(kPrgKindMethod, 0);
    inChild->SetName(u"运行");
    EXPECT_EQ(group.FindMethodInClass(sameBare, u"运行"), inChild);
    // An empty name or a null class finds nothing.
    EXPECT_EQ(group.FindMethodInClass(sameBare, u""), nullptr);
    EXPECT_EQ(group.FindMethodInClass(nullptr, u"运行"), nullptr);
}
