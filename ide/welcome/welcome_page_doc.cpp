// The welcome page document.
#include "ide/welcome/welcome_page_doc.h"

#include "ide/welcome/welcome_page_data.h"
#include "ide/welcome/welcome_page_view.h"

// Keeps a plain pointer to the view it creates and reaches the page through that view's helper;
// without a view, a theme push does nothing and a command counts as not handled.
const WCHAR* CWelcomePageDummyDoc::GetTitleText(CWString& out) {
    out.Assign(u"欢迎页");
    return out.GetText();
}

wxWindow* CWelcomePageDummyDoc::CreateView(wxWindow* parent) {
    auto* view = new CWelcomePageView(parent, m_services);
    m_view = view;
    view->Bind(wxEVT_DESTROY, [this, view](wxWindowDestroyEvent& event) {
        // Destroy events travel up from child windows, so the page host's own destruction arrives
        // here too; only the view's may clear the pointer.
        if (event.GetEventObject() == view) m_view = nullptr;
        event.Skip();
    });
    return view;
}

void CWelcomePageDummyDoc::PushTheme() {
    if (!m_view) return;
    CWString script;
    m_view->GetHelper().SendPageScript(MakeWelcomeThemeScript(m_services.GetTheme(), script));
}

bool CWelcomePageDummyDoc::HandleCommand(int id, CCommandState* state) {
    return m_view && m_view->GetHelper().HandleCommand(id, state);
}
