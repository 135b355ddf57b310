// The HTML view window: shows a page of the view's mark-up, lays it out again whenever its size or
// content changes, scrolls in steps of 40 pixels, shows a hand and a hover text over links and hands
// clicked links to an overridable operation. Window code only.
#pragma once

#include <wx/window.h>

#include "ui/html_view_doc.h"
#include "ui/html_view_scroll.h"

class CHTMLViewWnd : public wxWindow {
public:
    CHTMLViewWnd() = default;

    // A bordered child window with both scroll bars and an empty rectangle; the owner moves it.
    bool Create(wxWindow* parent);

    // Replaces the page and shows it from the top.
    void SetPageText(const WCHAR* text);
    const CWString& GetPageText() const { return m_text; }
    // Owners change these and then call ApplyStyle.
    CHTMLViewStyle& GetViewStyle() { return m_style; }
    CHTMLViewColors& GetViewColors() { return m_colours; }
    // Lays the page out again, keeping the position (when there is text), and repaints.
    void ApplyStyle();
    // Builds the document anew for the client size; keepPosition keeps the scroll positions where they
    // are still in range, else both start at 0.
    void Relayout(bool keepPosition);
    // Scrolls vertically to the line (in 40-pixel units), clamped to the range.
    void SetVScrollPos(std::int32_t line);
    // Scrolls the first bookmark with the id into the top-left corner; false when there is none.
    bool GotoBookmark(std::int64_t id);

    const CHTMLViewDoc& GetDoc() const { return m_doc; }
    const CHTMLScrollAxis& GetScrollAxis(int orientation) const {
        return orientation == wxHORIZONTAL ? m_horizontal : m_vertical;
    }
    const CHTMLViewItem* GetHoveredItem() const { return m_hovered; }

protected:
    // A clicked link's target; true when handled. The default opens it through the system.
    virtual bool OnLinkClicked(const WCHAR* target);
    // Called when the hovered link changes, with its title, its web or file address, or empty.
    virtual void ShowHoverText(const WCHAR* text);
    // An off-screen device at least width x height to paint into, or null to paint straight on the
    // window.
    virtual wxDC* GetPaintBuffer(std::int32_t width, std::int32_t height);

private:
    CHTMLScrollAxis& Axis(int orientation) { return orientation == wxHORIZONTAL ? m_horizontal : m_vertical; }
    void ScrollTo(int orientation, std::int32_t target);
    void UpdateScrollBars();
    UiPoint ContentPoint(const wxPoint& client) const;
    void UpdateHoverAt(const wxPoint& client);
    void UpdateHoverAtPointer();
    void SetHover(CHTMLViewItem* item);

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);

    CHTMLViewStyle m_style;
    CHTMLViewColors m_colours;
    CWString m_text;
    CHTMLViewDoc m_doc;
    CHTMLViewItem* m_hovered = nullptr;  // a piece in the document's link list, or null
    CHTMLScrollAxis m_horizontal;
    CHTMLScrollAxis m_vertical;
    std::int32_t m_logPixelsY = 0;  // of the last layout
};

// The text shown while a link is hovered: its title, else its target when that is a web or file
// address, else nothing.
const WCHAR* HtmlHoverText(const CHTMLViewItem* item);
