// CQuarrDevView: the window of a plug-in document in its page. Its helper places the plug-in's viewer
// over it beside the view's two scroll bars. While the plug-in gives no viewer, the view shows the
// document's program as read-only text instead.
#pragma once

#include <wx/panel.h>

#include <memory>

class CQuarrDevDoc;
class CQuarrDevDocViewHelper;
class wxScrollBar;
class wxScrollEvent;
class wxTextCtrl;

class CQuarrDevView : public wxPanel {
public:
    CQuarrDevView(wxWindow* parent, CQuarrDevDoc& document);
    ~CQuarrDevView() override;

    CQuarrDevDocViewHelper& GetHelper() const { return *m_helper; }
    // The read-only text shown in place of a viewer; null while a viewer shows the document.
    wxTextCtrl* GetTextStandIn() const { return m_text; }

private:
    void ShowTextStandIn(CQuarrDevDoc& document);
    void PlaceChildren(const wxSize& size);
    void OnSize(wxSizeEvent& event);
    void OnScroll(wxScrollEvent& event);
    void OnFocus(wxFocusEvent& event);

    wxScrollBar* m_horizontal;
    wxScrollBar* m_vertical;
    wxTextCtrl* m_text = nullptr;
    std::unique_ptr<CQuarrDevDocViewHelper> m_helper;
};
