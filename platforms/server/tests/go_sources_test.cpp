// Go source files of compiled server programs: one file per document with its header, imports and
// line markers, the start-up class checks of debug builds, top-level Go lines, unchanged files left
// alone, stale files removed, file names the go tool builds, and the attribute pass with its messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "compiler/debug_info_object.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "platforms/server/go_source_file.h"
#include "platforms/server/tests/go_generator_fixture.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

class GoSourcesTestAccess {
public:
    static void UseProgram(CPSCompiler& compiler, CPrgDocDataGroup* documents, CPrgElement* startupPackage,
                           CPrgGroupDebugInfoObject* debugInfo) {
        compiler.m_documents = documents;
        compiler.m_startupPackage = startupPackage;
        compiler.m_debugInfo = debugInfo;
        compiler.m_modulePath.Assign(kDefaultUserModulePath);
    }
    static const CIUniqueStringArray& WrittenFiles(const CPSCompiler& compiler) {
        return compiler.m_writtenFiles;
    }
    static const std::vector<AttachedFileEntry>& AttachedFiles(const CPSCompiler& compiler) {
        return compiler.m_attachedFiles;
    }
};

namespace {

const fs::path kPrograms = fs::path(QUARR_SOURCE_DIR) / "platforms/server/tests/programs";

std::u16string ReadProgram(const std::string& name) {
    std::ifstream in(kPrograms / name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Utf8ToUtf16(bytes.data(), bytes.size());
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

constexpr char16_t kHeader[] = u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n";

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
struct ScratchBuild {
    // Adds a document below the scratch tree's "src" folder.
    CPrgDocData* Add(const std::u16string& text, const std::string& name) {
        CPrgDocData* document = project.Add(text, scratch.File("src/" + name));
        EXPECT_NE(document, nullptr) << name;
        return document;
    }

    // Prepares the compiler for a build (release or debug) and compiles the program; the first
    // document added as the startup package's, when one is named.
    void Compile(bool release, CPrgDocData* startup = nullptr) {
        const char* names[kBuildFolderCount] = {"bin",          "sln",         "prj",          "plugins",
                                                "plugins/data", "user/data",   "user/project", "int/compiler",
                                                "int/debuger",  "int/project", "int/linker"};
        for (int i = 0; i < kBuildFolderCount; ++i) {
            fs::create_directories(scratch.OsFile(names[i]));
            folders[i] = scratch.File(names[i]) + u"\\";
            folderTexts[i] = folders[i].c_str();
        }
        request.pathTexts = folderTexts;
        request.firstCount = release ? 1 : 0;
        request.finalCount = 1;
        project.helper.PrepareCompile(request, nullptr, nullptr);
        project.KeepUnused();
        ASSERT_TRUE(project.Compile()) << Messages();
        ASSERT_EQ(project.helper.GetErrorCount(), 0) << Messages();
        project.helper.messages.clear();
        GoSourcesTestAccess::UseProgram(project.helper, &project.project.documents,
                                        startup ? startup->GetTopGroup().GetAt(0) : nullptr,
                                        project.project.output.debugInfo);
    }

    fs::path Target() const { return scratch.OsFile("int/project"); }

    std::string Messages() const {
        std::string text;
        for (const auto& message : project.helper.messages)
            text += std::to_string(message.kind) + " " + Utf8Of(message.text) + "\n";
        return text;
    }

    // The target-source folder made into a module next to the runtime module, tidied by goimports and
    // built; the empty text when everything passes.
    std::string BuildWithGo() {
        std::ofstream(Target() / "go.mod")
            << "module example.com/quarrdev/userprj\n\ngo 1.19\n\n"
               "require example.com/quarr v1.0.0\n\nreplace example.com/quarr => "
            << QUARR_GO_RUNTIME_DIR << "\n";
        for (const char* command : {"/usr/bin/goimports -w .", "go vet ./...", "go build -o prog ./main"}) {
            std::string failure = RunGoCommand(Target(), command, nullptr);
            if (!failure.empty()) return failure;
        }
        return {};
    }

    ScratchFolder scratch;
    GoGeneratorProject project;
    std::u16string folders[kBuildFolderCount];
    const WCHAR* folderTexts[kBuildFolderCount] = {};
    ProjectCompileRequest request;
};

TEST(GoSourceFiles, OneFilePerDocumentWithHeaderImportsAndMarkers) {
    ScratchBuild build;
    build.Add(ReadProgram("runtime.tsq"), "runtime.tsq");
    CPrgDocData* main = build.Add(kMainProgram, "main.tsq");
    build.Add(ClassProgram(u"demo.app", u"COne"), "one.tsq");
    build.Add(ClassProgram(u"demo.app", u"CTwo"), "two.tsq");
    build.Compile(false, main);
    build.project.helper.WriteGoSources();
    EXPECT_EQ(build.project.helper.GetErrorCount(), 0) << build.Messages();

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
        EXPECT_EQ(text.find("userprj/main\""), std::string::npos) << file;
        EXPECT_EQ(text.find("userprj/rg_demo_app\""), std::string::npos) << file;
        EXPECT_NE(text.find("\r\n}\r\n"), std::string::npos) << "a lone brace stays bare";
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
    EXPECT_EQ(mainFile.find("import \"os\""), std::string::npos) << mainFile;
    EXPECT_NE(mainFile.find("    fmt.Println(\"你好\") //ql: "), std::string::npos) << mainFile;

    // Every generated file has its record with one line-map entry per line, the marker's number being
    // the line's place in it.
    CPrgGroupDebugInfoObject* debugInfo = build.project.project.output.debugInfo;
    CResultSourceFileDebugInfo* record = debugInfo->FindResultSourceFileByPath(
        (build.scratch.File("int/project") + u"\\rg_demo_app\\one.go").c_str());
    ASSERT_NE(record, nullptr);
    const std::string one = ReadFile(build.Target() / "rg_demo_app/one.go");
    std::int64_t lines = 0;
    for (char ch : one) lines += ch == '\n';
    EXPECT_EQ(record->GetLineCount(), lines);
    EXPECT_FALSE(record->IsLibrary());
    EXPECT_NE(one.find("type Rg_COne struct { //ql: "), std::string::npos);
    const std::size_t structLine = one.find("type Rg_COne struct { //ql: ");
    const int number = std::stoi(one.substr(structLine + std::string("type Rg_COne struct { //ql: ").size()));
    std::int64_t counted = 1;
    for (std::size_t i = 0; i < structLine; ++i) counted += one[i] == '\n';
    EXPECT_EQ(number, counted);
    EXPECT_NE(record->GetLineElementId(number - 1), 0u);

    EXPECT_EQ(build.BuildWithGo(), "");
    std::string output;
    EXPECT_EQ(RunGoCommand(build.Target(), "./prog", &output), "");
    EXPECT_EQ(output, "你好\n");
}

TEST(GoSourceFiles, StartupClassChecksInDebugBuildsOnly) {
    for (const bool release : {false, true}) {
        ScratchBuild build;
        build.Add(ReadProgram("runtime.tsq"), "runtime.tsq");
        build.Add(ClassProgram(u"demo.app", u"COne"), "one.tsq");
        CPrgDocData* main = build.Add(kMainProgram, "main.tsq");
        build.Compile(release, main);
        build.project.helper.WriteGoSources();
        const std::string text = ReadFile(build.Target() / "main/main.go");
        if (release) {
            EXPECT_EQ(text.find("func init"), std::string::npos) << text;
        } else {
            // Written last, so the names gathered in the other files are there.
            EXPECT_NE(text.find("\r\n\r\nfunc init () { //ql: "), std::string::npos) << text;
            EXPECT_NE(text.find("    quarr.CheckClass[quarr.CObject]() //ql: "), std::string::npos) << text;
        }
        EXPECT_EQ(build.BuildWithGo(), "") << (release ? "release" : "debug");
        fs::remove_all(build.Target());
    }
}

}  // namespace
