/*
 * Routes each dialog request through a replaceable function kept in a static inside an accessor:
 * the Run functions call it if one is set and otherwise return a default result, which reads as
 * cancelled, while the setters replace it or, given an empty function, bring the cancel answer
 * back.
 */
#include "editor/editing/ne_dialog_calls.h"

#include <utility>

namespace {

std::function<NEValueEditorResult(CNEPrgViewerWnd&, CPrgElement&, std::int64_t)>& ValueEditorRunner() {
    // Constructed on the first call, so a setter works even during the static initialisation of
    // another source file.
    static std::function<NEValueEditorResult(CNEPrgViewerWnd&, CPrgElement&, std::int64_t)> runner;
    return runner;
}

std::function<NEInsertPropertyResult(CNEPrgViewerWnd&, CPrgElement&, std::int64_t)>& InsertPropertyRunner() {
    static std::function<NEInsertPropertyResult(CNEPrgViewerWnd&, CPrgElement&, std::int64_t)> runner;
    return runner;
}

}  // namespace

NEValueEditorResult RunValueEditorDialog(CNEPrgViewerWnd& view, CPrgElement& element, std::int64_t attribute) {
    return ValueEditorRunner() ? ValueEditorRunner()(view, element, attribute) : NEValueEditorResult{};
}

NEInsertPropertyResult RunInsertPropertyDialog(CNEPrgViewerWnd& view, CPrgElement& klass, std::int64_t memberIndex) {
    return InsertPropertyRunner() ? InsertPropertyRunner()(view, klass, memberIndex) : NEInsertPropertyResult{};
}

void SetValueEditorDialogRunner(
    std::function<NEValueEditorResult(CNEPrgViewerWnd&, CPrgElement&, std::int64_t)> runner) {
    ValueEditorRunner() = std::move(runner);
}

void SetInsertPropertyDialogRunner(
    std::function<NEInsertPropertyResult(CNEPrgViewerWnd&, CPrgElement&, std::int64_t)> runner) {
    InsertPropertyRunner() = std::move(runner);
}
