// CQuarrDevApp: the application object of the IDE on a display. It runs the start-up with windows
// (the waiting dialog, the main window, message boxes), answers other instances' requests through its
// main window when they connect, runs the idle pass once per idle period (and again when the pass asks
// for it, so an idle window sleeps), saves files with backups and shuts down on exit.
#pragma once

#include <wx/timer.h>

#include <chrono>
#include <memory>

#include "ide/build/project_builder.h"
#include "ide/documents/app_documents.h"
#include "ide/find/frame_find_output.h"
#include "ide/shell/app_messages.h"
#include "ide/shell/ide_frame_host.h"
#include "ide/shell/ide_startup.h"
#include "ide/shell/idle_pass.h"
#include "ide/shell/instance_link.h"
#include "ide/shell/key_pretranslate.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/shell/scratch_surface.h"
#include "ide/shell/solution_host_link.h"
#include "ide/shell/solution_session.h"
#include "ide/welcome/welcome_page.h"
#include "port/instance_channel.h"
#include "ui/fd_watch.h"
#include "ui/ui_app.h"

class CIdeHelp;
class CIdeStructureViewer;
class CLoadedLibraryInfo;
class CQFilter;
class CTextPropertyTable;
class CMainFrame;
class CMDialogBar;

class CQuarrDevApp : public CUiApp, public IStartupWindows, public IMessageBoxHost, public IBuildPrompter {
public:
    explicit CQuarrDevApp(std::chrono::steady_clock::time_point startTime);

    // A start that ends at once (a document handed over, waiting given up, a failure) runs no main
    // loop; OnRun then returns the exit code at once.
    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;

    // IStartupWindows
    bool AreCtrlAndShiftHeld() override;
    void ShowErrorText(const WCHAR* text) override;
    bool WaitForStartupLock(CFileLock& lock) override;
    bool CreateMainWindow() override;
    void ShowMainWindow() override;
    IOutputSink* GetOutputSink() override;
    bool AskYesNo(const WCHAR* text) override;
    void CloseMainWindow() override;
    bool OpenDocumentFile(const WCHAR* path) override { return m_frameHost.OpenHandedOverDocument(path); }
    void ShowWelcomePage() override { m_welcome.Show(); }
    void ReleasePluginObjects() override;

    // IMessageBoxHost
    int ShowSystemMessageBox(const WCHAR* text, const WCHAR* caption, long style) override;
    void ShowDetailMessageBox(const WCHAR* text, const WCHAR* caption, int iconKind) override;

    // IBuildPrompter: the custom command line warning and the questions of the build commands.
    bool ConfirmCustomCommands(const WCHAR* text, bool& dontAskAgain) override;
    bool AskYesNoDefaultNo(const WCHAR* text) override;

    // The build state and commands, and the open solution.
    CProjectBuilder& Builder() { return m_builder; }
    CSolutionSession& Session() { return m_session; }

    // Keys and mouse buttons before the windows: the splash window, the main window's hot keys, then
    // CKeyPreTranslator.
    int FilterEvent(wxEvent& event) override;

    // The message boxes, output lines and status texts of the message table.
    CAppMessages& Messages() { return m_messages; }
    // The owner of a message box: the active window unless it is the splash window, else the main
    // window, else none (the desktop). The owner of a dialog: see ChooseDialogParent.
    CMainFrame* GetMainFrame() const { return m_frame; }
    wxWindow* GetMessageBoxParent();
    wxWindow* GetDialogParentFrame();
    // The shared off-screen surface (CScratchSurface).
    wxMemoryDC* GetScratchDC(int width, int height) { return m_scratch.GetScratchDC(width, height); }

    // The documents open in the main window's pages.
    CAppDocuments& Documents() { return m_documents; }
    CComQDocViewer* FindActiveDocViewer() { return m_host.GetActiveDocViewer(); }
    // Writes the table to its file through the save with backups (app_file_save.h).
    bool SaveFileWithBackup(const CTextPropertyTable& table, const WCHAR* path, bool quiet, bool noBackup);

    // The library catalogue and help pages (made with the main window; null without one).
    CIdeHelp* GetHelp() const { return m_help.get(); }
    // Shows the element of the library's document in the help page (opened when allowed).
    bool ShowElementHelp(CQFilter* project, const CLoadedLibraryInfo* library, std::int64_t docKey,
                         std::int64_t elementId, bool openAllowed);
    // Closes every help page without asking.
    void CloseHelpPages();

private:
    void BuildAcceleratorTables();
    void HostFindDialog();
    void HostLibraryManual();
    wxWindow* MakeLibraryManual(CMDialogBar& bar);
    static std::string ProgramDataFolder();
    // The recent lists' file in the per-user root.
    CWString RecentListsPath();
    void OnIdle(wxIdleEvent& event);
    void OnFrameDestroyed(wxWindowDestroyEvent& event);
    void ServeInstanceRequests();
    void OnWakeTimer(wxTimerEvent& event);
    void OnActivateApp(wxActivateEvent& event);

    CQuarrDevHost m_host;
    CIdeStartup m_startup;
    CAppMessages m_messages;
    CSolutionHostLink m_solutionHost{m_host, m_messages};
    CProjectBuilder m_builder{m_host, m_messages, this};
    CSolutionSession m_session{m_host, m_messages, m_builder};
    CAppDocuments m_documents{m_messages, m_host.DocCache(), m_host, m_host.Solution()};
    CKeyPreTranslator m_keys;
    CScratchSurface m_scratch;
    CSteadyIdleClock m_clock;
    CIdlePass m_idle{m_host, m_startup, m_clock};
    CIdeFrameHost m_frameHost{m_host, m_messages, m_builder};
    CWelcomePage m_welcome{m_host, m_documents};
    CMainFrame* m_frame = nullptr;
    std::unique_ptr<CFrameFindOutput> m_findOutput;
    bool m_started = false;
    CInstanceChannelServer m_channel;
    // Asked before a solution opens (made once the instance folder is known).
    std::unique_ptr<CChannelInstances> m_otherInstances;
    CFdWatch m_channelWatch;
    // Brings the idle period the last pass asked for.
    wxTimer m_wakeTimer;
    bool m_woken = false;
    std::unique_ptr<CIdeHelp> m_help;
    std::unique_ptr<CIdeStructureViewer> m_structureViewer;
};
