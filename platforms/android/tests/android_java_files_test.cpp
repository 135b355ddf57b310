// The Java files of a build: import attributes and embedded imports, embedded classes each in a file
// of its own with its line map, the messages of malformed embedded text, and classes of one build that
// land on the same file.
#include <filesystem>
#include <map>
#include <vector>

#include "compiler/debug_info_object.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "platforms/android/tests/android_build_fixture.h"
#include "platforms/android/tests/java_compile_check.h"

namespace {

namespace fs = std::filesystem;

// What the build's Java writer left: the source folder, and the ids of Extra.java's lines and of the
// document's top elements.
struct WrittenJava {
    fs::path sourceFolder;
    std::vector<std::uint64_t> lineIds;
    std::vector<std::uint64_t> topIds;
    // Starts as true so that the expected false can come just from a record that was found.
    bool isLibrary = true;
    bool importAttributeLeft = false;  // the package still carries "@java.导入"
};
// Kept at file level because the writer callback captures nothing. BuildWith's callback resets it
// on each run; if the callback does not run, the values of the build before stay.
WrittenJava written;

// A program whose startup class is a service (no window: the layout classes are not needed), with the
// package attributes and the lines after the package line.
std::u16string ServiceProgram(const std::u16string& packageAttributes, const std::u16string& lines) {
    // The attributes are put straight after the output name, so they must start with a space, and
    // the lines must bring their own "\r\n". The top elements are the package, then one for each
    // added line, then the service and the startup class.
    return u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\r\n\r\n包 测试.安卓 <@输出名 = \"com.demo.app\"" +
           packageAttributes + u">\r\n\r\n" + lines +
           u"\r\n类 服务 <公开 @输出名 = \"@AndComService\">\r\n{\r\n}\r\n\r\n"
           u"类 启动类 <公开 基础类 = 服务>\r\n{\r\n}\r\n";
}

class AndroidJavaFiles : public AndroidBuildFixture {
protected:
    // Builds the program with the package attributes and the lines after the package line; the Java
    // files written, by their path below the Java source folder.
    std::map<std::string, std::string> BuildWith(const std::u16string& packageAttributes,
                                                 const std::u16string& lines) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the build reads it.
        std::ofstream(Folder(kBuildFolderProject) / "demo.tsq", std::ios::binary)
            << Utf8(ServiceProgram(packageAttributes, lines));
        // Later builds of the same test reuse the document and differ just in the file's text.
        if (documentPaths.empty()) AddDocument("demo.tsq", nullptr);
        // The callback runs inside the build, while documents and debug information can be reached
        // through the compiler. It copies ids and flags instead of pointers, so the test can
        // compare them after the build.
        compiler.javaWriter = [](CPACompiler& c) {
            // Generating comes first, because what is read below is the state the Java writer
            // leaves behind: the line records and a possibly removed import attribute.
            c.GenerateJavaFiles();
            written = WrittenJava();
            written.sourceFolder = fs::path(ToOsPath(c.GetActiveFolder(kActiveJavaSource).GetText()));
            const CPrgElementGroup& top = c.GetDocuments().GetAt(0).data->GetTopGroup();
            for (std::int64_t i = 0; i < top.GetCount(); ++i) written.topIds.push_back(top.GetAt(i)->GetId());
            CWString value;
            written.importAttributeLeft = top.GetAt(0)->GetAttributeValueTextByName(u"@java.导入", value);
            // When no Extra.java was recorded, lineIds stays empty and isLibrary stays true.
            if (const CResultSourceFileDebugInfo* record =
                    c.GetDebugInfo()->FindResultSourceFile(u"com.demo.app", u"Extra.java")) {
                for (std::int64_t i = 0; i < record->GetLineCount(); ++i)
                    written.lineIds.push_back(record->GetLineElementId(i));
                written.isLibrary = record->IsLibrary();
            }
        };
        Build();
        std::map<std::string, std::string> files;
        // If the callback never set the folder, the path is empty and the result is an empty map
        // instead of an exception from the iterator.
        if (fs::exists(written.sourceFolder))
            for (const auto& entry : fs::recursive_directory_iterator(written.sourceFolder))
                if (entry.is_regular_file())
                    files[fs::relative(entry.path(), written.sourceFolder).string()] = ReadFile(entry.path());
        return files;
    }
    // The messages of kinds 2 and 3 of the last build, leaving out the output name's warning and the
    // missing APK stage's error.
    std::vector<std::string> Problems() const {
        // The messages keep the order in which they were reported, so the tests can compare whole
        // lists.
        std::vector<std::string> texts;
        for (const auto& m : caller.messages)
            if ((m.kind == 2 || m.kind == 3) && m.text != AndroidMessage(kPaMsgApkNotBuilt) &&
                m.text.find("QuarrUserApp") == std::string::npos)
                texts.push_back(m.text);
        return texts;
    }
};

}  // namespace

TEST_F(AndroidJavaFiles, EmbeddedClassBecomesAFileWithSortedImportsAndItsLineMap) {
    // The two names of the attribute arrive unsorted and are merged with the embedded static
    // import, which goes last. Both comments disappear, including the one that spans two embedded
    // lines. The braces inside the string and inside the comment must not count, or the class
    // would end one line early; with them ignored, "int x;" is what remains outside the class and
    // is reported.
    const auto files = BuildWith(u" @java.导入 = \"android.widget.*, android.view.View\"",
                                 u"# @ import static android.util.Log.*; // logging\r\n"
                                 u"# @ /* classes\r\n# @    follow */ public class Extra {\r\n"
                                 u"# @     String s = \"}\"; /* } */\r\n# @ }\r\n# @ int x;\r\n");
    ASSERT_EQ(files.size(), 3u);  // with the two generated classes
    ASSERT_EQ(files.count("com/demo/app/Extra.java"), 1u);
    EXPECT_EQ(files.at("com/demo/app/Extra.java"),
              "\r\npackage com.demo.app;\r\n\r\n"
              "import android.view.View;\r\nimport android.widget.*;\r\nimport static android.util.Log.*;\r\n\r\n"
              " public class Extra {\r\n    String s = \"}\"; \r\n}\r\n");
    EXPECT_EQ(Problems(), std::vector<std::string>{AndroidMessage(kPaMsgExtraEmbeddedText, u"int x;")});
    // Top elements: the package, the import line, the comment's first line, then the class lines.
    ASSERT_GE(written.topIds.size(), 7u);
    // The first seven lines of the file (blank, package, blank, three imports, blank) have no
    // source line of their own and are mapped to the element on which the class begins. The three
    // class lines after them map to elements 3, 4 and 5.
    const std::uint64_t declaring = written.topIds[3];
    const std::vector<std::uint64_t> expected = {declaring, declaring, declaring, declaring, declaring,
                                                 declaring, declaring, written.topIds[3], written.topIds[4],
                                                 written.topIds[5]};
    EXPECT_EQ(written.lineIds, expected);
    // With an id of 0 the comparison above could not tell a mapped line from one without a mark.
    EXPECT_NE(declaring, 0u);
    EXPECT_FALSE(written.isLibrary);
    // Valid import names leave the attribute on the package.
    EXPECT_TRUE(written.importAttributeLeft);
    // Where a Java compiler is present, the generated source is compiled as well; an empty result
    // means it had no complaints.
    if (CanCompileJava())
        EXPECT_EQ(CompileJava({written.sourceFolder / "com/demo/app/Extra.java"}, folder.OsFile("javac")), "");
}

TEST_F(AndroidJavaFiles, MalformedImportsAndEmbeddedTextGiveTheirMessages) {
    // A case may give several messages: the open quote in "'a; }" swallows the closing brace, so
    // the opening brace is reported too. Stray statements are gathered into one message, from the
    // first to the last with their line breaks. An import without a semicolon is reported and left
    // out, but the class is still written. In the first case the import of android.view.View is
    // followed directly by a blank line, which proves that the valid android.widget.* was dropped
    // with the name before it.
    const struct {
        std::u16string attributes, lines;
        std::vector<std::string> problems;
        const char* importLine;  // expected in Extra.java when not null
    } cases[] = {
        // The first invalid name drops the rest of its attribute.
        {u" @java.导入 = \"android.view.View, android..View, android.widget.*\"",
         u"# @ class Extra { }\r\n",
         {AndroidMessage(kPaMsgImportNameInvalid, u"android..View")},
         "import android.view.View;\r\n\r\nclass Extra { }"},
        {u"", u"# @ import x.y\r\n# @ class Extra { }\r\n", {AndroidMessage(kPaMsgImportWithoutSemicolon)},
         "package com.demo.app;\r\n\r\n\r\nclass Extra { }"},
        {u"", u"# @ import ;\r\n", {AndroidMessage(kPaMsgImportNameInvalid, u";")}, nullptr},
        {u"", u"# @ package a.b;\r\n", {AndroidMessage(kPaMsgPackageStatementEmbedded)}, nullptr},
        {u"", u"# @ /* open\r\n", {AndroidMessage(kPaMsgBlockCommentOpen)}, nullptr},
        {u"", u"# @ class Extra { }\r\n# @ }\r\n", {AndroidMessage(kPaMsgClosingBraceUnmatched)}, nullptr},
        {u"", u"# @ class Extra {\r\n", {AndroidMessage(kPaMsgOpeningBraceUnmatched)}, nullptr},
        {u"", u"# @ class { }\r\n", {AndroidMessage(kPaMsgJavaClassNameInvalid, u"{ }")}, nullptr},
        {u"", u"# @ interface 1 { }\r\n", {AndroidMessage(kPaMsgJavaInterfaceNameInvalid, u"1 { }")}, nullptr},
        {u"", u"# @ class Extra { char c = 'a; }\r\n",
         {AndroidMessage(kPaMsgSingleQuoteMissing), AndroidMessage(kPaMsgOpeningBraceUnmatched)}, nullptr},
        {u"", u"# @ int a;\r\n# @ int b;\r\n",
         {AndroidMessage(kPaMsgExtraEmbeddedText, u"\r\nint a;\r\nint b;")}, nullptr},
    };
    for (const auto& c : cases) {
        const auto files = BuildWith(c.attributes, c.lines);
        EXPECT_EQ(Problems(), c.problems) << Utf8(c.lines);
        // This tests the removal in the first case; the other cases have no import attribute to
        // begin with.
        EXPECT_FALSE(written.importAttributeLeft) << Utf8(c.attributes);  // dropped with its invalid name
        const auto extra = files.find("com/demo/app/Extra.java");
        if (c.importLine) {
            // The iterator is read on the next step, so a missing file has to stop the test here.
            ASSERT_NE(extra, files.end()) << Utf8(c.lines);
            EXPECT_NE(extra->second.find(c.importLine), std::string::npos) << extra->second;
        }
    }
}

TEST_F(AndroidJavaFiles, ASecondClassOnTheSameFileDoesNotReplaceTheFirst) {
    const auto files = BuildWith(u"", u"# @ class Twin { int first; }\r\n# @ class Twin { int second; }\r\n");
    ASSERT_EQ(files.count("com/demo/app/Twin.java"), 1u);
    EXPECT_NE(files.at("com/demo/app/Twin.java").find("int first;"), std::string::npos);
    const std::string path = (written.sourceFolder / "com/demo/app/Twin.java").string();
    // The message names the refused class, the path of the file and the class that already owns
    // it. The converted path is a temporary, which lives until the end of this full expression,
    // long enough for its c_str().
    EXPECT_EQ(Problems(), std::vector<std::string>{AndroidMessage(kPaMsgJavaFileWrittenTwice, u"Twin",
                                                                  Utf8ToUtf16(path.data(), path.size()).c_str(),
                                                                  u"Twin")});
}

TEST_F(AndroidJavaFiles, ASecondBuildRewritesNoFile) {
    const std::u16string lines = u"# @ class Extra { }\r\n";
    BuildWith(u"", lines);
    const fs::path file = written.sourceFolder / "com/demo/app/Extra.java";
    ASSERT_TRUE(fs::exists(file));
    const auto before = fs::last_write_time(file);
    // Setting the file back an hour makes a rewrite visible, since a rewrite would bring the time
    // back to the present.
    fs::last_write_time(file, before - std::chrono::hours(1));
    // The time is read back because the file system may store it less precisely than it was set.
    const auto aged = fs::last_write_time(file);
    const auto files = BuildWith(u"", lines);
    EXPECT_EQ(Problems(), std::vector<std::string>{});  // the first build's file is no clash
    EXPECT_EQ(files.size(), 3u);
    EXPECT_EQ(fs::last_write_time(file), aged);
}

TEST_F(AndroidJavaFiles, ExternalSourcesGoBelowTheirPackage) {
    const fs::path project = Folder(kBuildFolderProject);
    fs::create_directories(project / "ext/other");
    // The sources cover the ways a package is found: none at all, one after comments and with odd
    // spacing, the same package and file name with different content, and an invalid name.
    std::ofstream(project / "ext/Util.java", std::ios::binary) << "class Util { }\n";
    std::ofstream(project / "ext/A.java", std::ios::binary) << "/* a */ // b\npackage  com.x ;\nclass A { }\n";
    std::ofstream(project / "ext/other/A.java", std::ios::binary) << "package com.x;\nclass A { int b; }\n";
    std::ofstream(project / "ext/Bad.java", std::ios::binary) << "package 1x;\n";
    // Static, so the callback can fill it without a capture; it is cleared because it outlives one
    // run of the test.
    static std::vector<bool> results;
    results.clear();
    compiler.javaWriter = [](CPACompiler& c) {
        // Just the folder is set here; the other fields may hold values of an earlier test and are
        // not read below.
        written.sourceFolder = fs::path(ToOsPath(c.GetActiveFolder(kActiveJavaSource).GetText()));
        // The program has no added lines, so index 0 is the package, 1 the service and 2 the
        // startup class.
        CPrgElement* startup = c.GetDocuments().GetAt(0).data->GetTopGroup().GetAt(2);
        // ext\\A.java is imported twice on purpose: the same source again counts as success, while
        // a different source for the same target is refused.
        for (const WCHAR* path : {u"ext\\Util.java", u"ext\\A.java", u"ext\\A.java", u"ext\\other\\A.java",
                                  u"ext\\Util.txt", u"ext\\Missing.java", u"ext\\Bad.java"})
            results.push_back(c.ImportExternalJavaSource(startup, path));
    };
    const std::u16string program = ServiceProgram(u"", u"");
    AddDocument("demo.tsq", &program);
    Build();
    EXPECT_EQ(results, (std::vector<bool>{true, true, true, false, false, false, false}));
    // A source without a package gets the program's package put in front. One that names its
    // package goes below that package, byte for byte.
    EXPECT_EQ(ReadFile(written.sourceFolder / "com/demo/app/Util.java"),
              "\r\npackage com.demo.app;\r\n\r\nclass Util { }\n");
    EXPECT_EQ(ReadFile(written.sourceFolder / "com/x/A.java"), ReadFile(project / "ext/A.java"));
    if (CanCompileJava())
        EXPECT_EQ(CompileJava({written.sourceFolder / "com/demo/app/Util.java", written.sourceFolder / "com/x/A.java"},
                              folder.OsFile("javac")),
                  "");
    auto shown = [&](const std::string& name) {
        const std::string path = (project / name).string();
        return Utf8ToUtf16(path.data(), path.size());
    };
    const std::string target = (written.sourceFolder / "com/x/A.java").string();
    // Four calls fail but five messages come, since the clash gives two: one for the refused
    // source and its target, one for the source that was there first. The repeated import of
    // ext\\A.java gives none. Util.txt does not exist on disk, yet its type is what is reported,
    // so the type is checked before the file is read; that message shows the path as passed, the
    // others the full path.
    const std::vector<std::string> expected = {
        AndroidMessage(kPaMsgJavaSourceTargetExists, shown("ext/other/A.java").c_str(),
                       Utf8ToUtf16(target.data(), target.size()).c_str()),
        AndroidMessage(kPaMsgJavaSourceOtherPlace, shown("ext/A.java").c_str()),
        AndroidMessage(kPaMsgSourceFileTypeUnsupported, u"ext\\Util.txt", u"txt"),
        AndroidMessage(kPaMsgJavaSourceUnreadable, shown("ext/Missing.java").c_str()),
        AndroidMessage(kPaMsgJavaSourcePackageInvalid, shown("ext/Bad.java").c_str(), u"1x"),
    };
    EXPECT_EQ(Problems(), expected);
}
