// Go source files of compiled server programs: one file per document with its header, imports and
// line markers, the start-up class checks of debug builds, top-level Go lines, unchanged files left
// alone, stale files removed, file names the go tool builds, and the attribute pass with its messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "compiler/debug_info_object.h"
#include "model/compile/record_chunks.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "platforms/server/go_source_file.h"
#include "platforms/server/ps_global_setting.h"
#include "platforms/server/tests/go_generator_fixture.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "tests/support/scratch_build_request.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

// Opens the compiler's members to the tests. It stands outside the unnamed namespace, since a
// friend declaration in another file could not name a class inside it.
class GoSourcesTestAccess {
public:
    // Hands the compiler what WriteGoSources works from, in place of a full build. The pointers
    // belong to the compiled project, so this comes after compiling and before writing. The
    // startup package may be null, as in the tests that build no main package.
    static void UseProgram(CPSCompiler& compiler, CPrgDocDataGroup* documents, CPrgElement* startupPackage,
                           CPrgGroupDebugInfoObject* debugInfo) {
        compiler.m_documents = documents;
        compiler.m_startupPackage = startupPackage;
        compiler.m_debugInfo = debugInfo;
        // The generated imports start with this path, so it has to agree with the module name in
        // the go.mod that BuildWithGo writes.
        compiler.m_modulePath.Assign(kDefaultUserModulePath);
    }
    // Full paths in the stored form with backslashes, including files that were found unchanged.
    // The reference lives as long as the compiler, so Restart ends it.
    static const CIUniqueStringArray& WrittenFiles(const CPSCompiler& compiler) {
        return compiler.m_writtenFiles;
    }
    static const std::vector<AttachedFileEntry>& AttachedFiles(const CPSCompiler& compiler) {
        return compiler.m_attachedFiles;
    }
    // Paths relative to the target folder with forward slashes, ready to be passed to goimports.
    static const std::vector<std::u16string>& GoFilesToFormat(const CPSCompiler& compiler) {
        return compiler.m_goFilesToFormat;
    }
};

namespace {

const fs::path kPrograms = fs::path(QUARR_SOURCE_DIR) / "platforms/server/tests/programs";

std::u16string ReadProgram(const std::string& name) {
    std::ifstream in(kPrograms / name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Utf8ToUtf16(bytes.data(), bytes.size());
}

// Reads in binary mode so that the \r\n line ends the tests look for are kept. A missing file
// gives empty text, which fails the checks for expected content.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The header line and the empty line after it precede the package line in each test document.
constexpr char16_t kHeader[] = u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n";

// The class derives from a class of the runtime document, so a build that uses this must add
// runtime.tsq as well. Extra members are placed after "count" and have to bring their own
// indentation and closing line end.
std::u16string ClassProgram(const std::u16string& package, const std::u16string& className,
                            const std::u16string& members = u"") {
    return kHeader + (u"包 " + package) + u"\n\n类 " + className + u" <公开 基础类 = demo.base.对象>\n{\n" +
           u"    变量 count <公开 类型 = 整数>\n" + members + u"}\n";
}

// The startup package: Go's main package, with func main as top-level Go lines.
const std::u16string kMainProgram = std::u16string(kHeader) +
                                    u"包 demo.hello <@输出名 = \"main\">\n\n"
                                    u"# @ import \"os\"\n"
                                    u"# @ func main() {\n"
                                    u"# @     fmt.Println(\"你好\")\n"
                                    u"# @ }\n";

// A compiled program in a scratch tree whose target-source folder receives the Go files.
struct ScratchBuild : ScratchBuildRequest {
    // Adds a document below the scratch tree's "src" folder.
    CPrgDocData* Add(const std::u16string& text, const std::string& name) {
        // The document's file name decides the name of its Go file, and relative attached files
        // are resolved against its folder. The file's folder plays no part in the Go package,
        // which comes from the package line.
        CPrgDocData* document = project->Add(text, scratch.File("src/" + name));
        EXPECT_NE(document, nullptr) << name;
        return document;
    }

    // Prepares the compiler for a build (release or debug) and compiles the program; the first
    // document added as the startup package's, when one is named.
    void Compile(bool release, CPrgDocData* startup = nullptr, bool withGo = false) {
        // The order matters, as the folders are assigned by position. "int/project" is the one
        // that receives the Go files and that Target returns.
        const char* names[kBuildFolderCount] = {"bin",          "sln",         "prj",          "plugins",
                                                "plugins/data", "user/data",   "user/project", "int/compiler",
                                                "int/debuger",  "int/project", "int/linker"};
        SetFolders(scratch, names);
        // The single difference between a release and a debug build here; in the generated code it
        // decides whether the startup checks are written.
        request.firstCount = release ? 1 : 0;
        request.finalCount = 1;
        project->helper.PrepareCompile(request, nullptr, nullptr);
        // With the Go environment prepared the generator can decide a file's imports itself.
        // Without it the files keep the full import list and goimports has to remove what is
        // unused.
        if (withGo) {
            const fs::path tools = scratch.OsFile("plugins/data/tools");
            fs::create_directories(tools);
            // Asks about the link itself rather than its target, because creating a link where one
            // already stands throws, even if it points nowhere.
            if (!fs::exists(fs::symlink_status(tools / "goimports")))
                fs::create_symlink("/usr/bin/goimports", tools / "goimports");
            // A failed ASSERT leaves just this function; the test that called it carries on.
            ASSERT_TRUE(project->helper.PrepareGoEnvironment()) << Messages();
        }
        project->KeepUnused();
        ASSERT_TRUE(project->Compile()) << Messages();
        ASSERT_EQ(project->helper.GetErrorCount(), 0) << Messages();
        // Drops what the compile reported, so that later checks see messages from writing the Go
        // files or from the attribute pass alone.
        project->helper.messages.clear();
        GoSourcesTestAccess::UseProgram(project->helper, &project->project.documents,
                                        startup ? startup->GetTopGroup().GetAt(0) : nullptr,
                                        project->project.output.debugInfo);
    }

    fs::path Target() const { return scratch.OsFile("int/project"); }

    // One line per message with its kind in front. It is empty when nothing was reported, which
    // lets a test compare it with an empty text.
    std::string Messages() const {
        std::string text;
        for (const auto& message : project->helper.messages)
            text += std::to_string(message.kind) + " " + Utf8Of(message.text) + "\n";
        return text;
    }

    // The target-source folder made into a module next to the runtime module, the given files (all by
    // default) tidied by goimports, vetted and built; the empty text when everything passes.
    std::string BuildWithGo(const std::string& goimportsFiles = ".") {
        // The replace line points the runtime module at a local folder, so nothing has to be
        // downloaded. The temporary stream closes the file before the first command reads it.
        std::ofstream(Target() / "go.mod")
            << "module example.com/quarrdev/userprj\n\ngo 1.19\n\n"
               "require example.com/quarr v1.0.0\n\nreplace example.com/quarr => "
            << QUARR_GO_RUNTIME_DIR << "\n";
        const std::string goimports = "/usr/bin/goimports -w " + goimportsFiles;
        // The order is needed: Go refuses unused and missing imports, so goimports has to correct
        // them before vet and build can pass. The first command that fails ends the run and its
        // output is returned.
        for (const std::string& command : {goimports, std::string("go vet ./..."), std::string("go build -o prog ./main")}) {
            std::string failure = RunGoCommand(Target(), command, nullptr);
            if (!failure.empty()) return failure;
        }
        return {};
    }

    // Declared before the project, so it is destroyed after it. It also outlives Restart, which
    // replaces the project alone: the written Go files stay for the next compile, while document
    // pointers from the old project become invalid.
    ScratchFolder scratch;
    // A later compile of the same tree starts with Restart.
    void Restart() { project = std::make_unique<GoGeneratorProject>(); }

    std::unique_ptr<GoGeneratorProject> project = std::make_unique<GoGeneratorProject>();
};

TEST(GoSourceFiles, OneFilePerDocumentWithHeaderImportsAndMarkers) {
    ScratchBuild build;
    build.Add(ReadProgram("runtime.tsq"), "runtime.tsq");
    CPrgDocData* main = build.Add(kMainProgram, "main.tsq");
    build.Add(ClassProgram(u"demo.app", u"COne", u"    # @ func Helper() int { return 1 }\n"), "one.tsq");
    build.Add(ClassProgram(u"demo.app", u"CTwo"), "two.tsq");
    // A debug build without the Go environment, which is why the full import lists are expected
    // below.
    build.Compile(false, main);
    build.project->helper.WriteGoSources();
    EXPECT_EQ(build.project->helper.GetErrorCount(), 0) << build.Messages();
    // A class's own Go lines come through the compile too.
    EXPECT_NE(
        ReadFile(build.Target() / "rg_demo_app/one.go").find("\r\nfunc Helper() int { return 1 } //ql: "),
        std::string::npos);

    for (const char* file : {"rg_demo_app/one.go", "rg_demo_app/two.go"}) {
        const std::string text = ReadFile(build.Target() / file);
        EXPECT_EQ(text.rfind("// Generated by Quarr Development Platform - https://quarrdev.example.org\r\n"
                             "\r\npackage rg_demo_app //ql: 3\r\n\r\nimport ( //ql: 5\r\n",
                             0),
                  0u)
            << file << "\n"
            << text;
        for (const char* import : {"    \"fmt\" //ql: ", "    \"example.com/quarr\" //ql: ",
                                   "    \"example.com/quarrdev/userprj/rg_demo_base\" //ql: "})
            EXPECT_NE(text.find(import), std::string::npos) << file << ": " << import;
        // A package must not import itself, and Go does not allow importing the main package.
        EXPECT_EQ(text.find("userprj/main\""), std::string::npos) << file;
        EXPECT_EQ(text.find("userprj/rg_demo_app\""), std::string::npos) << file;
        EXPECT_NE(text.find("\r\n}\r\n"), std::string::npos) << "a lone brace stays bare";
        // The startup checks belong in the startup package's file alone, even in a debug build.
        EXPECT_EQ(text.find("func init"), std::string::npos) << file;
    }
    EXPECT_NE(ReadFile(build.Target() / "rg_demo_app/one.go").find("type Rg_COne struct { //ql: "),
              std::string::npos);
    EXPECT_NE(ReadFile(build.Target() / "rg_demo_app/two.go").find("type Rg_CTwo struct { //ql: "),
              std::string::npos);

    // The startup package's top-level Go lines: an empty line before the first, the import line dropped.
    const std::string mainFile = ReadFile(build.Target() / "main/main.go");
    EXPECT_NE(mainFile.find("package main //ql: 3\r\n"), std::string::npos) << mainFile;
    EXPECT_NE(mainFile.find("\r\n\r\nfunc main() { //ql: "), std::string::npos) << mainFile;
    // The import written by hand is taken out; the generated block, corrected by goimports,
    // supplies what the code uses.
    EXPECT_EQ(mainFile.find("import \"os\""), std::string::npos) << mainFile;
    EXPECT_NE(mainFile.find("    fmt.Println(\"你好\") //ql: "), std::string::npos) << mainFile;

    // Every generated file has its record with one line-map entry per line, the marker's number being
    // the line's place in it.
    CPrgGroupDebugInfoObject* debugInfo = build.project->project.output.debugInfo;
    // Records are found by the stored path form with backslashes, not by the OS path used for
    // reading the file.
    CResultSourceFileDebugInfo* record = debugInfo->FindResultSourceFileByPath(
        (build.scratch.File("int/project") + u"\\rg_demo_app\\one.go").c_str());
    ASSERT_NE(record, nullptr);
    const std::string one = ReadFile(build.Target() / "rg_demo_app/one.go");
    std::int64_t lines = 0;
    // Counting line ends equals counting lines because the generated file closes its last line
    // too.
    for (char ch : one) lines += ch == '\n';
    EXPECT_EQ(record->GetLineCount(), lines);
    EXPECT_FALSE(record->IsLibrary());
    EXPECT_NE(one.find("type Rg_COne struct { //ql: "), std::string::npos);
    const std::size_t structLine = one.find("type Rg_COne struct { //ql: ");
    // The conversion reads the digits after the marker and stops at the line end.
    const int number = std::stoi(one.substr(structLine + std::string("type Rg_COne struct { //ql: ").size()));
    std::int64_t counted = 1;
    for (std::size_t i = 0; i < structLine; ++i) counted += one[i] == '\n';
    EXPECT_EQ(number, counted);
    // The map counts from 0, so marker n belongs to entry n - 1. An id other than 0 ties the Go
    // line to an element of the source document.
    EXPECT_NE(record->GetLineElementId(number - 1), 0u);

    // Has to follow the checks of the generated text, because goimports rewrites the files in
    // place.
    EXPECT_EQ(build.BuildWithGo(), "");
    std::string output;
    EXPECT_EQ(RunGoCommand(build.Target(), "./prog", &output), "");
    EXPECT_EQ(output, "你好\n");
}

// The text between a file's "import (" and ")", marked lines without their markers.
std::vector<std::string> ImportLines(const std::string& text) {
    std::vector<std::string> lines;
    const std::size_t start = text.find("import ( //ql: ");
    const std::size_t end = text.find("\r\n)", start);
    // Without an import block the start is not found, and the second search then finds nothing
    // either. The placeholder makes the comparison fail with a readable text.
    if (start == std::string::npos || end == std::string::npos) return {"(no import block)"};
    // Moves past the rest of the "import (" line, marker included, to the first import.
    std::size_t at = text.find('\n', start) + 1;
    // The end is the \r before the closing parenthesis, so the last import's own \n lies just
    // after it and the search for it cannot fail.
    while (at < end) {
        const std::size_t next = text.find('\n', at);
        const std::string line = text.substr(at, next - at);
        // Cutting at the marker also drops the \r after it: a line with "strings" and marker 7
        // leaves the indented, quoted name alone.
        lines.push_back(line.substr(0, line.find(" //ql: ")));
        at = next + 1;
    }
    return lines;
}

TEST(GoSourceFiles, TheGeneratorWritesTheImportsItCanDecideAndGoimportsFixesTheRest) {
    ScratchBuild build;
    build.Add(ReadProgram("runtime.tsq"), "runtime.tsq");
    // The dropped "import" line leaves main.go's imports to goimports.
    CPrgDocData* main = build.Add(kMainProgram, "main.tsq");
    build.Add(ClassProgram(u"demo.app", u"COne"), "one.tsq");
    build.Add(ClassProgram(u"demo.app", u"CTwo",
                           u"    # @ func Shout(text string) string { return strings.ToUpper(text) }\n"),
              "two.tsq");
    // The Go environment is needed here, since deciding imports is what this test is about.
    build.Compile(false, main, true);
    build.project->helper.WriteGoSources();
    ASSERT_EQ(build.project->helper.GetErrorCount(), 0) << build.Messages();

    const std::string one = ReadFile(build.Target() / "rg_demo_app/one.go");
    // The whole list is compared, so a leftover import fails too. The first test's build without
    // Go kept "fmt" in the same class file.
    EXPECT_EQ(ImportLines(one), (std::vector<std::string>{"    \"example.com/quarr\""})) << one;
    const std::string two = ReadFile(build.Target() / "rg_demo_app/two.go");
    // The class uses strings only in a Go line written by hand, so such lines must be looked
    // through for the packages they use.
    EXPECT_EQ(ImportLines(two), (std::vector<std::string>{"    \"example.com/quarr\"", "    \"strings\""})) << two;
    const std::string mainFile = ReadFile(build.Target() / "main/main.go");
    for (const char* import : {"    \"fmt\" //ql: ", "    \"time\" //ql: "})
        EXPECT_NE(mainFile.find(import), std::string::npos) << "an open file keeps every import: " << import;

    const std::vector<std::u16string> toFormat = GoSourcesTestAccess::GoFilesToFormat(build.project->helper);
    // Exactly once: the file left undecided is handed to goimports, and not twice.
    EXPECT_EQ(std::count(toFormat.begin(), toFormat.end(), u"main/main.go"), 1);
    for (const char16_t* decided : {u"rg_demo_app/one.go", u"rg_demo_app/two.go"})
        EXPECT_EQ(std::count(toFormat.begin(), toFormat.end(), decided), 0) << Utf8Of(decided);

    // goimports over the open files only, as the build runs it: the rest builds as written.
    std::string open;
    for (const std::u16string& file : toFormat) open += " " + Utf8Of(file);
    // The decided files reach vet and build untouched, so an import missing or left over in them
    // would stop the build.
    EXPECT_EQ(build.BuildWithGo(open), "");
    std::string output;
    EXPECT_EQ(RunGoCommand(build.Target(), "./prog", &output), "");
    EXPECT_EQ(output, "你好\n");
}

// The compile records in the tree below the group (both child groups of every element), or only those
// from the record chunks.
std::int64_t CountRecords(const CPrgElementGroup* group, bool fromChunksOnly = false) {
    // A null group counts as nothing, which ends the recursion at elements without children. The
    // element that owns the starting group is not counted, so a method's own record does not show
    // up in the count of its body.
    std::int64_t count = 0;
    for (std::int64_t i = 0; group && i < group->GetCount(); ++i) {
        const CPrgElement* element = group->GetAt(i);
        const CPrgElementCompilingData* data = element->GetCompilingData();
        // The condition adds one for a record that exists and, when asked, lies in a chunk; the
        // two recursive calls add those of the child groups.
        count += (data && (!fromChunksOnly || CRecordChunks::IsChunkBlock(data))) +
                 CountRecords(element->GetChildGroupIfAny(0), fromChunksOnly) +
                 CountRecords(element->GetChildGroupIfAny(1), fromChunksOnly);
    }
    return count;
}

// Looks at the group's direct elements and does not descend. A null group or a kind that does not
// occur gives null.
CPrgElement* FirstOfKind(const CPrgElementGroup* group, int kind) {
    for (std::int64_t i = 0; group && i < group->GetCount(); ++i)
        if (group->GetAt(i)->GetKind() == kind) return group->GetAt(i);
    return nullptr;
}

TEST(GoSourceFiles, MethodBodiesLetGoOfTheirRecordsOnceTheirClassIsWritten) {
    ScratchBuild build;
    build.Add(ReadProgram("runtime.tsq"), "runtime.tsq");
    CPrgDocData* main = build.Add(kMainProgram, "main.tsq");
    CPrgDocData* one = build.Add(ClassProgram(u"demo.app", u"COne",
                                              u"    方法 Step <公开 类型 = 整数>\n"
                                              u"    参数 n <类型 = 整数>\n"
                                              u"    {\n"
                                              u"        变量 x <类型 = 整数>\n"
                                              u"        x = n * 2\n"
                                              u"        如果 (x > 1)\n"
                                              u"        {\n"
                                              u"            x = x - count\n"
                                              u"        }\n"
                                              u"        返回 (x)\n"
                                              u"    }\n"),
                                 "one.tsq");
    build.Compile(true, main);
    CPrgElement* cls = FirstOfKind(&one->GetTopGroup(), kPrgKindClass);
    ASSERT_NE(cls, nullptr);
    CPrgElement* method = FirstOfKind(cls->GetChildGroupIfAny(1), kPrgKindMethod);
    ASSERT_NE(method, nullptr);
    // Child group 1 holds the method's body and group 0 its parameters. The two are checked
    // separately below, as one loses its records and the other keeps them.
    const CPrgElementGroup* body = method->GetChildGroupIfAny(1);
    // The local, the statements and their operands each hold one: the statements and operands from the
    // record chunks, the local and the method from the heap.
    ASSERT_GE(CountRecords(body), 8);
    // The difference of one is the local variable x, the single element in the body whose record
    // comes from the heap.
    EXPECT_EQ(CountRecords(body, true), CountRecords(body) - 1);
    EXPECT_FALSE(CRecordChunks::IsChunkBlock(FirstOfKind(body, kPrgKindVariable)->GetCompilingData()));
    EXPECT_FALSE(CRecordChunks::IsChunkBlock(method->GetCompilingData()));

    build.project->helper.WriteGoSources();
    ASSERT_EQ(build.project->helper.GetErrorCount(), 0) << build.Messages();
    // Heap and chunk records must both be gone, the local variable's included.
    EXPECT_EQ(CountRecords(body), 0);
    // What other files' code reads stays: the class, its members and the method's parameter.
    EXPECT_NE(cls->GetCompilingData(), nullptr);
    EXPECT_NE(method->GetCompilingData(), nullptr);
    EXPECT_NE(FirstOfKind(cls->GetChildGroupIfAny(1), kPrgKindVariable)->GetCompilingData(), nullptr);
    // The parameter n keeps its record, because callers in other files are generated from the
    // method's signature.
    EXPECT_EQ(CountRecords(method->GetChildGroupIfAny(0)), 1);
    // The records went after the class's Go was made from them.
    const std::string text = ReadFile(build.Target() / "rg_demo_app/one.go");
    // The multiplication comes from the body, so finding it shows the text was produced before the
    // records were released.
    EXPECT_NE(text.find(" * 2"), std::string::npos) << text;
    EXPECT_EQ(build.BuildWithGo(), "");
}

TEST(GoSourceFiles, StartupClassChecksInDebugBuildsOnly) {
    // Each round has its own scratch tree, so files from the debug build cannot influence the
    // release build.
    for (const bool release : {false, true}) {
        ScratchBuild build;
        build.Add(ReadProgram("runtime.tsq"), "runtime.tsq");
        build.Add(ClassProgram(u"demo.app", u"COne"), "one.tsq");
        CPrgDocData* main = build.Add(kMainProgram, "main.tsq");
        build.Compile(release, main);
        build.project->helper.WriteGoSources();
        const std::string text = ReadFile(build.Target() / "main/main.go");
        if (release) {
            EXPECT_EQ(text.find("func init"), std::string::npos) << text;
        } else {
            // Written last, so the names gathered in the other files are there.
            EXPECT_NE(text.find("\r\n\r\nfunc init () { //ql: "), std::string::npos) << text;
            EXPECT_NE(text.find("    quarr.CheckClass[quarr.CObject]() //ql: "), std::string::npos) << text;
        }
        // Building proves that the generated checks are valid Go and that the program also builds
        // without them.
        EXPECT_EQ(build.BuildWithGo(), "") << (release ? "release" : "debug");
        fs::remove_all(build.Target());
    }
}

TEST(GoSourceFiles, UnchangedFilesKeepTheirTimesAndStaleFilesGo) {
    ScratchBuild build;
    // Used for both builds, so they differ in the members of COne and in nothing else. The
    // document pointers are fetched anew each time, as Restart discards the old project.
    const auto compileAndWrite = [&](const std::u16string& oneMembers) {
        build.Add(ReadProgram("runtime.tsq"), "runtime.tsq");
        CPrgDocData* main = build.Add(kMainProgram, "main.tsq");
        build.Add(ClassProgram(u"demo.app", u"COne", oneMembers), "one.tsq");
        build.Add(ClassProgram(u"demo.app", u"CTwo"), "two.tsq");
        build.Compile(false, main);
        build.project->helper.WriteGoSources();
        ASSERT_EQ(build.project->helper.GetErrorCount(), 0) << build.Messages();
    };
    compileAndWrite(u"");
    const fs::path target = build.Target();
    // A full day back, so that a rewritten file is told apart from an untouched one even where
    // file times are coarse.
    const auto old = fs::last_write_time(target / "main/main.go") - std::chrono::hours(24);
    // goimports formatted main.go after the last build; two.go still holds the generated text.
    std::ofstream(target / "main/main.go", std::ios::app) << "// formatted\n";
    // Has to come after the line is appended to main.go, because writing to the file would set a
    // new time.
    for (const char* file : {"main/main.go", "rg_demo_app/one.go", "rg_demo_app/two.go"})
        fs::last_write_time(target / file, old);
    // Left from earlier builds or put there by hand, and links to what lies outside.
    fs::create_directories(target / "sub/deep");
    fs::create_directories(build.scratch.OsFile("outside/folder"));
    for (const char* file : {"rg_demo_app/old.go", "stray.txt", "sub/deep/x.go"})
        std::ofstream(target / file) << "x";
    std::ofstream(build.scratch.OsFile("outside/file.txt")) << "keep";
    std::ofstream(build.scratch.OsFile("outside/folder/keep.go")) << "keep";
    // The links test that cleaning up removes the link and does not follow it into files outside
    // the target folder.
    fs::create_symlink(build.scratch.OsFile("outside/file.txt"), target / "file_link.txt");
    fs::create_symlink(build.scratch.OsFile("outside/folder"), target / "folder_link");

    build.Restart();
    // The extra member changes one.go alone; the other documents generate the same text as before.
    compileAndWrite(u"    变量 extra <公开 类型 = 整数>\n");
    // Runs after writing, as it needs the list of files that belong to this build in order to tell
    // which are left over.
    build.project->helper.DeleteStaleFiles();

    // The file no longer equals the generated text because of the appended line, yet it must count
    // as unchanged. Comparing the generated text with the file's present content would not be
    // enough for that.
    EXPECT_EQ(fs::last_write_time(target / "main/main.go"), old);
    EXPECT_EQ(fs::last_write_time(target / "rg_demo_app/two.go"), old);
    EXPECT_NE(fs::last_write_time(target / "rg_demo_app/one.go"), old) << "a changed document is written";
    EXPECT_NE(ReadFile(target / "rg_demo_app/one.go").find("Rg_extra int"), std::string::npos);
    // The status of the link itself is asked for; following it would report on the target outside,
    // which must still exist.
    for (const char* gone :
         {"rg_demo_app/old.go", "stray.txt", "sub/deep/x.go", "file_link.txt", "folder_link"})
        EXPECT_FALSE(fs::exists(fs::symlink_status(target / gone))) << gone;
    EXPECT_EQ(ReadFile(build.scratch.OsFile("outside/file.txt")), "keep");
    EXPECT_EQ(ReadFile(build.scratch.OsFile("outside/folder/keep.go")), "keep");
    const CIUniqueStringArray& written = GoSourcesTestAccess::WrittenFiles(build.project->helper);
    // main.go and two.go were not rewritten but are listed all the same; otherwise cleaning up
    // would take them for stale files.
    EXPECT_EQ(written.GetCount(), 4);  // with the runtime package's file
    // goimports gets the written file and the unformatted ones, not the formatted unchanged one.
    std::vector<std::u16string> toFormat = GoSourcesTestAccess::GoFilesToFormat(build.project->helper);
    // Sorted because the order in which files are written does not matter to this test.
    std::sort(toFormat.begin(), toFormat.end());
    EXPECT_EQ(toFormat, (std::vector<std::u16string>{u"rg_demo_app/one.go", u"rg_demo_app/two.go",
                                                     u"rg_demo_base/runtime.go"}));
    EXPECT_GE(written.Find((build.scratch.File("int/project") + u"\\rg_demo_app\\two.go").c_str()), 0);
}

TEST(GoSourceFiles, DocumentNamesTheGoToolWouldSkipAreBuilt) {
    ScratchBuild build;
    build.Add(ReadProgram("runtime.tsq"), "runtime.tsq");
    CPrgDocData* main = build.Add(kMainProgram, "main.tsq");
    // The two "_a" documents come from different source folders but share one package and so one
    // Go folder, which is why the second becomes q_a_2.go.
    const struct {
        const char* document;
        const char16_t* className;
        const char* file;
    } cases[] = {
        {"x_test.tsq", u"CTest", "x_test_q.go"},
        {"a_windows.tsq", u"CWin", "a_windows_q.go"},
        {"_a.tsq", u"CHidden", "q_a.go"},
        {"lib/_a.tsq", u"CHidden2", "q_a_2.go"},
        {"b_linux_arm64.tsq", u"CArm", "b_linux_arm64_q.go"},
    };
    for (const auto& c : cases) build.Add(ClassProgram(u"demo.app", c.className), c.document);
    build.Compile(true, main);
    build.project->helper.WriteGoSources();
    // Renaming is no error and must not be reported to the user.
    EXPECT_EQ(build.Messages(), "");
    EXPECT_EQ(build.BuildWithGo(), "");
    // A successful build is not enough, since the go tool leaves out such files silently. GoFiles
    // names the files it would compile, without tests and files for other platforms.
    std::string listed;
    EXPECT_EQ(RunGoCommand(build.Target(), "go list -f '{{.GoFiles}}' ./rg_demo_app", &listed), "");
    for (const auto& c : cases)
        EXPECT_NE(listed.find(c.file), std::string::npos) << c.document << ": " << listed;
}

// The attribute pass over a compiled program's elements with records added by hand.
class GoAttributePass : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can use the element
    // pointers without checking them again.
    void SetUp() override {
        // A global setting shared with other tests in the process, which is why TearDown puts the
        // defaults back.
        g_psGlobalSetting.out_go_sdk_req_element = 1;
        build.Add(ReadProgram("runtime.tsq"), "runtime.tsq");
        CPrgDocData* document = build.Add(
            ClassProgram(
                u"demo.app", u"CAttr",
                u"    变量 total <静态 类型 = 整数>\n    方法 Run\n    {\n        count = 1\n    }\n"),
            "attr.tsq");
        // The pass needs the SDK: its version for the requirement checks and its package list for
        // the imports. No startup package is named, as no Go files are written.
        build.Compile(false, nullptr, true);
        CPrgElementGroup& top = document->GetTopGroup();
        package = top.GetAt(0);
        cls = top.GetAt(1);
        const CPrgElementGroup* members = cls->GetChildGroupIfAny(1);
        // The member group mixes variables and methods, so elements are picked by kind and
        // staticness rather than by position: "count" becomes the plain member and "total" the
        // static one.
        for (std::int64_t i = 0; i < members->GetCount(); ++i) {
            CPrgElement* element = members->GetAt(i);
            if (element->GetKind() == kPrgKindMethod) method = element;
            if (element->GetKind() == kPrgKindVariable)
                (element->IsStatic() ? staticMember : member) = element;
        }
        ASSERT_TRUE(package && cls && method && member && staticMember);
    }
    void TearDown() override { g_psGlobalSetting.ResetToDefaults(); }

    CPSCompiler& Compiler() { return build.project->helper; }
    std::vector<CRecordingPSCompiler::Message>& Messages() { return build.project->helper.messages; }

    ScratchBuild build;
    // These point into the compiled project's tree, which owns them, and are valid while the build
    // exists.
    CPrgElement* package = nullptr;
    CPrgElement* cls = nullptr;
    CPrgElement* method = nullptr;
    CPrgElement* member = nullptr;
    CPrgElement* staticMember = nullptr;
};

TEST_F(GoAttributePass, MessagesAndWhatStays) {
    // Indexed by the enum below, so both must keep the same order.
    CPrgElement* const on[] = {package, cls, method, member, staticMember};
    enum Target { kPackage, kClass, kMethod, kMember, kStatic };
    const struct {
        Target target;
        const char16_t* name;
        const char16_t* value;
        // Lists are separated by commas or line breaks, and an alias follows ">". In
        // "example.org/ok, ../up, fmt" the bad second path ends the check, so "fmt" gets no
        // message of its own. Version 1.0.0 is met by the SDK and gives a notice, while 99.0.0
        // cannot be met.
        std::vector<std::u16string> messages;
        // Tells whether the attribute is still on the element after the pass. Naming a default
        // import draws a message but keeps the attribute, while a malformed path or a wrong target
        // removes it.
        bool stays;
    } cases[] = {
        {kClass, u"@服务器.导入", u"fmt", {u"GO标准包\"fmt\"已经被编译器默认导入,不再需要指定导入."}, true},
        {kMethod,
         u"@服务器.导入",
         u"\"example.org/x/y > yy\r\nio/fs\"",
         {u"GO标准包\"io/fs\"已经被编译器默认导入,不再需要指定导入."},
         true},
        {kPackage,
         u"@服务器.导入",
         u"\"example.org/ok, ../up, fmt\"",
         {u"被导入的GO包路径\"../up\"格式无效"},
         false},
        {kPackage, u"@服务器.导入", u"\"bad path\"", {u"被导入的GO包路径\"bad path\"格式无效"}, false},
        {kMember, u"@服务器.导入", u"fmt", {u"\"@服务器.导入\"属性只能应用在包/类/方法定义成员上"}, false},
        {kMember,
         u"@服务器.系统需求",
         u"\"1.0.0\"",
         {u"\"@服务器.系统需求\"属性只能应用在包/类/方法定义成员上"},
         false},
        {kStatic,
         u"@服务器.标签",
         u"\"json:x\"",
         {u"\"@服务器.标签\"属性只能应用在类的非静态成员变量上"},
         false},
        {kClass,
         u"@服务器.标签",
         u"\"json:x\"",
         {u"\"@服务器.标签\"属性只能应用在类的非静态成员变量上"},
         false},
        {kMember, u"@服务器.标签", u"\"json:x\"", {}, true},
        {kClass, u"@服务器.系统需求", u"\"1.2\"", {u"无效的GO版本号文本\"1.2\""}, false},
        {kMethod, u"@服务器.系统需求", u"\"1.0.0\"", {u"成员\"Run\"需求编译时最小GO版本为\"1.0.0\""}, false},
        {kClass, u"@服务器.系统需求", u"\"99.0.0\"", {u"无法满足所需求的 GO SDK 版本\"99.0.0\"."}, false},
        {kClass, u"@别名", u"\"x.Y\"", {}, true},
    };
    for (const auto& c : cases) {
        CPrgElement* element = on[c.target];
        const std::int64_t before = element->GetAttributeCount();
        element->AddAttribute(c.name, c.value);
        // Must be emptied for each row, as the one compiler keeps collecting messages.
        Messages().clear();
        Compiler().CheckServerAttributes(element);
        std::vector<std::u16string> texts;
        for (const auto& message : Messages()) {
            EXPECT_EQ(message.element, element) << Utf8Of(c.name);
            texts.push_back(message.text);
        }
        // Stops the test on a different count, because the loop below indexes both lists with the
        // same number.
        ASSERT_EQ(texts.size(), c.messages.size()) << Utf8Of(c.name) << " " << Utf8Of(c.value);
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_NE(texts[i].find(c.messages[i]), std::u16string::npos) << Utf8Of(texts[i]);
        EXPECT_EQ(element->GetAttributeCount(), before + (c.stays ? 1 : 0))
            << Utf8Of(c.name) << " " << Utf8Of(c.value);
        // An attribute that stayed is the last one added; it is removed so that the next row finds
        // the element as it was.
        if (c.stays) element->RemoveAttributes(element->GetAttributeCount() - 1, 1);
    }
}

TEST_F(GoAttributePass, CgoConflicts) {
    // The values are compared by meaning: an empty one counts as 真, quotes make no difference, and
    // 其他 counts as not 真. So 真 with an empty value agree, and an empty value with 其他 conflict.
    const struct {
        const char16_t* first;
        const char16_t* second;
        bool conflict;
    } cases[] = {
        {u"真", u"假", true},
        {u"真", u"", false},
        {u"假", u"\"假\"", false},
        {u"", u"其他", true},
    };
    for (const auto& c : cases) {
        CRecordingPSCompiler compiler;  // a fresh build: no CGO state yet
        cls->AddAttribute(u"@服务器.是否启用CGO", c.first);
        method->AddAttribute(u"@服务器.是否启用CGO", c.second);
        // The order decides the messages: the first value seen is remembered, so the conflict is
        // reported at the method and the second message points back to the class.
        compiler.CheckServerAttributes(cls);
        compiler.CheckServerAttributes(method);
        const auto& messages = compiler.messages;
        if (c.conflict) {
            ASSERT_EQ(messages.size(), 2u) << Utf8Of(c.first) << "/" << Utf8Of(c.second);
            EXPECT_EQ(messages[0].element, method);
            EXPECT_EQ(messages[0].text,
                      u"\"@服务器.是否启用CGO\"属性值发生冲突,另一个冲突属性值定义位置如下:");
            EXPECT_EQ(messages[1].element, cls);
            EXPECT_EQ(messages[1].text, u"  --> 另一个\"@服务器.是否启用CGO\"属性值的定义位置");
        } else {
            EXPECT_TRUE(messages.empty()) << Utf8Of(c.first) << "/" << Utf8Of(c.second);
        }
        // The attributes are removed with or without a conflict, which also leaves both elements
        // clean for the next row.
        EXPECT_EQ(cls->GetAttributeCount() + method->GetAttributeCount(), 0) << "the records are taken";
    }
}

TEST_F(GoAttributePass, AttachedFiles) {
    // Once the escapes are resolved, the text has four entries separated by commas and a line
    // break. The first and third differ only in spaces and both become data.txt>out\sub, so that
    // entry is kept once. Relative sources are joined to the document's folder, and "sub\..\g.txt"
    // is shortened to "g.txt". The absolute path stays as it is, and the closing backslash goes
    // from a target folder but not from the drive root "c:\".
    method->AddAttribute(u"@服务器.附属文件",
                         u"\"data.txt > \\\\ out\\\\sub\\\\ , "
                         u"\\\\abs\\\\f.txt\r\ndata.txt>\\\\out\\\\sub\\\\, sub\\\\..\\\\g.txt>c:\\\\\"");
    Compiler().CheckServerAttributes(method);
    const std::u16string source = build.scratch.File("src");
    std::vector<std::u16string> entries;
    for (const AttachedFileEntry& entry : GoSourcesTestAccess::AttachedFiles(Compiler())) {
        EXPECT_EQ(entry.element, method);
        entries.push_back(entry.text);
    }
    const std::vector<std::u16string> expected = {source + u"\\data.txt>out\\sub", u"\\abs\\f.txt",
                                                  source + u"\\g.txt>c:\\"};
    EXPECT_EQ(entries, expected);
    // The attribute is taken off the element once its files are recorded.
    EXPECT_EQ(method->GetAttributeCount(), 0);
}

TEST(GoSourceFiles, ElementImportsJoinTheirFilesImportBlock) {
    ScratchBuild build;
    build.Add(ReadProgram("runtime.tsq"), "runtime.tsq");
    build.Add(
        std::u16string(kHeader) + u"包 demo.app <@服务器.导入 = \"example.org/pkg\">\n\n" +
            u"类 COne <公开 基础类 = demo.base.对象 @服务器.导入 = \"example.org/other > alias\">\n{\n}\n",
        "one.tsq");
    build.Add(ClassProgram(u"demo.app", u"CTwo"), "two.tsq");
    // Without a Go environment the imports are not narrowed down, so packages that the code never
    // uses stay in the file for this check.
    build.Compile(true);
    build.project->helper.WriteGoSources();
    const std::string one = ReadFile(build.Target() / "rg_demo_app/one.go");
    // An alias comes after the path in the attribute but before it in Go, so "example.org/other >
    // alias" is turned round.
    EXPECT_NE(one.find("    alias \"example.org/other\" //ql: "), std::string::npos) << one;
    EXPECT_NE(one.find("    \"example.org/pkg\" //ql: "), std::string::npos) << one;
    // The package's imports hold for its own document only.
    const std::string two = ReadFile(build.Target() / "rg_demo_app/two.go");
    EXPECT_EQ(two.find("example.org/"), std::string::npos) << two;
}

TEST(GoSourceFiles, WriteFailuresAndUnconvertibleTextAreReported) {
    const struct {
        const char* name;
        std::u16string goLine;
        bool blockFile;  // a folder stands where the file goes
        std::u16string message;
        // A file that cannot be written must not be listed, whereas text with a lone surrogate is
        // written with a replacement character and draws a message as well.
        bool written;
    } cases[] = {
        {"a folder in the way", u"# @ var x = 1\n", true, u"写出文件", false},
        {"a lone surrogate", u"# @ var x = \"" + std::u16string(1, 0xD800) + u"\"\n", false,
         u"转换到UTF8字符集时发现字符转换错误", true},
    };
    for (const auto& c : cases) {
        ScratchBuild build;
        build.Add(ReadProgram("runtime.tsq"), "runtime.tsq");
        build.Add(std::u16string(kHeader) + u"包 demo.app\n\n" + c.goLine, "one.tsq");
        build.Compile(true);
        const fs::path file = build.Target() / "rg_demo_app/one.go";
        // The entry inside keeps the folder from being empty, so it cannot simply be removed to
        // make room for the file. It is created after compiling and before the writing it is meant
        // to block.
        if (c.blockFile) fs::create_directories(file / "inside");
        build.project->helper.WriteGoSources();
        const auto& messages = build.project->helper.messages;
        // Exactly one message is expected, and the checks below read the first entry, so a
        // different count has to end the test.
        ASSERT_EQ(messages.size(), 1u) << c.name << "\n" << build.Messages();
        EXPECT_NE(messages[0].text.find(c.message), std::u16string::npos) << c.name;
        // The message names the file as an OS path in quotes, while the list of written files
        // below is searched with the stored form.
        EXPECT_NE(
            messages[0].text.find(u"\"" + Utf8ToUtf16(file.string().data(), file.string().size()) + u"\""),
            std::u16string::npos)
            << c.name << ": " << Utf8Of(messages[0].text);
        const CIUniqueStringArray& written = GoSourcesTestAccess::WrittenFiles(build.project->helper);
        EXPECT_EQ(written.Find(FromOsPath(file.string()).c_str()) >= 0, c.written) << c.name;
        // Looks at the disk as well as the list: in the blocked case a folder still stands there,
        // which is not a regular file.
        EXPECT_EQ(fs::is_regular_file(file), c.written) << c.name;
    }
}

}  // namespace
