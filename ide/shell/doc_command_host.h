// CDocCommandHost: what the document-window commands need of the IDE on a display: the save with
// backups, the save dialog (proposed name and folder), the open documents, the status bar, the busy
// tests, the solution pane, the clipboard and the file manager.
#pragma once

#include "ide/documents/document_command_table.h"

class CAppMessages;
class CIdeFrameHost;
class CQuarrDevHost;

class CDocCommandHost : public IDocumentCommandHost {
public:
    CDocCommandHost(CIdeFrameHost& frameHost, CQuarrDevHost& host, CAppMessages& messages)
        : m_frameHost(frameHost), m_host(host), m_messages(messages) {}

    bool SaveFileWithBackup(CComQDocument& document, const WCHAR* path) override;
    bool ChooseSaveAsPath(const WCHAR* filter, const WCHAR* proposed, const WCHAR* folder, CWString& path) override;
    ICommandDocument* FindOpenDocument(const WCHAR* path) override;
    ICommandDocument* OpenDocumentPath(const WCHAR* path) override;
    void SetStatusText(const WCHAR* text) override;
    bool IsEditingForbidden() override;
    bool IsBusyBuildingOrDebugging() override;
    CQSolution* GetOpenSolution() override;
    CSolutionView* ShowSolutionPane() override;
    bool CopyTextToClipboard(const WCHAR* text) override;
    bool ShowFileInExplorer(const WCHAR* path) override;
    bool MakeComponentProgram(CComQDocument& document) override;

private:
    CIdeFrameHost& m_frameHost;
    CQuarrDevHost& m_host;
    CAppMessages& m_messages;
};
