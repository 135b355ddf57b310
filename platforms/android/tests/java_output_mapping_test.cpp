// javac and Gradle output mapped back to the program: reference lines of generated files found in the
// line maps, the lines that follow kept with their message, and Java names turned into program names;
// real javac output where javac is installed; the Gradle watch callback's line handling.
#include "platforms/android/java_output_mapping.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platforms/android/tests/android_build_fixture.h"
#include "platforms/android/tests/android_program_fixture.h"
#include "system/child_process.h"
#include "tests/support/recording_sink.h"

namespace {

namespace fs = std::filesystem;

// Compiler output is run through the mapper, and the resulting messages are compared by element
// and text. The fixture lays out line maps for generated files by hand on top of the counter
// program, and its Map method wraps one mapper run, so a test just supplies output text and
// expectations. One test replaces the made-up text with real javac output for a file that has the
// same line layout. The Gradle test instead calls the watch callback from inside a build and
// checks which text it consumes.
struct Mapped {
    const CPrgElement* element;
    std::string text;
};

class AndroidOutputMapping : public AndroidCounterProgram {
protected:
    void SetUp() override {
        AndroidCounterProgram::SetUp();
        // After a fatal failure in the base set-up the elements and debug info used below may not
        // exist, so nothing more is touched.
        if (HasFatalFailure()) return;
        sourceFolder = scratch.File("int/src") + u"\\";
        // Counter.java as the generator lays it out: the head lines, then one line per element.
        const CPrgElement* lines[] = {nullptr, counterClass, nullptr, counterClass, count, add,
                                      assignment, returned, add, counterClass};
        AddFile(u"com.demo", u"com\\demo\\Counter.java", lines);
        // Util.java: a line without element between two of the class.
        const CPrgElement* utilLines[] = {counterClass, nullptr, nullptr, returned};
        AddFile(u"com.demo.util", u"com\\demo\\util\\Util.java", utilLines);
        // This name is what lets the mapper turn Rv_count into 计数.
        DebugInfo().GetDocDebugInfo(kCounterDocument)->RecordElementNames(count->GetId(), u"Rv_count", nullptr);
    }
    // Taking the array by reference lets the compiler deduce its length. A null element is stored
    // as id 0, which marks a line that belongs to nothing.
    template <std::size_t N>
    void AddFile(const WCHAR* package, const std::u16string& path, const CPrgElement* (&lines)[N]) {
        CResultSourceFileDebugInfo* record =
            DebugInfo().AddResultSourceFile(package, (sourceFolder + path).c_str(), kCounterDocument, false);
        for (const CPrgElement* element : lines) record->AddLine(element ? element->GetId() : 0, -1);
    }
    // Text before start is passed on as it is, and mapping begins there. The kind given to the
    // mapper must come back on each message.
    std::vector<Mapped> Map(const std::u16string& text, std::int64_t start = 0, bool translate = true,
                            bool gradle = false) {
        JavaOutputMapSettings settings;
        settings.debugInfo = &DebugInfo();
        settings.documents = &project.documents;
        settings.javaSourceFolder = sourceFolder.c_str();
        settings.gradle = gradle;
        settings.translate = translate;
        CRecordingSink sink;
        JavaBuildOutputMapper(settings).Map(3, text.c_str(), start, sink);
        std::vector<Mapped> result;
        for (const auto& m : sink.messages) {
            EXPECT_EQ(m.kind, 3);
            result.push_back({m.element, Utf8(m.text)});
        }
        return result;
    }

    ScratchFolder scratch;
    std::u16string sourceFolder;
};

}  // namespace

TEST_F(AndroidOutputMapping, WithoutTranslationTheTextIsOneMessage) {
    const std::u16string text = u"src/com/demo/Counter.java:7: error: Rv_count\n1 error\n";
    // Three ways to switch mapping off: the translate flag, a negative start, and a start beyond
    // the end, as the text has 53 characters and 60 lies past it. Rv_count stays untranslated in
    // each.
    for (const auto& mapped : {Map(text, 0, false), Map(text, -1), Map(text, 60)}) {
        ASSERT_EQ(mapped.size(), 1u);
        EXPECT_EQ(mapped[0].element, nullptr);
        EXPECT_EQ(mapped[0].text, Utf8(text));
    }
}

TEST_F(AndroidOutputMapping, ErrorsGoToTheirElementsWithTheLinesThatFollow) {
    const std::string osFolder = scratch.OsFile("int/src").string();
    // Absolute paths are tested in the form javac prints when it was given one, with forward
    // slashes.
    const std::u16string absolute = Utf8ToUtf16(osFolder.data(), osFolder.size()) + u"/";
    const auto mapped = Map(u"Note: before\n"
                            u"src/com/demo/Counter.java:7: error: bad Rv_count\r\n"
                            u"        count = count + n;\n"
                            u"                ^\n"
                            u"SRC\\com\\demo\\Counter.java:8: warning: second\n"
                            u"/elsewhere/Other.java:3: error: outside\n"
                            u"src/com/demo/util/Util.java:2: error: next with an id\n"
                            u"src/com/demo/Missing.java:1: error: unknown\n"
                            u"src/com/demo/Counter.java:99: error: past the end\n" +
                            absolute + u"com/demo/Counter.java:0: error: at the source folder\n"
                            u"3 errors\n",
                            13);
    ASSERT_EQ(mapped.size(), 7u);
    const std::vector<Mapped> expected = {
        {nullptr, "Note: before\n"},
        {assignment, "error: bad 计数\r\n        count = count + n;\r\n                ^\r\n"},
        // A file outside the source folder stays in the message before it.
        {returned, "warning: second\r\n/elsewhere/Other.java:3: error: outside\r\n"},
        {returned, "error: next with an id\r\n"},
        {nullptr, "src/com/demo/Missing.java:1: error: unknown\r\n"},
        {counterClass, "error: past the end\r\n"},
        {counterClass, "error: at the source folder\r\n3 errors\r\n"},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(mapped[i].element, expected[i].element) << i;
        EXPECT_EQ(mapped[i].text, expected[i].text) << i;
    }
}

TEST_F(AndroidOutputMapping, GradlePathsAndLinesWithoutAnElementKeepTheWholeLine) {
    // In Gradle mode the reference starts with app/src/main/java, so the src/ form that plain
    // javac output uses is ordinary text here and joins the message before it.
    const auto gradle = Map(u"app/src/main/java/com/demo/Counter.java:5: error: gradle\n"
                            u"src/com/demo/Counter.java:5: error: not a gradle path\n",
                            0, true, true);
    ASSERT_EQ(gradle.size(), 1u);
    EXPECT_EQ(gradle[0].element, count);
    EXPECT_EQ(gradle[0].text, "error: gradle\r\nsrc/com/demo/Counter.java:5: error: not a gradle path\r\n");
    // A path without a package folder is no reference; a known file whose line leads to no element
    // closes the message and keeps its whole line.
    CResultSourceFileDebugInfo* empty =
        DebugInfo().AddResultSourceFile(u"com.demo", (sourceFolder + u"com\\demo\\Empty.java").c_str(),
                                        kCounterDocument, false);
    empty->AddLine(0, -1);
    const auto plain = Map(u"src/com/demo/Counter.java:5: a\nsrc/Top.java:1: b\nsrc/com/demo/Empty.java:1: c\n");
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain[0].text, "a\r\nsrc/Top.java:1: b\r\n");
    EXPECT_EQ(plain[1].element, nullptr);
    EXPECT_EQ(plain[1].text, "src/com/demo/Empty.java:1: c\r\n");
}

TEST_F(AndroidOutputMapping, RealJavacOutputPointsAtTheRejectedStatement) {
    if (std::system("command -v javac > /dev/null 2>&1") != 0) GTEST_SKIP() << "javac is not installed";
    const fs::path folder = scratch.OsFile("int/src/com/demo");
    fs::create_directories(folder);
    std::ofstream(folder / "Counter.java", std::ios::binary)
        << "\r\npackage com.demo;\r\n\r\npublic class Counter {\r\n    public int Rv_count;\r\n"
           "    public int add (int n) {\r\n        Rv_count = Rv_count + missing;\r\n"
           "        return (Rv_count);\r\n    }\r\n}\r\n";
    // javac repeats the path as it was given, so both spellings are tried. The relative one works
    // because the command first changes to the parent of src.
    for (const bool relative : {true, false}) {
        const std::string file = relative ? "src/com/demo/Counter.java" : (folder / "Counter.java").string();
        const std::string log = scratch.OsFile("javac.log").string();
        const std::string command = "cd '" + scratch.OsFile("int").string() + "' && javac -encoding utf-8 -d out '" +
                                    file + "' > '" + log + "' 2>&1";
        EXPECT_NE(std::system(command.c_str()), 0);
        std::ifstream in(log, std::ios::binary);
        const std::string output((std::istreambuf_iterator<char>(in)), {});
        const auto mapped = Map(Utf8ToUtf16(output.data(), output.size()));
        ASSERT_EQ(mapped.size(), 1u) << output;
        EXPECT_EQ(mapped[0].element, assignment);
        EXPECT_EQ(mapped[0].text.rfind("error: ", 0), 0u) << mapped[0].text;
        // The source line that javac quotes is translated as well, not just the error text.
        EXPECT_NE(mapped[0].text.find("计数 = 计数 + missing;\r\n"), std::string::npos) << mapped[0].text;
        EXPECT_NE(mapped[0].text.find("^"), std::string::npos) << mapped[0].text;
    }
}

namespace {

class AndroidOutputMappingGradle : public AndroidBuildFixture {};

}  // namespace

TEST_F(AndroidOutputMappingGradle, PumpMapsStandardErrorOnlyAndKeepsAnIncompleteLine) {
    // Static, so that the hook can reach them without capturing. Both texts end in the middle of a
    // line, as happens when a pipe is read while the process is still writing.
    static CWString out, err;
    static int answers[3];
    out.Assign(u"app/src/main/java/p/A.java:1: out\r\nhalf");
    err.Assign(u"app/src/main/java/p/A.java:2: err\nnext\npartial");
    compiler.javaWriter = [](CPACompiler& c) {
        CPrgElement* element = c.GetDocuments().GetAt(0).data->GetTopGroup().GetAt(1);
        CWString path(c.GetActiveFolder(kActiveJavaSource).GetText());
        path.Append(u"p\\A.java");
        CResultSourceFileDebugInfo* record =
            c.GetDebugInfo()->AddResultSourceFile(u"p", path.GetText(), u"demo.tsq", false);
        record->AddLine(element->GetId(), -1);
        record->AddLine(element->GetId(), -1);
        c.SetUseGradle(true);
        ProcessWatchInfo info{};
        info.stdoutText = &out;
        info.stderrText = &err;
        // The static callback has no object of its own and gets the compiler back from this value.
        info.callerValue1 = reinterpret_cast<std::int64_t>(&c);
        answers[0] = CPACompiler::PumpGradleOutput(&info);
        answers[1] = CPACompiler::PumpGradleOutput(&info);  // nothing complete is left
        info.finished = 1;
        answers[2] = CPACompiler::PumpGradleOutput(&info);
    };
    const std::u16string program = AndroidProgram();
    AddDocument("demo.tsq", &program);
    Build();
    EXPECT_EQ(answers[0], kWatchGoOn);
    EXPECT_EQ(answers[1], kWatchGoOn);
    EXPECT_EQ(answers[2], kWatchStop);
    // The unfinished ends stay in the buffers even after the call that reports the process as
    // finished.
    EXPECT_EQ(Utf8(out.GetText()), "half");
    EXPECT_EQ(Utf8(err.GetText()), "partial");
    std::vector<CRecordingCaller::Message> output;
    // The build sends messages of its own, so just those that come from the two buffers are picked
    // out.
    for (const auto& m : caller.messages)
        if (m.kind == 1 && (m.text.find("A.java") != std::string::npos || m.text.rfind("err", 0) == 0))
            output.push_back(m);
    ASSERT_EQ(output.size(), 2u) << Messages();
    // Standard output goes through with its path and without an element, while the standard error
    // line loses its path, takes the following line along and points at the element.
    EXPECT_EQ(output[0].text, "app/src/main/java/p/A.java:1: out");
    EXPECT_EQ(output[0].element, 0);
    EXPECT_EQ(output[1].text, "err\r\nnext\r\n");
    EXPECT_NE(output[1].element, 0);
}
