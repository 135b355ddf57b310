// The Go generator's test project and the go tool chain runs of its checks.
#include "platforms/server/tests/go_generator_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string_view>

#include "model/prg_element.h"
#include "platforms/server/go_name_tables.h"
#include "platforms/server/server_attribute_table.h"
#include "port/os_path.h"
#include "port/text_codec.h"

// Passes the length along, so a zero character inside the text does not cut it short.
std::string Utf8Of(const std::u16string& text) { return Utf16ToUtf8(text.c_str(), text.size()); }

// Returns the empty text on success, otherwise the command and its complete log. The folder must
// exist, because both the cd and the log file need it.
std::string RunGoCommand(const std::filesystem::path& folder, const std::string& command, std::string* output,
                         const std::string& environment) {
    const std::filesystem::path log = folder / "go.log";
    // GOPROXY=off and GOTOOLCHAIN=local keep go from downloading anything, and the build cache
    // lies outside the folder so that runs can share it. The caller's environment comes last, so
    // it overrides a setting of the same name. The quotes allow blanks in paths, but a path must
    // not contain a single quote.
    const std::string line = "cd '" + folder.string() +
                             "' && GOPROXY=off GOFLAGS=-mod=mod GOTOOLCHAIN=local GOCACHE='" +
                             QUARR_GO_CACHE + "' GOPATH='" + (folder / "gopath").string() + "' " +
                             environment + " " + command + " > '" + log.string() + "' 2>&1";
    const int status = std::system(line.c_str());
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Set on failure too, and it holds the error stream as well as the normal output.
    if (output) *output = text;
    return status == 0 ? std::string() : command + " failed:\n" + text;
}

// Stores a null text as empty and returns the number of the message, counting from 1.
std::int64_t CRecordingPSCompiler::OutputMessage(CPrgElement* element, int kind, const WCHAR* text) {
    CountMessage(kind);
    messages.push_back({element, kind, text ? text : u""});
    return static_cast<std::int64_t>(messages.size());
}

// An empty alias stands for none; GenerateFile then writes the bare path.
void CRecordingImports::AddImport(const WCHAR* path, const WCHAR* alias, const CPrgElement*) {
    imports.emplace(path, alias ? alias : u"");
}

// The project and the state keep the addresses of members of this object, so a copy would still
// point into the original. One state serves every generated file, which is how temporaries stay
// unique across them.
GoGeneratorProject::GoGeneratorProject() {
    project.environment.helper = &helper;
    project.environment.targetLanguage = &GoTargetLanguage;
    project.environment.targetTraits = 0x141;
    project.environment.projectAttributes = ServerAttributeTable;
    state.helper = &helper;
    state.paths = &helper;
    state.imports = &imports;
    state.classChecks = &classChecks;
}

CPrgDocData* GoGeneratorProject::Add(const std::u16string& text, const std::u16string& path) {
    return project.LoadDocumentText(text, path);
}

bool GoGeneratorProject::Compile() { return project.Compile(); }

// Compares addresses only and never reads through the given pointer, so it can be asked about a
// document that Compile has dropped.
bool GoGeneratorProject::IsKept(const CPrgDocData* document) const {
    for (std::int64_t i = 0; i < project.documents.GetCount(); ++i)
        if (project.documents.GetAt(i).data == document) return true;
    return false;
}

// Element 0 of the top group is the package declaration.
std::u16string GoGeneratorProject::PackageName(CPrgDocData* document) {
    return GoOutName(document->GetTopGroup().GetAt(0));
}

// Generates the classes first and writes the header afterwards, because the imports are known only
// once the body exists. Compile has to run before.
std::u16string GoGeneratorProject::GenerateFile(CPrgDocData* document) {
    CGenCodeWriter body;
    state.releaseBodyRecords = !keepBodyRecords;
    CPrgElementGroup& top = document->GetTopGroup();
    // Starts at 1 to pass over the package declaration.
    for (std::int64_t i = 1; i < top.GetCount(); ++i) {
        CPrgElement* element = top.GetAt(i);
        // A class without compiling data has nothing to generate from and is skipped.
        if (element->GetKind() != kPrgKindClass || !element->GetCompilingData()) continue;
        CPSGoClassGenerator generator(state, element);
        generator.GenerateClass(body);
    }
    // The body is read where the writer holds it and copied once, behind the header.
    const std::u16string_view text(body.GetText().GetText(),
                                   static_cast<std::size_t>(body.GetText().GetLength()));
    std::u16string file = u"package " + PackageName(document) + u"\r\n\r\nimport (\r\n";
    // A set, since several documents can share a package and Go rejects the same import twice.
    std::set<std::u16string> packages;
    for (std::int64_t i = 0; i < project.documents.GetCount(); ++i)
        packages.insert(PackageName(project.documents.GetAt(i).data));
    // Go refuses unused imports and a package that imports itself. So a package is listed only
    // when the body contains its name followed by a dot and it is not the document's own.
    for (const std::u16string& package : packages)
        if (package != PackageName(document) && text.find(package + u".") != std::u16string_view::npos)
            file += u"    \"example.com/quarrdev/userprj/" + package + u"\"\r\n";
    if (text.find(u"quarr.") != std::u16string_view::npos) file += u"    \"example.com/quarr\"\r\n";
    for (const auto& [path, alias] : imports.imports)
        file += u"    " + (alias.empty() ? u"" : alias + u" ") + u"\"" + path + u"\"\r\n";
    file += u")\r\n";
    file.reserve(file.size() + text.size());
    file += text;
    return file;
}

// Searching backwards from position 0 can match only at the start, so this is a plain prefix test.
// The texts come back in the order they were reported.
std::vector<std::u16string> MessagesStartingWith(const CRecordingPSCompiler& helper,
                                                 const std::u16string& prefix) {
    std::vector<std::u16string> found;
    for (const auto& message : helper.messages)
        if (message.text.rfind(prefix, 0) == 0) found.push_back(message.text);
    return found;
}

// The keys of files are paths relative to the folder and may contain subfolders. The replace line
// points the runtime module at a local directory, which lets it resolve with downloads switched
// off.
void WriteGoModule(const std::map<std::string, std::u16string>& files, const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "go.mod") << "module example.com/quarrdev/userprj\n\ngo 1.19\n\n"
                                        "require example.com/quarr v1.0.0\n\nreplace example.com/quarr => "
                                     << QUARR_GO_RUNTIME_DIR << "\n";
    for (const auto& [name, text] : files) {
        const std::filesystem::path file = folder / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << Utf8Of(text);
    }
}

// Runs from the cheapest check to the full build and returns the first failure. The output is not
// asked for, so a file merely listed by gofmt counts only if the command itself fails.
std::string CheckWithGo(const std::map<std::string, std::u16string>& files,
                        const std::filesystem::path& folder) {
    WriteGoModule(files, folder);
    for (const char* command : {"gofmt -e -l .", "go vet ./...", "go build ./..."}) {
        std::string failure = RunGoCommand(folder, command, nullptr);
        if (!failure.empty()) return failure;
    }
    return {};
}
