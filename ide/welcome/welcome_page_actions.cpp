// The welcome page's commands in the IDE.
#include "ide/welcome/welcome_page_actions.h"

#include "base/system_shell.h"
#include "ide/documents/document_host.h"
#include "ide/shell/app_commands.h"

namespace {

// Forwards each page action, with no logic of its own, to the desktop shell, the application's
// commands or the main window, and returns the result of the call where the action has one.
constexpr int kCmdNewProject = 32828;

}  // namespace

bool CAppWelcomeActions::OpenLink(const WCHAR* address) { return OpenUrl(address); }

// Started by its command number through the general dispatcher, while the solution actions call
// named methods.
void CAppWelcomeActions::NewProject() { m_commands.Dispatch(kCmdNewProject, nullptr); }

bool CAppWelcomeActions::OpenSolution(const WCHAR* path) { return m_commands.OpenProjectOrSolutionPath(path); }

void CAppWelcomeActions::ChooseAndOpenSolution() { m_commands.OpenSolutionDialog(); }

bool CAppWelcomeActions::OpenSampleSolution(const WCHAR* projectTypeId) {
    return m_commands.OpenSampleSolution(projectTypeId);
}

void CAppWelcomeActions::PostIdleUpdate() { m_frame.PostFrameUpdate(); }
