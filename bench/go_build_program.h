// The generated server program of the Go measurements: classes whose methods assign, compute, branch,
// loop and call, reached from a startup method; its front end and Go text, and go build of that text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "platforms/server/tests/go_generator_fixture.h"

// The runtime document the program's classes derive from.
extern const char16_t kGoBenchRuntimeProgram[];

// The text form of a program of about `lines` statement lines; the same argument gives the same text.
std::u16string GoBenchProgramText(std::int64_t lines);

// The runtime and the program loaded as one server project.
class GoBenchBuild {
public:
    explicit GoBenchBuild(const std::u16string& program);
    // The front end, then the Go text of the program's package as "app/app.go"; the first error when the
    // program does not compile, else the empty text.
    std::string Generate(std::map<std::string, std::u16string>& files);

private:
    GoGeneratorProject m_project;
    CPrgDocData* m_document;
};

// The program read, the front end and the Go text of its package, as GoBenchBuild::Generate.
std::string GenerateGoFiles(const std::u16string& program, std::map<std::string, std::u16string>& files);

// Writes the files with a fresh constant, so that go compiles the program's package anew, and runs go
// build with the environment's assignments (see RunGoCommand); the failure text, or the empty text.
std::string BuildGoFiles(std::map<std::string, std::u16string>& files, const std::filesystem::path& folder,
                         std::mt19937_64& nonces, const std::string& environment = {});
