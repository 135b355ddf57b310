// Golden Java text of small programs compiled through the front end with the Android compiler as its
// helper, on the runtime class library; every golden output without messages is also compiled by javac
// against the stub Android API together with the library's Java. QUARR_REWRITE_GOLDEN=1 writes the fresh
// text into the golden files after a deliberate change.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "compiler/debug_info_object.h"
#include "platforms/android/java_class_generator.h"
#include "platforms/android/java_output_mapping.h"
#include "platforms/android/tests/android_build_fixture.h"
#include "platforms/android/java_out_name.h"
#include "platforms/android/java_text_rules.h"
#include "platforms/android/tests/java_compile_check.h"
#include "platforms/android/tests/java_generator_fixture.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "tests/support/golden_file.h"
#include "tests/support/recording_sink.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// Small Quarr programs go through the front end and the Java generator, and the resulting text,
// marks and messages are compared with fixed expectations. The golden and line map tests share one
// path: Add loads a program, Compile runs the front end, Generate yields the classes, and the
// recorded messages are read last. The text rule tests call the spelling helpers directly and need
// no project. The multidex tests run a whole build, and the last test closes the circle by feeding
// javac's complaint back through the line map to the statement that caused it.
const fs::path kTests = fs::path(QUARR_SOURCE_DIR) / "platforms/android/tests";

// Binary mode hands over the file's bytes unconverted, so its line ends reach the front end as
// they are stored. A file that cannot be opened yields empty text, not an error at this point.
std::u16string ReadProgram(const std::string& name) {
    std::ifstream in(kTests / "programs" / name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Utf8ToUtf16(bytes.data(), bytes.size());
}

struct GoldenProgram {
    const char* name;
    bool compiles;  // no messages expected: javac checks the output
};

class JavaGeneratorGolden : public testing::TestWithParam<GoldenProgram> {};

// The golden file holds the recorded messages first, then each class under a "// Name.java"
// heading in generation order, so a change in message text, class order or Java text fails the
// same comparison.
TEST_P(JavaGeneratorGolden, MatchesGoldenTextAndCompiles) {
    const GoldenProgram& program = GetParam();
    JavaGeneratorProject project;
    CPrgDocData* document = project.Add(ReadProgram(std::string(program.name) + ".tsq"),
                                        u"demo\\" + Utf8ToUtf16(program.name, std::strlen(program.name)) + u".tsq");
    ASSERT_NE(document, nullptr);
    // The result is deliberately left unchecked: messages are part of the golden text, and a
    // program with messages is still generated and compared.
    project.Compile();
    // Generation has to come before MessageTexts is read, because the generator adds its own
    // messages to the same record.
    const std::vector<GeneratedJava> classes = project.Generate(document);
    std::string generated;
    for (const GeneratedJava& java : classes) generated += "// " + Utf8Text(java.className) + ".java\r\n" + Utf8Text(java.text);
    std::string messages;
    for (const std::u16string& text : project.MessageTexts()) messages += "// message: " + Utf8Text(text) + "\r\n";
    generated = messages + generated;
    EXPECT_EQ(generated, ReadGolden(kTests / "golden" / (std::string(program.name) + ".java.txt"), generated));
    // The golden comparison has already run here, so a machine without javac or the stub API still
    // checks the text and skips just the compilation.
    if (!program.compiles || !CanCompileJava()) return;
    EXPECT_EQ(messages, "");
    ScratchFolder scratch;
    const fs::path sources = scratch.OsFile("src");
    // The runtime library's Java is written next to the program's own, since the generated classes
    // refer to it and javac has to resolve those names.
    const std::vector<fs::path> files = WriteProgramJava(project, document, sources);
    EXPECT_EQ(CompileJava(files, scratch.OsFile("javac")), "");
}

// A new entry needs programs/<name>.tsq and golden/<name>.java.txt. Set compiles to true just for
// a program that yields no messages and whose Java needs nothing beyond the library and the stub
// API.
const GoldenProgram kPrograms[] = {
    {"classes", true},
    {"statements", true},
    {"events", true},
    {"windows", false},  // its R class comes from aapt: AndroidViewBinding compiles a window
    {"messages", false},
};

// The program name becomes the suffix of the test name, so it must be unique and consist of
// letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Programs, JavaGeneratorGolden, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<GoldenProgram>& info) { return info.param.name; });

}  // namespace

namespace {

// The second argument is the character that will follow the operand, 0 for none. It matters for
// casts: "(String)value" stands alone without parentheses, but before a '.' it needs them, because
// member access binds tighter than a cast and would otherwise apply to value alone. A leading
// parenthesis is not enough either: "(a + b)" encloses the whole text, while "(int)a + b" does
// not.
TEST(JavaGeneratorText, OperandParenthesesFollowTheShapeOfTheText) {
    struct Case {
        const char16_t* text;
        char16_t following;
        bool needs;
    } cases[] = {
        {u"a", 0, false},
        {u"  42", 0, false},
        {u"\"a b\"", 0, false},
        {u"new java.util.ArrayList<String> ()", 0, false},
        {u"items [2][i]", 0, false},
        {u"call (a, b) [0]", 0, false},
        {u"(a + b)", 0, false},
        {u"(String)value", 0, false},
        {u"(String)value", u'.', true},
        {u"(int)a + b", 0, true},
        {u"(a + b).length ()", 0, true},
        {u"a + b", 0, true},
        {u"-a", 0, true},
        {u"a.b (c) d", 0, true},
    };
    for (const Case& c : cases) EXPECT_EQ(NeedsOperandParens(c.text, c.following), c.needs) << Utf8Text(c.text);
    // Nested type arguments, blanks and repeated array brackets still count as one type, whereas
    // an operator rules the text out.
    EXPECT_TRUE(IsJavaTypeText(u"java.util.Map<String, java.util.List<Integer>> [] []"));
    EXPECT_FALSE(IsJavaTypeText(u"a + b"));
}

// The number selects the Java type: 0 byte, 1 short, 2 char, 3 int, 5 long, 6 float, 7 double, 8
// boolean, 9 String. 5000000000 gets an L because it exceeds the int range, and so does
// 0x1FFFFFFFF although it was declared as int. 1.5 needs the f, as Java does not narrow a double
// to float by itself, while a plain 2 widens without help.
TEST(JavaGeneratorText, DeclaredValuesAreSpelledForTheirType) {
    struct Case {
        const char16_t* text;
        int type;
        const char16_t* java;
    } cases[] = {
        {u"7", 0, u"(byte)7"},         {u"300", 1, u"(short)300"},  {u"65", 2, u"(char)65"},
        {u"'a'", 2, u"'a'"},           {u"12", 3, u"12"},           {u"5000000000", 5, u"5000000000L"},
        {u"0x1FFFFFFFF", 3, u"0x1FFFFFFFFL"}, {u"1.5 ", 6, u"1.5f"}, {u"2", 6, u"2"},
        {u"2.5", 7, u"2.5"},           {u"真", 8, u"true"},         {u"假", 8, u"false"},
        {u"\"x\"", 9, u"\"x\""},
    };
    for (const Case& c : cases) {
        CWString buffer;
        EXPECT_EQ(std::u16string(FormatJavaLiteral(c.text, c.type, buffer)), c.java) << Utf8Text(c.text);
    }
}

TEST(JavaGeneratorText, TheSpacingRuleKeepsMemberAccessAndIndexingTight) {
    CWString out;
    for (const char16_t* token : {u"a", u".", u"b", u"(", u"x", u",", u"y", u")", u"[", u"1", u"]", u"[", u"2", u"]",
                                  u"+", u"{", u"c"})
        AppendSpaced(out, token);
    // The blank depends on both neighbours: "(" gets one before it but none after, "," one after
    // but none before, and "[" one after ")" but none after "]", which gives "(x, y) [1][2]".
    EXPECT_EQ(std::u16string(out.GetText()), u"a.b (x, y) [1][2] + { c");
}

// The head and the member lines carry the class's and the members' marks; brace and blank lines none.
TEST(JavaGeneratorLineMap, EveryLineNamesItsElement) {
    JavaGeneratorProject project;
    CPrgDocData* document = project.Add(u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\r\n\r\n包 demo.map\r\n\r\n"
                                        u"类 C <公开>\r\n{\r\n    变量 v <类型 = 整数>\r\n\r\n"
                                        u"    方法 M <公开>\r\n    {\r\n        v = 1\r\n    }\r\n}\r\n",
                                        u"demo\\map.tsq");
    ASSERT_NE(document, nullptr);
    project.Compile();
    const std::vector<GeneratedJava> classes = project.Generate(document);
    ASSERT_EQ(classes.size(), 1u);
    // The package declaration comes first in the top group, so the class is at index 1.
    CPrgElement* cls = document->GetTopGroup().GetAt(1);
    const CPrgElementGroup* members = cls->GetChildGroupIfAny(1);
    ASSERT_GE(members->GetCount(), 2);
    CPrgElement* variable = members->GetAt(0);
    // The method is taken from the end and the count has just a lower bound, so further elements
    // between v and M would not disturb the look-up.
    CPrgElement* method = members->GetAt(members->GetCount() - 1);
    ASSERT_EQ(method->GetChildGroupCount(1), 1);
    CPrgElement* statement = method->GetChildGroupIfAny(1)->GetAt(0);
    // The mark is read from the compiling data, so the expectations can be built only after the
    // compile.
    auto mark = [](const CPrgElement* e) { return static_cast<std::int64_t>(e->GetCompilingData()->lineElementId); };
    // "", package, "", class head, "", constructor, "", variable, "", method head, statement, "}", "}"
    const std::vector<std::int64_t> expected = {mark(cls), mark(cls), mark(cls), mark(cls), 0,
                                                mark(cls), 0,         mark(variable), 0, mark(method),
                                                mark(statement), mark(method), mark(cls)};
    // A closing brace carries the mark of what it closes: entry 11 is the method's and entry 12
    // the class's. The first three lines, blank ones included, share the mark of the class head.
    std::vector<std::int64_t> marks;
    for (const GenCodeLineEntry& entry : classes[0].lines) marks.push_back(entry.sourceMark);
    EXPECT_EQ(marks, expected) << Utf8Text(classes[0].text);
    // The comparison above does not stop the test, so the size is asserted before entries 4 and 7
    // are indexed.
    ASSERT_EQ(classes[0].lines.size(), expected.size());
    EXPECT_EQ(classes[0].lines[4].kind, -1);  // the blank line before the constructor belongs to no element
    EXPECT_EQ(classes[0].lines[7].kind, kPrgKindVariable);
}

}  // namespace

namespace {

class JavaGeneratorMultiDex : public AndroidBuildFixture {
protected:
    // Builds a program with an application class and returns its Java file, or the empty text.
    std::string BuildApplication(bool multiDex) {
        const std::u16string program = AndroidProgram(
            u"\r\n类 应用 <公开 @输出名 = \"@AndComApplication\" @禁止创建对象 = 真 "
            u"@外部基础类 = \"android.app.Application\">\r\n{\r\n}\r\n\r\n"
            u"类 我的应用 <公开 @输出名 = \"MyApp\" 基础类 = 应用 @强制输出 = 真>\r\n{\r\n}\r\n");
        // MyApp derives from a class that stands for android.app.Application, which makes it the
        // application class whose Java the tests inspect.
        AddDocument("app.tsq", &program);
        SetOption(u"project.use_mutil_dex", multiDex ? u"真" : u"假");
        // The jar is put in place whatever the option says, so its absence from libs in the second
        // test is due to the option and not to a missing source. Its content does not matter, as
        // the tests look just for the file.
        fs::create_directories(Folder(kBuildFolderPluginData) / "tools");
        std::ofstream(Folder(kBuildFolderPluginData) / "tools/mutil-dex.jar") << "jar";
        // Static, because the lambda below captures nothing and can still reach it. The folder is
        // asked for inside the hook, while the build is running.
        static fs::path sourceFolder;
        compiler.javaWriter = [](CPACompiler& c) {
            c.GenerateJavaFiles();
            sourceFolder = fs::path(ToOsPath(c.GetActiveFolder(kActiveJavaSource).GetText()));
        };
        Build();
        const fs::path file = sourceFolder / "com/demo/app/MyApp.java";
        // When the class was not written, the build's messages come back in its place and show up
        // in the failing expectation.
        return fs::exists(file) ? ReadFile(file) : Messages();
    }
};

TEST_F(JavaGeneratorMultiDex, TheApplicationClassInstallsMultiDexWhenTheOptionIsOn) {
    const std::string text = BuildApplication(true);
    // The searched text ends with the class's closing brace, which pins the override as the last
    // member, and it has the super call before the install, so the base context is attached by the
    // time MultiDex uses it.
    EXPECT_NE(text.find("\r\n    @Override protected void attachBaseContext (android.content.Context base) {\r\n"
                        "        super.attachBaseContext (base);\r\n"
                        "        android.support.multidex.MultiDex.install (this);\r\n    }\r\n}\r\n"),
              std::string::npos)
        << text;
    EXPECT_TRUE(fs::exists(Folder(kBuildFolderProjectOutput) / "libs/mutil-dex.jar"));
    EXPECT_TRUE(compiler.IsMultiDexSupportAdded());
}

TEST_F(JavaGeneratorMultiDex, WithoutTheOptionTheApplicationClassIsPlain) {
    const std::string text = BuildApplication(false);
    // This check comes first because the text could also be build messages, in which "MultiDex"
    // would be absent too.
    EXPECT_NE(text.find("public class MyApp"), std::string::npos) << text;
    EXPECT_EQ(text.find("MultiDex"), std::string::npos);
    EXPECT_FALSE(fs::exists(Folder(kBuildFolderProjectOutput) / "libs/mutil-dex.jar"));
}

}  // namespace

namespace {

// A raw Java line of a method that javac rejects: javac's message comes back at that statement.
TEST(JavaGeneratorOutputMapping, JavacRejectingARawLinePointsAtIt) {
    if (!CanCompileJava()) GTEST_SKIP() << "javac or the stub Android API is missing";
    JavaGeneratorProject project;
    const std::u16string path = u"demo\\raw.tsq";
    CPrgDocData* document = project.Add(u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\r\n\r\n包 demo.raw <@输出名 = \"com.demo.raw\">\r\n\r\n"
                                        u"类 Raw <公开 @输出名 = \"Raw\">\r\n{\r\n    方法 M <公开>\r\n    {\r\n"
                                        u"        @ int x = missing;\r\n    }\r\n}\r\n",
                                        path);
    ASSERT_NE(document, nullptr);
    project.Compile();
    const std::vector<GeneratedJava> classes = project.Generate(document);
    ASSERT_EQ(classes.size(), 1u);
    ScratchFolder scratch;
    const fs::path sources = scratch.OsFile("src");
    const std::vector<fs::path> files = WriteJavaFiles(classes, u"com.demo.raw", sources);
    // The record is filled by hand with one AddLine per generated line in order, so line n that
    // javac reports finds entry n. The path given to the record must start with the same folder,
    // trailing backslash included, that the mapper receives as javaSourceFolder.
    CPrgGroupDebugInfoObject& debugInfo = *project.project.output.debugInfo;
    const std::u16string sourceFolder = FromOsPath(sources.string()) + u"\\";
    CResultSourceFileDebugInfo* record = debugInfo.AddResultSourceFile(
        u"com.demo.raw", (sourceFolder + u"com\\demo\\raw\\Raw.java").c_str(), path.c_str(), false);
    for (const GenCodeLineEntry& entry : classes[0].lines) record->AddLine(static_cast<std::uint64_t>(entry.sourceMark), entry.kind);

    const std::string output = CompileJava(files, scratch.OsFile("javac"));
    ASSERT_NE(output, "") << Utf8Text(classes[0].text);
    // Without any line break, find returns npos, adding 1 wraps to 0, and the whole output is
    // kept.
    const std::string javacText = output.substr(output.find('\n') + 1);  // after the command line
    JavaOutputMapSettings settings;
    settings.debugInfo = &debugInfo;
    settings.documents = &project.project.documents;
    settings.javaSourceFolder = sourceFolder.c_str();
    CRecordingSink sink;
    JavaBuildOutputMapper(settings).Map(3, Utf8ToUtf16(javacText.data(), javacText.size()).c_str(), 0, sink);
    const CPrgElement* method = document->GetTopGroup().GetAt(1)->GetChildGroupIfAny(1)->GetAt(0);
    ASSERT_EQ(method->GetChildGroupCount(1), 1);
    // javac prints several lines for the one error, and they must arrive as a single message at
    // the raw statement, with the caret line still in it.
    ASSERT_EQ(sink.messages.size(), 1u) << javacText;
    EXPECT_EQ(sink.messages[0].element, method->GetChildGroupIfAny(1)->GetAt(0));
    EXPECT_NE(Utf8Text(sink.messages[0].text).find("missing"), std::string::npos) << Utf8Text(sink.messages[0].text);
    EXPECT_NE(Utf8Text(sink.messages[0].text).find("^"), std::string::npos);
}

}  // namespace
