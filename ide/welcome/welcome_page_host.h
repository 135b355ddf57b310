// The page host: the window that shows the welcome page inside its view. The IDE's library knows it
// only as a window and talks to it through the events below; the program that links the toolkit's web
// view registers the maker of the real one (web_host/), so that the library and its tests need no web
// engine. Without a registered maker, or when it cannot run here, the IDE has no welcome page.
#pragma once

#include <wx/event.h>

#include <string>

#include "port/win_types.h"

class wxWindow;
struct CWelcomePageMessage;

// The IDE to the host window: run the event's string as a script in the page. A host handles it.
wxDECLARE_EVENT(EVT_WELCOME_PAGE_SCRIPT, wxCommandEvent);
// The host to its view: the page asks for its data; the event's extra long is the request word.
wxDECLARE_EVENT(EVT_WELCOME_PAGE_REQUEST, wxCommandEvent);

// The host to its view: one command of the page.
class CWelcomePageCommandEvent : public wxEvent {
public:
    CWelcomePageCommandEvent(std::u16string command, std::u16string argument);
    wxEvent* Clone() const override { return new CWelcomePageCommandEvent(*this); }
    const std::u16string& GetCommand() const { return m_command; }
    const std::u16string& GetArgument() const { return m_argument; }

private:
    std::u16string m_command;
    std::u16string m_argument;
};
wxDECLARE_EVENT(EVT_WELCOME_PAGE_COMMAND, CWelcomePageCommandEvent);

// A host hands a message of the page (a data request or a command) to its view as one of the events.
void PassPageMessageToView(wxWindow* view, const CWelcomePageMessage& message);

struct CWelcomePageHostMaker {
    // Whether a page host can be offered; quick, since the menu's state asks it too.
    bool (*isAvailable)();
    // The host window as a child of the view, its background the colour (0x00BBGGRR), loading the page
    // file (a system path); null when it cannot be made.
    wxWindow* (*create)(wxWindow* view, COLORREF background, const std::string& pageFile);
};

// The program registers the maker once, before the main window; null removes it.
void SetWelcomePageHostMaker(const CWelcomePageHostMaker* maker);
bool IsWelcomePageHostAvailable();
wxWindow* CreateWelcomePageHost(wxWindow* view, COLORREF background, const std::string& pageFile);
