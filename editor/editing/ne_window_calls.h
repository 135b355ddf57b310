// The editor window's own operations that commands call and that later stages of the window bring:
// one named function each, doing nothing (false: not done) until its stage lands.
#pragma once

class CNEPrgViewerWnd;

// The argument lines of every statement shown.
bool ShowAllArgumentLines(CNEPrgViewerWnd& view);
// Opens the project document holding the found declaration at its row.
struct NameLookupResult;
bool OpenDeclarationInProject(CNEPrgViewerWnd& view, const NameLookupResult& result);
