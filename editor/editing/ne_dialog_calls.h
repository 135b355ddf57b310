// The editor dialogs that the line commands open, each called through one function returning the
// dialog's result record. Until a dialog is in the editor it answers cancel; tests script the answer.
#pragma once

#include <cstdint>
#include <functional>

#include "base/wstring.h"

class CNEPrgViewerWnd;
class CPrgElement;

struct NEValueEditorResult {
    bool accepted = false;
    CWString text;
};
// The value editor on the element's value (attribute -1) or on one attribute record's value.
NEValueEditorResult RunValueEditorDialog(CNEPrgViewerWnd& view, CPrgElement& element, std::int64_t attribute);

struct NEInsertPropertyResult {
    bool accepted = false;
};
// The insert-property dialog on the class with the member index the new property goes before; the
// dialog inserts itself.
NEInsertPropertyResult RunInsertPropertyDialog(CNEPrgViewerWnd& view, CPrgElement& klass, std::int64_t memberIndex);

// Replaces the dialogs' answers (null: back to the built-in ones).
void SetValueEditorDialogRunner(
    std::function<NEValueEditorResult(CNEPrgViewerWnd&, CPrgElement&, std::int64_t)> runner);
void SetInsertPropertyDialogRunner(
    std::function<NEInsertPropertyResult(CNEPrgViewerWnd&, CPrgElement&, std::int64_t)> runner);
