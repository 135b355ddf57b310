#include "editor/editing/ne_window_calls.h"

bool PrintDocument(CNEPrgViewerWnd&) { return false; }
bool CopyRowsAsPicture(CNEPrgViewerWnd&) { return false; }
bool ShowAllArgumentLines(CNEPrgViewerWnd&) { return false; }
bool OpenDeclarationInProject(CNEPrgViewerWnd&, const NameLookupResult&) { return false; }
