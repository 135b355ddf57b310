// Modal message boxes with the program's texts, and the plain error box every part of the IDE uses.
#pragma once

#include "base/wstring.h"

class wxWindow;

// Shows a modal box with the toolkit's style flags (buttons and icon); returns the id of the button
// pressed. A null owner means the active window, or none when no window is active.
int ShowMessageBox(wxWindow* owner, const WCHAR* caption, const WCHAR* text, long style);

// An error box (caption "错误", error icon, OK) with printf-style formatted text.
void ErrorBoxFormatV(wxWindow* owner, const WCHAR* format, FormatArgs args);
template <typename... A>
void ErrorBoxFormat(wxWindow* owner, const WCHAR* format, const A&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
    ErrorBoxFormatV(owner, format, FormatArgs(list, sizeof...(A)));
}
