// The process's table of registered message names.
#include "ui/registered_messages.h"

#include <map>
#include <mutex>
#include <string>

#include "port/wide_crt.h"

namespace {

struct MessageTable {
    std::mutex lock;
    std::map<std::u16string, wxEventType> types;
    std::map<wxEventType, std::u16string> names;
};

MessageTable& Table() {
    static MessageTable table;
    return table;
}

}  // namespace

wxEventType RegisterWindowMessageName(const WCHAR* name) {
    if (!name || !*name) return 0;
    MessageTable& table = Table();
    std::lock_guard<std::mutex> hold(table.lock);
    auto [it, added] = table.types.emplace(name, 0);
    if (added) {
        it->second = wxNewEventType();
        table.names.emplace(it->second, name);
    }
    return it->second;
}

const WCHAR* GetRegisteredMessageName(wxEventType type) {
    MessageTable& table = Table();
    std::lock_guard<std::mutex> hold(table.lock);
    auto it = table.names.find(type);
    return it == table.names.end() ? nullptr : it->second.c_str();
}

const wxEventType g_msgTipWnd = RegisterWindowMessageName(kTipWndMessageName);
const wxEventType g_msgIsSolutionOpened = RegisterWindowMessageName(kIsSolutionOpenedMessageName);
const wxEventType g_msgOpenSample = RegisterWindowMessageName(kOpenSampleMessageName);
const wxEventType g_msgOpenDocument = RegisterWindowMessageName(kOpenDocumentMessageName);
const wxEventType g_msgGetSerialNumber = RegisterWindowMessageName(kGetSerialNumberMessageName);
