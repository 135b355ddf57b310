// The welcome page's hosts: the page host program, and the web view module, loaded with the web engine
// when a page is first shown (the engine's libraries take long to load and much memory, and a start
// without the page needs none of them).
#include "ide/welcome/web_host/web_page_host.h"

#include <wx/filesys.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <filesystem>
#include <system_error>

#include "ide/welcome/web_host/page_host_window.h"
#include "ide/welcome/web_host/web_view_page.h"
#include "ide/welcome/welcome_page_host.h"
#include "ide/welcome/welcome_page_message.h"
#include "port/library.h"
#include "port/process.h"
#include "ui/wx_convert.h"

namespace {

constexpr char kPageHostFile[] = "pageview";

std::filesystem::path BesideProgram(const char* name) {
    return std::filesystem::path(GetModuleFilePath(nullptr)).parent_path() / name;
}

bool IsPageHostProgramPresent() { return IsExecutableFile(BesideProgram(kPageHostFile).string()); }

wxWindow* StartPageHostProgram(wxWindow* view, COLORREF background, const std::string& pageFile) {
    const std::string address = wxFileSystem::FileNameToURL(wxString::FromUTF8(pageFile)).utf8_string();
    return CPageHostWindow::Start(view, BesideProgram(kPageHostFile).string(), background, address);
}

const CWelcomePageHostMaker kPageHostProgram{IsPageHostProgramPresent, StartPageHostProgram};

void PassMessageToView(wxWindow* view, const wxString& text) {
    PassPageMessageToView(view, ParseWelcomePageMessage(FromWxString(text)));
}

// The module's functions once it is loaded; it stays loaded (the web engine cannot be unloaded).
struct CWebViewModule {
    WebViewAvailableFunction available = nullptr;
    WebViewCreateFunction create = nullptr;
};

const CWebViewModule& LoadWebViewModule() {
    static const CWebViewModule module = [] {
        CWebViewModule loaded;
        HMODULE handle = LoadModule(BesideProgram(kWebViewPageModule).string());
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
    return std::filesystem::is_regular_file(BesideProgram(kWebViewPageModule), error);
}

wxWindow* CreateWebViewPage(wxWindow* view, COLORREF background, const std::string& pageFile) {
    const CWebViewModule& module = LoadWebViewModule();
    if (!module.available || !module.available()) return nullptr;
    static const CWebViewPageLinks links{EVT_WELCOME_PAGE_SCRIPT, PassMessageToView};
    return module.create(&links, view, background, pageFile.c_str());
}

const CWelcomePageHostMaker kWebViewModule{IsWebViewModulePresent, CreateWebViewPage};

const CWelcomePageHostMaker& HostForDisplay() {
    return wxGetDisplayInfo().type == wxDisplayX11 ? kPageHostProgram : kWebViewModule;
}

const CWelcomePageHostMaker kHostForDisplay{
    [] { return HostForDisplay().isAvailable(); },
    [](wxWindow* view, COLORREF background, const std::string& pageFile) {
        return HostForDisplay().create(view, background, pageFile);
    }};

}  // namespace

void RegisterWebPageHost() { SetWelcomePageHostMaker(&kHostForDisplay); }

const CWelcomePageHostMaker& PageHostProgram() { return kPageHostProgram; }

const CWelcomePageHostMaker& WebViewModule() { return kWebViewModule; }
