// The plug-in's message box: an entry of the message table filled with the caller's values, shown once
// as it is in the error box. Formatting is apart from showing, so it is tested alone.
#pragma once

#include "base/wstring.h"

class IComPluginOwner;
class wxWindow;

// The entry's text with the values put in, in out; the empty text when that formats to nothing.
void FormatCatalogueMessageV(int id, FormatArgs values, CWString& out);

// Shows the formatted entry in the modal error box ("错误") owned by the parent, or without one by the
// IDE's main window as the owner reports it (the active window when there is neither).
void ShowCatalogueMessageBoxV(IComPluginOwner* owner, wxWindow* parent, int id, FormatArgs values);
template <typename... A>
void ShowCatalogueMessageBox(IComPluginOwner* owner, wxWindow* parent, int id, const A&... values) {
    const FormatArg list[] = {FormatArg(values)..., FormatArg(0)};
    ShowCatalogueMessageBoxV(owner, parent, id, FormatArgs(list, sizeof...(A)));
}
