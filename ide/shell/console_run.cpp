// The IDE's run without windows.
#include "ide/shell/console_run.h"

#include <cstring>
#include <filesystem>
#include <optional>

#include "base/build_console.h"
#include "ide/build/project_builder.h"
#include "ide/shell/ide_messages.h"
#include "ide/shell/ide_startup.h"
#include "ide/shell/ide_command_line.h"
#include "ide/shell/idle_pass.h"
#include "ide/shell/package_commands.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/shell/solution_host_link.h"
#include "ide/shell/solution_session.h"
#include "ide/shell/waiting_dialog.h"
#include "port/console.h"
#include "port/file_lock.h"
#include "port/os_path.h"

void CConsoleWindows::ShowErrorText(const WCHAR* text) { WriteConsoleLine(true, u"%s", text); }

int CConsoleWindows::ShowSystemMessageBox(const WCHAR* text, const WCHAR* caption, long style) {
    WriteConsoleLine(true, u"%s%s", caption, text);
    return (style & wxYES_NO) ? wxID_NO : wxID_OK;
}

void CConsoleWindows::ShowDetailMessageBox(const WCHAR* text, const WCHAR* caption, int) {
    WriteConsoleLine(true, u"%s%s", caption, text);
}

bool CConsoleWindows::WaitForStartupLock(CFileLock& lock) {
    if (lock.Lock(1000)) return true;
    WriteConsoleBytes(true, kWaitingForInstanceText, std::strlen(kWaitingForInstanceText));
    WriteConsoleBytes(true, "\n", 1);
    while (!lock.Lock(1000))
        if (!lock.IsOpen()) return false;
    return true;
}

int RunWithoutWindows(const std::vector<std::string>& arguments, bool hasDisplay,
                      std::chrono::steady_clock::time_point startTime) {
    CQuarrDevHost host;
    host.SetStartTime(startTime);
    CConsoleWindows windows;
    CAppMessages messages(host, windows);
    CSolutionHostLink solutionHost(host, messages);
    SetSolutionHost(&solutionHost);
    CProjectBuilder builder(host, messages, nullptr);
    CSolutionSession session(host, messages, builder);
    CIdeStartup startup(host, windows);
    startup.SetBuildServices(&builder, &session);
    // The solution code reaches the host only while this run lasts.
    struct HostReset {
        ~HostReset() { SetSolutionHost(nullptr); }
    } hostReset;
    std::error_code error;
    const CWString currentFolder(FromOsPath(std::filesystem::current_path(error).string()).c_str());
    // A package opens a dialog at once: without a display that is refused before anything starts.
    const CIdeCommandLine commandLine = ParseIdeCommandLine(arguments, currentFolder.GetText());
    if (!hasDisplay && commandLine.command == IdeCommand::kDocument &&
        IsPackageFile(commandLine.argument.GetText())) {
        WriteConsoleLine(true, u"%s", GetIdeMessageText(kMsgNeedsDisplay));
        return 1;
    }
    if (!startup.InitInstance(arguments, currentFolder.GetText())) return startup.GetExitCode();
    const IdeCommand command = startup.GetCommandLine().command;
    const bool buildAsked = command == IdeCommand::kConsoleBuild || command == IdeCommand::kCompileSolution;
    if (!hasDisplay && !buildAsked) WriteConsoleLine(true, u"%s", GetIdeMessageText(kMsgNeedsDisplay));
    // The console's event loop: idle passes until the command-line build has ended. Its only events are
    // what the build queues; between them a pass comes when the last one wants it. Once no build runs,
    // the next pass ends the command-line build at once.
    CSteadyIdleClock clock;
    CIdlePass idle(host, startup, clock);
    for (;;) {
        const std::optional<std::uint64_t> wake = idle.OnIdle(0);
        if (startup.GetCommandLineBuildState() == kCmdBuildNone) break;
        if (!builder.IsBuilding()) continue;
        host.CompileQueue().WaitForOutput(std::chrono::milliseconds(wake.value_or(CIdlePass::kPendingWakeMs)));
    }
    const int code = startup.ExitInstance();
    return buildAsked ? code : 1;
}
