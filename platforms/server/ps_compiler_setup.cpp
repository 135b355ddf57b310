// The set-up steps of a server build on the compiler object: macros, compile-time command lines, the
// Go SDK with the child environment, and the project options.
#include "base/file_name_parts.h"
#include "base/file_path.h"
#include "base/folder_files.h"
#include "platforms/server/go_module_path.h"
#include "platforms/server/ps_build_setup.h"
#include "platforms/server/ps_compiler.h"
#include "platforms/server/server_message_table.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "system/child_process.h"
#include "system/compile_command_line.h"

std::u16string OsPath(const WCHAR* path) { return ToOsPathText(path); }

namespace {

// The system form of a stored folder without its final separator ("/" stays).
std::u16string OsFolder(const WCHAR* folder) {
    std::u16string text = OsPath(folder);
    while (text.size() > 1 && text.back() == u'/') text.pop_back();
    return text;
}

// Expects "/" already turned into "\": "\x" and "C:\x" are absolute, "C:x" and "C:/x" are not. The
// tests stop at the first mismatch, so a short text is not read past its end.
bool IsAbsoluteStoredPath(const WCHAR* path) {
    return path[0] == u'\\' ||
           (((path[0] >= u'A' && path[0] <= u'Z') || (path[0] >= u'a' && path[0] <= u'z')) &&
            path[1] == u':' && path[2] == u'\\');
}

}  // namespace

void CPSCompiler::CollectPredefinedMacros(bool debug) {
    // Emptying the set first keeps a second call from mixing in names of the earlier
    // configuration.
    m_macroNames.Texts().RemoveAll();
    ForEachMacroName(GetPredefinedMacroText(debug, &m_request.settings), [&](const WCHAR* name) {
        if (IsValidMacroName(name))
            m_macroNames.Add(name);
        else
            ReportServerMessage(this, nullptr, kPsMsgInvalidMacroName, name);
    });
    if (debug) m_macroNames.Add(u"_QUARR_DEBUG");
}

// The table is replaced, not extended: it starts as a copy of m_environment. PrepareGoEnvironment
// and ReadProjectOptions should have run before, or the SDK settings and the output file's values
// are missing from it.
void CPSCompiler::FillCommandLineVariables(EnvTable& variables) const {
    variables = m_environment;
    CWString outputFolder, outputTitle;
    ExtractFolderPath(m_outputFile.GetText(), outputFolder);
    const struct {
        const WCHAR* name;
        // Each value owns its text, because OsPath and OsFolder return temporaries that would be
        // gone before the loop below.
        std::u16string value;
    } values[] = {
        {u"QUARR_DBG_TYPE", IsRelease() ? u"release" : u"debug"},
        {u"QUARR_OUT_FILE", m_outputFile.IsEmpty() ? u"" : OsPath(m_outputFile.GetText())},
        {u"QUARR_OUT_NAME", GetFileTitle(m_outputFile.GetText(), outputTitle)},
        {u"QUARR_PRJ_NAME", m_request.texts[1].GetText()},
        {u"QUARR_OUT_DIR", outputFolder.IsEmpty() ? u"" : OsFolder(outputFolder.GetText())},
        {u"QUARR_SOURCE_DIR", OsFolder(GetFolder(kBuildFolderProjectOutput))},
        {u"QUARR_LINK_DIR", OsFolder(GetFolder(kBuildFolderLinker))},
        {u"QUARR_DBG_DIR", OsFolder(GetFolder(kBuildFolderDebugger))},
        {u"QUARR_SLN_DIR", OsFolder(GetFolder(kBuildFolderSolution))},
        {u"QUARR_PRJ_DIR", OsFolder(GetFolder(kBuildFolderProject))},
        {u"QUARR_SYS_DIR", OsFolder(GetFolder(kBuildFolderProgram))},
        {u"QUARR_LINK", IsLinking() ? u"1" : u"0"},
    };
    for (const auto& [name, value] : values) variables.SetVariable(name, value.c_str(), false);
}

bool CPSCompiler::RunCompileCommandLine(int index, EnvTable& variables) {
    const WCHAR* commandLine = GetCustomCommandLine(&m_request.settings, index);
    // No command line counts as success, so a caller need not ask first whether one is set.
    if (!*commandLine) return true;
    // A table that is already filled is used as it is, so a later change of the output file does
    // not show in it.
    if (variables.IsEmpty()) FillCommandLineVariables(variables);
    std::u16string shown;
    const std::vector<std::u16string> args = BuildCompileCommandArgs(commandLine, variables, shown);
    ReportServerMessage(this, nullptr, kPsMsgRunningCommandLine, shown.c_str());
    CWString output;
    if (RunCompileCommandArgs(args, variables, GetFolder(kBuildFolderProject), m_stopFlag, output))
        return true;
    // A stop by the user still returns false, but without a failure message.
    if (!IsAborted()) {
        // Trimming makes output of blanks alone count as none, which selects the message without a
        // text.
        output.Trim();
        if (output.IsEmpty())
            ReportServerMessage(this, nullptr, kPsMsgCommandLineFailed);
        else
            ReportServerMessage(this, nullptr, kPsMsgCommandLineFailedWith, output.GetText());
    }
    return false;
}

// Fills a whole variable table on each call, which is worth knowing before calling it in a loop.
std::u16string CPSCompiler::ResolveValueFilePath(const WCHAR* path, const WCHAR* documentFolder) const {
    EnvTable variables;
    FillCommandLineVariables(variables);
    // References are expanded before the slashes are turned, since the variables hold system
    // paths: an expanded "/home/x" becomes "\home\x" and is then recognised as absolute.
    CWString stored(ExpandCommandReferences(path, variables, false).c_str());
    stored.Trim();
    for (WCHAR* p = stored.GetBuffer(); p && *p; ++p)
        if (*p == u'/') *p = u'\\';
    const WCHAR* text = stored.GetText();
    CWString resolved;
    // Only a plain relative path with a known document folder starts there: "img/a.png" is looked
    // up beside the document. Everything else follows the rules of ResolvePath.
    if (!*text || *text == u'*' || *text == u'?' || IsAbsoluteStoredPath(text) || IsEmptyText(documentFolder))
        ResolvePath(text, resolved);
    else
        MakeAbsolutePath(documentFolder, text, resolved);
    return resolved.GetText();
}

void CPSCompiler::StartGoSdkProbe() {
    // The thread writes m_sdk and m_missingGoTool and reads the request and m_goSdkRoot, so none
    // of these may be changed, nor the first two read, until the future has been taken.
    m_sdkProbe = std::async(std::launch::async, [this] {
        return m_sdk.Prepare(GetFolder(kBuildFolderPluginData), m_goSdkRoot.GetText(), m_missingGoTool);
    });
}

bool CPSCompiler::PrepareGoEnvironment() {
    const WCHAR* dataFolder = GetFolder(kBuildFolderPluginData);
    // get() waits for the probe and leaves the future invalid, so a further call prepares the SDK
    // directly on the calling thread, as happens when no probe was started.
    const GoSdkState state = m_sdkProbe.valid() ? m_sdkProbe.get()
                                                : m_sdk.Prepare(dataFolder, m_goSdkRoot.GetText(), m_missingGoTool);
    if (state == GoSdkState::kNoSdk) {
        ReportServerMessage(this, nullptr, kPsMsgNoGoSdk);
        return false;
    }
    if (state == GoSdkState::kToolMissing) {
        CWString expected;
        // Prepare stored which tool it missed, and the message names the path where that tool was
        // expected.
        ReportServerMessage(this, nullptr, kPsMsgToolMissing,
                            OsPath(m_sdk.GetToolPath(dataFolder, m_missingGoTool, expected)).c_str());
        return false;
    }
    if (state == GoSdkState::kVersionUnknown) {
        ReportServerMessage(this, nullptr, kPsMsgGoVersionUnknown, OsPath(m_sdk.GetTool(kGoToolGo)).c_str());
        return false;
    }
    const std::u16string root = OsFolder(m_sdk.GetRoot());
    CWString version;
    ReportServerMessage(this, nullptr, kPsMsgGoVersionInUse, FormatGoVersion(m_sdk.GetVersion(), version),
                        root.c_str());
    // Reached only with a usable SDK, so a failure above leaves the environment untouched. The
    // process environment is merged before the variables are set, so that GOROOT and GOPROXY of
    // this build win over inherited ones.
    m_environment.Clear();
    m_environment.MergeProcessEnvironment();
    m_environment.SetVariable(u"PATH", (root + u"/bin").c_str(), true);
    m_environment.SetVariable(u"GOROOT", root.c_str(), false);
    m_environment.SetVariable(u"GOPROXY", m_goProxy.GetText(), false);
    return true;
}

// Needs the SDK version, so it runs after PrepareGoEnvironment. A bad option is reported and
// reading goes on with the next one.
void CPSCompiler::ReadProjectOptions() {
    const WCHAR* required = GetProjectOption(u"project.req_go_sdk_ver");
    if (*required) {
        GoVersion version;
        CWString sdkVersion;
        // An SDK equal to the required version passes. Only a higher requirement is reported, such
        // as 1.22 with an SDK of 1.21.
        if (!ParseGoVersion(required, true, version))
            ReportServerMessage(this, nullptr, kPsMsgInvalidRequiredGoVersion, required);
        else if (CompareGoVersion(version, m_sdk.GetVersion()) > 0)
            ReportServerMessage(this, nullptr, kPsMsgRequiredGoVersionTooHigh,
                                FormatGoVersion(m_sdk.GetVersion(), sdkVersion), required);
    }
    const WCHAR* outFile = GetProjectOption(u"project.out_file_name");
    if (!*outFile) {
        m_outputFile.InitConcatText(m_request.pathTexts[kBuildFolderLinker], m_request.texts[1].GetText());
    } else {
        // The path is kept even when its folder cannot be created; that is only reported here.
        ResolvePath(outFile, m_outputFile);
        CWString folder;
        ExtractFolderPath(m_outputFile.GetText(), folder);
        if (!folder.IsEmpty() && !CreateFolderTree(folder.GetText()))
            ReportServerMessage(this, nullptr, kPsMsgFolderNotCreated, OsPath(folder.GetText()).c_str());
    }
    const WCHAR* modulePath = GetProjectOption(u"project.go_module_path");
    const bool valid = *modulePath && IsValidModulePath(modulePath);
    if (*modulePath && !valid) ReportServerMessage(this, nullptr, kPsMsgInvalidModulePath, modulePath);
    // An empty option takes the default silently, an invalid one after its message, so the module
    // path is never empty.
    m_modulePath.Assign(valid ? modulePath : kDefaultUserModulePath);
    CollectPredefinedMacros(!IsRelease());
}

const WCHAR* CPSCompiler::ResolvePath(const WCHAR* path, CWString& out) const {
    // Working on a copy and moving into out at the end lets path point into out's own text.
    CWString stored(path ? path : u"");
    for (WCHAR* p = stored.GetBuffer(); p && *p; ++p)
        if (*p == u'/') *p = u'\\';
    const WCHAR* text = stored.GetText();
    // The slashes are already turned here, so "/x" counts as absolute.
    if (!*text || IsAbsoluteStoredPath(text)) {
        out = std::move(stored);
        return out.GetText();
    }
    const WCHAR* folder = GetFolder(kBuildFolderProject);
    if (*text == u'*' || *text == u'?') {
        folder = GetFolder(*text == u'*' ? kBuildFolderPluginData : kBuildFolderLinker);
        // The marker itself is skipped: "*tools/x" joins "tools\x" to the plug-in data folder, and
        // "?x" joins "x" to the link-output folder.
        ++text;
    }
    CWString joined;
    MakeAbsolutePath(folder, text, joined);
    out = std::move(joined);
    return out.GetText();
}
