// The welcome page's host: the web view of the module beside the program, loaded with the web engine when
// a page is first shown (the engine's libraries take long to load and much memory, and a start without
// the page needs none of them). The messages the page posts become the view's events here.
#include "ide/welcome/web_host/web_page_host.h"

#include <wx/window.h>

#include <filesystem>
#include <system_error>

#include "ide/welcome/web_host/web_view_page.h"
#include "ide/welcome/welcome_page_host.h"
#include "ide/welcome/welcome_page_message.h"
#include "port/library.h"
#include "ui/wx_convert.h"

namespace {

void PassMessageToView(wxWindow* view, const wxString& text) {
    const CWelcomePageMessage message = ParseWelcomePageMessage(FromWxString(text));
    if (message.kind == CWelcomePageMessage::kDataRequest) {
        wxCommandEvent request(EVT_WELCOME_PAGE_REQUEST, view->GetId());
        request.SetExtraLong(static_cast<long>(message.requestWord));
        view->GetEventHandler()->ProcessEvent(request);
    } else if (message.kind == CWelcomePageMessage::kCommand) {
        CWelcomePageCommandEvent command(message.command, message.argument);
        view->GetEventHandler()->ProcessEvent(command);
    }
}

std::filesystem::path WebViewModulePath() {
    return std::filesystem::path(GetModuleFilePath(nullptr)).parent_path() / kWebViewPageModule;
}

// The module's functions once it is loaded; it stays loaded (the web engine cannot be unloaded).
struct CWebViewModule {
    WebViewAvailableFunction available = nullptr;
    WebViewCreateFunction create = nullptr;
};

const CWebViewModule& LoadWebViewModule() {
    static const CWebViewModule module = [] {
        CWebViewModule loaded;
        HMODULE handle = LoadModule(WebViewModulePath().string());
        if (!handle) return loaded;
        loaded.available =
            reinterpret_cast<WebViewAvailableFunction>(GetModuleSymbol(handle, kWebViewAvailableSymbol));
        loaded.create =
            reinterpret_cast<WebViewCreateFunction>(GetModuleSymbol(handle, kWebViewCreateSymbol));
        if (!loaded.available || !loaded.create) loaded = {};
        return loaded;
    }();
    return module;
}

// Asked before a page is shown (and by the menu's state), so it does not load the engine: a module that
// then does not load, or whose engine cannot run here, leaves the page empty.
bool IsWebViewModulePresent() {
    std::error_code error;
    return std::filesystem::is_regular_file(WebViewModulePath(), error);
}

wxWindow* CreateWebPageHost(wxWindow* view, COLORREF background, const std::string& pageFile) {
    const CWebViewModule& module = LoadWebViewModule();
    if (!module.available || !module.available()) return nullptr;
    static const CWebViewPageLinks links{EVT_WELCOME_PAGE_SCRIPT, PassMessageToView};
    return module.create(&links, view, background, pageFile.c_str());
}

const CWelcomePageHostMaker kWebPageHost{IsWebViewModulePresent, CreateWebPageHost};

}  // namespace

void RegisterWebPageHost() { SetWelcomePageHostMaker(&kWebPageHost); }
