// The help page document and its view.
#include "ide/docs/help_page_doc.h"

#include "ide/docs/help_page_wnd.h"

// Presents the help page as a document with a fixed title and creates its view, which the parent
// window owns.
const WCHAR* CHelpPageDummyDoc::GetTitleText(CWString& out) {
    out.Assign(u"帮助页");
    return out.GetText();
}

wxWindow* CHelpPageDummyDoc::CreateView(wxWindow* parent) {
    auto* view = new CHelpPageWnd(m_host, m_options, m_docFolder.GetText());
    if (!view->Create(parent)) {
        delete view;
        return nullptr;
    }
    m_view = view;
    // Destroy events of child windows propagate up to here too, hence the comparison with view.
    view->Bind(wxEVT_DESTROY, [this, view](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == view) m_view = nullptr;
        event.Skip();
    });
    return view;
}
