// The class generator over compiled programs: class headers (guards, heads, sections, structures), the
// special member functions in the package sources, the component-DLL entry points, and the orders of
// generated classes; goldens of a sample program.
#include <gtest/gtest.h>

#include <sstream>

#include "model/prg_attribute.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "platforms/windows/cppgen/class_gen_context.h"
#include "platforms/windows/cppgen/class_orderings.h"
#include "platforms/windows/cppgen/win_attribute_table.h"
#include "platforms/windows/tests/win_generation_fixture.h"

namespace {

// Tests build a small program with GenerateInMyApp and then look up single lines of the generated
// files. A lookup that finds nothing gives an empty string, so "no such line" is tested by
// comparing with "".
class CppClassGen : public WinGenerationFixture {
protected:
    // The line of the file that starts with the text (after blanks); empty when there is none.
    std::string LineWith(const std::string& file, const std::string& start) const {
        std::istringstream in(Text(file));
        for (std::string line; std::getline(in, line);) {
            // Generated files end lines with CR LF and getline removes only the LF; without this
            // every comparison with a whole line would fail.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // The npos test must come first, because substr throws on a line that is blank
            // throughout. rfind with position 0 is a prefix test. The line is returned with its
            // leading blanks, and only the first match counts.
            if (line.find_first_not_of(' ') != std::string::npos && line.substr(line.find_first_not_of(' ')).rfind(start, 0) == 0)
                return line;
        }
        return {};
    }
};

TEST_F(CppClassGen, SampleProgramGoldens) {
    ASSERT_TRUE(GenerateInMyApp(ReadProgram("classes.tsq"))) << Messages();
    for (const char* file : {"qcls_Form1.h", "qcls_Dlg.h", "qcls_Point.h", "qcls_Box.h", "qpkg_main.cpp"})
        ExpectGolden(file, std::string("classes_") + file);
}

TEST_F(CppClassGen, GuardsAndHeads) {
    ASSERT_TRUE(GenerateInMyApp(ReadProgram("classes.tsq"))) << Messages();
    EXPECT_EQ(LineWith("qcls_Form1.h", "#ifndef"), "#ifndef __QCLS_MYAPP_FORM1_H__");
    // The class is named _Dlg, yet its file name and guard carry Dlg without the leading
    // underscore.
    EXPECT_EQ(LineWith("qcls_Dlg.h", "#ifndef"), "#ifndef __QCLS_MYAPP_DLG_H__");
    EXPECT_EQ(LineWith("qcls_Dlg.h", "#endif"), "#endif  //__QCLS_MYAPP_DLG_H__");
    EXPECT_EQ(LineWith("qcls_Form1.h", "class"), "class Form1 : public CQuarrObject") << "the root base";
    // Looked up by __declspec because the prefix stands before the class keyword, so this head
    // doesn't start with "class".
    EXPECT_EQ(LineWith("qcls_Dlg.h", "__declspec"), "__declspec(novtable) class _Dlg : public Form1, public CMyMixin");
}

TEST_F(CppClassGen, PlatformAttributesByIdentifier) {
    ASSERT_TRUE(GenerateInMyApp(ReadProgram("classes.tsq"))) << Messages();
    const CPrgElement* dialog = FindClass(u"_Dlg");
    ASSERT_NE(dialog, nullptr);
    const struct {
        int id;
        const char* name;  // empty for none
    } cases[] = {{9, "@视窗.前缀文本"}, {10, "@视窗.后缀文本"}, {20, ""}, {0, ""}, {28, ""}};
    // A missing attribute is turned into an empty name, so found and not found share one
    // comparison. Identifier 20 is absent on _Dlg but present on Point below, which shows that the
    // result depends on the class asked about.
    for (const auto& c : cases) {
        const CPrgAttribute* found = FindPlatformAttribute(dialog, c.id);
        EXPECT_EQ(found ? Utf8(found->GetName()) : std::string(), c.name) << c.id;
    }
    const CPrgAttribute* structure = FindPlatformAttribute(FindClass(u"Point"), 20);
    ASSERT_NE(structure, nullptr);
    EXPECT_EQ(Utf8(structure->GetName()), "@视窗.结构类");
}

TEST_F(CppClassGen, SuffixForms) {
    struct Case {
        std::u16string suffix;
        std::string head;
        std::string constructor;  // the constructor line of the package source; empty for none
    };
    // A suffix starting with @ becomes the constructor's initializer list, with the blanks after
    // the @ dropped. Any other suffix is added to the head after the root base, and one of blanks
    // only adds nothing. m_nCount is declared nowhere, as only the generated text is examined.
    const Case cases[] = {
        {u"@  m_nCount (0)", "class Suffixed : public CQuarrObject", "Suffixed::Suffixed () : m_nCount (0)"},
        {u"public CMyMixin", "class Suffixed : public CQuarrObject, public CMyMixin", ""},
        {u"   ", "class Suffixed : public CQuarrObject", ""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(GenerateInMyApp(u"\r\n类 甲 <公开 @输出名 = \"Suffixed\" @强制输出 = 真 @视窗.后缀文本 = \"" + c.suffix +
                                    u"\">\r\n{\r\n}\r\n"))
            << Messages();
        EXPECT_EQ(LineWith("qcls_Suffixed.h", "class"), c.head);
        EXPECT_EQ(LineWith("qpkg_main.cpp", "Suffixed::Suffixed"), c.constructor);
        // The constructor is in exactly one place: either in the package source, when it has
        // initializers, or inline in the header. The first case therefore expects no inline line,
        // the other two expect one.
        EXPECT_EQ(LineWith("qcls_Suffixed.h", "inline_ Suffixed ()").empty(), !c.constructor.empty());
    }
}

TEST_F(CppClassGen, StructurePackingAndMembers) {
    // One build holds all the faulty classes and must fail as a whole. 甲 asks for packing 3, which
    // is refused with that number in the message; 乙 has a permitted packing of 0, but its only
    // member is of the class type 丙.
    ASSERT_FALSE(GenerateInMyApp(u"\r\n类 甲 <公开 @输出名 = \"Odd\" @视窗.结构类 = 3 @强制输出 = 真>\r\n{\r\n"
                                 u"    变量 x <公开 类型 = 整数>\r\n}\r\n\r\n"
                                 u"类 乙 <公开 @输出名 = \"Holder\" @视窗.结构类 = 0 @强制输出 = 真>\r\n{\r\n"
                                 u"    变量 c <公开 @输出名 = \"other\" 类型 = 丙>\r\n}\r\n\r\n"
                                 u"类 丙 <公开 @输出名 = \"Plain\" @强制输出 = 真>\r\n{\r\n}\r\n"));
    EXPECT_NE(Messages().find(WinMessage(354, 3)), std::string::npos) << Messages();
    EXPECT_EQ(LineWith("qcls_Odd.h", "struct S"), "") << "a rejected packing gives no structure";
    EXPECT_NE(Messages().find(WinMessage(356)), std::string::npos);
    EXPECT_NE(Messages().find(WinMessage(357)), std::string::npos) << "no member was left";
    EXPECT_EQ(LineWith("qcls_Holder.h", "#pragma"), "") << "packing 0 has no pragma";
}

TEST_F(CppClassGen, OwnAccessLabelKept) {
    ASSERT_TRUE(GenerateInMyApp(u"\r\n类 甲 <公开 @输出名 = \"Labelled\" @强制输出 = 真>\r\n{\r\n"
                                u"    # @ <include>\r\n    # @ private:\r\n    # @     int m_nInside;\r\n    # @ </include>\r\n}\r\n"))
        << Messages();
    // The generator has to open public: again after the included text, or the constructor would
    // fall under the class's own private: label. The text is searched as a whole with its CR LF,
    // since LineWith sees only one line at a time.
    const std::string header = Text("qcls_Labelled.h");
    EXPECT_NE(header.find("\r\n\r\nprivate:\r\n    int m_nInside;\r\n\r\npublic:\r\n    inline_ Labelled () { }"),
              std::string::npos)
        << header;
}

TEST_F(CppClassGen, StreamMethodsMustMatch) {
    const std::u16string load = u"    方法 读 <公开 @输出名 = \"LoadFromStream\" @强制输出 = 真>\r\n    {\r\n    }\r\n";
    const std::u16string declaredSave = u"    # @ <include>\r\n    # @ void SaveIntoStream (int);\r\n    # @ </include>\r\n";
    const std::u16string save = u"    方法 写 <公开 @输出名 = \"SaveIntoStream\" @强制输出 = 真>\r\n    {\r\n    }\r\n";
    struct Case {
        std::u16string members;
        bool message;
    };
    // A save method counts whether it is a generated method or a declaration in the included text.
    // One load with no save gives the message, one with one does not, and one with two, generated
    // and declared, gives it again.
    const Case cases[] = {{load, true}, {load + save, false}, {load + declaredSave, false},
                          {load + save + declaredSave, true}};
    for (const Case& c : cases) {
        // The result of the build is not checked, because only the presence of message 441
        // distinguishes the cases.
        GenerateInMyApp(u"\r\n类 甲 <公开 @输出名 = \"Streamed\" @强制输出 = 真>\r\n{\r\n" + c.members + u"}\r\n");
        EXPECT_EQ(Messages().find(WinMessage(441)) != std::string::npos, c.message) << Messages();
    }
}

TEST_F(CppClassGen, ExportEntriesOfAnInterfaceClass) {
    SetOption(u"project.result_type", u"3");
    ASSERT_TRUE(GenerateInMyApp(AddExportedPart() + u"\r\n类 甲 <公开 @输出名 = \"Exported\" @强制输出 = 真>\r\n{\r\n"
                                u"    # @ <include>\r\n    # @ BOOL _IsSelfEqualExtra (const Exported& o) const;\r\n    # @ </include>\r\n}\r\n"))
        << Messages();
    // The generated class is found again by its output name. Elements without compiling data are
    // passed over, since their declaration can't be asked for.
    CPrgElement* cls = nullptr;
    const CPrgDocDataGroupEntry& document = compiler.GetDocuments()->GetAt(0);
    CPrgElementGroup& top = document.data->GetTopGroup();
    for (std::int64_t i = 0; i < top.GetCount(); ++i)
        if (top.GetAt(i)->GetCompilingData() &&
            top.GetAt(i)->GetCompilingData()->Declaration().outName.GetText() == std::u16string(u"Exported"))
            cls = top.GetAt(i);
    ASSERT_NE(cls, nullptr);

    // A separate document to hold the interface copy of the class; the generator fills
    // interfaceClass while it writes the C++ code. The document is released at the end of the
    // test.
    CPrgDocData* interfaceDocument = new CPrgDocData(kPrgDocKindText);
    interfaceDocument->Clear();
    CPrgElement* interfaceClass = interfaceDocument->GetTopGroup().InsertNewElement(kPrgKindClass, 0);
    CGenCodeWriter globalSource, globalHeader, staticData, source;
    // The build above has its own use for this list. Emptying it makes the entries of this class
    // start at 0, which the loader calls checked below, (0) and (1), depend on.
    compiler.GetGenerationLists().comDllFunctions.clear();
    {
        CClassGenContext context(document, compiler, cls, FromOsPath(SourceFolder().string() + "/").c_str(), u"myapp",
                                 globalSource, globalHeader, staticData, interfaceClass);
        context.GenerateClass(source);
    }
    const std::vector<std::u16string>& functions = compiler.GetGenerationLists().comDllFunctions;
    ASSERT_EQ(functions.size(), 3u) << "creator, comparison and copy";
    // Only the start of the name is compared; what follows rw_ is left open.
    EXPECT_EQ(functions[0].rfind(u"myapp::Exported::rw_", 0), 0u) << Utf8(functions[0]);

    CWString suffix;
    interfaceClass->GetAttributeValueTextByName(u"@视窗.后缀文本", suffix);
    const std::string loader = Utf8(compiler.GetSettings().comDllLoaderName.GetText());
    // The first @ marks an initializer list, as in SuffixForms, and the rest, @sn<current_class>
    // (...), is the initializer itself. It gets function 0 from the loader, casts it to a creator
    // and calls it.
    EXPECT_EQ(Utf8(suffix.GetText()), "@@sn<current_class> (((CQuarrObject* (CALLBACK *) ())" + loader + " (0)) ())");

    std::vector<std::string> lines;
    const CPrgElementGroup* members = interfaceClass->GetChildGroupIfAny(1);
    for (std::int64_t i = 0; members && i < members->GetCount(); ++i) lines.push_back(Utf8(members->GetAt(i)->GetLineText()));
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "@begin");
    EXPECT_EQ(lines[1], "<include>");
    EXPECT_EQ(lines[3], "_BASE_QUARR_COM_INTERFACE_CODE");
    // The class declares _IsSelfEqualExtra in its included text, so the interface gets a
    // counterpart that calls the DLL. Index 1 is the comparison's place in the function list,
    // after the creator, and both objects are passed as their GetQuarrComObject values.
    EXPECT_EQ(lines[4], "inline_ BOOL _IsSelfEqualExtra (const @sn<current_class>& objCompare) const { return "
                        "((BOOL (CALLBACK *) (const CQuarrObject*, const CQuarrObject*))" + loader +
                            " (1)) (GetQuarrComObject (), objCompare.GetQuarrComObject ()); }");
    EXPECT_EQ(lines[6], "</include>");
    EXPECT_EQ(lines[7], "@end");
    interfaceDocument->Release();
}

// Classes of three documents: without a package, in a.y and in b.x, with instance-dependence numbers.
TEST(CppClassGenOrder, Orderings) {
    // The documents are held until the end because the class pointers refer to elements inside
    // them.
    std::vector<CPrgDocData*> documents;
    std::vector<CPrgElement*> classes;
    // Listed in neither expected order, so an array that merely kept the order of insertion would
    // fail both checks.
    const std::pair<const char16_t*, int> specs[] = {{u"b.x", 3}, {nullptr, 7}, {u"a.y", 5}};
    for (const auto& [package, depth] : specs) {
        CPrgDocData* document = new CPrgDocData(kPrgDocKindText);
        document->Clear();
        CWString report;
        const std::u16string head = package ? u"包 " + std::u16string(package) + u"\n\n" : u"";
        EXPECT_TRUE(document->LoadFromSourceText((u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n" + head + u"类 C\n{\n}\n").c_str(), &report));
        CPrgElementGroup& top = document->GetTopGroup();
        // The elements get by hand the compiling data that the two orders read. A package element
        // takes the package's name as its output name; without a package there is no such element,
        // so the null pointer is never used as a name.
        for (std::int64_t i = 0; i < top.GetCount(); ++i) {
            auto* data = new CPrgElementCompilingData();
            data->SetOutName(top.GetAt(i)->GetKind() == kPrgKindPackage ? package : u"C");
            data->MakeDeclaration().instanceTypeDepth = depth;
            top.GetAt(i)->SetCompilingData(data);
        }
        // The class is the last element of the text, whether or not a package comes before it.
        classes.push_back(top.GetAt(top.GetCount() - 1));
        documents.push_back(document);
    }
    CClassElementArraySortByInstanceDependenceNumber byDepth;
    CClassElementArraySortByPackageOutName byPackage;
    for (CPrgElement* cls : classes) {
        byDepth.Insert(&cls);
        byPackage.Insert(&cls);
    }
    // The largest number comes first: 7, 5, 3, which are classes 1, 2 and 0. By package the same
    // sequence results from none, a.y, b.x.
    EXPECT_EQ(byDepth.GetAt(0), classes[1]);
    EXPECT_EQ(byDepth.GetAt(1), classes[2]);
    EXPECT_EQ(byDepth.GetAt(2), classes[0]);
    EXPECT_EQ(byPackage.GetAt(0), classes[1]) << "no package sorts first";
    EXPECT_EQ(byPackage.GetAt(1), classes[2]);
    EXPECT_EQ(byPackage.GetAt(2), classes[0]);
    for (CPrgDocData* document : documents) document->Release();
}

}  // namespace
