// CWelcomePageDummyDoc: the welcome page as a document of the main window's centre: kind 1, the title
// "欢迎页", closed without questions; its view is one CWelcomePageView.
#pragma once

#include "ide/documents/base_doc.h"

class CWelcomePageView;
struct CCommandState;
class IWelcomePageServices;
class wxWindow;

class CWelcomePageDummyDoc : public CMBaseDoc {
public:
    explicit CWelcomePageDummyDoc(IWelcomePageServices& services) : m_services(services) {}

    const WCHAR* GetTitleText(CWString& out) override;
    bool CloseDocument(bool) override { return true; }
    std::u16string GetPath() override { return {}; }
    int GetKind() override { return kDocKindWelcome; }

    // The page's view (one per document).
    wxWindow* CreateView(wxWindow* parent);
    // The view while its window lives, else null.
    CWelcomePageView* GetView() const { return m_view; }
    // The page is given the current theme (on_themes).
    void PushTheme();
    // Save and Save As are disabled while the page is active.
    bool HandleCommand(int id, CCommandState* state);

private:
    IWelcomePageServices& m_services;
    CWelcomePageView* m_view = nullptr;
};
