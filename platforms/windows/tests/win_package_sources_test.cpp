// The package pass: package headers and sources with their guards, the routing of embedded lines into
// the four package writers with include and library names rewritten, the start document's static
// initialisation and import table, and documents of one name.
#include <gtest/gtest.h>

#include "model/compile/compiling_data.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "platforms/windows/cppgen/class_gen_context.h"
#include "platforms/windows/tests/win_generation_fixture.h"

namespace {

// Adds a second document made of nothing but embedded lines to the generation fixture, and a way
// back to its element tree, so that a test can run the routing again by itself with its own
// writers.
class WinPackageSources : public WinGenerationFixture {
protected:
    // A second document "lines.tsq" of the text lines (each an embedded line); generated.
    void GenerateLines(const std::vector<std::u16string>& lines) {
        std::u16string document = u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\r\n\r\n包 demo.lines\r\n\r\n";
        for (const std::u16string& line : lines) document += u"# @ " + line + u"\r\n";
        // The result isn't checked here: callers need the element tree the run leaves behind,
        // which they reach through LinesTop.
        Generate({{"main.tsq", WinProgram()}, {"lines.tsq", document}});
    }
    CPrgElementGroup& LinesTop() {
        for (std::int64_t i = 0; i < compiler.GetDocuments()->GetCount(); ++i) {
            const CPrgDocDataGroupEntry& entry = compiler.GetDocuments()->GetAt(i);
            // Matched by the end of the path, as the entries hold more than the bare file name.
            if (std::u16string_view(entry.path).ends_with(u"lines.tsq")) return entry.data->GetTopGroup();
        }
        // A reference has to be returned, so the first document stands in when no path matches.
        return compiler.GetDocuments()->GetAt(0).data->GetTopGroup();
    }
};

TEST_F(WinPackageSources, GoldensAndGuard) {
    ASSERT_TRUE(Generate({{"main.tsq", WinProgram()}, {"_main.tsq", ReadProgram("routing.tsq")}})) << Messages();
    ExpectGolden("qpkg__main.h", "routing_qpkg__main.h");
    ExpectGolden("qpkg__main.cpp", "routing_qpkg__main.cpp");
    // The file name is qpkg_ followed by the document's name, so _main gives two underscores while
    // main gives one. The guard drops the name's leading underscore.
    EXPECT_NE(Text("qpkg__main.h").find("#ifndef __QPKG_CORE_MAIN_H__\r\n"), std::string::npos);
    EXPECT_NE(Text("quarr_user_app.h").find("#include \"qpkg__main.h\"\r\n"), std::string::npos);
    EXPECT_FALSE(Exists("qpkg_main.h")) << "a document without header lines has no package header";
}

TEST_F(WinPackageSources, Routing) {
    // Empty files are enough, as only their existence counts: a quoted name found beside the
    // project becomes a path relative to the output folder, and one not found is written in angle
    // brackets.
    WriteFile(Folder(kBuildFolderProject) / "beside.h", "");
    WriteFile(Folder(kBuildFolderProject) / "beside.lib", "");
    struct Case {
        // The four texts are in the order of the writers passed to RouteEmbeddedLines.
        std::vector<std::u16string> lines;
        std::string namespaceSource, namespaceHeader, globalSource, globalHeader;
        int message;  // 0 for none
    };
    // In the first case y stands outside both tags and goes to the namespace source, x inside
    // global to the global source, and the include line inside both to the global header. Tag
    // lines are never written. A tag counts only when alone on its line or followed by a comment,
    // so "<include> int a;" passes as ordinary text, and so does a tag inside an open block
    // comment. Unclosed quotes, brackets and comments are reported, yet their lines are still
    // written.
    const Case cases[] = {
        {{u"<global>", u"<include>", u"#include <windows.h>", u"</include>", u"x;", u"</global>", u"y;"},
         "y;\r\n", "", "x;\r\n", "#include <windows.h>\r\n", 0},
        {{u"<include>  // header part", u"int a;", u"</include>"}, "", "int a;\r\n", "", "", 0},
        {{u"<include> int a;"}, "<include> int a;\r\n", "", "", "", 0},
        {{u"#include \"missing.h\""}, "#include <missing.h>\r\n", "", "", "", 0},
        {{u"#include \"beside.h\" // a comment"}, "#include \"../../sln/prj/beside.h\"\r\n", "", "", "", 0},
        {{u"#include < sys/x.h >"}, "#include <sys/x.h>\r\n", "", "", "", 0},
        {{u"#pragma comment (lib, \"x\\\\y.lib\")"}, "#pragma comment (lib, \"x/y.lib\")\r\n", "", "", "", 0},
        {{u"#pragma comment(lib,\"beside.lib\")"}, "#pragma comment(lib,\"../../sln/prj/beside.lib\")\r\n", "", "", "", 0},
        {{u"#include \"abc"}, "#include \"abc\r\n", "", "", "", 294},
        {{u"#include <abc"}, "#include <abc\r\n", "", "", "", 296},
        {{u"char c = 'a;"}, "char c = 'a;\r\n", "", "", "", 295},
        {{u"/* open", u"<include>"}, "/* open\r\n<include>\r\n", "", "", "", 297},
    };
    for (const Case& c : cases) {
        GenerateLines(c.lines);
        CPrgElementGroup& top = LinesTop();
        CGenCodeWriter writers[4];
        // Drops the messages of the full generation, so that those checked below come from this
        // routing call alone.
        caller.Reset();
        // The embedded lines start at element 1. Routing returns the index after the last line it
        // took, which here must be the end of the group.
        const std::int64_t next = compiler.RouteEmbeddedLines(compiler.GetFolder(kBuildFolderProjectOutput), top, 1,
                                                              {&writers[0], &writers[1], &writers[2], &writers[3]});
        const std::string shown = Utf8(c.lines[0]);
        EXPECT_EQ(next, top.GetCount()) << shown;
        EXPECT_EQ(Utf8(writers[0].GetText().GetText()), c.namespaceSource) << shown;
        EXPECT_EQ(Utf8(writers[1].GetText().GetText()), c.namespaceHeader) << shown;
        EXPECT_EQ(Utf8(writers[2].GetText().GetText()), c.globalSource) << shown;
        EXPECT_EQ(Utf8(writers[3].GetText().GetText()), c.globalHeader) << shown;
        if (c.message)
            EXPECT_NE(Messages().find(WinMessage(c.message)), std::string::npos) << shown << Messages();
        else
            EXPECT_EQ(Messages(), "") << shown;
    }
}

TEST_F(WinPackageSources, HeaderLineHoldingAClassByValue) {
    GenerateLines({u"<include>", u"Core c;", u"</include>"});
    CPrgElementGroup& top = LinesTop();
    // The lines start at element 1, so element 2 is "Core c;". The flag is set directly, which
    // makes the check depend on the routing alone and not on how an earlier pass finds such a
    // member.
    top.GetAt(2)->GetCompilingData()->flags2 |= PECD2_FOREIGN_CLASS_BY_VALUE;
    CGenCodeWriter writers[4];
    caller.Reset();
    // No line here names a file, so the folder has no effect on the output.
    compiler.RouteEmbeddedLines(u"\\", top, 1, {&writers[0], &writers[1], &writers[2], &writers[3]});
    EXPECT_NE(Messages().find(WinMessage(412)), std::string::npos) << Messages();
}

TEST_F(WinPackageSources, StartDocumentInitialisesTheClasses) {
    ASSERT_TRUE(Generate({{"main.tsq", WinProgram(u"CQuarrObject", u"CQuarrUserApp",
                                                  u"\r\n类 甲 <公开 @输出名 = \"Plain\" @强制输出 = 真>\r\n{\r\n"
                                                  u"    # @ <include>\r\n    # @ static void _sOnStaticInitExtra ();\r\n"
                                                  u"    # @ </include>\r\n}\r\n")}}))
        << Messages();
    const std::string source = Text("qpkg_main.cpp");
    // The object class comes first and only has its runtime class asserted, while Plain, which
    // declares the extra initialiser in its header lines, gets a real call.
    EXPECT_NE(source.find("static void _sOnClassesStaticInit ()\r\n{\r\n    assert ((CQuarrUserApp::CQuarrObject::"
                          "sGetRuntimeClass () != NULL));\r\n    Plain::_sOnStaticInit ();\r\n}\r\n"),
              std::string::npos)
        << source;
}

TEST_F(WinPackageSources, ImportTableNamesEachDllOnce) {
    AddDocument("main.tsq", nullptr);
    WriteFile(Folder(kBuildFolderProject) / "main.tsq",
              Utf8(WinProgram(u"CQuarrObject", u"CQuarrUserApp", u"\r\n类 甲 <公开 @强制输出 = 真>\r\n{\r\n}\r\n")));
    // Prepare and RunBuild are called one after the other here, so that the import list can be
    // filled in between them.
    ASSERT_EQ(Prepare(), 1);
    // DLL names are compared without regard to case, so kernel32.dll continues the KERNEL32.DLL
    // group and its row carries an empty name. Rows of one DLL must therefore stay together.
    // Quotes in a name are escaped, and a row with a NULL name ends the table.
    compiler.GetGenerationLists().importedFunctions = {
        {u"KERNEL32.DLL", nullptr, u"GetTickCount"}, {u"kernel32.dll", nullptr, u"@12"}, {u"my \"x\".dll", nullptr, u"Run"}};
    ASSERT_TRUE(compiler.RunBuild(&stop)) << Messages();
    // The table is named by the build's tag text, so the name is read from the compiler and not
    // written out here.
    const std::string table = Utf8(compiler.GetTagText().GetText());
    EXPECT_NE(Text("qpkg_main.cpp").find("EXTERN_FUNC_ITEM " + table + " [] =\r\n{\r\n"
                                         "    {  _T (\"KERNEL32.DLL\"),  \"GetTickCount\",  NULL  },\r\n"
                                         "    {  _T (\"\"),  \"@12\",  NULL  },\r\n"
                                         "    {  _T (\"my \\\"x\\\".dll\"),  \"Run\",  NULL  },\r\n"
                                         "    {  NULL,  \"\",  NULL  }\r\n};\r\n"),
              std::string::npos)
        << Text("qpkg_main.cpp");
    EXPECT_NE(Text("qpkg_main.h").find("extern EXTERN_FUNC_ITEM " + table + " [];\r\n"), std::string::npos);
}

// The start document comes last, so it takes the third name.
TEST_F(WinPackageSources, DocumentsOfOneNameAreNumberedApart) {
    auto lines = [](const char16_t* line) {
        return u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\r\n\r\n包 b.x\r\n\r\n# @ <include>\r\n# @ " +
               std::u16string(line) + u"\r\n# @ </include>\r\n";
    };
    // Only the part before the first dot counts, and case is ignored, so all three documents share
    // one name. The first keeps it plain and the others get _2 and _3, each with its own spelling
    // of the letters.
    ASSERT_TRUE(Generate({{"main.tsq", WinProgram()}, {"Main.x.tsq", lines(u"int g_nX;")}, {"main.y.tsq", lines(u"int g_nY;")}}))
        << Messages();
    EXPECT_NE(Text("qpkg_Main.h").find("int g_nX;"), std::string::npos);
    EXPECT_NE(Text("qpkg_main_2.h").find("int g_nY;"), std::string::npos);
    // The number has to be in the guard too. With equal guards, the second header would be skipped
    // wherever both are included.
    EXPECT_NE(Text("qpkg_main_2.h").find("_MAIN_2_H__\r\n"), std::string::npos) << Text("qpkg_main_2.h");
    EXPECT_TRUE(Exists("qpkg_main_3.cpp")) << "the start document";
    const std::string header = Text("quarr_user_app.h");
    EXPECT_NE(header.find("#include \"qpkg_Main.h\"\r\n#include \"qpkg_main_2.h\"\r\n"), std::string::npos) << header;
}

}  // namespace
