// Method generation: declarations and definition heads with their calling conventions, returned
// references, functions that libraries implement (loaded at run time or linked) with structures written
// back, DLL export wrappers, the start method's prologue and a method missing from the import table.
#include <gtest/gtest.h>

#include "platforms/windows/cppgen/win_build_flags.h"
#include "platforms/windows/tests/win_generation_fixture.h"

namespace {

class CppMethods : public WinGenerationFixture {
protected:
    // CTest with the methods, and a structure class Struct and a class T.
    bool GenerateMethods() {
        // A prefix text starting with @ goes between the return type and the name, in the
        // declaration as well as in the definition head. Without the @, as with inline, it goes in
        // front of the return type and into the declaration only. Imp, Lnk and Buf are ordinary
        // methods at this point; the tests turn them into library functions later by setting
        // flags.
        return GenerateClassCase(
            u"    方法 Stat <公开 静态 @强制输出 = 真>\r\n    {\r\n    }\r\n"
            u"    方法 Conv <公开 @强制输出 = 真 @视窗.前缀文本 = \"@__stdcall\">\r\n    {\r\n    }\r\n"
            u"    方法 ConvSpec <公开 @强制输出 = 真 @视窗.前缀文本 = \"@__stdcall __declspec(noinline)\">\r\n    {\r\n    }\r\n"
            u"    方法 Inl <@强制输出 = 真 @视窗.前缀文本 = \"inline\" @视窗.后缀文本 = \"const\">\r\n    {\r\n    }\r\n"
            u"    方法 Ref <公开 类型 = T @强制输出 = 真>\r\n    {\r\n        变量 t <静态 类型 = T>\r\n        返回 (t)\r\n    }\r\n"
            u"    方法 Imp <公开 @强制输出 = 真 @视窗.前缀文本 = \"@WINAPI\">\r\n    参数 imps <类型 = Struct>\r\n    {\r\n    }\r\n"
            u"    方法 Lnk <公开 类型 = 整数 @强制输出 = 真>\r\n    参数 lnks <类型 = Struct>\r\n    参数 lnkt <类型 = 文本型>\r\n"
            u"    {\r\n        返回 (0)\r\n    }\r\n"
            u"    方法 Buf <公开 @强制输出 = 真>\r\n    参数 bytes <类型 = Bytes>\r\n    {\r\n    }\r\n",
            u"\r\n类 Mem <公开 @输出名 = \"CQuarrMem\" @别名 = \"CQuarrMem\">\r\n{\r\n}\r\n"
            u"\r\n类 Bytes <公开 @输出名 = \"Bytes\" 基础类 = Mem @强制输出 = 真>\r\n{\r\n}\r\n"
            u"\r\n类 Struct <公开 @输出名 = \"Struct\" @视窗.结构类 = 4 @强制输出 = 真>\r\n{\r\n    变量 x <公开 类型 = 整数>\r\n}\r\n"
            u"\r\n类 T <公开 @输出名 = \"T\" @强制输出 = 真>\r\n{\r\n}\r\n");
    }
    // Adds flags to a compiled element without clearing those already there. It has to run before
    // GenerateMethod, which reads them while writing the method.
    static void SetFlags(CPrgElement* element, std::uint64_t flags) {
        element->GetCompilingData()->MakeDeclaration().workingWords[0] |= flags;
    }
    // This overload for a writer hides the fixture's Lines, which takes a file name. Tests of this
    // class therefore have to write WinGenerationFixture::Lines to read a generated file.
    static std::string Lines(const CGenCodeWriter& writer) { return Utf8Lines(writer); }
};

TEST_F(CppMethods, DeclarationsAndHeads) {
    ASSERT_TRUE(GenerateMethods()) << Messages();
    const std::string header = WinGenerationFixture::Lines("qcls_CTest.h");
    const std::string source = WinGenerationFixture::Lines("qpkg_main.cpp");
    const struct {
        const char* declaration;
        const char* head;
    } cases[] = {
        {"    static void CALLBACK rg_Stat ();\n", "\nvoid CALLBACK CTest::rg_Stat ()\n{\n"},
        {"    void __stdcall rg_Conv ();\n", "\nvoid __stdcall CTest::rg_Conv ()\n{\n"},
        {"    void __stdcall __declspec(noinline) rg_ConvSpec ();\n", "\nvoid __stdcall __declspec(noinline) CTest::rg_ConvSpec ()\n{\n"},
        {"    inline void rg_Inl () const;\n", "\nvoid CTest::rg_Inl ()\n{\n"},
    };
    // inline and const appear in the declaration of rg_Inl but not in its head, while a calling
    // convention has to be the same in both places.
    for (const auto& c : cases) {
        EXPECT_NE(header.find(c.declaration), std::string::npos) << c.declaration << header;
        EXPECT_NE(source.find(c.head), std::string::npos) << c.head << source;
    }
    // The loop above has already looked for both method names, so a position of npos for a missing
    // name does not decide these two comparisons unnoticed.
    EXPECT_LT(header.find("rg_ConvSpec"), header.find("protected:")) << "public methods before the others";
    EXPECT_GT(header.find("rg_Inl"), header.find("protected:"));
}

TEST_F(CppMethods, ReferencesAndExternalFunctions) {
    ASSERT_TRUE(GenerateMethods()) << Messages();
    CPrgElement* cls = FindClass(u"CTest");
    CPrgElement* r = FindChild(cls, 1, u"rg_Ref");
    CPrgElement* i = FindChild(cls, 1, u"rg_Imp");
    CPrgElement* j = FindChild(cls, 1, u"rg_Lnk");
    ASSERT_TRUE(r && i && j);
    // The flags are set on methods that have already been compiled and written once. The calls of
    // GenerateMethod below then produce them again into the sections of the hand-made context.
    SetFlags(r, kWinFlagReturnsReference);
    SetFlags(i, kWinFlagDllImport);
    SetFlags(i->GetChildGroupIfAny(0)->GetAt(0), kWinFlagOutputParameter);
    SetFlags(j, kWinFlagStaticLibraryImport);
    SetFlags(j->GetChildGroupIfAny(0)->GetAt(0), kWinFlagOutputParameter);
    // Imp is put second on purpose: its position in this list becomes the index in the function
    // table, so the call below has to use [1] and not [0].
    compiler.GetGenerationLists().importedFunctions = {{u"other.dll", nullptr, u""}, {u"user32.dll", i, u""}};
    const std::string table = Utf8(compiler.GetTagText().GetText());
    HandContext hand(*this, cls);
    // The three methods share the definition section, so the searches below tell them apart by
    // their own names and lines.
    for (CPrgElement* method : {r, i, j}) hand.context.GenerateMethod(method);
    EXPECT_NE(Lines(hand.context.DeclSection(1)).find("T& rg_Ref ();\n"), std::string::npos)
        << Lines(hand.context.DeclSection(1));
    const std::string body = Lines(hand.context.DefSection(11));
    // The imported function, in the order of its lines.
    const std::size_t typedefAt = body.find("    typedef void (WINAPI *PFN_rg_Imp) (myapp::Struct::S* rg_imps);\n    Struct::S rw_");
    ASSERT_NE(typedefAt, std::string::npos) << body;
    // Sixty characters on is still inside the typedef line, which contains no rw_ itself, so the
    // next one found is the name of the temporary structure. It ends at the semicolon of its
    // declaration.
    const std::size_t nameAt = body.find("rw_", typedefAt + 60);
    const std::string temp = body.substr(nameAt, body.find(';', nameAt) - nameAt);
    // The object is first copied into the plain structure, whose address goes to the function
    // through the pointer from the table. SetStruct has to follow the call, since only then does
    // the structure hold what the function wrote. It is there because the parameter carries the
    // output flag.
    EXPECT_NE(body.find("    rg_imps.GetStruct (&" + temp + ");\n    ((PFN_rg_Imp)" + table + " [1].m_func) (&" + temp +
                        ");\n    rg_imps.SetStruct (&" + temp + ");\n}\n"),
              std::string::npos)
        << body;
    // The linked function with a result and a written-back structure.
    EXPECT_NE(Lines(hand.globalSource).find("extern \"C\" INT rg_Lnk (myapp::Struct::S* rg_lnks, const TCHAR* rg_lnkt);\n"),
              std::string::npos)
        << Lines(hand.globalSource);
    // The result is kept in a local, because the structure still has to be written back after the
    // call and before the return.
    const std::size_t resultAt = body.find("    INT rw_");
    ASSERT_NE(resultAt, std::string::npos) << body;
    // 8 is the length of "    INT ", so this takes the name up to the space before the equals
    // sign.
    const std::string result = body.substr(resultAt + 8, body.find(' ', resultAt + 8) - resultAt - 8);
    EXPECT_NE(body.find("    INT " + result + " = ::rg_Lnk (&"), std::string::npos) << body;
    // A text parameter is passed as its character pointer and is not written back, unlike the
    // flagged structure before it.
    EXPECT_NE(body.find(", rg_lnkt.GetText ());\n    rg_lnks.SetStruct (&"), std::string::npos) << body;
    EXPECT_NE(body.find(");\n    return " + result + ";\n}\n"), std::string::npos) << body;
}

TEST_F(CppMethods, ByteBuffersPassPointerAndSize) {
    ASSERT_TRUE(GenerateMethods()) << Messages();
    CPrgElement* cls = FindClass(u"CTest");
    CPrgElement* buf = FindChild(cls, 1, u"rg_Buf");
    ASSERT_NE(buf, nullptr);
    // This flag gives the declaration __declspec (dllimport), which the static library import of
    // rg_Lnk does without.
    SetFlags(buf, kWinFlagLinkedImport);
    HandContext hand(*this, cls);
    hand.context.GenerateMethod(buf);
    // One parameter of a class derived from the memory class turns into two, a pointer to the
    // bytes and their count. The comparison covers the whole global source, so the declaration has
    // to be the only thing written there.
    EXPECT_EQ(Lines(hand.globalSource),
              "extern \"C\" __declspec (dllimport) void rg_Buf (const BYTE* p_rg_bytes, const INT n_rg_bytes);\n");
    EXPECT_NE(Lines(hand.context.DefSection(11)).find("    ::rg_Buf (rg_bytes.GetPtr (), (INT)rg_bytes.GetSize ());\n"),
              std::string::npos)
        << Lines(hand.context.DefSection(11));
}

TEST_F(CppMethods, MethodMissingFromTheImportTable) {
    ASSERT_TRUE(GenerateMethods()) << Messages();
    CPrgElement* cls = FindClass(u"CTest");
    CPrgElement* i = FindChild(cls, 1, u"rg_Imp");
    SetFlags(i, kWinFlagDllImport);
    // The method is flagged as imported but has no entry in the list, so no table index can be
    // found for it.
    compiler.GetGenerationLists().importedFunctions.clear();
    HandContext hand(*this, cls);
    // Clearing the messages here makes sure that the one found below comes from this call of
    // GenerateMethod and not from the build before it.
    caller.Reset();
    hand.context.GenerateMethod(i);
    EXPECT_NE(Messages().find(WinMessage(279, 6)), std::string::npos) << Messages();
    // Without an index no call through the table may be written; the error message takes its
    // place.
    EXPECT_EQ(Lines(hand.context.DefSection(11)).find("m_func"), std::string::npos);
}

TEST_F(CppMethods, DuplicateDllExportIsReportedAndBothWrappersWritten) {
    SetOption(u"project.result_type", u"1");
    ASSERT_TRUE(GenerateMethods()) << Messages();
    CPrgElement* cls = FindClass(u"CTest");
    CPrgElement* j = FindChild(cls, 1, u"rg_Lnk");
    SetFlags(j, kWinFlagDllExport);
    HandContext hand(*this, cls);
    caller.Reset();
    // The first export of the name passes without a message. The second call with the same method
    // meets the name again and reports it.
    hand.context.GenerateMethod(j);
    EXPECT_EQ(Messages().find(WinMessage(415, u"rg_Lnk")), std::string::npos) << Messages();
    hand.context.GenerateMethod(j);
    EXPECT_NE(Messages().find(WinMessage(415, u"rg_Lnk")), std::string::npos) << Messages();
    const std::string wrappers = Lines(hand.globalSource);
    const std::size_t first = wrappers.find("extern \"C\" INT rw_");
    ASSERT_NE(first, std::string::npos) << wrappers;
    // The search starts one character after the first hit, so it needs a second wrapper. Both are
    // in the same text because the global source keeps growing over the two calls.
    EXPECT_NE(wrappers.find("extern \"C\" INT rw_", first + 1), std::string::npos) << wrappers;
    // The wrapper has a plain C signature, so it has to build the class-library objects itself: a
    // myapp::Struct for the structure pointer and a CQuarrString for the text. It then calls the
    // method with them and returns its result.
    EXPECT_NE(wrappers.find("(myapp::Struct::S* rg_lnks, const TCHAR* rg_lnkt)\n{\n    myapp::Struct rw_"), std::string::npos)
        << wrappers;
    EXPECT_NE(wrappers.find("    return myapp::CTest::rg_Lnk (rw_"), std::string::npos) << wrappers;
    EXPECT_NE(wrappers.find(", CQuarrString (rg_lnkt));\n}\n"), std::string::npos) << wrappers;
}

TEST_F(CppMethods, StartMethodPrologue) {
    AddDocument("main.tsq", nullptr);
    WriteFile(Folder(kBuildFolderProject) / "main.tsq", Utf8(WinProgram()));
    ASSERT_EQ(Prepare(), 1);
    // The list is filled after Prepare and before RunBuild, so the build finds an imported
    // function and writes the loading of the table into the start method.
    compiler.GetGenerationLists().importedFunctions = {{u"user32.dll", nullptr, u"MessageBeep"}};
    ASSERT_TRUE(compiler.RunBuild(&stop)) << Messages();
    const std::string table = Utf8(compiler.GetTagText().GetText());
    // The table is loaded first, and a failure leaves the method with 0 before any class set-up
    // runs. The static initialisation of the classes comes next and the program's own statements
    // last. Text is used here instead of Lines, so the line ends are compared as \r\n.
    EXPECT_NE(Text("qpkg_main.cpp").find("\r\n{\r\n    if (g_objQuarrApp.InitExternFuncTable (::" + table +
                                         ", TRUE) == FALSE)\r\n        return 0;\r\n    _sOnClassesStaticInit ();\r\n"
                                         "    return (0);\r\n}\r\n"),
              std::string::npos)
        << Text("qpkg_main.cpp");
}

}  // namespace
