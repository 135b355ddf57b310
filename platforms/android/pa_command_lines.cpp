// The compile-time command lines of Android builds: the variables that describe the build, and the run
// in the project folder through the shared command-line runner.
#include "base/file_name_parts.h"
#include "base/file_path.h"
#include "platforms/android/android_build_setup.h"
#include "platforms/android/android_helpers.h"
#include "platforms/android/android_message_table.h"
#include "platforms/android/pa_compiler.h"
#include "port/os_path.h"
#include "port/wide_crt.h"
#include "system/compile_command_line.h"

namespace {

// The system form of a stored folder, ending in "/"; empty for an empty folder.
std::u16string OsFolderText(const WCHAR* folder) {
    std::u16string text = ToOsPathText(folder);
    // The closing separator lets a command line put a file name straight after the variable: with
    // "/p/out" alone, "a.txt" would run on to "/p/outa.txt". The test for empty text keeps a
    // missing folder from turning into "/", the root.
    if (!text.empty() && text.back() != u'/') text += u'/';
    return text;
}

}  // namespace

// The process environment goes in first and the build's own values follow. The table reads
// m_outputFile, the folders and the request's settings, so the request must be in place and the
// output name resolved before this runs.
void CPACompiler::FillCommandLineVariables(EnvTable& variables) const {
    variables.MergeProcessEnvironment();
    CWString outputFolder, outputName;
    ExtractFolderPath(m_outputFile.GetText(), outputFolder);
    const WCHAR* fileName = GetFileNamePart(m_outputFile.GetText());
    // The name is cut at its first dot, not its last: "demo.v2.apk" gives "demo". A name without a
    // dot is taken whole.
    const WCHAR* dot = wcschr(fileName, u'.');
    outputName.AssignN(fileName, dot ? dot - fileName : static_cast<std::int64_t>(wcslen(fileName)));
    CWString version;
    version.AppendInt(GetAppVersionNumber(&m_request.settings));
    // Each value is held as a string of its own, so the temporary path texts live until the loop
    // below has handed them over.
    const struct {
        const WCHAR* name;
        std::u16string value;
    } values[] = {
        {u"QUARR_DBG_TYPE", IsRelease() ? u"release" : u"debug"},
        {u"QUARR_APP_VER", version.GetText()},
        {u"QUARR_OUT_FILE", ToOsPathText(m_outputFile.GetText())},
        {u"QUARR_OUT_NAME", outputName.GetText()},
        {u"QUARR_PRJ_NAME", GetProjectName()},
        {u"QUARR_OUT_DIR", OsFolderText(outputFolder.GetText())},
        {u"QUARR_SOURCE_DIR", OsFolderText(GetFolder(kBuildFolderProjectOutput))},
        {u"QUARR_LINK_DIR", OsFolderText(GetFolder(kBuildFolderLinker))},
        {u"QUARR_DBG_DIR", OsFolderText(GetFolder(kBuildFolderDebugger))},
        {u"QUARR_SLN_DIR", OsFolderText(GetFolder(kBuildFolderSolution))},
        {u"QUARR_PRJ_DIR", OsFolderText(GetFolder(kBuildFolderProject))},
        {u"QUARR_SYS_DIR", OsFolderText(GetFolder(kBuildFolderProgram))},
        {u"QUARR_LINK", IsLinking() ? u"1" : u"0"},
    };
    for (const auto& [name, value] : values) variables.SetVariable(name, value.c_str(), false);
}

// True means the build may go on, which includes having no command line for this index. False
// covers both a failed run and a stopped one, and CompileProject then skips its remaining steps.
bool CPACompiler::RunCustomCommandLine(int index, EnvTable& variables) {
    const WCHAR* commandLine = GetCustomCommandLine(&m_request.settings, index);
    if (!*commandLine) return true;
    // The variables are worked out at the first command line that is set, and later phases of the
    // same build reuse them. ResetState empties the table between builds.
    if (variables.IsEmpty()) FillCommandLineVariables(variables);
    std::u16string shown;
    const std::vector<std::u16string> args = BuildCompileCommandArgs(commandLine, variables, shown);
    OutputCatalogueMessage(this, nullptr, kPaMsgRunningCommandLine, shown.c_str());
    // Flushed before the run starts, so that the announcement does not wait behind a tool that may
    // take long.
    FlushMessages();
    CWString output;
    if (RunCompileCommandArgs(args, variables, GetFolder(kBuildFolderProject), m_stopFlag, output))
        return true;
    // A stopped run gets no failure message here, because FinishBuild reports the interruption
    // itself.
    if (!IsAborted()) {
        output.Trim();
        // Output made up of white space alone counts as none after the trim and gets the message
        // without text.
        if (output.IsEmpty())
            OutputCatalogueMessage(this, nullptr, kPaMsgCommandLineFailed);
        else
            OutputCatalogueMessage(this, nullptr, kPaMsgCommandLineFailedWithText, output.GetText());
    }
    return false;
}
