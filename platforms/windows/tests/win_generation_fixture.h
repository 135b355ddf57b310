// A Windows project built up to its generated C++ (no native build), with the generated files read back
// and compared with the goldens of tests/golden.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platforms/windows/tests/win_build_fixture.h"
#include "tests/support/golden_file.h"

inline const std::filesystem::path kWinTestsFolder = std::filesystem::path(QUARR_SOURCE_DIR) / "platforms/windows/tests";

// A program text of tests/programs.
inline std::u16string ReadProgram(const std::string& name) {
    std::ifstream in(kWinTestsFolder / "programs" / name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Utf8ToUtf16(bytes.data(), bytes.size());
}

class WinGenerationFixture : public WinBuildFixture {
protected:
    WinGenerationFixture() { request.finalCount = 0; }

    // Writes the documents (each with the program's own class library unless it brings one) and
    // generates; true when the build reported no error.
    bool Generate(const std::vector<std::pair<std::string, std::u16string>>& documents) {
        documentPaths.clear();
        for (const auto& [name, text] : documents) AddDocument(name, &text);
        return Build();
    }
    bool GenerateProgram(const std::u16string& extra) { return Generate({{"main.tsq", WinProgram(u"CQuarrObject", u"CQuarrUserApp", extra)}}); }

    std::filesystem::path SourceFolder() const { return Folder(kBuildFolderProjectOutput); }
    // The generated file's bytes; empty when it was not written.
    std::string Bytes(const std::string& name) const {
        std::ifstream in(SourceFolder() / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The text of a C++ file without its UTF-8 mark.
    std::string Text(const std::string& name) const {
        const std::string bytes = Bytes(name);
        return bytes.rfind("\xEF\xBB\xBF", 0) == 0 ? bytes.substr(3) : bytes;
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(SourceFolder() / name); }
    // The file compared with its golden (named after the file, ".txt" added).
    void ExpectGolden(const std::string& name, const std::string& golden) const {
        const std::string text = Text(name);
        EXPECT_EQ(text, ReadGolden(kWinTestsFolder / "golden" / (golden + ".txt"), text)) << name;
    }
};
