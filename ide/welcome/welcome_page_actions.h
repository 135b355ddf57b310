// CAppWelcomeActions: what the welcome page's commands do in the IDE, through the application's
// commands and the main window.
#pragma once

#include "ide/welcome/welcome_page_commands.h"

class CAppCommands;
class IDocumentHost;

class CAppWelcomeActions : public IWelcomePageActions {
public:
    CAppWelcomeActions(CAppCommands& commands, IDocumentHost& frame) : m_commands(commands), m_frame(frame) {}

    bool OpenLink(const WCHAR* address) override;
    void NewProject() override;
    bool OpenSolution(const WCHAR* path) override;
    void ChooseAndOpenSolution() override;
    bool OpenSampleSolution(const WCHAR* projectTypeId) override;
    void PostIdleUpdate() override;

private:
    CAppCommands& m_commands;
    IDocumentHost& m_frame;
};
