// The welcome page's view helper.
#include "ide/welcome/welcome_page_helper.h"

#include <wx/window.h>

#include "ide/documents/recent_lists.h"
#include "ide/shell/command_state.h"
#include "ide/welcome/welcome_page_commands.h"
#include "ide/welcome/welcome_page_host.h"
#include "ui/wx_convert.h"

// Stands between the view, the page host inside it and the IDE's services. A data request fits the
// host to the view, gathers the current theme, recent solutions and samples, and sends them to the
// host as a script event. A page command is first tried as a history command: a changed list makes
// the page reload, and a command of another kind goes on to the services.
const CComTypeId& CWelcomePageDummyViewHelper::ClassIdentity() {
    // Static, so the returned reference stays valid and GetClassId can hand out its address.
    static constexpr CComTypeId identity = MakeComTypeId("CWelcomePageDummyViewHelper");
    return identity;
}

bool CWelcomePageDummyViewHelper::IsKindOf(const CComTypeId* id) const {
    // A null id matches nothing. The base class is asked last, so the ids it accepts are accepted
    // here as well.
    return id && (IsSameComTypeId(*id, ClassIdentity()) || CDummyViewHelper::IsKindOf(id));
}

bool CWelcomePageDummyViewHelper::HandleCommand(int id, CCommandState* state) {
    // Claims just the two save commands in order to disable them; false tells the caller that any
    // other id was not handled here.
    if (id != kCmdFileSave && id != kCmdFileSaveAs) return false;
    SetCommandDisabled(state, true);
    return true;
}

wxWindow* CWelcomePageDummyViewHelper::GetHostWindow() const {
    wxWindow* view = GetView();
    const wxWindowList::compatibility_iterator first = view ? view->GetChildren().GetFirst() : nullptr;
    // A list node past the end tests as false, so a view without children gives null just as a
    // missing view does.
    return first ? first->GetData() : nullptr;
}

void CWelcomePageDummyViewHelper::OnInitialUpdate() {
    // A wxRect made from a size alone starts at 0, 0, so the host fills the client area from its
    // top left corner.
    if (wxWindow* host = GetHostWindow()) host->SetSize(wxRect(GetView()->GetClientSize()));
}

void CWelcomePageDummyViewHelper::OnSize(int width, int height) {
    if (wxWindow* host = GetHostWindow()) host->SetSize(0, 0, width, height);
}

void CWelcomePageDummyViewHelper::OnSetFocus() {
    if (wxWindow* host = GetHostWindow()) host->SetFocus();
}

bool CWelcomePageDummyViewHelper::StartPageHost() {
    return GetView() &&
           CreateWelcomePageHost(GetView(), m_services.GetBackgroundColour(), m_services.GetPageFile()) != nullptr;
}

void CWelcomePageDummyViewHelper::OnDataRequest(std::int64_t requestWord) {
    if (requestWord == 0) return;
    OnInitialUpdate();
    SendPageData();
}

CWelcomePageData CWelcomePageDummyViewHelper::CollectPageData() {
    CWelcomePageData data;
    data.theme = m_services.GetTheme();
    data.recentSolutions = m_services.GetRecentLists().Solutions();
    data.samples = m_services.GetSampleSolutions();
    return data;
}

void CWelcomePageDummyViewHelper::SendPageData() {
    // Tested before the data is gathered, so no sample list is built for a script that no window
    // could take.
    if (!GetHostWindow()) return;
    CWString script;
    SendPageScript(MakeWelcomePageDataScript(CollectPageData(), script));
}

int CWelcomePageDummyViewHelper::SendPageScript(const WCHAR* text) {
    wxWindow* host = GetHostWindow();
    if (!host) return 0;
    wxCommandEvent event(EVT_WELCOME_PAGE_SCRIPT, host->GetId());
    event.SetEventObject(GetView());
    event.SetString(ToWxString(text));
    // ProcessEvent runs the handler before it returns, so a local event is enough. The result is
    // also 0 when a host exists but does not handle the event.
    return host->GetEventHandler()->ProcessEvent(event) ? 1 : 0;
}

void CWelcomePageDummyViewHelper::OnPageCommand(const std::u16string& command, const std::u16string& argument) {
    // This call has already changed the list by the time a case is chosen; the cases only decide
    // what the page or the main frame is told.
    switch (ApplyWelcomeHistoryCommand(m_services.GetRecentLists(), command, argument)) {
        case WelcomeHistoryResult::kChanged:
            SendPageScript(kWelcomeReloadScript);
            break;
        case WelcomeHistoryResult::kUnchanged:
            break;
        case WelcomeHistoryResult::kNotHistory:
            m_services.PostPageCommand(command, argument);
            break;
    }
}
