// The last stage of a server build: one go build per output type with the Go settings of that type in
// the child's environment, the attached files copied next to the program, the tool chain's messages
// mapped back to the program, and what a debugger needs to start the program.
#include <algorithm>
#include <string>

#include "base/file_name_parts.h"
#include "base/file_path.h"
#include "base/folder_files.h"
#include "compiler/debug_info_object.h"
#include "platforms/server/go_attached_files.h"
#include "platforms/server/go_build_messages.h"
#include "platforms/server/go_output_type.h"
#include "platforms/server/go_source_file.h"
#include "platforms/server/ps_compiler.h"
#include "platforms/server/server_message_table.h"
#include "port/os_path.h"
#include "port/text_codec.h"

namespace {

// The release build strips symbols; the debug build keeps DWARF and turns off optimisation and
// inlining. SDKs before 1.10 take the flags without a package pattern.
constexpr WCHAR kReleaseFlags[] = u" -ldflags=\"all=-s -w\"";
// Each of the four flag texts begins with a blank, because BuildOutputType appends them straight
// after the output file. The inner quotes keep flags with blanks in them together as one argument.
constexpr WCHAR kReleaseFlagsBefore110[] = u" -ldflags=\"-s -w\"";
constexpr WCHAR kDebugFlags[] = u" -gcflags=\"all=-dwarf -N -l\"";
constexpr WCHAR kDebugFlagsBefore110[] = u" -gcflags=\"-dwarf -N -l\"";

// The system form of a path in UTF-16. It serves the messages and also the -o argument of go
// build, so it must stay a usable path.
std::u16string Shown(const WCHAR* path) {
    const std::string os = ToOsPath(path);
    return Utf8ToUtf16(os.data(), os.size());
}

// Copies the text's first units (at most the limit, and never beyond the field's room) and a zero.
template <std::size_t N>
void CopyRecordText(WCHAR (&field)[N], const WCHAR* text, std::size_t limit = N - 1) {
    // Longer text is cut, not refused: a field of 8 units takes 7 of a 10-unit text and the zero.
    // Callers that must not lose the end check the length first.
    const std::size_t copied = std::min(std::char_traits<char16_t>::length(text), std::min(limit, N - 1));
    std::copy(text, text + copied, field);
    field[copied] = 0;
}

}  // namespace

const WCHAR* CPSCompiler::AdditionalGoBuildParameters() const {
    const WCHAR* additional =
        GetProjectOption(IsRelease() ? u"project.addi_compile_params" : u"project.dbg_addi_compile_params");
    // A debug build without parameters of its own takes those of the release build. The test comes
    // before the blanks are skipped, so a debug option of blanks alone counts as given and yields
    // an empty text.
    if (!IsRelease() && !*additional) additional = GetProjectOption(u"project.addi_compile_params");
    while (*additional == u' ') ++additional;
    return additional;
}

std::u16string CPSCompiler::GoBuildFlags() const {
    // The parts are compared as numbers, so 1.9.7 is below 1.10.0 and gets the flags without the
    // pattern.
    const bool modernFlags = CompareGoVersion(m_sdk.GetVersion(), GoVersion{1, 10, 0}) >= 0;
    std::u16string flags = IsRelease() ? (modernFlags ? kReleaseFlags : kReleaseFlagsBefore110)
                                       : (modernFlags ? kDebugFlags : kDebugFlagsBefore110);
    const WCHAR* additional = AdditionalGoBuildParameters();
    if (*additional) flags += std::u16string(u" ") + additional;
    return flags;
}

void CPSCompiler::StartRuntimeWarmUp() {
    // Only where the program's go build compiles the runtime as the warm-up does: for the host, without
    // cgo, with the build's own flags and no parameters of the project's.
    const bool hostOnly = m_request.words[3] != 0 || !*GetProjectOption(u"project.out_types");
    // A debug build is for the host alone whatever the project's types say, which is why it passes
    // the first test even with output types set.
    if (!hostOnly || *AdditionalGoBuildParameters()) return;
    std::string goMod = RuntimeGoModText();
    if (goMod.empty()) return;
    // The settings go into a copy, so the member environment keeps its own values for the real
    // build.
    EnvTable environment = m_environment;
    const WCHAR* names[] = {u"GOOS", u"GOARCH", u"CGO_ENABLED"};
    const WCHAR* values[] = {nullptr, nullptr, u"0"};
    GoSdkInfo::SetGoEnv(environment, names, values, 3);
    // The flags come from the same method as those of the real build, since Go's build cache
    // reuses a compiled package only when it was built with the same flags.
    m_runtimeWarmUp.Start(m_sdk, environment.BuildEnvironmentBlock(), std::move(goMod), GoBuildFlags(),
                          kGoRuntimeModulePath);
}

// Builds the types one after another and stops at the first invalid or failed one; files built
// before that stay. Attached files are copied only after every type was built, and the debugger's
// record is filled last, for debug builds only.
bool CPSCompiler::BuildOutputTypes(EnvTable& environment) {
    const bool debugging = m_request.words[3] != 0;
    const std::u16string flags = GoBuildFlags();

    // The build started the query beside the front end with this environment; a caller that did not
    // asks now.
    if (!m_targetQuery.IsStarted()) m_targetQuery.Start(m_sdk, environment.BuildEnvironmentBlock());
    if (!m_targetQuery.Wait()) {
        ReportServerMessage(this, nullptr, kPsMsgDistListFailed);
        return false;
    }
    const CMTextArray& targets = m_targetQuery.Targets();
    const GoOutputType& host = m_targetQuery.Host();
    const std::u16string hostText = host.system + u"/" + host.architecture;
    const WCHAR* typesText = debugging ? u"" : GetProjectOption(u"project.out_types");
    CMTextArray types;
    // An empty type list, which a debug build always has, becomes the host's own type, such as
    // linux/amd64.
    SplitText(*typesText ? typesText : hostText.c_str(), types, u";", true, true);
    bool hostBuilt = false;
    for (std::int64_t i = 0; i < types.GetCount(); ++i) {
        if (IsAborted()) return false;
        CWString description;
        bool valid = false;
        GoOutputType type;
        if (!DescribeOutputType(types.GetAt(i), description, &valid, targets) || !valid ||
            !ParseOutputType(types.GetAt(i), type)) {
            ReportServerMessage(this, nullptr, kPsMsgInvalidOutputType, types.GetAt(i));
            return false;
        }
        // Different entries can mean the host, so the first of them is built and the others are
        // skipped.
        if (IsHostOutputType(type, host)) {
            if (hostBuilt) continue;
            hostBuilt = true;
        }
        if (!BuildOutputType(type, host, description.GetText(), flags, environment)) return false;
    }
    if (IsAborted()) return false;
    CWString outputFolder;
    ExtractFolderPath(m_outputFile.GetText(), outputFolder);
    if (!CopyAttachedFiles(outputFolder.GetText())) return false;
    if (debugging) FillCompileStateRecord();
    return true;
}

bool CPSCompiler::BuildOutputType(const GoOutputType& type, const GoOutputType& host,
                                  const WCHAR* description, const std::u16string& flags,
                                  const EnvTable& environment) {
    // Each type gets its own copy, so the system, architecture and feature of one do not carry
    // over to the next.
    EnvTable typeEnvironment = environment;
    const CpuFeatureRow* row = FindCpuFeatureRow(type.architecture.c_str());
    const WCHAR* names[] = {u"GOOS", u"GOARCH", u"CGO_ENABLED", row ? row->variable : nullptr};
    const WCHAR* values[] = {type.system.c_str(), type.architecture.c_str(),
                             m_cgoState == kCgoEnabled ? u"1" : u"0", type.feature.c_str()};
    // The count of 3 leaves out the fourth entry, whose name is null when the architecture has no
    // feature row.
    GoSdkInfo::SetGoEnv(typeEnvironment, names, values, row ? 4 : 3);

    CWString file;
    MakeOutputTypeFile(m_outputFile.GetText(), type, host, file);
    const std::u16string shownFile = Shown(file.GetText());
    // The package path ./main is relative to the project output folder, which is the folder the
    // tool runs in below.
    const std::u16string arguments = u"build -o " + QuoteArgument(shownFile) + flags + u" ./main";
    ReportServerMessage(this, nullptr, kPsMsgCompilingFile, GetFileNamePart(file.GetText()), description);
    CWString output;
    bool built = false;
    {
        // The inner block ends the timed step right after the tool returns, so checking and
        // reporting are not counted as go build.
        const CBuildStepTimes::CStep step(m_stepTimes, "go build");
        built = m_sdk.RunTool(typeEnvironment.BuildEnvironmentBlock().c_str(), kGoToolGo, arguments.c_str(),
                              GetFolder(kBuildFolderProjectOutput), &output);
    }
    // Success needs both a good result of the tool and the file itself. The tool's output is
    // reported only on failure; after a good build it is dropped.
    if (!built || !PathExists(file.GetText())) {
        if (!output.IsEmpty()) ReportGoBuildOutput(output.GetText());
        ReportServerMessage(this, nullptr, kPsMsgNativeCompilerFailed);
        return false;
    }
    ReportServerMessage(this, nullptr, kPsMsgFileCompiled, shownFile.c_str());
    // The messages are sent out now, because the build of the next type may take long.
    FlushMessages();
    return true;
}

bool CPSCompiler::CopyAttachedFiles(const WCHAR* outputFolder) {
    return CopyAttachedFileEntries(m_attachedFiles, outputFolder, this);
}

void CPSCompiler::ReportGoBuildOutput(const WCHAR* output) {
    const CBuildStepTimes::CStep step(m_stepTimes, "message mapping");
    GoBuildOutputMapper mapper(m_debugInfo, m_documents, GetFolder(kBuildFolderProjectOutput));
    mapper.Report(output, m_translateGoErrors, *this);
}

// The text returned belongs to the caller's string and is valid only as long as that string lives
// unchanged.
const WCHAR* CPSCompiler::GetDebugInfoPath(CWString& out) const {
    out.Assign(GetFolder(kBuildFolderDebugger));
    out.Append(m_request.texts[1].GetText());
    out.Append(u".dbg");
    return out.GetText();
}

// Fills what CPSDebugger reads at its start: resultFile as the program, text2 as the command line
// and text3 as the working folder. A text that is too long only causes a message, and the build
// still succeeds.
void CPSCompiler::FillCompileStateRecord() {
    CCompileStateInfo& record = m_compileState;
    record.Reset();
    if (m_debugInfo &&
        (m_debugInfo->GetDocumentRecordCount() > 0 || m_debugInfo->GetGeneratedFileRecordCount() > 0)) {
        // The record keeps its own pointer to the debug information, so it takes a reference of
        // its own first.
        m_debugInfo->AddRef();
        record.shared = m_debugInfo;
    }
    CopyRecordText(record.resultFile, m_outputFile.GetText(), 260);
    const WCHAR* commandLine = GetProjectOption(u"project.debug_command_line");
    // The longest command line taken has 1042 units. From 1043 on text2 is not written, so that
    // the program never gets arguments cut in the middle.
    if (std::char_traits<char16_t>::length(commandLine) >= 1043)
        ReportServerMessage(this, nullptr, kPsMsgStartArgumentsTooLong, commandLine);
    else
        CopyRecordText(record.text2, commandLine);
    CWString folder;
    ResolvePath(GetProjectOption(u"project.dbg_working_dir"), folder);
    // Without a folder in the options the program runs in the project's folder, which takes
    // precedence over the debugger's own fallback, the folder of the program file.
    if (folder.IsEmpty()) folder.Assign(GetFolder(kBuildFolderProject));
    if (folder.GetLength() > 1043)
        ReportServerMessage(this, nullptr, kPsMsgDebugFolderTooLong, Shown(folder.GetText()).c_str());
    else
        CopyRecordText(record.text3, folder.GetText());
}
