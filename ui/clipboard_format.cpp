// The process's table of private clipboard formats, one toolkit format per name.
#include "ui/clipboard_format.h"

#include <wx/dataobj.h>

#include <map>
#include <memory>
#include <string>

#include "ui/wx_convert.h"

namespace {

std::map<std::u16string, std::unique_ptr<wxDataFormat>>& Formats() {
    static std::map<std::u16string, std::unique_ptr<wxDataFormat>> formats;
    return formats;
}

}  // namespace

const wxDataFormat& RegisterPrivateClipboardFormat(const WCHAR* name) {
    // A new name gets an empty pointer here, which the next line fills; a null name shares the
    // entry of the empty name.
    std::unique_ptr<wxDataFormat>& format = Formats()[name ? name : u""];
    if (!format) format = std::make_unique<wxDataFormat>(ToWxString(name ? name : u""));
    // The map is never erased from, so the reference stays valid as more names are added.
    return *format;
}

int GetPrivateClipboardFormatCount() { return static_cast<int>(Formats().size()); }
