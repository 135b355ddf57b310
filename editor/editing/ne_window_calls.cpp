/*
 * Both operations ignore their arguments and report that nothing was done.
 */
#include "editor/editing/ne_window_calls.h"

bool ShowAllArgumentLines(CNEPrgViewerWnd&) { return false; }
bool OpenDeclarationInProject(CNEPrgViewerWnd&, const NameLookupResult&) { return false; }
