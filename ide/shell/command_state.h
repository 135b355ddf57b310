// Filling a command's state record: the disabled bit and the menu text.
#pragma once

#include <algorithm>

#include "plugin_api/function_processor.h"
#include "port/wide_crt.h"

// Nothing without a record (the command is being run, not asked about).
inline void SetCommandDisabled(CCommandState* state, bool disabled) {
    if (!state) return;
    if (disabled)
        state->flags |= kCommandStateDisabled;
    else
        state->flags &= ~kCommandStateDisabled;
}

// The text is cut to 254 units and terminated.
inline void SetCommandText(CCommandState& state, const WCHAR* text) {
    constexpr std::size_t kMaxTextUnits = 254;
    const std::size_t length = std::min(wcslen(text), kMaxTextUnits);
    std::copy_n(text, length, state.text);
    state.text[length] = 0;
}
