// The main frame's part of the welcome page: the page's commands are stored and run from a posted
// event, outside the page's own message.
#include <wx/event.h>

#include "ide/shell/main_frame.h"
#include "ide/shell/main_frame_host.h"

namespace {

wxDEFINE_EVENT(EVT_WELCOME_PAGE_RUN, wxCommandEvent);

}  // namespace

void CMainFrame::BindWelcomePageCommand() { Bind(EVT_WELCOME_PAGE_RUN, &CMainFrame::OnWelcomePageCommand, this); }

void CMainFrame::PostWelcomePageCommand(const std::u16string& command, const std::u16string& argument) {
    m_pendingPageCommand.Set(command, argument);
    QueueEvent(new wxCommandEvent(EVT_WELCOME_PAGE_RUN));
}

void CMainFrame::OnWelcomePageCommand(wxCommandEvent&) {
    if (IWelcomePageActions* actions = m_host.GetWelcomePageActions())
        m_pendingPageCommand.Run(*actions);
    else
        m_pendingPageCommand.Set({}, {});
}
