// The page of one document, split for document types of kind 2.
#include "ide/shell/child_frame.h"

#include <wx/sizer.h>
#include <wx/splitter.h>

#include "ide/shell/frame_documents.h"
#include "ui/ui_colours.h"

namespace {
// Fills a page with either one view directly or a splitter holding it, stretched over the whole
// panel by a vertical sizer. The source creates the view, and the constructor tolerates getting
// none.
constexpr int kSplitKind = 2;
constexpr int kMinPaneSize = 50;
}  // namespace

CChildFrame::CChildFrame(wxWindow* parent, IFrameDocument* document, IFrameDocumentSource& source)
    : wxPanel(parent, wxID_ANY), m_document(document) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    wxWindow* client = nullptr;
    if (document->GetKind() == kDocKindPlugin && document->GetTypeRowKind() == kSplitKind) {
        m_splitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                          wxSP_LIVE_UPDATE | wxSP_3D);
        m_splitter->SetMinimumPaneSize(kMinPaneSize);
        m_view = source.CreateView(document, m_splitter, 0);
        // Initialize shows a single pane; the view already has the splitter as its parent, which
        // wxSplitterWindow expects of its panes.
        if (m_view) m_splitter->Initialize(m_view);
        client = m_splitter;
    } else {
        m_view = source.CreateView(document, this, 0);
        client = m_view;
    }
    if (client) sizer->Add(client, wxSizerFlags(1).Expand());
    SetSizer(sizer);
}
