// The welcome page's host in the toolkit's web view (WebKitGTK), whose module beside the program is
// loaded when a page is first shown: the program registers it once before its main window, and the IDE
// then shows its welcome page.
#pragma once

void RegisterWebPageHost();
