/*
 * Every function here ignores its arguments and returns false at once, so running one of these
 * commands leaves the view and its document unchanged.
 */
#include "editor/editing/ne_later_calls.h"

bool IndentLines(CNEPrgViewerWnd&, bool) { return false; }
bool SplitLineIndented(CNEPrgViewerWnd&) { return false; }
bool SetLineKind(CNEPrgViewerWnd&, int) { return false; }
bool CompileCaretStatement(CNEPrgViewerWnd&, std::int64_t) { return false; }
bool CompileAllStatements(CNEPrgViewerWnd&) { return false; }
bool InsertSpecialContent(CNEPrgViewerWnd&) { return false; }
bool InsertFilePath(CNEPrgViewerWnd&) { return false; }
bool OpenExternalDesigner(CNEPrgViewerWnd&) { return false; }
