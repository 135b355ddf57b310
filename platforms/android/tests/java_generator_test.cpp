// Golden Java text of small programs compiled through the front end with the Android compiler as its
// helper, on the runtime class library; every golden output without messages is also compiled by javac
// against the stub Android API together with the library's Java. QUARR_REWRITE_GOLDEN=1 writes the fresh
// text into the golden files after a deliberate change.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platforms/android/java_out_name.h"
#include "platforms/android/tests/java_compile_check.h"
#include "platforms/android/tests/java_generator_fixture.h"
#include "port/text_codec.h"
#include "tests/support/golden_file.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

const fs::path kTests = fs::path(QUARR_SOURCE_DIR) / "platforms/android/tests";

std::u16string ReadProgram(const std::string& name) {
    std::ifstream in(kTests / "programs" / name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Utf8ToUtf16(bytes.data(), bytes.size());
}

// Writes each class as package folder / class name ".java" below the folder; the paths written.
std::vector<fs::path> WriteJava(const std::vector<GeneratedJava>& classes, const std::u16string& package,
                                const fs::path& folder) {
    std::string relative = Utf8Text(package);
    for (char& c : relative)
        if (c == '.') c = '/';
    std::vector<fs::path> files;
    for (const GeneratedJava& java : classes) {
        const fs::path file = folder / relative / (Utf8Text(java.className) + ".java");
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << Utf8Text(java.text);
        files.push_back(file);
    }
    return files;
}

std::u16string PackageOf(CPrgDocData* document) { return OutNameOf(document->GetTopGroup().GetAt(0)); }

struct GoldenProgram {
    const char* name;
    bool compiles;  // no messages expected: javac checks the output
};

class JavaGeneratorGolden : public testing::TestWithParam<GoldenProgram> {};

TEST_P(JavaGeneratorGolden, MatchesGoldenTextAndCompiles) {
    const GoldenProgram& program = GetParam();
    JavaGeneratorProject project;
    CPrgDocData* document = project.Add(ReadProgram(std::string(program.name) + ".tsq"),
                                        u"demo\\" + Utf8ToUtf16(program.name, std::strlen(program.name)) + u".tsq");
    ASSERT_NE(document, nullptr);
    project.Compile();
    const std::vector<GeneratedJava> classes = project.Generate(document);
    std::string generated;
    for (const GeneratedJava& java : classes) generated += "// " + Utf8Text(java.className) + ".java\r\n" + Utf8Text(java.text);
    std::string messages;
    for (const std::u16string& text : project.MessageTexts()) messages += "// message: " + Utf8Text(text) + "\r\n";
    generated = messages + generated;
    EXPECT_EQ(generated, ReadGolden(kTests / "golden" / (std::string(program.name) + ".java.txt"), generated));
    if (!program.compiles || !CanCompileJava()) return;
    EXPECT_EQ(messages, "");
    ScratchFolder scratch;
    const fs::path sources = scratch.OsFile("src");
    std::vector<fs::path> files = WriteJava(classes, PackageOf(document), sources);
    for (CPrgDocData* library : project.Library()) {
        const std::vector<fs::path> written = WriteJava(project.Generate(library), PackageOf(library), sources);
        files.insert(files.end(), written.begin(), written.end());
    }
    EXPECT_EQ(CompileJava(files, scratch.OsFile("javac")), "");
}

const GoldenProgram kPrograms[] = {
    {"classes", true},
    {"statements", true},
    {"events", true},
};

INSTANTIATE_TEST_SUITE_P(Programs, JavaGeneratorGolden, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<GoldenProgram>& info) { return info.param.name; });

}  // namespace
