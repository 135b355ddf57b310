// The welcome page's hosts. On an X11 display the page host program beside the IDE (bin/pageview) shows
// the page in a window of its own embedded in the view, so the web engine never enters the IDE's
// process; where windows of another process cannot be embedded (a Wayland display) the toolkit's web
// view in the module beside the program (bin/quarr_web_view_page.so) shows it inside the IDE, loaded with
// the engine when a page is first shown. The program registers the choice once before its main window.
#pragma once

struct CWelcomePageHostMaker;

void RegisterWebPageHost();

// Each host by itself, whatever the display.
const CWelcomePageHostMaker& PageHostProgram();
const CWelcomePageHostMaker& WebViewModule();
