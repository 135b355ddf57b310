// The window of a plug-in document.
#include "ide/documents/quarr_dev_view.h"

#include <wx/scrolbar.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "ide/documents/doc_view_helper.h"
#include "ide/documents/quarr_dev_doc.h"
#include "model/prg_doc_data.h"
#include "plugin_api/com_q_document.h"
#include "plugin_api/com_q_doc_viewer.h"
#include "ui/wx_convert.h"

// Hosts a plug-in's viewer window beside two scroll bars, or a read-only text control when the
// helper cannot create a viewer. The bars are made first because the helper takes them, and the
// layout runs once the viewer or the text exists; later size events repeat it. Movements of the
// bars are turned into window scroll events for the viewer's window. Focus that lands on the panel
// is passed on to the child that shows the document.
CQuarrDevView::CQuarrDevView(wxWindow* parent, CQuarrDevDoc& document)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE),
      m_horizontal(new wxScrollBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_HORIZONTAL)),
      m_vertical(new wxScrollBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL)),
      m_helper(std::make_unique<CQuarrDevDocViewHelper>(document, this, m_horizontal, m_vertical)) {
    if (!m_helper->CreateViewer()) ShowTextStandIn(document);
    Bind(wxEVT_SIZE, &CQuarrDevView::OnSize, this);
    Bind(wxEVT_SET_FOCUS, &CQuarrDevView::OnFocus, this);
    // The changed event reports the settled position and the thumb-track event the positions
    // during a drag, so the same handler needs both.
    for (wxScrollBar* bar : {m_horizontal, m_vertical}) bar->Bind(wxEVT_SCROLL_CHANGED, &CQuarrDevView::OnScroll, this);
    for (wxScrollBar* bar : {m_horizontal, m_vertical}) bar->Bind(wxEVT_SCROLL_THUMBTRACK, &CQuarrDevView::OnScroll, this);
    PlaceChildren(GetClientSize());
}

// The viewer's window is a child of the view: it goes first, while the view is whole.
CQuarrDevView::~CQuarrDevView() { m_helper->ReleaseViewer(); }

void CQuarrDevView::ShowTextStandIn(CQuarrDevDoc& document) {
    m_horizontal->Hide();
    m_vertical->Hide();
    CWString text;
    CPrgDocData* data = nullptr;
    CComQDocument* object = document.GetPluginDocument();
    // The cloned data is released here once its text is written out. Without an object or a clone
    // the text control simply opens empty.
    if (object && object->CloneDocData(&data) && data) {
        data->WriteSourceText(text);
        data->Release();
    }
    m_text = new wxTextCtrl(this, wxID_ANY, ToWxString(text.GetText()), wxDefaultPosition, wxDefaultSize,
                            wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP | wxHSCROLL);
}

void CQuarrDevView::PlaceChildren(const wxSize& size) {
    // The bars are hidden in text mode, so the text takes the whole client area.
    if (m_text) {
        m_text->SetSize(0, 0, size.x, size.y);
        return;
    }
    CComQDocViewer* viewer = m_helper->GetViewer();
    wxWindow* window = viewer ? viewer->GetWindowHandle() : nullptr;
    const int barHeight = m_horizontal->GetBestSize().y;
    const int barWidth = m_vertical->GetBestSize().x;
    // Clamped at 0 because wxWidgets reads a size of -1 as a default: a panel 10 wide with a bar
    // 17 wide gives 0, not -7.
    const int width = std::max(0, size.x - barWidth);
    const int height = std::max(0, size.y - barHeight);
    if (window) window->SetSize(0, 0, width, height);
    m_horizontal->SetSize(0, height, width, barHeight);
    m_vertical->SetSize(width, 0, barWidth, height);
}

void CQuarrDevView::OnSize(wxSizeEvent& event) {
    if (event.GetSize().x > 0 && event.GetSize().y > 0) PlaceChildren(GetClientSize());
}

// A bar's 32-bit position reaches the viewer as a window scroll event.
void CQuarrDevView::OnScroll(wxScrollEvent& event) {
    CComQDocViewer* viewer = m_helper->GetViewer();
    wxWindow* window = viewer ? viewer->GetWindowHandle() : nullptr;
    if (!window) return;
    // Everything but a thumb track is forwarded as a thumb release, so the viewer can tell a drag
    // in progress from a final position.
    const bool track = event.GetEventType() == wxEVT_SCROLL_THUMBTRACK;
    wxScrollWinEvent forwarded(track ? wxEVT_SCROLLWIN_THUMBTRACK : wxEVT_SCROLLWIN_THUMBRELEASE,
                               event.GetPosition(), event.GetOrientation());
    forwarded.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(forwarded);
}

void CQuarrDevView::OnFocus(wxFocusEvent& event) {
    CComQDocViewer* viewer = m_helper->GetViewer();
    wxWindow* target = viewer ? viewer->GetWindowHandle() : m_text;
    // For a focus event GetWindow is the window that had the focus before. The comparison keeps
    // the panel from throwing the focus straight back to the child that is just giving it up.
    if (target && target != event.GetWindow()) target->SetFocus();
}
