// Golden Go text of small programs compiled through the front end with the server's compile helper;
// every golden file is also checked by gofmt -e, go vet and go build against the runtime module.
// QUARR_REWRITE_GOLDEN=1 writes the fresh text into the golden files after a deliberate change.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platforms/server/tests/go_generator_fixture.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "tests/support/golden_file.h"
#include "tests/support/scratch_folder.h"

namespace {

const std::filesystem::path kTests = std::filesystem::path(QUARR_SOURCE_DIR) / "platforms/server/tests";

std::u16string ReadProgram(const std::string& name) {
    std::ifstream in(kTests / "programs" / name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Utf8ToUtf16(bytes.data(), bytes.size());
}

struct GoldenProgram {
    const char* name;
    std::vector<std::string> files;  // the first holds the runtime's root class
};

class GoGeneratorGolden : public testing::TestWithParam<GoldenProgram> {};

TEST_P(GoGeneratorGolden, MatchesGoldenTextAndBuilds) {
    const GoldenProgram& program = GetParam();
    GoGeneratorProject project;
    project.KeepUnused();  // the programs have no startup method: every class is generated
    ScratchFolder scratch;
    const std::filesystem::path module = scratch.OsFile("module");
    std::vector<CPrgDocData*> documents;
    for (const std::string& file : program.files) {
        const std::u16string stem = Utf8ToUtf16(file.data(), file.size() - 4);
        documents.push_back(project.Add(ReadProgram(file), u"demo\\" + stem + u".tsq"));
        ASSERT_NE(documents.back(), nullptr) << file;
    }
    project.Compile();
    auto messages = [&] {
        std::string text;
        for (const auto& message : project.helper.messages)
            text += std::to_string(message.kind) + " " + Utf8Of(message.text) + "\n";
        return text;
    };
    EXPECT_EQ(project.helper.GetErrorCount(), 0) << messages();

    std::map<std::string, std::u16string> files;
    std::string generated;
    project.state.documentFolder = FromOsPath((kTests / "programs").string());
    for (std::size_t i = 1; i < documents.size(); ++i) {
        ASSERT_TRUE(project.IsKept(documents[i])) << program.files[i] << " was dropped by the compile";
        const std::u16string package = GoGeneratorProject::PackageName(documents[i]);
        project.state.valueFileFolder = FromOsPath((module / Utf8Of(package)).string());
        const std::u16string text = project.GenerateFile(documents[i]);
        const std::string stem = program.files[i].substr(0, program.files[i].size() - 4);
        files[Utf8Of(package) + "/" + stem + ".go"] = text;
        generated += "// " + stem + ".go\r\n" + Utf8Of(text);
    }
    EXPECT_EQ(project.helper.GetErrorCount(), 0) << "generating: " << messages();
    EXPECT_EQ(generated, ReadGolden(kTests / "golden" / (std::string(program.name) + ".go.txt"), generated));

    EXPECT_EQ(CheckWithGo(files, module), "");
}

const GoldenProgram kPrograms[] = {
    {"classes", {"runtime.tsq", "classes.tsq"}},
    {"store", {"runtime.tsq", "store.tsq"}},
};

INSTANTIATE_TEST_SUITE_P(Programs, GoGeneratorGolden, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<GoldenProgram>& info) { return info.param.name; });

}  // namespace
