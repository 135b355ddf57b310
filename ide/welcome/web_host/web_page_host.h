// The welcome page's host in the toolkit's web view (WebKitGTK): the program that links the web view
// registers it once before its main window, and the IDE then shows its welcome page.
#pragma once

void RegisterWebPageHost();
