// The welcome page's web view: made as the view's only child. The page posts its messages to the script
// message handler "quarrdev" as JSON texts; the IDE's scripts run in the page asynchronously.
#include "ide/welcome/web_host/web_view_page.h"

#include <wx/filesys.h>
#include <wx/webview.h>

#include "ui/wx_convert.h"

namespace {

constexpr char kMessageHandler[] = "quarrdev";

// The page stays the only page: a link that would navigate elsewhere is refused (its commands go to the
// IDE instead); reloading the page itself, or moving to one of its anchors, is allowed.
bool IsPageAddress(const wxString& url, const wxString& page) {
    return url == page || (url.StartsWith(page) && url[page.length()] == '#');
}

}  // namespace

extern "C" __attribute__((visibility("default"))) bool QuarrWebViewAvailable() {
    return wxWebView::IsBackendAvailable(wxWebViewBackendDefault);
}

extern "C" __attribute__((visibility("default"))) wxWindow* QuarrCreateWebViewPage(
    const CWebViewPageLinks* links, wxWindow* view, COLORREF background, const char* pageFile) {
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
    // The page opens no other window: the engine ends the process when a script's window.open is left to
    // it, so the page never gets to ask.
    web->AddUserScript("window.open = function () { return null; };");
    const CWebViewPageLinks given = *links;
    web->Bind(wxEVT_WEBVIEW_SCRIPT_MESSAGE_RECEIVED,
              [view, given](wxWebViewEvent& event) { given.passMessage(view, event.GetString()); });
    web->Bind(wxEVT_WEBVIEW_NAVIGATING, [page](wxWebViewEvent& event) {
        if (!IsPageAddress(event.GetURL(), page) && event.GetURL() != wxWebViewDefaultURLStr) event.Veto();
    });
    web->Bind(wxEventTypeTag<wxCommandEvent>(given.scriptEvent),
              [web](wxCommandEvent& event) { web->RunScriptAsync(event.GetString()); });
    web->LoadURL(page);
    return web;
}
