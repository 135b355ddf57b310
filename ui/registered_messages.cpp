// The process's table of registered message names.
#include "ui/registered_messages.h"

#include <cstdint>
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

// The program and every plug-in link their own copy of this table, so a name's type cannot be handed out
// in order of registration: it is a hash of the name (FNV-1a over its units) in the upper half of the
// positive types, which the toolkit's sequential new types never reach.
wxEventType TypeOfName(const WCHAR* name) {
    std::uint32_t hash = 2166136261u;
    for (const WCHAR* c = name; *c; ++c) {
        hash = (hash ^ (std::uint32_t(*c) & 0xFF)) * 16777619u;
        hash = (hash ^ (std::uint32_t(*c) >> 8)) * 16777619u;
    }
    return wxEventType(0x40000000u | (hash & 0x3FFFFFFFu));
}

}  // namespace

wxEventType RegisterWindowMessageName(const WCHAR* name) {
    if (!name || !*name) return 0;
    MessageTable& table = Table();
    std::lock_guard<std::mutex> hold(table.lock);
    auto [it, added] = table.types.emplace(name, 0);
    if (added) {
        it->second = TypeOfName(name);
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
