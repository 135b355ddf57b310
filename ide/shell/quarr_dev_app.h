// CQuarrDevApp: the application object of the IDE on a display. It runs the start-up with windows
// (the waiting dialog, the main window, message boxes), answers other instances' requests through its
// main window, finishes a command-line build on the first idle pass and shuts down on exit.
#pragma once

#include <wx/timer.h>

#include <chrono>
#include <memory>

#include "ide/shell/ide_startup.h"
#include "ide/shell/quarr_dev_host.h"
#include "port/instance_channel.h"
#include "ui/ui_app.h"

class CStartFrame;

class CQuarrDevApp : public CUiApp, public IStartupWindows {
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

private:
    void OnIdle(wxIdleEvent& event);
    void OnFrameDestroyed(wxWindowDestroyEvent& event);
    void OnServeTimer(wxTimerEvent& event);

    CQuarrDevHost m_host;
    CIdeStartup m_startup;
    CStartFrame* m_frame = nullptr;
    bool m_started = false;
    CInstanceChannelServer m_channel;
    wxTimer m_serveTimer;
};
