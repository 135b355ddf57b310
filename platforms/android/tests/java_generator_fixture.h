// The Java class generator over real front-end output: small programs compiled with the Android tables
// and the Android compiler as the front end's helper, on the runtime class library of the data folder,
// then every class of a document generated as the build does.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "compiler/tests/test_back_end.h"
#include "model/gen_code_writer.h"
#include "platforms/android/pa_compiler.h"
#include "tests/support/scratch_folder.h"

// The Android compiler with every message recorded.
class CRecordingAndroidCompiler : public CPACompiler {
public:
    std::int64_t OutputMessage(CPrgElement* element, int kind, const WCHAR* text) override;

    struct Message {
        const CPrgElement* element;
        int kind;
        std::u16string text;
    };
    std::vector<Message> messages;
};

// One generated class: its Java text and line map.
struct GeneratedJava {
    std::u16string className;
    std::u16string text;
    std::vector<GenCodeLineEntry> lines;
};

class JavaGeneratorProject {
public:
    JavaGeneratorProject();

    CPrgDocData* Add(const std::u16string& text, const std::u16string& path);
    // The front end, then what the build's attribute and class passes would give the generator: the
    // layout configurations read from "@安卓.窗口组件.布局配置", and the component lists.
    bool Compile();
    // Every generated class of the document in order, as the build's Java writer asks for them.
    std::vector<GeneratedJava> Generate(CPrgDocData* document);
    // The texts of the messages recorded since the compile, front end and generator alike.
    std::vector<std::u16string> MessageTexts() const;
    // The runtime library's documents.
    const std::vector<CPrgDocData*>& Library() const { return m_library; }

    ScratchFolder resourceFolder;  // the layout files of the generated windows
    CTestProject project;
    CRecordingAndroidCompiler compiler;

private:
    void RunClassPasses();
    std::vector<CPrgDocData*> m_library;
};

// The Java text of a file as UTF-8.
std::string Utf8Text(const std::u16string& text);
// The output name of the document's package.
std::u16string JavaPackageOf(CPrgDocData* document);
// Writes each class as package folder / class name ".java" below the folder; the paths written.
std::vector<std::filesystem::path> WriteJavaFiles(const std::vector<GeneratedJava>& classes,
                                                  const std::u16string& package, const std::filesystem::path& folder);
// The Java files of the document and of the runtime library below the folder, as javac is to read them.
std::vector<std::filesystem::path> WriteProgramJava(JavaGeneratorProject& project, CPrgDocData* document,
                                                    const std::filesystem::path& folder);
