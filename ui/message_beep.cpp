/*
 * Sends each beep to the function held in one shared slot, or rings the toolkit's bell when it is
 * empty.
 */
#include "ui/message_beep.h"

#include <wx/utils.h>

namespace {
std::function<void(int)>& Recorder() {
    static std::function<void(int)> recorder;
    return recorder;
}
}  // namespace

void MessageBeep(int kind) {
    if (Recorder()) Recorder()(kind);
    else wxBell();
}

void SetMessageBeepRecorder(std::function<void(int kind)> recorder) { Recorder() = std::move(recorder); }
