// CSolutionHostLink: the running IDE as the solution code's host: the plug-in host's project types,
// folders, open solution, document cache and bookmark flag, the application's save with backups and
// its boxes, and the main frame's plug-in tool bars.
#pragma once

#include "ide/solution/solution_host.h"

class CAppMessages;
class CMainFrame;
class CQuarrDevHost;

class CSolutionHostLink : public ISolutionHost {
public:
    CSolutionHostLink(CQuarrDevHost& host, CAppMessages& messages) : m_host(host), m_messages(messages) {}

    const CProjectTypeEntry* FindProjectType(const WCHAR* id) const override;
    const WCHAR* GetInstallRoot() const override;
    const WCHAR* GetUserRootPath() const override;
    const WCHAR* GetPluginsFolder() const override;
    bool GetTypePluginFolder(const CProjectTypeEntry& type, CWString& out) const override;
    // Quietly, keeping backups as the options say.
    bool SaveTableFile(const CTextPropertyTable& table, const WCHAR* path) override;
    CQSolution* GetOpenSolution() override;
    void MarkBookmarksModified() override;
    // Reaches the main frame while it is open; nothing to show or hide without it.
    void UpdatePluginToolbars() override;
    CComDocList* GetDocList() override;
    void BeginWait(const WCHAR* statusText) override;
    void EndWait() override;
    void ShowMessageBox(int kind, const WCHAR* text) override;
    // Reaches the main frame's solution pane while it is open.
    void RequestSolutionTreeRebuild(int level) override;

    // The open main frame, or null once it is gone.
    void SetMainFrame(CMainFrame* frame) { m_frame = frame; }

private:
    CQuarrDevHost& m_host;
    CAppMessages& m_messages;
    CMainFrame* m_frame = nullptr;
    CWString m_savedStatus;
    bool m_busyCursor = false;
};
