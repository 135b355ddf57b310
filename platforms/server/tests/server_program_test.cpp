// The server class library with the new-project template's program and the sample program: compiled
// through the front end with the server's compile helper, generated, checked and built by go, and run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "model/compile/compiling_data.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "platforms/server/tests/go_generator_fixture.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = QUARR_SOURCE_DIR;
// Where a compile finds the plug-in's class libraries; documents below it are library documents.
constexpr char16_t kClassLibFolder[] = u"\\inst\\plugins\\qprj_server\\classlib\\";

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The alias text of the class or of one of its bases, the first that has one.
std::u16string AliasInChain(const CPrgElement* cls) {
    for (; cls && cls->GetCompilingData(); cls = cls->GetCompilingData()->Declaration().baseClass)
        if (*cls->GetCompilingData()->GetAltOutName()) return cls->GetCompilingData()->GetAltOutName();
    return {};
}

// The Go text a document's file gets: its package clause, imports and classes, then its top-level
// embedded Go lines in order.
std::u16string GoFileOf(GoGeneratorProject& project, CPrgDocData* document, std::u16string& topLines) {
    std::u16string text = project.GenerateFile(document);
    topLines.clear();
    const CPrgElementGroup& top = document->GetTopGroup();
    for (std::int64_t i = 1; i < top.GetCount(); ++i) {
        const CPrgElement* element = top.GetAt(i);
        const CPrgElementCompilingData* data = element->GetCompilingData();
        if (element->GetKind() == kPrgKindTextLine && data && (data->flags & PECD_EMBEDDED_CODE))
            topLines += std::u16string(element->GetName()) + u"\r\n";
    }
    return text + u"\r\n" + topLines;
}

struct ServerProgram {
    const char* name;
    const char* mainDocument;  // below the source tree
    const char* output;        // what the program prints
    int exitStatus;            // what its startup method returns
};

class ServerProgramTest : public testing::TestWithParam<ServerProgram> {};

TEST_P(ServerProgramTest, CompilesWithTheClassLibraryAndRuns) {
    const ServerProgram& program = GetParam();
    GoGeneratorProject project;
    project.project.SetClassLibraryFolder(kClassLibFolder);
    for (const char* name : {"object.tsq", "console.tsq"}) {
        const std::u16string stored = std::u16string(kClassLibFolder) + u"sys\\basic\\" + FromOsPath(name);
        ASSERT_NE(project.project.LoadDocument(kSource / "platforms/server/data/classlib/sys/basic" / name,
                                               stored, 1),
                  nullptr)
            << name;
    }
    CPrgDocData* main = project.project.LoadDocument(kSource / program.mainDocument, u"\\work\\main.tsq");
    ASSERT_NE(main, nullptr);
    project.Compile();
    std::string messages;
    for (const auto& message : project.helper.messages)
        messages += std::to_string(message.kind) + " " + Utf8Of(message.text) + "\n";
    ASSERT_EQ(project.helper.GetErrorCount(), 0) << messages;

    // What the build requires of a server program before it generates anything.
    const CCompileOutput& output = project.project.output;
    ASSERT_NE(output.startupClass, nullptr);
    ASSERT_NE(output.startupMethod, nullptr);
    ASSERT_NE(output.defaultBaseClass, nullptr);
    EXPECT_EQ(AliasInChain(output.startupClass), u"quarr.CUserApp");
    EXPECT_EQ(std::u16string(output.defaultBaseClass->GetCompilingData()->GetAltOutName()), u"quarr.CObject");
    ASSERT_TRUE(project.IsKept(main));
    EXPECT_EQ(GoGeneratorProject::PackageName(main), u"main");

    ScratchFolder scratch;
    const fs::path module = scratch.OsFile("module");
    std::map<std::string, std::u16string> files;
    std::u16string mainLines;
    for (std::int64_t i = 0; i < project.project.documents.GetCount(); ++i) {
        CPrgDocData* document = project.project.documents.GetAt(i).data;
        std::u16string topLines;
        const std::u16string text = GoFileOf(project, document, topLines);
        if (document == main) mainLines = topLines;
        files[Utf8Of(GoGeneratorProject::PackageName(document)) + "/file" + std::to_string(i) + ".go"] = text;
    }
    EXPECT_EQ(project.helper.GetErrorCount(), 0) << "generating: " << messages;
    // The entry point names the startup class and method by their output names.
    const std::u16string entry =
        u"quarr.Run((*" +
        std::u16string(output.startupClass->GetCompilingData()->Declaration().outName.GetText()) + u")." +
        output.startupMethod->GetCompilingData()->Declaration().outName.GetText() + u")";
    EXPECT_EQ(mainLines, u"func main() {\r\n    " + entry + u"\r\n}\r\n");

    // The standard packages the embedded code uses are imported as the build's import tool does it.
    for (const auto& [name, text] : files) {
        const fs::path file = module / name;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << Utf8Of(text);
    }
    ASSERT_EQ(RunGoCommand(module, "goimports -w .", nullptr), "");
    for (auto& [name, text] : files) {
        const std::string bytes = ReadText(module / name);
        text = Utf8ToUtf16(bytes.data(), bytes.size());
    }
    ASSERT_EQ(CheckWithGo(files, module), "");

    ASSERT_EQ(RunGoCommand(module, "go build -o program ./main", nullptr), "");
    const fs::path printed = scratch.OsFile("printed.txt");
    const int status =
        std::system(("'" + (module / "program").string() + "' > '" + printed.string() + "' 2>&1").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), program.exitStatus);
    EXPECT_EQ(ReadText(printed), program.output);
}

const ServerProgram kPrograms[] = {
    {"NewProjectTemplate", "platforms/server/data/wizard/template/server_console/project_tsq/main.tsq", "",
     0},
    {"HelloSample", "samples/qprj_server/hello/main.tsq", "你好, Quarr\n", 7},
    {"ConsoleConversions", "platforms/server/tests/programs/console.tsq", "-24\n值为76。\n", 200},
};

INSTANTIATE_TEST_SUITE_P(Programs, ServerProgramTest, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<ServerProgram>& info) { return info.param.name; });

// Text "+" with immediates, an inherited constant, a bit command over a 短整数 and a 字符, and a static
// method called in the dynamic form at the head of a chain: "限" + "1" + "Z", 2 + 5, -3 & 0xFFFF in 整数.
const ServerProgram kLooseEndPrograms[] = {
    {"TextConstantsBitsAndChains", "platforms/server/tests/programs/loose_ends.tsq", "限1Z,7,65533\n", 0},
};

INSTANTIATE_TEST_SUITE_P(FrontEndLooseEnds, ServerProgramTest, testing::ValuesIn(kLooseEndPrograms),
                         [](const testing::TestParamInfo<ServerProgram>& info) { return info.param.name; });

}  // namespace
