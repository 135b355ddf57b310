// The welcome page's host: a web view made as the view's only child. The page posts its messages to the
// script message handler "quarrdev" as JSON texts; the IDE's scripts run in the page asynchronously.
#include "ide/welcome/web_host/web_page_host.h"

#include <wx/filesys.h>
#include <wx/webview.h>

#include "ide/welcome/welcome_page_host.h"
#include "ide/welcome/welcome_page_message.h"
#include "ui/wx_convert.h"

namespace {

constexpr char kMessageHandler[] = "quarrdev";

bool IsWebViewAvailable() { return wxWebView::IsBackendAvailable(wxWebViewBackendDefault); }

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

// The page stays the only page: a link that would navigate elsewhere is refused (its commands go to the
// IDE instead); reloading the page itself, or moving to one of its anchors, is allowed.
bool IsPageAddress(const wxString& url, const wxString& page) {
    return url == page || (url.StartsWith(page) && url[page.length()] == '#');
}

wxWindow* CreateWebPageHost(wxWindow* view, COLORREF background, const std::string& pageFile) {
    wxWebView* web = wxWebView::New();
    if (!web) return nullptr;
    const wxString page = wxFileSystem::FileNameToURL(wxString::FromUTF8(pageFile));
    if (!web->Create(view, wxID_ANY, wxWebViewDefaultURLStr, wxPoint(0, 0), view->GetClientSize())) {
        delete web;
        return nullptr;
    }
    web->SetBackgroundColour(ToWxColour(background));
    web->EnableContextMenu(false);
    web->EnableAccessToDevTools(false);
    web->AddScriptMessageHandler(kMessageHandler);
    web->Bind(wxEVT_WEBVIEW_SCRIPT_MESSAGE_RECEIVED,
              [view](wxWebViewEvent& event) { PassMessageToView(view, event.GetString()); });
    web->Bind(wxEVT_WEBVIEW_NAVIGATING, [page](wxWebViewEvent& event) {
        if (!IsPageAddress(event.GetURL(), page) && event.GetURL() != wxWebViewDefaultURLStr) event.Veto();
    });
    web->Bind(EVT_WELCOME_PAGE_SCRIPT, [web](wxCommandEvent& event) { web->RunScriptAsync(event.GetString()); });
    web->LoadURL(page);
    return web;
}

const CWelcomePageHostMaker kWebPageHost{IsWebViewAvailable, CreateWebPageHost};

}  // namespace

void RegisterWebPageHost() { SetWelcomePageHostMaker(&kWebPageHost); }
