// The plug-in's message box: an entry of the message table filled with the caller's values, shown in
// the error box over the caller's window. Formatting is apart from showing, so it is tested alone.
#pragma once

#include "base/wstring.h"

class wxWindow;

// The entry's text with the values put in, in out; the empty text when that formats to nothing.
void FormatTableMessageV(int id, FormatArgs values, CWString& out);
template <typename... A>
CWString FormatTableMessage(int id, const A&... values) {
    const FormatArg list[] = {FormatArg(values)..., FormatArg(0)};
    CWString out;
    FormatTableMessageV(id, FormatArgs(list, sizeof...(A)), out);
    return out;
}

// Shows the formatted entry once, as it is, in the modal error box owned by the parent (the active
// window when null); returns when the user has closed it.
void ShowTableMessageBoxV(wxWindow* parent, int id, FormatArgs values);
