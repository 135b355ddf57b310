// Setting a window's text when it changes.
#include "ui/window_text.h"

#include <wx/window.h>
// After the window: the text entry header leans on it.
#include <wx/textentry.h>

#include "ui/wx_convert.h"

void SetWindowTextIfChanged(wxWindow* window, const WCHAR* text) {
    if (!window) return;
    const wxString wanted = ToWxString(text);
    if (auto* entry = dynamic_cast<wxTextEntry*>(window)) {
        if (entry->GetValue() != wanted) entry->SetValue(wanted);
        return;
    }
    if (window->GetLabel() != wanted) window->SetLabel(wanted);
}
