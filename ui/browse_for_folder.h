// BrowseForFolder: the folder picker used throughout the IDE, on stored paths ('\' separated).
#pragma once

#include "base/wstring.h"

class wxWindow;

// Empties result, shows the system's folder picker owned by parent and opened at initialFolder; after
// OK the chosen folder goes into result. True when result then holds a path.
bool BrowseForFolder(wxWindow* parent, const WCHAR* initialFolder, CWString& result);
