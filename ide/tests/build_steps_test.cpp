// The steps of a console build of the server sample timed on standard error when QUARR_BUILD_TIMES is
// set, the console output otherwise the same, and a build of the unchanged solution that writes and
// formats no Go file.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ide/tests/server_sample_fixture.h"

namespace fs = std::filesystem;

namespace {

class BuildSteps : public ServerSampleFixture {
protected:
    unsigned CompileSample(bool timed) {
        std::vector<std::string> saved = environment;
        if (timed) environment.push_back("QUARR_BUILD_TIMES=1");
        const unsigned code = Run({"@compile", (Sample() / "samples.qsln").string()});
        environment = std::move(saved);
        return code;
    }
    // The step names of the standard error's lines, in order; a line of another form fails the test.
    std::vector<std::string> StepNames() {
        static const std::regex line("build step ([a-z ]+): [0-9]+\\.[0-9] ms");
        std::vector<std::string> names;
        std::istringstream lines(err);
        for (std::string text; std::getline(lines, text);) {
            std::smatch match;
            if (std::regex_match(text, match, line))
                names.push_back(match[1]);
            else
                ADD_FAILURE() << "not a step line: " << text;
        }
        return names;
    }
    // Every Go file below the sample with its time.
    std::map<fs::path, fs::file_time_type> GoFiles() {
        std::map<fs::path, fs::file_time_type> files;
        for (const auto& entry : fs::recursive_directory_iterator(Sample()))
            if (entry.is_regular_file() && entry.path().extension() == ".go")
                files[entry.path()] = entry.last_write_time();
        return files;
    }
};

}  // namespace

TEST_F(BuildSteps, EachStepIsTimedAndAnUnchangedSolutionIsNeitherWrittenNorFormatted) {
    ASSERT_EQ(CompileSample(true), 0u) << out << err;
    const std::vector<std::string> first = StepNames();
    // The steps of the build in the order they ran, each once.
    const std::vector<std::string> expected = {"documents",        "go environment", "front end",
                                               "generation walks", "generating go",  "writing go files",
                                               "go build"};
    std::vector<std::string> seen;
    for (const std::string& name : first)
        if (std::find(expected.begin(), expected.end(), name) != expected.end()) seen.push_back(name);
    EXPECT_EQ(seen, expected) << err;
    // The generator wrote every import block of the sample itself: goimports has nothing to fix, and
    // the imports being the program's own, the standard library's and the local runtime's, go.mod is
    // written whole without go mod tidy.
    for (const char* skipped : {"goimports", "go mod tidy"})
        EXPECT_EQ(std::find(first.begin(), first.end(), skipped), first.end()) << skipped << "\n" << err;

    auto files = GoFiles();
    ASSERT_FALSE(files.empty());
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (auto& [file, time] : files) fs::last_write_time(file, time = old);
    ASSERT_EQ(CompileSample(false), 0u) << out << err;
    EXPECT_EQ(err, "");
    const std::string plain = out;
    ASSERT_EQ(CompileSample(true), 0u) << out << err;
    EXPECT_EQ(out, plain) << "the times go to standard error only";
    const std::vector<std::string> again = StepNames();
    EXPECT_NE(std::find(again.begin(), again.end(), "writing go files"), again.end()) << err;
    EXPECT_EQ(std::find(again.begin(), again.end(), "goimports"), again.end()) << err;
    EXPECT_EQ(GoFiles(), files);
}
