// Editor commands whose work comes with a later editing stage: one named function each, reporting the
// command as not available (false) until that stage lands.
#pragma once

#include <cstdint>

class CNEPrgViewerWnd;

// Commands 2 and 3: the selected lines or the caret's line one step out or in.
bool IndentLines(CNEPrgViewerWnd& view, bool outward);
// Command 7 off a name cell: the statement line split at the caret, the new line indented.
bool SplitLineIndented(CNEPrgViewerWnd& view);
// Commands 11 to 14: comment lines and embedded text lines set or cleared.
bool SetLineKind(CNEPrgViewerWnd& view, int command);
// Commands 15 and 16: compiling the caret's draft statement or every draft statement.
bool CompileCaretStatement(CNEPrgViewerWnd& view, std::int64_t argument);
bool CompileAllStatements(CNEPrgViewerWnd& view);
// Commands 31 and 32: the insert-special-content and file-path dialogs.
bool InsertSpecialContent(CNEPrgViewerWnd& view);
bool InsertFilePath(CNEPrgViewerWnd& view);
// Command 37: the external designer.
bool OpenExternalDesigner(CNEPrgViewerWnd& view);
