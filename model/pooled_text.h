// Slots that hold a text of the shared constant-text pool: one pooled reference per slot.
#pragma once

#include "port/win_types.h"

// Interns the text, returns the slot's previous text to the pool and stores the new one.
// A null text leaves the slot null.
void SetPooledText(const WCHAR** slot, const WCHAR* text);
