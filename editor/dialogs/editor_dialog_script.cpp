/*
 * Holds one process-wide script that, while set, answers for a dialog in place of the modal
 * callback it is given.
 */
#include "editor/dialogs/editor_dialog_script.h"

#include <utility>

namespace {
EditorDialogScript& Script() {
    static EditorDialogScript script;
    return script;
}
}  // namespace

void SetEditorDialogScript(EditorDialogScript script) { Script() = std::move(script); }

int RunEditorDialog(CEditorDialogForm& form, const std::function<int()>& showModal) {
    if (Script()) return Script()(form);
    return showModal();
}
