// The registered maker of the page host and the events between the host and its view.
#include "ide/welcome/welcome_page_host.h"

#include <wx/window.h>

#include <utility>

#include "ide/welcome/welcome_page_message.h"

// Joins the view to a host window that is made by whichever maker the program has registered.
// Creation goes through one global maker pointer, and the page's messages come back to the view as
// events that are handled before the call returns.
wxDEFINE_EVENT(EVT_WELCOME_PAGE_SCRIPT, wxCommandEvent);
wxDEFINE_EVENT(EVT_WELCOME_PAGE_REQUEST, wxCommandEvent);
wxDEFINE_EVENT(EVT_WELCOME_PAGE_COMMAND, CWelcomePageCommandEvent);

namespace {

// Not owned: the maker object must live for as long as it is registered.
const CWelcomePageHostMaker* g_maker = nullptr;

}  // namespace

CWelcomePageCommandEvent::CWelcomePageCommandEvent(std::u16string command, std::u16string argument)
    : wxEvent(wxID_ANY, EVT_WELCOME_PAGE_COMMAND), m_command(std::move(command)), m_argument(std::move(argument)) {}

void PassPageMessageToView(wxWindow* view, const CWelcomePageMessage& message) {
    // A message of kind kNone matches neither branch and is dropped, so callers can pass on a
    // parse result unchecked.
    if (message.kind == CWelcomePageMessage::kDataRequest) {
        wxCommandEvent request(EVT_WELCOME_PAGE_REQUEST, view->GetId());
        request.SetExtraLong(static_cast<long>(message.requestWord));
        view->GetEventHandler()->ProcessEvent(request);
    } else if (message.kind == CWelcomePageMessage::kCommand) {
        CWelcomePageCommandEvent command(message.command, message.argument);
        view->GetEventHandler()->ProcessEvent(command);
    }
}

void SetWelcomePageHostMaker(const CWelcomePageHostMaker* maker) { g_maker = maker; }

bool IsWelcomePageHostAvailable() { return g_maker && g_maker->isAvailable(); }

wxWindow* CreateWelcomePageHost(wxWindow* view, COLORREF background, const std::string& pageFile) {
    // Availability is asked again at creation. That test also covers a null maker, so the pointer
    // is set whenever create is called.
    return IsWelcomePageHostAvailable() ? g_maker->create(view, background, pageFile) : nullptr;
}
