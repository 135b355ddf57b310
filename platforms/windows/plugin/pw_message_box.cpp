// Formatting and showing entries of the message table in the error box.
#include "platforms/windows/plugin/pw_message_box.h"

#include "platforms/windows/build/win_message_table.h"
#include "plugin_api/owner_interfaces.h"
#include "ui/message_box.h"

void FormatCatalogueMessageV(int id, FormatArgs values, CWString& out) {
    out.FormatV(GetWinMessageText(id), values);
}

void ShowCatalogueMessageBoxV(IComPluginOwner* owner, wxWindow* parent, int id, FormatArgs values) {
    CWString text;
    FormatCatalogueMessageV(id, values, text);
    if (!parent && owner) parent = owner->GetMainWindowHandle();
    // The formatted text is a value of the box's own "%s", never a format again.
    ErrorBoxFormat(parent, u"%s", text.GetText());
}
