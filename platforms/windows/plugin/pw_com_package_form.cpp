/*
 * Checks the answers of the COM wrapper dialog, builds a wrapper program from a type library and
 * saves it, without touching a window. Callers run Check first, because it trims and completes the
 * input that Generate and Save then use as it is. Generate can also run an external tool that
 * writes a manifest, whose name goes into the program. The form keeps just the tool's path, so
 * nothing carries over from one call to the next.
 */
#include "platforms/windows/plugin/pw_com_package_form.h"

#include "model/prg_doc_data.h"
#include "platforms/windows/build/win_message_table.h"
#include "port/file_system.h"
#include "port/os_path.h"
#include "port/process.h"
#include "system/plugin_system_helpers.h"

namespace {

constexpr std::uint32_t kManifestToolMs = 5000;

// Text of blanks alone becomes empty, which Check relies on. For " a b " first is 1 and last is 3,
// so three characters, "a b", remain.
std::u16string Trimmed(const std::u16string& text) {
    const std::size_t first = text.find_first_not_of(u" \t\r\n");
    if (first == std::u16string::npos) return u"";
    const std::size_t last = text.find_last_not_of(u" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Returns 7 for "C:\out\demo", 0 for a path without a separator, and the full length for one that
// ends in a separator.
std::size_t NamePartStart(const std::u16string& path) {
    const std::size_t separator = path.find_last_of(u"\\/");
    return separator == std::u16string::npos ? 0 : separator + 1;
}

bool IsFile(const std::string& osPath) {
    FileStatus status;
    return GetTargetStatus(osPath, status) && status.kind == FileKind::File;
}

}  // namespace

std::u16string CompleteOutputPath(const std::u16string& path) {
    // The search starts at the name part, so a dot in a folder does not count: "C:\v1.2\demo" gets
    // ".q", while "demo.txt" stays. A completed path passes through unchanged, so completing it
    // twice does no harm.
    if (path.find(u'.', NamePartStart(path)) != std::u16string::npos) return path;
    return path + u".q";
}

bool CComPackageForm::Check(ComPackageInput& input, ComPackageFailure& failure) const {
    input.outputPath = Trimmed(input.outputPath);
    input.typeName = Trimmed(input.typeName);
    input.libraryFile = Trimmed(input.libraryFile);
    // Tested before the extension is added, or an empty field would turn into ".q" and pass. With
    // several fields empty, this one is reported first.
    if (input.outputPath.empty()) {
        failure = {kPwMsgComNoOutputPath, u"", u"", kComIdOutputPath};
        return false;
    }
    input.outputPath = CompleteOutputPath(input.outputPath);
    if (input.byName && input.typeName.empty()) {
        failure = {kPwMsgComNoTypeName, u"", u"", kComIdTypeName};
        return false;
    }
    if (!input.byName && input.libraryFile.empty()) {
        failure = {kPwMsgComNoLibraryFile, u"", u"", kComIdLibraryFile};
        return false;
    }
    return true;
}

// The tool writes "<library name part>.manifest" into the output file's folder; a file of that name
// is replaced. The tool runs from an argument list in the library's folder and gets 5 seconds.
bool CComPackageForm::MakeManifest(const ComPackageInput& input, std::u16string& manifestName,
                                   ComPackageFailure& failure) const {
    const std::string tool = ToOsPath(m_mtProgram.c_str());
    if (!IsFile(tool)) {
        failure = {kPwMsgComNoManifestTool, m_mtProgram, u"", 0};
        return false;
    }
    const std::u16string& library = input.libraryFile;
    // For the library "C:\lib\grid.ocx" and the output "C:\out\demo.q" the tool runs in "C:\lib\",
    // reads "grid.ocx" and writes "C:\out\grid.ocx.manifest".
    const std::u16string libraryName = library.substr(NamePartStart(library));
    manifestName = libraryName + u".manifest";
    const std::u16string manifest =
        input.outputPath.substr(0, NamePartStart(input.outputPath)) + manifestName;
    const std::string osManifest = ToOsPath(manifest.c_str());
    // Removing an old manifest first lets the IsFile test below show that this run produced the
    // file.
    RemoveFileEntry(osManifest);
    const std::string name = ToOsPath(libraryName.c_str());
    ProcessStartInfo start;
    start.argv = {tool, "-tlb:" + name, "-dll:" + name, "-out:" + osManifest};
    const std::u16string folder = library.substr(0, NamePartStart(library));
    // A library given without a folder is looked for in the current one.
    start.folder = folder.empty() ? "." : ToOsPath(folder.c_str());
    CChildProcess child;
    bool made = child.Start(start) && child.WaitForEnd(kManifestToolMs) && child.GetExitCode() == 0 &&
                IsFile(osManifest);
    // A tool that outlasts the time limit is stopped, so that it does not go on running after the
    // failure is reported.
    if (!child.HasEnded()) child.Stop();
    if (!made) {
        failure = {kPwMsgComManifestFailed, library, manifest, 0};
        return false;
    }
    return true;
}

bool CComPackageForm::Generate(const ComPackageInput& input, CPrgDocData& document,
                               ComPackageFailure& failure) const {
    if (input.byName) {
        // No COM activation here: a class named by identifier cannot be created.
        GUID classId{};
        CreateComObject(input.typeName.c_str(), &classId);
        failure = {kPwMsgComNotCreated, input.typeName, u"", kComIdTypeName};
        return false;
    }
    std::shared_ptr<CTypeLib> library = CTypeLib::Load(ToOsPath(input.libraryFile.c_str()));
    if (!library) {
        failure = {kPwMsgComLibraryNotLoaded, input.libraryFile, u"", kComIdLibraryFile};
        return false;
    }
    std::u16string manifestName;
    // Made before the document is filled, so a failed manifest leaves the document untouched.
    // Without a manifest the name stays empty.
    if (input.makeManifest && !MakeManifest(input, manifestName, failure)) return false;
    COMTypeRecordList records;
    std::vector<std::u16string> failures;
    // Entries in failures do not make Generate fail; they are handed to BuildWrapperProgram along
    // with the records.
    CollectWrapperRecords(*library, input.options, records, failures);
    BuildWrapperProgram(document, records, library->GetLibAttr(), input.outputNames, manifestName, failures);
    return true;
}

bool CComPackageForm::Save(const ComPackageInput& input, CPrgDocData& document,
                           ComPackageFailure& failure) const {
    const WCHAR* error = nullptr;
    // The kind is fixed and does not follow the extension: "demo.txt" is saved as "q" too.
    if (document.SaveAsKind(input.outputPath.c_str(), u"q", &error)) return true;
    failure = {kPwMsgComNotSaved, input.outputPath, u"", kComIdOutputPath};
    return false;
}
