// CIdeStartup: the start-up and shutdown of the IDE, the same with and without windows: folders, the
// IDE's options, the hand-over of a document to a running instance, the serialised start of parallel
// instances, instance numbering, plug-in loading, the start-up report, the command line, the file types
// registered once the main window shows, and the end of a command-line build. What needs windows goes
// through IStartupWindows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ide/shell/ide_command_line.h"
#include "port/file_lock.h"

class CProjectBuilder;
class CQuarrDevHost;
class CSolutionSession;
class IOutputSink;

class IStartupWindows {
public:
    // Ctrl and Shift held at start: the user configuration is not read.
    virtual bool AreCtrlAndShiftHeld() = 0;
    virtual void ShowErrorText(const WCHAR* text) = 0;
    // Waits until the lock is taken (true) or the user gives up (false).
    virtual bool WaitForStartupLock(CFileLock& lock) = 0;
    // Makes the main window (with the console build it may make none); false on failure.
    virtual bool CreateMainWindow() = 0;
    virtual void ShowMainWindow() = 0;
    // Where output goes; null for the console.
    virtual IOutputSink* GetOutputSink() = 0;
    virtual bool AskYesNo(const WCHAR* text) = 0;
    virtual void CloseMainWindow() = 0;
    // The open hook of the command line: a solution or project file, a package or a document; the
    // opening reports its own failures. False when nothing opened.
    virtual bool OpenDocumentFile(const WCHAR* path) = 0;
    // The welcome page, shown when the command line has no argument; nothing when there is none.
    virtual void ShowWelcomePage() {}
    // True when there is no display: "@compile_sln:" then builds on the console as "@compile" does.
    virtual bool IsWindowless() const { return false; }
    // Lets go of what the plug-ins made (the library manual's loaded libraries) while they are still
    // loaded: the exit unloads them next.
    virtual void ReleasePluginObjects() {}

protected:
    ~IStartupWindows() = default;
};

// States of the command-line build.
enum CommandLineBuildState : int { kCmdBuildNone = 0, kCmdBuildRunning, kCmdBuildSucceeded, kCmdBuildFailed };

inline constexpr char kCompileSucceededSemaphore[] = "ZelkanSoftware.QuarrDev.Sem.CompileSucceeded";
inline constexpr char kCompileFailedSemaphore[] = "ZelkanSoftware.QuarrDev.Sem.CompileFailed";
inline constexpr char kStartupLockFileName[] = "startup.lock";

// The start-up report as it is written: what follows the line break after its last visible character
// is cut, then a line break always comes, and the closing line when it is not empty.
void ComposeStartupReport(CWString& report, const WCHAR* closingLine);

class CIdeStartup {
public:
    CIdeStartup(CQuarrDevHost& host, IStartupWindows& windows) : m_host(host), m_windows(windows) {}

    // The build state and the solution the command line builds; without them a command-line build
    // cannot start.
    void SetBuildServices(CProjectBuilder* builder, CSolutionSession* session);
    CProjectBuilder* GetBuilder() const { return m_builder; }

    // The whole start; false when the process is to end at once (a document was handed over, the
    // user gave up waiting: exit code 0; or the start failed: exit code 1).
    bool InitInstance(const std::vector<std::string>& arguments, const WCHAR* currentFolder);
    // Ends a build still running, closes the solution unattended (a failed save after a command-line
    // build fails the exit code), saves the options and the remembered confirmations and unloads the
    // libraries; the exit code.
    int ExitInstance();
    // The end of a command-line build, for the first idle pass after a burst of events: a command-line
    // build still marked running once no build runs ends as failed; an ended build releases its result
    // semaphore and, in the console build or when the user agrees, closes the main window. Nothing while no
    // command-line build runs.
    void FinishCommandLineBuild();

    const CIdeCommandLine& GetCommandLine() const { return m_commandLine; }
    int GetCommandLineBuildState() const { return m_cmdBuildState; }
    bool IsUnattendedClose() const { return m_unattendedClose; }
    int GetExitCode() const { return m_exitCode; }
    const std::string& GetInstanceFolder() const { return m_instanceFolder; }

private:
    bool InitMain();
    bool SerializeStart();
    void WriteStartupReport(CWString& report);
    void ActOnCommandLine();
    void BeginConsoleBuild();
    // Opens the solution and, when asked to, builds it; a solution that does not open is reported.
    void BuildSolutionFile(const WCHAR* path, bool build);
    // A console build holds the lock file beside its solution until it ends, so that a second build of
    // the same solution waits instead of writing the same files at the same time.
    void WaitForOtherBuilds(const WCHAR* solutionPath);
    void OutputMessage(int channel, int kind, const WCHAR* text);

    CQuarrDevHost& m_host;
    IStartupWindows& m_windows;
    CIdeCommandLine m_commandLine;
    CProjectBuilder* m_builder = nullptr;
    CSolutionSession* m_session = nullptr;
    CFileLock m_startupLock;
    CFileLock m_buildLock;
    std::string m_instanceFolder;
    int m_cmdBuildState = kCmdBuildNone;
    bool m_unattendedClose = false;
    int m_exitCode = 0;
};
