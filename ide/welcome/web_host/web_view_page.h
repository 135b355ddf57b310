// The web view that shows the welcome page, in a module of its own (the program loads it, and with it
// the web engine, only when a page is first shown). The module knows the toolkit and nothing of the
// IDE: what it needs of the IDE comes in CWebViewPageLinks.
#pragma once

#include <wx/event.h>

#include "port/win_types.h"

class wxString;
class wxWindow;

struct CWebViewPageLinks {
    // The event by which the IDE asks the host to run its string as a script in the page.
    wxEventType scriptEvent;
    // Hands a message the page posted to the view.
    void (*passMessage)(wxWindow* view, const wxString& text);
};

// The module's file beside the program, and the names of its two functions.
inline constexpr char kWebViewPageModule[] = "quarr_web_view_page.so";
inline constexpr char kWebViewAvailableSymbol[] = "QuarrWebViewAvailable";
inline constexpr char kWebViewCreateSymbol[] = "QuarrCreateWebViewPage";

using WebViewAvailableFunction = bool (*)();
// The web view as a child of the view, its background the colour (0x00BBGGRR), loading the page file (a
// system path, UTF-8); null when it cannot be made.
using WebViewCreateFunction = wxWindow* (*)(const CWebViewPageLinks* links, wxWindow* view,
                                            COLORREF background, const char* pageFile);
