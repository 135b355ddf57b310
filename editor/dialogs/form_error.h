// What a dialog's form reports when it refuses an input: the error box's text and the control that
// then gets the focus with its whole text selected (0: none).
#pragma once

#include <string>

struct EditorFormError {
    std::u16string text;
    int focusId = 0;
};
