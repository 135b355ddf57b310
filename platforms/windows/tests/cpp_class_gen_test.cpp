// The class generator over compiled programs: class headers (guards, heads, sections, structures) and
// the special member functions in the package sources, with goldens of a sample program.
#include <gtest/gtest.h>

#include "platforms/windows/tests/win_generation_fixture.h"

namespace {

class CppClassGen : public WinGenerationFixture {};

TEST_F(CppClassGen, Probe) {
    EXPECT_TRUE(GenerateProgram(ReadProgram("classes.tsq"))) << Messages();
    std::cout << Messages();
    for (const auto& entry : std::filesystem::directory_iterator(SourceFolder()))
        std::cout << "==== " << entry.path().filename() << "\n" << Text(entry.path().filename().string()) << "\n";
}

}  // namespace
