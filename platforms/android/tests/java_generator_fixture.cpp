// The Java class generator's test project.
#include "platforms/android/tests/java_generator_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "base/text_property_table.h"
#include "model/prg_element.h"
#include "platforms/android/android_attribute_table.h"
#include "platforms/android/android_name_tables.h"
#include "platforms/android/java_name_tables.h"
#include "platforms/android/java_out_name.h"
#include "port/text_codec.h"

namespace {

const std::filesystem::path kLibrary = std::filesystem::path(QUARR_ANDROID_DATA_DIR) / "classlib/sys/basic";
constexpr WCHAR kLayoutConfigAttribute[] = u"@安卓.窗口组件.布局配置";

}  // namespace

std::string Utf8Text(const std::u16string& text) { return Utf16ToUtf8(text.data(), text.size()); }

// Keeps each message for the tests and still counts its kind. A null text is stored as an empty
// one, since a string cannot be built from null. The result is the message's number, starting at
// 1.
std::int64_t CRecordingAndroidCompiler::OutputMessage(CPrgElement* element, int kind, const WCHAR* text) {
    CountMessage(kind);
    messages.push_back({element, kind, text ? text : u""});
    return static_cast<std::int64_t>(messages.size());
}

// Connects the recording compiler and the Android tables to the project first, then loads the
// library, so the documents are read with the environment in place. Nothing is compiled yet; a
// test adds its own documents and then calls Compile.
JavaGeneratorProject::JavaGeneratorProject() {
    project.environment.helper = &compiler;
    project.environment.targetLanguage = &AndroidNativeLanguage.language;
    project.environment.targetTraits = 0x1C8;
    project.environment.projectAttributes = AndroidAttributeTable;
    project.environment.conventionNames = &AndroidRuntimeNameTable;
    project.KeepUnused();
    compiler.SetActiveFolder(kActiveResource, resourceFolder.File("res").c_str());
    // The order is part of the contract: tests pick a library document by its index, such as 2 for
    // views.tsq.
    for (const char* name : {"object.tsq", "components.tsq", "views.tsq", "resources.tsq"}) {
        // The name is widened character by character, which is correct only for plain ASCII names
        // like these.
        CPrgDocData* document = project.LoadDocument(kLibrary / name, u"classlib\\sys\\basic\\" + std::u16string(name, name + std::strlen(name)));
        EXPECT_NE(document, nullptr) << name;
        // A document that failed to load is reported but not stored, so loops over the library
        // need no null check. The indexes of those after it move down by one.
        if (document) m_library.push_back(document);
    }
}

CPrgDocData* JavaGeneratorProject::Add(const std::u16string& text, const std::u16string& path) {
    return project.LoadDocumentText(text, path);
}

// Two separate rounds over all documents: the first applies the layout configurations, the second
// registers the classes. When the first class is registered, each class in every document already
// has its configuration, wherever it stands.
void JavaGeneratorProject::RunClassPasses() {
    for (std::int64_t i = 0; i < project.documents.GetCount(); ++i) {
        CPrgElementGroup& top = project.documents.GetAt(i).data->GetTopGroup();
        for (std::int64_t j = 0; j < top.GetCount(); ++j) {
            CPrgElement* cls = top.GetAt(j);
            CWString value;
            // Classes without the attribute are passed over silently; they still take part in the
            // second round.
            if (cls->GetKind() != kPrgKindClass || !cls->GetAttributeValueTextByName(kLayoutConfigAttribute, value))
                continue;
            compiler.ApplyLayoutConfiguration(cls, value.GetText(), project.documents);
        }
    }
    for (std::int64_t i = 0; i < project.documents.GetCount(); ++i) {
        CPrgElementGroup& top = project.documents.GetAt(i).data->GetTopGroup();
        for (std::int64_t j = 0; j < top.GetCount(); ++j)
            if (top.GetAt(j)->GetKind() == kPrgKindClass) compiler.RegisterComponentClass(top.GetAt(j));
    }
}

// The class passes run even after a failed compile, so tests can look at the generated Java and
// the messages of a faulty program. The result tells only how the compile itself went.
bool JavaGeneratorProject::Compile() {
    compiler.ResetBuildFlags();
    const bool compiled = project.Compile();
    RunClassPasses();
    return compiled;
}

// Needs a Compile before it, because classes without compiling data are left out. The result can
// thus be shorter than the document's list of classes, or empty, and callers check its size before
// they index it.
std::vector<GeneratedJava> JavaGeneratorProject::Generate(CPrgDocData* document) {
    std::vector<GeneratedJava> classes;
    CPrgElementGroup& top = document->GetTopGroup();
    // The first top element is the package. It gives the imports and the package name for all
    // classes of the document, and the loop below starts at 1 to step over it.
    CPrgElement* package = top.GetAt(0);
    CUniqueStringArray imports;
    compiler.AddImportsOfElement(package, imports);
    for (std::int64_t i = 1; i < top.GetCount(); ++i) {
        CPrgElement* cls = top.GetAt(i);
        // A new writer for each class keeps the text and the line entries of one class out of the
        // next.
        CGenCodeWriter out;
        if (cls->GetKind() != kPrgKindClass || !cls->GetCompilingData() ||
            !compiler.GenerateClassJava(cls, imports, OutNameOf(package), out))
            continue;
        GeneratedJava java;
        java.className = OutNameOf(cls);
        java.text = out.GetText().GetText();
        for (std::int64_t line = 0; line < out.GetLineCount(); ++line) java.lines.push_back(out.GetEntry(line));
        classes.push_back(std::move(java));
    }
    return classes;
}

std::vector<std::u16string> JavaGeneratorProject::MessageTexts() const {
    std::vector<std::u16string> texts;
    for (const auto& message : compiler.messages) texts.push_back(message.text);
    return texts;
}

std::u16string JavaPackageOf(CPrgDocData* document) { return OutNameOf(document->GetTopGroup().GetAt(0)); }

std::vector<std::filesystem::path> WriteJavaFiles(const std::vector<GeneratedJava>& classes,
                                                  const std::u16string& package, const std::filesystem::path& folder) {
    // Java sources lie in folders that follow their package: com.demo.layout and Main give
    // com/demo/layout/Main.java below the folder.
    std::string relative = Utf8Text(package);
    std::replace(relative.begin(), relative.end(), '.', '/');
    std::vector<std::filesystem::path> files;
    for (const GeneratedJava& java : classes) {
        const std::filesystem::path file = folder / relative / (Utf8Text(java.className) + ".java");
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary and closes with this statement, so the file is complete when a
        // compiler reads it later.
        std::ofstream(file, std::ios::binary) << Utf8Text(java.text);
        files.push_back(file);
    }
    return files;
}

// Writes the document's classes and those of the whole library below one folder and returns all
// the paths, ready for a single javac call. The package folders keep classes of different packages
// apart.
std::vector<std::filesystem::path> WriteProgramJava(JavaGeneratorProject& project, CPrgDocData* document,
                                                    const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files = WriteJavaFiles(project.Generate(document), JavaPackageOf(document), folder);
    for (CPrgDocData* library : project.Library()) {
        const std::vector<std::filesystem::path> written =
            WriteJavaFiles(project.Generate(library), JavaPackageOf(library), folder);
        files.insert(files.end(), written.begin(), written.end());
    }
    return files;
}
