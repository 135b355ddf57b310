// CHelpPageDummyDoc: the help page as a document of the main window's centre: kind 0, the title
// "帮助页", closed without questions; its view is one CHelpPageWnd.
#pragma once

#include "ide/documents/base_doc.h"

class CHelpPageWnd;
class CQDGlobalSetting;
class IHelpPageHost;
class wxWindow;

class CHelpPageDummyDoc : public CMBaseDoc {
public:
    CHelpPageDummyDoc(IHelpPageHost& host, const CQDGlobalSetting& options, const WCHAR* docFolder)
        : m_host(host), m_options(options), m_docFolder(docFolder ? docFolder : u"") {}

    const WCHAR* GetTitleText(CWString& out) override;
    bool CloseDocument(bool) override { return true; }
    std::u16string GetPath() override { return {}; }
    int GetKind() override { return kDocKindHelp; }

    // The page's view (one per document); null when the window could not be made.
    wxWindow* CreateView(wxWindow* parent);
    // The view while its window lives, else null.
    CHelpPageWnd* GetView() const { return m_view; }

private:
    IHelpPageHost& m_host;
    const CQDGlobalSetting& m_options;
    CWString m_docFolder;
    CHelpPageWnd* m_view = nullptr;
};
