// The short sound that tells the user an action was refused; tests put a recorder in its place.
#pragma once

#include <functional>

enum MessageBeepKind : int {
    kBeepInformation = 0,
    kBeepWarning = 1,
};

void MessageBeep(int kind);
// Every beep goes to the recorder instead of the speaker; an empty one restores the sound.
void SetMessageBeepRecorder(std::function<void(int kind)> recorder);
