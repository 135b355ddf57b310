// Formatting and showing entries of the message table in the error box.
#include "platforms/android/android_message_box.h"

#include "platforms/android/android_message_table.h"
#include "ui/message_box.h"

void FormatTableMessageV(int id, FormatArgs values, CWString& out) {
    out.FormatV(GetAndroidMessageText(id), values);
}

void ShowTableMessageBoxV(wxWindow* parent, int id, FormatArgs values) {
    CWString text;
    FormatTableMessageV(id, values, text);
    // The formatted text is a value of the box's own "%s", never a format again.
    ErrorBoxFormat(parent, u"%s", text.GetText());
}
