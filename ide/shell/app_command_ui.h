// CAppCommandWindows: the dialogs and desktop calls of the application's commands, over the main window.
#pragma once

#include "ide/shell/app_commands.h"

// Connects the application's command handlers to real windows: they call the IAppCommandUi
// interface, and this class answers it with dialogs, the solution tree and the desktop. The
// handlers therefore need no knowledge of the frame.
class CIdeFrameHost;
class CQuarrDevHost;

class CAppCommandWindows : public IAppCommandUi {
public:
    CAppCommandWindows(CIdeFrameHost& frameHost, CQuarrDevHost& host) : m_frameHost(frameHost), m_host(host) {}

    bool ChooseFiles(const WCHAR* filter, const WCHAR* folder, bool several,
                     std::vector<std::u16string>& paths) override;
    bool ChooseSampleType(CWString& typeId) override;
    void ShowAbout() override;
    void ShowOptions() override;
    bool OpenFileWithDesktop(const WCHAR* path) override;
    bool OpenAddress(const WCHAR* address) override;
    bool IsTreeSelectedAndFocused() override;
    void ShowDebugOutput() override;
    bool ShowNewItemDialog(bool project) override;
    void ShowModuleUninstall() override;

private:
    // Both are references to objects owned elsewhere, which must outlive this one.
    CIdeFrameHost& m_frameHost;
    CQuarrDevHost& m_host;
};
