// The HTML view window: layout on every size or content change, painting, scrolling, hover and clicks.
#include "ui/html_view_wnd.h"

#include <wx/dcclient.h>
#include <wx/utils.h>

#include "base/wstring.h"
#include "ui/html_paint.h"
#include "ui/link_opener.h"
#include "ui/wx_draw_surface.h"

// Keeps a laid-out document in step with the window and turns input into scrolling, hovering and
// link clicks. New text, a style change or a resize goes through Relayout, which rebuilds the
// document, derives both scroll ranges from its extent and asks for a repaint. Line, page, thumb,
// wheel and key input ends in ScrollTo, the one place outside Relayout that changes a position.
// Painting and hit testing share those positions: painting subtracts them, 40 pixels per unit, and
// ContentPoint adds them back. The hovered item points into the document, so it must be dropped
// whenever the document is rebuilt.
bool CHTMLViewWnd::Create(wxWindow* parent) {
    // This style leaves the background to OnPaint: nothing is erased beforehand, which avoids
    // flicker, but OnPaint has to cover the whole update area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxWindow::Create(parent, wxID_ANY, wxDefaultPosition, wxSize(0, 0),
                          wxBORDER_SIMPLE | wxVSCROLL | wxHSCROLL | wxWANTS_CHARS | wxCLIP_CHILDREN))
        return false;
    // Handlers are bound only once the window exists, so a size event sent during creation does
    // not start a layout.
    Bind(wxEVT_PAINT, &CHTMLViewWnd::OnPaint, this);
    Bind(wxEVT_SIZE, &CHTMLViewWnd::OnSize, this);
    for (wxEventType type :
         {wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
          wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        Bind(wxEventTypeTag<wxScrollWinEvent>(type), &CHTMLViewWnd::OnScroll, this);
    Bind(wxEVT_MOUSEWHEEL, &CHTMLViewWnd::OnMouseWheel, this);
    Bind(wxEVT_KEY_DOWN, &CHTMLViewWnd::OnKeyDown, this);
    Bind(wxEVT_MOTION, &CHTMLViewWnd::OnMotion, this);
    Bind(wxEVT_LEAVE_WINDOW, &CHTMLViewWnd::OnLeave, this);
    Bind(wxEVT_LEFT_DOWN, &CHTMLViewWnd::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CHTMLViewWnd::OnLeftUp, this);
    return true;
}

void CHTMLViewWnd::SetPageText(const WCHAR* text) {
    m_text.Assign(text);
    Relayout(false);
}

void CHTMLViewWnd::ApplyStyle() {
    // Without text there is nothing to lay out, but changed colours still need the repaint below.
    if (m_text.GetLength() > 0) Relayout(true);
    Refresh(false);
}

void CHTMLViewWnd::Relayout(bool keepPosition) {
    // The old positions are kept aside here and clamped only after the new maximums are known.
    const std::int32_t x = keepPosition ? m_horizontal.position : 0;
    const std::int32_t y = keepPosition ? m_vertical.position : 0;
    // The hovered piece goes with the items it points into.
    m_doc.Clear();
    m_hovered = nullptr;
    // Sent even when nothing was hovered, so an override must cope with repeated empty texts.
    ShowHoverText(kEmptyText);

    const wxSize client = GetClientSize();
    // The pass works on a copy: the margin is raised to at least 10 (the default 5 becomes 10)
    // while the owner's own setting stays untouched.
    CHTMLViewStyle style = m_style;
    style.margin = std::max<std::int64_t>(style.margin, 10);
    style.layoutWidth = client.x;
    {
        wxClientDC dc(this);
        CWxDrawSurface surface(dc);
        // Kept for OnPaint, so that text is drawn at the same resolution it was measured with.
        m_logPixelsY = surface.GetLogPixelsY();
        m_doc.Build(surface, m_text.GetText(), style);
    }
    const UiSize extent = m_doc.GetExtent();
    // A page 1010 pixels high in a client 600 high gives 410 / 40 + 1 = 11; scrolling 11 * 40 =
    // 440 pixels brings its end into view.
    m_horizontal.maximum = HtmlScrollMaximum(extent.cx, client.x);
    m_vertical.maximum = HtmlScrollMaximum(extent.cy, client.y);
    // A page that has become shorter pulls the position back; one that now fits puts it at 0.
    m_horizontal.position = m_horizontal.Clamp(x);
    m_vertical.position = m_vertical.Clamp(y);
    UpdateScrollBars();
    Refresh(false);
}

void CHTMLViewWnd::UpdateScrollBars() {
    // With a thumb of 1 the highest position a bar reaches is its range minus 1, hence maximum +
    // 1. A maximum of 0 leaves a range the thumb fills completely.
    SetScrollbar(wxHORIZONTAL, m_horizontal.position, 1, m_horizontal.maximum + 1);
    SetScrollbar(wxVERTICAL, m_vertical.position, 1, m_vertical.maximum + 1);
}

void CHTMLViewWnd::ScrollTo(int orientation, std::int32_t target) {
    CHTMLScrollAxis& axis = Axis(orientation);
    target = axis.Clamp(target);
    // At either end of the range further scrolling stops here, without a repaint.
    if (target == axis.position) return;
    axis.position = target;
    SetScrollPos(orientation, target);
    Refresh(false);
    // The content has moved under a pointer that may be at rest, so no motion event would correct
    // the hover.
    UpdateHoverAtPointer();
}

void CHTMLViewWnd::SetVScrollPos(std::int32_t line) { ScrollTo(wxVERTICAL, line); }

bool CHTMLViewWnd::GotoBookmark(std::int64_t id) {
    if (id <= 0 || id > kHtmlMaxBookmarkId) return false;
    const CHTMLViewItem* mark = m_doc.FindBookmark(id);
    if (!mark) return false;
    // Pixels are rounded down to whole units: a mark at 130 gives position 3, which leaves it 10
    // pixels below the top edge. Near the page's end the clamp in ScrollTo can leave it lower
    // still.
    ScrollTo(wxVERTICAL, mark->rect.top / kHtmlScrollUnit);
    ScrollTo(wxHORIZONTAL, mark->rect.left / kHtmlScrollUnit);
    return true;
}

bool CHTMLViewWnd::OnLinkClicked(const WCHAR* target) { return OpenLink(target); }

void CHTMLViewWnd::ShowHoverText(const WCHAR*) {}

wxDC* CHTMLViewWnd::GetPaintBuffer(std::int32_t, std::int32_t) { return nullptr; }

void CHTMLViewWnd::OnPaint(wxPaintEvent&) {
    // The paint device is created even when a buffer is used, because constructing it is what
    // marks the update region as handled.
    wxPaintDC paint(this);
    const wxRect box = GetUpdateRegion().GetBox();
    const UiRect clip{box.x, box.y, box.x + box.width, box.y + box.height};
    const wxSize client = GetClientSize();
    wxDC* buffer = GetPaintBuffer(client.x, client.y);
    CWxDrawSurface surface(buffer ? *buffer : static_cast<wxDC&>(paint), m_logPixelsY);
    // Filled before the items, since nothing else clears the old pixels.
    surface.FillRect(clip, m_colours.background);
    if (m_doc.IsBuilt())
        PaintHtmlItems(surface, -kHtmlScrollUnit * m_horizontal.position,
                       -kHtmlScrollUnit * m_vertical.position, m_doc.GetItems(), m_colours, clip);
    // Buffer and window share the same coordinates, which is why the buffer has to cover the whole
    // client area and not just the update box.
    if (buffer) paint.Blit(box.x, box.y, box.width, box.height, buffer, box.x, box.y);
}

void CHTMLViewWnd::OnSize(wxSizeEvent& event) {
    event.Skip();
    Relayout(true);
}

void CHTMLViewWnd::OnScroll(wxScrollWinEvent& event) {
    const int orientation = event.GetOrientation();
    const CHTMLScrollAxis& axis = Axis(orientation);
    const wxSize client = GetClientSize();
    // A client 600 pixels high pages by 600 / 80 = 7 units, or 280 pixels.
    const std::int32_t page = HtmlScrollPage(orientation == wxHORIZONTAL ? client.x : client.y);
    // Thumb events carry a position in the bar's own units, which are the 40-pixel units, so it
    // goes to ScrollTo unconverted.
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_SCROLLWIN_LINEUP)
        ScrollTo(orientation, axis.position - 1);
    else if (type == wxEVT_SCROLLWIN_LINEDOWN)
        ScrollTo(orientation, axis.position + 1);
    else if (type == wxEVT_SCROLLWIN_PAGEUP)
        ScrollTo(orientation, axis.position - page);
    else if (type == wxEVT_SCROLLWIN_PAGEDOWN)
        ScrollTo(orientation, axis.position + page);
    else if (type == wxEVT_SCROLLWIN_THUMBTRACK || type == wxEVT_SCROLLWIN_THUMBRELEASE)
        ScrollTo(orientation, event.GetPosition());
}

void CHTMLViewWnd::OnMouseWheel(wxMouseEvent& event) {
    if (event.ShiftDown() || event.ControlDown() || event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL) {
        event.Skip();
        return;
    }
    const int delta = event.GetWheelRotation();
    // Without this a zero turn would count as a page down below.
    if (delta == 0) return;
    if (event.IsPageScroll()) {
        const std::int32_t page = HtmlScrollPage(GetClientSize().y);
        ScrollTo(wxVERTICAL, m_vertical.position + (delta > 0 ? -page : page));
        return;
    }
    // From position 10, one notch up (120) at 3 lines leads to 7 and one notch down to 13. The
    // lower end is capped in HtmlWheelTarget, the upper one in ScrollTo.
    ScrollTo(wxVERTICAL, HtmlWheelTarget(m_vertical.position, delta, event.GetLinesPerAction()));
}

void CHTMLViewWnd::OnKeyDown(wxKeyEvent& event) {
    const std::int32_t page = HtmlScrollPage(GetClientSize().y);
    switch (event.GetKeyCode()) {
        case WXK_PAGEUP:
            ScrollTo(wxVERTICAL, m_vertical.position - page);
            break;
        case WXK_PAGEDOWN:
            ScrollTo(wxVERTICAL, m_vertical.position + page);
            break;
        case WXK_END:
            ScrollTo(wxVERTICAL, m_vertical.maximum);
            break;
        case WXK_HOME:
            ScrollTo(wxVERTICAL, 0);
            break;
        case WXK_LEFT:
            ScrollTo(wxHORIZONTAL, m_horizontal.position - 1);
            break;
        case WXK_UP:
            ScrollTo(wxVERTICAL, m_vertical.position - 1);
            break;
        case WXK_RIGHT:
            ScrollTo(wxHORIZONTAL, m_horizontal.position + 1);
            break;
        case WXK_DOWN:
            ScrollTo(wxVERTICAL, m_vertical.position + 1);
            break;
        default:
            // Only unused keys travel on; the scrolling keys end here even when the position
            // cannot change.
            event.Skip();
    }
}

UiPoint CHTMLViewWnd::ContentPoint(const wxPoint& client) const {
    return UiPoint{client.x + kHtmlScrollUnit * m_horizontal.position,
                   client.y + kHtmlScrollUnit * m_vertical.position};
}

void CHTMLViewWnd::UpdateHoverAt(const wxPoint& client) {
    const UiPoint point = ContentPoint(client);
    CHTMLViewItem* item = m_doc.IsBuilt() ? m_doc.FindLinkAt(point.x, point.y) : nullptr;
    SetCursor(wxCursor(item ? wxCURSOR_HAND : wxCURSOR_ARROW));
    SetHover(item);
}

void CHTMLViewWnd::UpdateHoverAtPointer() {
    const wxPoint client = ScreenToClient(wxGetMousePosition());
    // When keys scroll the page while the pointer is elsewhere, no link becomes hovered.
    if (wxRect(GetClientSize()).Contains(client)) UpdateHoverAt(client);
}

void CHTMLViewWnd::SetHover(CHTMLViewItem* item) {
    UiRect update;
    // Called even for an unchanged item. The negative offsets turn content positions into window
    // ones, so the returned rectangle can be refreshed directly.
    if (UpdateLinkHover(m_doc, -kHtmlScrollUnit * m_horizontal.position,
                        -kHtmlScrollUnit * m_vertical.position, item, update))
        RefreshRect(wxRect(update.left, update.top, update.Width(), update.Height()), false);
    if (item == m_hovered) return;
    // Set before the call below, so an override that asks GetHoveredItem already sees the new
    // item.
    m_hovered = item;
    ShowHoverText(HtmlHoverText(item));
}

void CHTMLViewWnd::OnMotion(wxMouseEvent& event) {
    UpdateHoverAt(event.GetPosition());
    event.Skip();
}

void CHTMLViewWnd::OnLeave(wxMouseEvent& event) {
    SetHover(nullptr);
    event.Skip();
}

void CHTMLViewWnd::OnLeftDown(wxMouseEvent& event) {
    // The scrolling keys arrive only while the window has the focus.
    SetFocus();
    event.Skip();
}

void CHTMLViewWnd::OnLeftUp(wxMouseEvent& event) {
    event.Skip();
    if (!m_doc.IsBuilt() || m_doc.GetLinks().empty()) return;
    const UiPoint point = ContentPoint(event.GetPosition());
    const CHTMLViewItem* item = m_doc.FindLinkAt(point.x, point.y);
    // The target points into the item's own string; an override that sets a new page must not read
    // it afterwards.
    if (item) OnLinkClicked(item->attrs.link.GetText());
}

// The result belongs to the item or is a constant, so it must not be kept beyond the next layout.
const WCHAR* HtmlHoverText(const CHTMLViewItem* item) {
    if (!item) return kEmptyText;
    if (!item->attrs.title.IsEmpty()) return item->attrs.title.GetText();
    // A target such as a mailto: one, without a title, matches no prefix and gives the empty text.
    const WCHAR* link = item->attrs.link.GetText();
    for (const WCHAR* prefix : {u"http://", u"file://", u"www."})
        if (StartsWithNoCase(link, prefix)) return link;
    return kEmptyText;
}
