// Modal message boxes with the program's texts: the formatted box, the yes/no questions, the
// information box and the plain error box every part of the IDE uses.
#pragma once

#include <functional>

#include "base/wstring.h"

class wxWindow;

// Shows a modal box with the toolkit's style flags (buttons, icon, default button); returns the id of
// the button pressed (wxID_OK, wxID_YES, ...). A null owner means the active window, or none when no
// window is active.
int ShowMessageBox(wxWindow* owner, const WCHAR* caption, const WCHAR* text, long style);
// Tests answer every box with the answerer (caption, text, style -> button id) instead of showing it;
// an empty one restores the boxes.
using MessageBoxAnswerer = std::function<int(const WCHAR* caption, const WCHAR* text, long style)>;
void SetMessageBoxAnswerer(MessageBoxAnswerer answerer);

// ShowMessageBox with printf-style formatted text.
int MessageBoxFormatV(wxWindow* owner, const WCHAR* caption, long style, const WCHAR* format,
                      FormatArgs args);
template <typename... A>
int MessageBoxFormat(wxWindow* owner, const WCHAR* caption, long style, const WCHAR* format,
                     const A&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
    return MessageBoxFormatV(owner, caption, style, format, FormatArgs(list, sizeof...(A)));
}

// A question (caption "询问: ", question icon, Yes and No); true for Yes. The second form makes No the
// default button.
bool AskYesNoV(wxWindow* owner, bool defaultNo, const WCHAR* format, FormatArgs args);
template <typename... A>
bool AskYesNo(wxWindow* owner, const WCHAR* format, const A&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
    return AskYesNoV(owner, false, format, FormatArgs(list, sizeof...(A)));
}
template <typename... A>
bool AskYesNoDefaultNo(wxWindow* owner, const WCHAR* format, const A&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
    return AskYesNoV(owner, true, format, FormatArgs(list, sizeof...(A)));
}

// An information box (caption "信息", information icon, OK) with printf-style formatted text.
void ShowFormattedMessageBoxV(wxWindow* owner, const WCHAR* format, FormatArgs args);
template <typename... A>
void ShowFormattedMessageBox(wxWindow* owner, const WCHAR* format, const A&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
    ShowFormattedMessageBoxV(owner, format, FormatArgs(list, sizeof...(A)));
}

// An error box (caption "错误", error icon, OK) with printf-style formatted text.
void ErrorBoxFormatV(wxWindow* owner, const WCHAR* format, FormatArgs args);
template <typename... A>
void ErrorBoxFormat(wxWindow* owner, const WCHAR* format, const A&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
    ErrorBoxFormatV(owner, format, FormatArgs(list, sizeof...(A)));
}
