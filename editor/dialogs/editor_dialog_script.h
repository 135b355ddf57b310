// The one place every editor dialog runs modal: the window's own modal loop, or, in tests of the code
// that opens the dialogs, a script that answers with the result the user would have chosen.
#pragma once

#include <functional>

// Base of the window-free forms the dialogs keep their state in; a script fills the form's results.
class CEditorDialogForm {
public:
    virtual ~CEditorDialogForm() = default;
};

// form: the dialog's form; the result is the dialog's end code (1 chosen, 2 closed).
using EditorDialogScript = std::function<int(CEditorDialogForm& form)>;
// Replaces the modal loops by the script; an empty one restores them.
void SetEditorDialogScript(EditorDialogScript script);
// The script's answer when one is set, else showModal's.
int RunEditorDialog(CEditorDialogForm& form, const std::function<int()>& showModal);
