// CNewItemCommands: the new-project and new-document dialogs opened by the application's commands and
// the solution pane's, and the IDE's answers to what their forms ask (INewItemHost).
#pragma once

#include "ide/new_items/new_item_host.h"

class CAppMessages;
class CIdeFrameHost;
class CQFilter;
class CQuarrDevHost;

class CNewItemCommands : public INewItemHost {
public:
    CNewItemCommands(CIdeFrameHost& frameHost, CQuarrDevHost& host, CAppMessages& messages)
        : m_frameHost(frameHost), m_host(host), m_messages(messages) {}

    // The dialogs, for a target folder of the solution tree or none; true when something was made.
    bool NewProject(CQFilter* target);
    bool NewDocument(CQFilter* target);

    CAppMessages& Messages() override { return m_messages; }
    CQSolution& Solution() override;
    const WCHAR* GetProgramFolder() override;
    const WCHAR* GetPluginsFolder() override;
    bool CloseSolution() override;
    void RequestSolutionRefresh(int level) override;
    bool OpenDocument(CQProject* project, const WCHAR* path) override;
    bool IsDocumentOpen(const WCHAR* path) override;
    CQProject* GetActiveDocumentProject() override;
    void AddRecentSolution(const WCHAR* path) override;
    wxWindow* GetDialogOwner() override;
    void NotifyWizardFilesOpened() override;

private:
    CIdeFrameHost& m_frameHost;
    CQuarrDevHost& m_host;
    CAppMessages& m_messages;
};
