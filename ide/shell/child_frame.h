// CChildFrame: the page of one document in the main window's centre tabs. A plug-in document whose
// type row has kind 2 gets a splitter with a second view; every other document one view.
#pragma once

#include <wx/panel.h>

class IFrameDocument;
class IFrameDocumentSource;
class wxSplitterWindow;

class CChildFrame : public wxPanel {
public:
    CChildFrame(wxWindow* parent, IFrameDocument* document, IFrameDocumentSource& source);

    IFrameDocument* GetDocument() const { return m_document; }
    wxSplitterWindow* GetSplitter() const { return m_splitter; }
    wxWindow* GetView() const { return m_view; }

private:
    IFrameDocument* m_document;
    wxSplitterWindow* m_splitter = nullptr;
    wxWindow* m_view = nullptr;
};
