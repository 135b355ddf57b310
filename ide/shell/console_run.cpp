// The IDE's run without windows.
#include "ide/shell/console_run.h"

#include <cstring>
#include <filesystem>
#include <thread>

#include "base/build_console.h"
#include "ide/shell/ide_messages.h"
#include "ide/shell/ide_startup.h"
#include "ide/shell/idle_pass.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/shell/waiting_dialog.h"
#include "port/console.h"
#include "port/file_lock.h"
#include "port/os_path.h"

namespace {

// How long the console's event loop sleeps between idle passes while a build runs.
constexpr auto kConsoleIdleSleep = std::chrono::milliseconds(10);

}  // namespace

void CConsoleWindows::ShowErrorText(const WCHAR* text) { WriteConsoleLine(true, u"%s", text); }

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
    CIdeStartup startup(host, windows);
    std::error_code error;
    const CWString currentFolder(FromOsPath(std::filesystem::current_path(error).string()).c_str());
    if (!startup.InitInstance(arguments, currentFolder.GetText())) return startup.GetExitCode();
    const IdeCommand command = startup.GetCommandLine().command;
    const bool buildAsked = command == IdeCommand::kConsoleBuild || command == IdeCommand::kCompileSolution;
    if (!hasDisplay && !buildAsked) WriteConsoleLine(true, u"%s", GetIdeMessageText(kMsgNeedsDisplay));
    // The console's event loop: idle passes until the command-line build has ended.
    CSteadyIdleClock clock;
    CIdlePass idle(host, startup, clock);
    for (;;) {
        idle.OnIdle(0);
        if (startup.GetCommandLineBuildState() == kCmdBuildNone) break;
        std::this_thread::sleep_for(kConsoleIdleSleep);
    }
    const int code = startup.ExitInstance();
    return buildAsked ? code : 1;
}
