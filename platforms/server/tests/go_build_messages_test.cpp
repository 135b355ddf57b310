// Line markers read back from reformatted Go files, and a failed go build's messages mapped to the
// elements of a compiled program with Go names turned back into program names.
#include "platforms/server/go_build_messages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "compiler/debug_info_object.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "platforms/server/go_line_marker.h"
#include "platforms/server/tests/go_generator_fixture.h"
#include "tests/support/recording_sink.h"
#include "port/text_codec.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Parent folders are made first because opening an ofstream does not create them. The temporary
// stream is closed at the end of the statement, so the bytes are on file before a test reads them
// back, and binary mode keeps "\r\n" and "\n" as given.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Marks the lines as the Go file writer does: every line of two or more characters whose first two
// characters are not "/" ends with " //ql: " and its number.
std::string WithMarkers(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        text += line;
        // The number counts from 1 and runs over unmarked lines too: with "" fourth and "type X
        // struct {" fifth, the fourth gets no marker and the fifth ends with " //ql: 5". A lone
        // "}" is too short to be marked, so its number has to be worked out from its neighbours.
        if (line.size() >= 2 && line[0] != '/' && line[1] != '/') text += " //ql: " + std::to_string(i + 1);
        text += "\r\n";
    }
    return text;
}

std::u16string ReadRuntimeProgram() {
    std::ifstream in(fs::path(QUARR_SOURCE_DIR) / "platforms/server/tests/programs/runtime.tsq",
                     std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Utf8ToUtf16(bytes.data(), bytes.size());
}

// The first element with the name wins. A null group or a name not found both give nullptr, so
// SetUp can pass the result of GetChildGroupIfAny straight in and assert on the outcome alone.
CPrgElement* FindNamed(const CPrgElementGroup* group, const std::u16string& name) {
    for (std::int64_t i = 0; group && i < group->GetCount(); ++i)
        if (name == group->GetAt(i)->GetName()) return group->GetAt(i);
    return nullptr;
}

}  // namespace

// The marker counts only as the last thing on the line, with blanks or a carriage return allowed
// after it. At least one space must follow the colon, the number must be digits only, and 0 is
// refused because written lines count from 1. A "//" earlier in the line, as in the string "a//b",
// does not hide the marker.
TEST(GoLineMarker, ReadsTheMarkerAtTheLineEnd) {
    const struct {
        const char* line;
        std::int64_t number;
    } cases[] = {
        {"    x := 1 //ql: 12", 12},
        {"x //ql: 7  \r", 7},
        {"x //ql:   9", 9},
        {"s := \"a//b\" //ql: 3", 3},
        {"//ql: 4", 4},
        {"x //ql: 0", -1},
        {"x //ql: 12a", -1},
        {"x //ql:12", -1},
        {"x // ql: 12", -1},
        {"x //ql: ", -1},
        {"x //ql: 3 // note", -1},
        {"x /ql: 5", -1},
        {"}", -1},
        {"", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadLineMarker(c.line), c.number) << c.line;
}

TEST(GoLineMarker, MapsReformattedLinesBackToWrittenOnes) {
    ScratchFolder scratch;
    // As written, lines 3 to 11 carried markers 3 to 11; the formatter then put two lines after line 3
    // and marker 20 stands where 11 was expected.
    WriteBytes(
        scratch.OsFile("main/a.go"),
        "// header\n\npackage main //ql: 3\n\nimport \"fmt\"\nfunc f() { //ql: 5\n\tx := 1 //ql: 6\n}\n\n"
        "var y = 2 //ql: 9\nz\nvar w //ql: 20\ntail\n");
    WriteBytes(scratch.OsFile("main/empty.go"), "");
    const std::u16string file = scratch.File("main/a.go");
    // Both numbers count from 1: line is the position in the reformatted file, written the
    // position before reformatting, and -1 means that no written line can be told.
    const struct {
        std::int64_t line;
        std::int64_t written;
    } cases[] = {
        {1, 1},
        {2, 2},
        {3, 3},
        {4, -1},
        {5, -1},  // inserted: the next marker does not continue their
                  // count
        {6, 5},
        {7, 6},
        {8, 7},
        {9, 8},
        {10, 9},
        {11, -1},  // the next marker jumps
        {12, 20},
        {13, 21},  // no marker after it: counted on
        {14, -1},
        {0, -1},
        {-3, -1},
    };
    GoSourceLineCache cache;
    for (const auto& c : cases) EXPECT_EQ(cache.MapLine(file.c_str(), c.line), c.written) << c.line;

    // The path is compared without case: the cached file answers for another spelling of its path.
    std::u16string otherCase = file;
    // Only the last four characters, "a.go", change. Where file names are case-sensitive no such
    // file exists, so the 6 below can come only from what the cache already holds.
    otherCase.replace(otherCase.size() - 4, 4, u"A.GO");
    EXPECT_EQ(cache.MapLine(otherCase.c_str(), 7), 6);
    EXPECT_EQ(cache.MapLine(scratch.File("main/empty.go").c_str(), 1), -1);
    EXPECT_EQ(cache.MapLine(scratch.File("main/missing.go").c_str(), 1), -1);
}

// A compiled program, a generated file of it written with markers and reformatted, and its line map in
// the compile's debug information.
class GoBuildMessageMapping : public ::testing::Test {
protected:
    // The order matters: the elements and their Go names exist only after the compile, and the
    // written lines are built from those names. A failed ASSERT here returns early and keeps the
    // test body from running, so the tests use the pointers without checking them.
    void SetUp() override {
        project.KeepUnused();
        project.Add(ReadRuntimeProgram(), u"demo\\runtime.tsq");
        document = project.Add(
            u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n包 demo.app\n\n"
            u"类 CBase <公开 基础类 = demo.base.对象>\n{\n"
            u"    变量 count <公开 类型 = 整数>\n\n"
            u"    方法 Add <公开 类型 = 整数>\n    参数 n <类型 = 整数>\n    {\n"
            u"        返回 (count + n)\n    }\n}\n",
            u"demo\\case.tsq");
        ASSERT_NE(document, nullptr);
        ASSERT_TRUE(project.Compile());
        classElement = FindNamed(&document->GetTopGroup(), u"CBase");
        ASSERT_NE(classElement, nullptr);
        // Child group 1 of the class holds its members. For a method, group 0 holds the parameters
        // and group 1 the statements, as the lookups below rely on.
        count = FindNamed(classElement->GetChildGroupIfAny(1), u"count");
        method = FindNamed(classElement->GetChildGroupIfAny(1), u"Add");
        ASSERT_TRUE(count && method);
        ASSERT_NE(method->GetChildGroupIfAny(1), nullptr);
        statement = method->GetChildGroupIfAny(1)->GetAt(0);
        const CPrgElement* package = document->GetTopGroup().GetAt(0);
        const CPrgElement* parameter = method->GetChildGroupIfAny(0)->GetAt(0);

        sourceFolder = scratch.File("src") + u"\\";
        const std::u16string path = sourceFolder + u"main\\case.go";
        // The names are asked from the generator, not spelled out, so the file and the expected
        // messages follow its naming.
        const std::string cls = Utf8Of(GoOutName(classElement)), add = Utf8Of(GoOutName(method));
        const std::string member = Utf8Of(GoOutName(count)), n = Utf8Of(GoOutName(parameter));
        const struct {
            std::string text;
            const CPrgElement* element;
        } written[] = {
            {"// Generated", package},
            {"", package},
            {"package main", package},
            {"", package},
            {"type " + cls + " struct {", classElement},
            {"    quarr.CObject", classElement},
            {"    " + member + " int", count},
            {"}", classElement},
            {"", classElement},
            {"func (pobjThis *" + cls + ") " + add + "(" + n + " int) (_retval int) {", method},
            {"    return pobjThis." + member + " + " + n, statement},
            {"}", method},
        };
        CResultSourceFileDebugInfo* record =
            DebugInfo()->AddResultSourceFile(u"main", path.c_str(), u"demo\\case.tsq", false);
        std::vector<std::string> lines;
        for (const auto& line : written) {
            record->AddLine(line.element->GetId(), -1);
            lines.push_back(line.text);
        }
        // The import tool puts two lines after the package clause.
        std::string text = WithMarkers(lines);
        const std::size_t afterPackage = text.find("//ql: 3\r\n") + 9;
        text.insert(afterPackage, "\r\nimport \"fmt\"\r\n");
        WriteBytes(scratch.OsFile("src/main/case.go"), text);
    }

    // The object belongs to the project's compile output. SetUp adds the file record to the same
    // object that the mappers later read.
    CPrgGroupDebugInfoObject* DebugInfo() { return project.project.output.debugInfo; }

    // Each call has its own mapper and sink, so reports do not mix. The kind is checked here for
    // all messages, which is why the tests below compare only element and text.
    std::vector<CRecordingSink::Message> Map(const std::u16string& output, bool translate) {
        CRecordingSink sink;
        GoBuildOutputMapper mapper(DebugInfo(), &project.project.documents, sourceFolder.c_str());
        mapper.Report(output.c_str(), translate, sink);
        for (const auto& message : sink.messages) EXPECT_EQ(message.kind, 3) << Utf8Of(message.text);
        return sink.messages;
    }

    GoGeneratorProject project;
    ScratchFolder scratch;
    // These point into the program held by project and are not owned here. They stay null until
    // SetUp has found the elements.
    CPrgDocData* document = nullptr;
    CPrgElement* classElement = nullptr;
    CPrgElement* count = nullptr;
    CPrgElement* method = nullptr;
    CPrgElement* statement = nullptr;
    // Ends with a backslash. The mapper gets it as the folder that paths in go's output, such as
    // main/case.go, are relative to.
    std::u16string sourceFolder;
};

// A line that maps starts a message at its element and loses its position prefix. The tab-indented
// line after it joins that message without its tab, after "\r\n". The line for 99 does not join
// the message before it: it starts one without an element, keeps its position and takes in the
// line that follows. The "#" line is dropped.
TEST_F(GoBuildMessageMapping, ErrorLinesGoToTheirElementsWithProgramNames) {
    const std::u16string add = GoOutName(method), member = GoOutName(count);
    // Reformatted lines 12, 13 and 9 were written as 10, 11 and 7.
    const std::u16string output =
        u"# example.com/quarrdev/userprj/main\n"
        u"main/case.go:12:27: " +
        add +
        u" redeclared in this block\n"
        u"main/case.go:13:21: invalid operation: pobjThis." +
        member +
        u" + x (mismatched types int and string)\r\n"
        u"\tother declaration of " +
        add +
        u"\n"
        u"./main/case.go:9:5: " +
        member +
        u" redeclared\n"
        u"main/case.go:99:1: past the end\n"
        u"too many errors\n";
    const auto messages = Map(output, true);
    const struct {
        const CPrgElement* element;
        std::u16string text;
    } expected[] = {
        {method, u"Add redeclared in this block"},
        {statement,
         u"invalid operation: pobjThis.count + x (mismatched types 整数 and 文本型)\r\n"
         u"other declaration of Add"},
        {count, u"count redeclared"},
        {nullptr, u"main/case.go:99:1: past the end\r\ntoo many errors"},
    };
    // Stops on a different count, so the loop cannot index past the end of expected.
    ASSERT_EQ(messages.size(), std::size(expected));
    for (std::size_t i = 0; i < messages.size(); ++i) {
        EXPECT_EQ(messages[i].element, expected[i].element) << i;
        EXPECT_EQ(messages[i].text, expected[i].text) << i;
    }
}

TEST_F(GoBuildMessageMapping, UnmappableLinesStayInTheMessageWithoutElement) {
    // A line past the file's end, a line between moved markers, a file the build did not generate and
    // a malformed line number: none leads to an element, so all of them make one message, whole.
    const std::u16string output =
        u"main/case.go:40:2: past the end\n"
        u"main/case.go:4:1: inserted line\n"
        u"other/x.go:1:1: not generated\n"
        u"main/case.go:x:1: malformed\n";
    const auto messages = Map(output, true);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].element, nullptr);
    EXPECT_EQ(messages[0].text,
              u"main/case.go:40:2: past the end\r\nmain/case.go:4:1: inserted line\r\n"
              u"other/x.go:1:1: not generated\r\nmain/case.go:x:1: malformed");
}

TEST_F(GoBuildMessageMapping, WithoutTranslationOrDebugInfoTheWholeOutputIsOneError) {
    const std::u16string output = u"# example.com/quarrdev/userprj/main\nmain/case.go:12:27: " +
                                  std::u16string(GoOutName(method)) + u" redeclared (string)\n";
    const auto untranslated = Map(output, false);
    ASSERT_EQ(untranslated.size(), 1u);
    EXPECT_EQ(untranslated[0].element, nullptr);
    EXPECT_EQ(untranslated[0].text, output);

    CRecordingSink sink;
    // Translation is asked for here, yet without debug information the result is the same
    // untouched output.
    GoBuildOutputMapper withoutInfo(nullptr, &project.project.documents, sourceFolder.c_str());
    withoutInfo.Report(output.c_str(), true, sink);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].element, nullptr);
    EXPECT_EQ(sink.messages[0].text, output);
}

// Only whole words are replaced. "int" inside "xint" or "3int" stays, and so does a method's Go
// name with "2" added, while a class name after "*" is found. Words with no counterpart, such as
// int8 and uint, pass through unchanged.
TEST_F(GoBuildMessageMapping, TranslatesTypeNamesAndGeneratedNamesOnly) {
    GoBuildOutputMapper mapper(DebugInfo(), &project.project.documents, sourceFolder.c_str());
    const std::u16string cls = GoOutName(classElement);
    const struct {
        std::u16string text;
        std::u16string translated;
    } cases[] = {
        {u"cannot use x (type byte) as int16 or rune or int64 or float32 or float64 or bool",
         u"cannot use x (type 字节) as 短整数 or 字符 or 长整数 or 单精度小数 or 小数 or 逻辑型"},
        {u"*" + cls + u" has no field " + std::u16string(GoOutName(method)) + u"2",
         u"*CBase has no field " + std::u16string(GoOutName(method)) + u"2"},
        {u"int8 uint stringer xint int64x 3int", u"int8 uint stringer xint int64x 3int"},
        {u"Rx_unknown rg_ r_x", u"Rx_unknown rg_ r_x"},
        {u"", u""},
    };
    for (const auto& c : cases) {
        // A fresh buffer for each case, kept alive until the returned text has been copied for the
        // comparison.
        CWString out;
        EXPECT_EQ(std::u16string(mapper.TranslateGoErrorText(c.text.c_str(), out)), c.translated)
            << Utf8Of(c.text);
    }
}
