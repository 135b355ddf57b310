// Running the IDE without windows: on a system without a display, and for the console build
// ("@compile"). The start-up is the same; what it would show goes to standard output and error.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "ide/shell/app_messages.h"
#include "ide/shell/ide_startup.h"

// The start-up's windows on the console: errors, message boxes and the wait for another instance go
// to standard error, there is no window and nobody to ask (a command-line build always closes; a
// question is answered No).
class CConsoleWindows : public IStartupWindows, public IMessageBoxHost {
public:
    bool AreCtrlAndShiftHeld() override { return false; }
    void ShowErrorText(const WCHAR* text) override;
    bool WaitForStartupLock(CFileLock& lock) override;
    bool CreateMainWindow() override { return true; }
    void ShowMainWindow() override {}
    IOutputSink* GetOutputSink() override { return nullptr; }
    bool AskYesNo(const WCHAR*) override { return true; }
    void CloseMainWindow() override {}
    bool OpenDocumentFile(const WCHAR*) override { return false; }
    bool IsWindowless() const override { return true; }

    int ShowSystemMessageBox(const WCHAR* text, const WCHAR* caption, long style) override;
    void ShowDetailMessageBox(const WCHAR* text, const WCHAR* caption, int iconKind) override;
};

// The whole run; the process's exit code.
int RunWithoutWindows(const std::vector<std::string>& arguments, bool hasDisplay,
                      std::chrono::steady_clock::time_point startTime);
