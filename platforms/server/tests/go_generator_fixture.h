// A compile of small server programs through the front end with the server's compile helper, the Go
// generator run over every class, and the checks of the generated files by the real go tool chain
// (gofmt -e, go vet, go build) against the runtime module, offline.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "compiler/tests/test_back_end.h"
#include "platforms/server/ps_compiler.h"
#include "platforms/server/ps_go_class_generator.h"

// The server compiler with every message recorded.
class CRecordingPSCompiler : public CPSCompiler {
public:
    std::int64_t OutputMessage(CPrgElement* element, int kind, const WCHAR* text) override;

    struct Message {
        const CPrgElement* element;
        int kind;
        std::u16string text;
    };
    std::vector<Message> messages;
};

// The imports registered while a file is generated.
class CRecordingImports : public IGoImportSink {
public:
    void AddElementImports(const CPrgElement* element) override {}
    void AddImport(const WCHAR* path, const WCHAR* alias, const CPrgElement* element) override;

    std::map<std::u16string, std::u16string> imports;  // path to alias
};

class GoGeneratorProject {
public:
    GoGeneratorProject();

    CPrgDocData* Add(const std::u16string& text, const std::u16string& path);
    // Runs the front end; unless KeepUnused was asked for, what the startup method does not reach is
    // removed and documents left with nothing to generate are dropped (and released).
    bool Compile();
    // Keeps every class and method through the compile, for cases that read code nothing calls.
    void KeepUnused() { project.KeepUnused(); }
    // Whether the document is still in the project after the compile (a pointer kept from Add may be
    // compared, not read, once the compile dropped the document).
    bool IsKept(const CPrgDocData* document) const;
    // One Go file per document: a package clause, the imports the body uses and the classes. As a build
    // does, each method's body lets its compile records go once its Go is written, unless
    // keepBodyRecords is set.
    std::u16string GenerateFile(CPrgDocData* document);
    // The Go package name of a document.
    static std::u16string PackageName(CPrgDocData* document);

    CTestProject project;
    CRecordingPSCompiler helper;
    GoGenerationState state;
    CRecordingImports imports;
    std::set<std::u16string> classChecks;
    bool keepBodyRecords = false;  // for cases that read the records of statements after generating
};

// The text of the messages of the helper whose text starts with the prefix.
std::vector<std::u16string> MessagesStartingWith(const CRecordingPSCompiler& helper,
                                                 const std::u16string& prefix);

// Writes the files (package folder / file name) into a module that requires the runtime module through
// a replace line.
void WriteGoModule(const std::map<std::string, std::u16string>& files, const std::filesystem::path& folder);
// Writes the files (package folder / file name) into a fresh module that requires the runtime module
// through a replace line, and runs gofmt -e, go vet and go build; the combined output of the first that
// fails, or the empty text.
std::string CheckWithGo(const std::map<std::string, std::u16string>& files,
                        const std::filesystem::path& folder);

// Runs a go tool command in the folder, offline, with the build tree's Go cache; the empty text on
// success, else the command and its output. The output is also handed back when asked for. environment
// (variable assignments such as "GOCACHE='/tmp/c'") comes after the defaults and overrides them.
std::string RunGoCommand(const std::filesystem::path& folder, const std::string& command, std::string* output,
                         const std::string& environment = {});
std::string Utf8Of(const std::u16string& text);
