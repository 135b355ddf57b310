// The start-up and shutdown sequence of the IDE.
#include "ide/shell/ide_startup.h"

#include <cstdio>
#include <filesystem>

#include "base/build_console.h"
#include "base/folder_files.h"
#include "base/text_search.h"
#include "ide/build/project_builder.h"
#include "ide/shell/ide_messages.h"
#include "ide/shell/instance_link.h"
#include "ide/shell/package_commands.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/shell/solution_session.h"
#include "ide/solution/global_setting.h"
#include "port/named_semaphore.h"
#include "port/os_path.h"
#include "port/wide_crt.h"

namespace {

// The lock file of a console build is ".<solution file name>.lock" beside the solution.
constexpr char kSolutionBuildLockSuffix[] = ".lock";

CWString ProjectCmdInfoPath(const CQuarrDevHost& host) {
    CWString path(host.Folders().userRoot.GetText());
    path.Append(kProjectCmdInfoFileName);
    return path;
}

// The report up to and including the first line break after its last visible character; a report
// without a visible character, or without a line break after it, stays whole.
void CutTrailingBlankLines(CWString& report) {
    const WCHAR* text = report.GetText();
    const std::int64_t length = report.GetLength();
    std::int64_t end = length;
    while (end > 0 && text[end - 1] <= u' ') --end;
    if (end == 0) return;
    while (end < length && text[end] != u'\n') ++end;
    if (end == length) return;
    CWString cut;
    cut.AssignN(text, end + 1);
    report.SwapBlock(cut);
}

}  // namespace

bool CIdeStartup::InitInstance(const std::vector<std::string>& arguments, const WCHAR* currentFolder) {
    m_host.Folders().Init(GetProgramFolder().GetText(), GetUserDataFolder().GetText());
    m_host.LoadSharedIconBitmaps();
    m_commandLine = ParseIdeCommandLine(arguments, currentFolder);
    if (m_windows.AreCtrlAndShiftHeld())
        m_host.SetUserConfigSkipped(true);
    else
        m_host.LoadSaveSettings(true, false);
    m_host.ProjectCmdInfo().Load(ProjectCmdInfoPath(m_host).GetText());

    m_instanceFolder = ::GetInstanceFolder();
    if (IsHandOverCandidate(m_commandLine) && GetGlobalSetting().newInsOpenBrowsedDoc == 0 &&
        HandDocumentToRunningInstance(m_instanceFolder, m_commandLine.argument.GetText()))
        return false;
    if (!SerializeStart()) return false;
    const bool started = InitMain();
    m_startupLock.Close();
    return started;
}

bool CIdeStartup::SerializeStart() {
    if (m_instanceFolder.empty()) {
        m_windows.ShowErrorText(GetIdeMessageText(kMsgNoRuntimeFolder));
        return true;  // start alone rather than not at all
    }
    if (!m_startupLock.Open(m_instanceFolder + "/" + kStartupLockFileName)) return true;
    return m_windows.WaitForStartupLock(m_startupLock);
}

bool CIdeStartup::InitMain() {
    const IdeCommand command = m_commandLine.command;
    m_host.SetConsoleBuildMode(command == IdeCommand::kConsoleBuild ||
                               (command == IdeCommand::kCompileSolution && m_windows.IsWindowless()));
    m_host.SetInstanceNumber(QueryHighestInstanceNumber(m_instanceFolder) + 1);
    const CIdeFolders& folders = m_host.Folders();
    if (!CreateFolderTree(folders.userRoot.GetText())) {
        CWString text;
        m_windows.ShowErrorText(FormatIdeMessage(text, kMsgUserRootNotCreated, folders.userRoot.GetText()));
        m_exitCode = 1;
        return false;
    }
    CreateFolderTree(folders.userPluginsFolder.GetText());

    CWString report;
    const bool pluginsComplete = m_host.LoadPlugins(report);
    GetGlobalSetting().ApplyLook();
    if (!m_windows.CreateMainWindow()) {
        m_exitCode = 1;
        return false;
    }
    m_host.SetOutputSink(m_windows.GetOutputSink());
    // A console build shows the report only when it tells of a plug-in that failed.
    if (!m_host.IsConsoleBuildMode() || !pluginsComplete) WriteStartupReport(report);
    ActOnCommandLine();
    if (m_commandLine.command != IdeCommand::kConsoleBuild) m_windows.ShowMainWindow();
    // The desktop's tools can take seconds on a first start: the window does not wait for them.
    m_host.RegisterFileTypes();
    return true;
}

void ComposeStartupReport(CWString& report, const WCHAR* closingLine) {
    CutTrailingBlankLines(report);
    report.AppendNewLine();
    if (!IsEmptyText(closingLine)) report.Append(closingLine);
}

void CIdeStartup::WriteStartupReport(CWString& report) {
    ComposeStartupReport(report, GetIdeMessageText(kMsgReportClosingLine));
    m_host.ActivateOutputTab(kChannelBuild, FALSE);
    OutputMessage(kChannelBuild, kOutputPlain, report.GetText());
}

void CIdeStartup::OutputMessage(int channel, int kind, const WCHAR* text) {
    m_host.AddOutputMessage(nullptr, nullptr, channel, kind, text, 0, 0, 0, nullptr);
}

void CIdeStartup::ActOnCommandLine() {
    switch (m_commandLine.command) {
        case IdeCommand::kConsoleBuild:
            BeginConsoleBuild();
            // The last opened solution comes with the recent-solution list.
            if (m_commandLine.solution.IsEmpty())
                OutputMessage(kChannelBuild, kOutputError, GetIdeMessageText(kMsgNoSolutionToBuild));
            else
                BuildSolutionFile(m_commandLine.solution.GetText(), true);
            break;
        case IdeCommand::kCompileSolution: {
            const bool build = GetGlobalSetting().autoCompileCmdLineSln != 0;
            if (build) m_cmdBuildState = kCmdBuildRunning;
            CWString solution(m_host.Folders().userPluginsFolder.GetText());
            solution.Append(m_commandLine.argument.GetText());
            BuildSolutionFile(solution.GetText(), build);
            break;
        }
        case IdeCommand::kSample:
            if (m_session) m_session->OpenSample(m_commandLine.argument.GetText());
            break;
        case IdeCommand::kDocument:
            m_windows.OpenDocumentFile(m_commandLine.argument.GetText());
            break;
        case IdeCommand::kNone:
            m_windows.ShowWelcomePage();
            break;
        case IdeCommand::kIgnored:
            break;
    }
}

void CIdeStartup::SetBuildServices(CProjectBuilder* builder, CSolutionSession* session) {
    m_builder = builder;
    m_session = session;
    if (m_builder) m_builder->SetCommandLineResult(&m_cmdBuildState);
}

void CIdeStartup::BuildSolutionFile(const WCHAR* path, bool build) {
    if (build && m_host.IsConsoleBuildMode()) WaitForOtherBuilds(path);
    if (!m_builder || !m_session || !m_session->OpenSolution(path)) {
        CWString text;
        OutputMessage(kChannelBuild, kOutputError,
                      FormatIdeMessage(text, kMsgCannotBuildSolution, ToOsPathText(path).c_str()));
        return;
    }
    if (build) m_builder->BuildSolution(false);
}

// The lock belongs to the open file, so the system drops it when its process ends in any way: the lock
// file of a build that died never blocks. A folder where it cannot be made is built without it.
void CIdeStartup::WaitForOtherBuilds(const WCHAR* solutionPath) {
    const std::filesystem::path solution(ToOsPath(solutionPath));
    const std::filesystem::path lockPath =
        solution.parent_path() / ("." + solution.filename().string() + kSolutionBuildLockSuffix);
    if (!m_buildLock.Open(lockPath.string()) || m_buildLock.TryLock()) return;
    CWString text;
    OutputMessage(kChannelBuild, kOutputPlain,
                  FormatIdeMessage(text, kMsgWaitingForSolutionBuild, ToOsPathText(solutionPath).c_str()));
    while (!m_buildLock.Lock(1000))
        if (!m_buildLock.IsOpen()) return;
}

void CIdeStartup::BeginConsoleBuild() {
    m_cmdBuildState = kCmdBuildRunning;
    int allocated = 0;
    if (!AttachBuildConsole(&allocated)) return;
    m_host.SetConsoleBuildMode(true);
    SetConsoleErrorBanner(GetIdeMessageText(kMsgConsoleNoticeError));
    WriteConsoleText(false, GetIdeMessageText(kMsgConsoleNoticeOutput));
}

void CIdeStartup::FinishCommandLineBuild() {
    if (m_cmdBuildState == kCmdBuildNone) return;
    // The command-line build ends once no build runs, also after a failed project: the series goes
    // on with the others. One still marked running then has ended unfinished.
    if (m_builder && m_builder->IsBuilding()) return;
    if (m_cmdBuildState == kCmdBuildRunning) m_cmdBuildState = kCmdBuildFailed;
    const bool succeeded = m_cmdBuildState == kCmdBuildSucceeded;
    const char* name = succeeded ? kCompileSucceededSemaphore : kCompileFailedSemaphore;
    CNamedSemaphore result;
    if (result.Open(name, 0)) result.Release();
    CNamedSemaphore::Remove(name);  // whoever waits has it open already
    m_cmdBuildState = kCmdBuildNone;
    m_buildLock.Close();
    const bool close =
        m_host.IsConsoleBuildMode() ||
        m_windows.AskYesNo(GetIdeMessageText(succeeded ? kMsgCmdLineBuildSucceeded : kMsgCmdLineBuildFailed));
    if (close) {
        m_unattendedClose = true;
        m_exitCode = succeeded ? 0 : -1;
        m_windows.CloseMainWindow();
    }
}

int CIdeStartup::ExitInstance() {
    if (m_builder) {
        m_builder->StopBuild();
        m_builder->ResetBuildState();
    }
    if (m_session && !m_session->CloseSolution(true) && m_unattendedClose) m_exitCode = -1;
    m_host.SaveAllSettings();
    m_host.ProjectCmdInfo().Save(ProjectCmdInfoPath(m_host).GetText());
    m_windows.ReleasePluginObjects();
    m_host.UnloadPlugins();
    m_host.WaitForFileTypes();
    if (m_host.IsConsoleBuildMode()) {
        std::fflush(stderr);
        std::fflush(stdout);
    }
    return m_exitCode;
}
