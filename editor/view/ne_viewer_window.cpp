// The editor view's wx window.
#include "editor/view/ne_viewer_window.h"

#include <wx/caret.h>
#include <wx/cmndata.h>
#include <wx/dcclient.h>
#include <wx/dcscreen.h>

#include "editor/dialogs/line_number_dialog.h"
#include "editor/ne_doc_setting.h"
#include "editor/ne_qdoc_app.h"
#include "editor/view/ne_glyphs.h"
#include "editor/view/ne_hit_test.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "plugin_api/tip_windows.h"
#include "port/clock.h"
#include "ui/colour_popup.h"
#include "ui/backing_store.h"
#include "ui/hot_key.h"
#include "ui/pango_layout_cache.h"
#include "ui/registered_messages.h"
#include "ui/tip_wnd.h"
#include "ui/window_monitor.h"
#include "ui/window_origin.h"
#include "ui/wx_draw_surface.h"

// Widths are asked for outside paint events too, when there is no paint device, so measuring gets
// a memory device of its own on a 1 x 1 bitmap. The layout cache is declared before the surface
// that uses it and so outlives it.
CNEViewerWindow::CNEViewerWindow(wxWindow* parent, CNEPrgViewerWnd& view)
    : wxWindow(parent, wxID_ANY, wxPoint(0, 0), wxSize(1, 1), wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE),
      m_view(view),
      m_measureBitmap(1, 1),
      m_measureLayouts(std::make_unique<CPangoLayoutCache>()),
      m_kept(std::make_unique<CBackingStore>()),
      m_layouts(std::make_unique<CPangoLayoutCache>()),
      m_dragTimer(this) {
    // The toolkit must not erase the background itself: the paint handler covers the whole update
    // box, and an erase before it would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_measureDC.SelectObject(m_measureBitmap);
    m_measure = std::make_unique<CWxDrawSurface>(m_measureDC);
    m_measure->KeepLayoutsIn(*m_measureLayouts);
    Bind(wxEVT_PAINT, &CNEViewerWindow::OnPaintEvent, this);
    Bind(EVT_COLOURPOPUP_ACCEPTED, &CNEViewerWindow::OnColourAccepted, this);
    Bind(wxEVT_MOUSEWHEEL, &CNEViewerWindow::OnWheel, this);
    Bind(wxEVT_SET_FOCUS, &CNEViewerWindow::OnFocus, this);
    Bind(wxEVT_KILL_FOCUS, &CNEViewerWindow::OnFocus, this);
    Bind(wxEVT_LEFT_DOWN, &CNEViewerWindow::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CNEViewerWindow::OnLeftUp, this);
    Bind(wxEVT_LEFT_DCLICK, &CNEViewerWindow::OnLeftDoubleClick, this);
    Bind(wxEVT_RIGHT_DOWN, &CNEViewerWindow::OnRightDown, this);
    Bind(wxEVT_RIGHT_UP, &CNEViewerWindow::OnRightUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CNEViewerWindow::OnCaptureLost, this);
    Bind(wxEVT_TIMER, &CNEViewerWindow::OnDragTimer, this);
    Bind(wxEVT_SIZE, &CNEViewerWindow::OnSizeEvent, this);
    Bind(wxEVT_MIDDLE_DOWN, &CNEViewerWindow::OnMiddleDown, this);
    Bind(wxEVT_MOTION, &CNEViewerWindow::OnMotion, this);
    Bind(wxEVT_CHAR_HOOK, &CNEViewerWindow::OnCharHook, this);
    Bind(wxEVT_CHAR, &CNEViewerWindow::OnCharEvent, this);
    Bind(RegisteredMessageTag(g_msgTipWnd), &CNEViewerWindow::OnTipRequest, this);
}

// The timer stops first so that no tick reaches a view being taken down. The view is told while
// this window's members still exist, since it may call back into the host; the bitmap is
// deselected last.
CNEViewerWindow::~CNEViewerWindow() {
    m_dragTimer.Stop();
    m_view.OnDestroy();
    m_measureDC.SelectObject(wxNullBitmap);
}

UiSize CNEViewerWindow::GetViewSize() {
    const wxSize size = GetClientSize();
    return UiSize{size.x, size.y};
}

void CNEViewerWindow::Invalidate(const UiRect* rect) {
    if (rect) RefreshRect(wxRect(rect->left, rect->top, rect->Width(), rect->Height()), false);
    else Refresh(false);
}

// RefreshRect ends up here as well, because the toolkit's version calls the virtual Refresh.
// Invalidate and the drag line therefore mark the kept contents stale without doing so themselves.
void CNEViewerWindow::Refresh(bool eraseBackground, const wxRect* rect) {
    if (rect) m_kept->MarkStale(*rect);
    else m_kept->MarkAllStale();
    wxWindow::Refresh(eraseBackground, rect);
}

namespace {

// A child window inside the client area, which only the toolkit's scroll moves along.
bool HasInnerChild(const wxWindow& window) {
    // Top-level children such as popups are not counted: they do not lie in the client area and
    // need not move with it.
    for (const wxWindow* child : window.GetChildren())
        if (!child->IsTopLevel() && child->IsShown()) return true;
    return false;
}

}  // namespace

void CNEViewerWindow::ScrollContents(std::int32_t dx, std::int32_t dy, const UiRect* area) {
    const wxRect moved = area ? wxRect(area->left, area->top, area->Width(), area->Height()) : wxRect(GetClientSize());
    // The toolkit repaints the whole window after its scroll: with the contents kept, only the uncovered
    // band is drawn and the rest is copied.
    if (m_view.GetSetting().use_drawing_cache && !HasInnerChild(*this) && m_kept->Scroll(dx, dy, moved)) {
        // The base class's Refresh is called on purpose: this class's own would mark the contents
        // just moved as stale and force a full redraw.
        wxWindow::Refresh(false, &moved);
        return;
    }
    // The toolkit's scroll moves the window's pixels and not the kept contents, which would then
    // show the old position.
    m_kept->MarkAllStale();
    if (area) ScrollWindow(dx, dy, &moved);
    else ScrollWindow(dx, dy);
}

bool CNEViewerWindow::HasFocus() { return wxWindow::HasFocus(); }

// Walks up from the focused window, so focus in a child of this window counts too, unlike in
// HasFocus.
bool CNEViewerWindow::HasFocusWithin() {
    for (wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent())
        if (w == this) return true;
    return false;
}

// The window owns its caret: SetCaret deletes the one before, so a size change needs no
// DestroyCaret first. A new caret starts hidden and stays so until ShowCaret.
void CNEViewerWindow::CreateCaret(std::int32_t width, std::int32_t height) { SetCaret(new wxCaret(this, width, height)); }

void CNEViewerWindow::DestroyCaret() { SetCaret(nullptr); }

void CNEViewerWindow::SetCaretPos(std::int32_t x, std::int32_t y) {
    if (wxCaret* caret = GetCaret()) caret->Move(x, y);
}

void CNEViewerWindow::ShowCaret(bool shown) {
    if (wxCaret* caret = GetCaret()) caret->Show(shown);
}

// The toolkit stacks captures and asserts on a release without one. Checking HasCapture keeps
// repeated calls harmless, also after the capture has been lost.
void CNEViewerWindow::CaptureMouse(bool capture) {
    if (capture && !HasCapture()) wxWindow::CaptureMouse();
    else if (!capture && HasCapture()) ReleaseMouse();
}

bool CNEViewerWindow::IsCapturingMouse() { return HasCapture(); }

void CNEViewerWindow::SetPointer(int shape) {
    // OnMotion calls this on each move, so an unchanged shape must not build a cursor again.
    // m_pointer starts at -1, which lets the first shape through.
    if (shape == m_pointer) return;
    m_pointer = shape;
    switch (shape) {
        case kNEPointerIBeam: SetCursor(wxCursor(wxCURSOR_IBEAM)); break;
        case kNEPointerHand: SetCursor(wxCursor(wxCURSOR_HAND)); break;
        case kNEPointerSizeWE: SetCursor(wxCursor(wxCURSOR_SIZEWE)); break;
        case kNEPointerRowSelect: {
            wxImage image = NEApp().GetLinkCursorImage();
            if (!image.IsOk()) {
                SetCursor(wxCursor(wxCURSOR_RIGHT_ARROW));
                break;
            }
            // The hot spot is the image's top right corner: (31, 0) for an image 32 pixels wide.
            // The options must be set before the cursor is made from the image.
            image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, image.GetWidth() - 1);
            image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, 0);
            SetCursor(wxCursor(image));
            break;
        }
        default: SetCursor(wxNullCursor); break;
    }
}

void CNEViewerWindow::SetDragTimer(bool running) {
    if (running) m_dragTimer.Start(10);
    else m_dragTimer.Stop();
}

UiPoint CNEViewerWindow::GetPointerOnScreen() {
    const wxPoint point = wxGetMousePosition();
    return UiPoint{point.x, point.y};
}

UiRect CNEViewerWindow::GetMonitorRect() {
    UiRect rect;
    GetWindowMonitorRect(this, rect);
    return rect;
}

std::int64_t CNEViewerWindow::AskLineNumber(std::int64_t lastLineNumber) {
    return RunLineNumberDialog(this, lastLineNumber);
}

UiPoint CNEViewerWindow::GetClientOriginOnScreen() { return GetKeptClientOriginOnScreen(this); }

std::int32_t CNEViewerWindow::GetScreenDpiY() { return wxScreenDC().GetPPI().y; }

ITextMetrics& CNEViewerWindow::GetMeasuringDevice() { return *m_measure; }

std::uint64_t CNEViewerWindow::GetTick() { return m_tickSource ? m_tickSource() : GetTickCount64(); }

// Only records the line and asks for repaints of its old and new places; OnPaintEvent draws it.
// The old line is given up first, or its pixels would stay on screen.
void CNEViewerWindow::DrawDragLine(std::int32_t x, std::int32_t top, std::int32_t bottom) {
    EraseDragLine();
    m_dragLine = wxRect(x, top, 3, bottom - top);
    RefreshRect(m_dragLine, false);
}

void CNEViewerWindow::EraseDragLine() {
    if (m_dragLine.IsEmpty()) return;
    RefreshRect(m_dragLine, false);
    m_dragLine = wxRect();
}

// Paints through the kept contents when the drawing cache is on and directly otherwise. Both ways
// use the same paint function and the same layout cache, so texts shaped by one paint serve the
// next.
void CNEViewerWindow::PaintOn(wxDC& target, const wxRect& box) {
    const auto paint = [&](wxDC& dc, const wxRect& r) {
        CWxDrawSurface surface(dc);
        surface.KeepLayoutsIn(*m_layouts);
        // UiRect's right and bottom lie one past the last pixel, while wxRect's are the last pixel
        // itself: x 10 and width 5 give GetRight 14, hence 15 here.
        m_view.OnPaint(surface, UiRect{r.x, r.y, r.GetRight() + 1, r.GetBottom() + 1}, &GetNEGlyphs());
    };
    if (m_view.GetSetting().use_drawing_cache && m_kept->Show(target, GetClientSize(), box, paint)) return;
    // A direct paint bypasses the kept contents, so they may not be reused when the cache is used
    // again.
    m_kept->MarkAllStale();
    paint(target, box);
}

void CNEViewerWindow::OnPaintEvent(wxPaintEvent&) {
    // The paint device must be made even when the box turns out empty: on some platforms only this
    // marks the region as painted.
    wxPaintDC dc(this);
    const wxRect box = GetUpdateRegion().GetBox();
    if (box.IsEmpty()) return;
    PaintOn(dc, box);
    // The line goes onto the window after the contents and never into the kept ones, so a scroll
    // cannot drag a copy of it along.
    if (!m_dragLine.IsEmpty() && m_dragLine.Intersects(box)) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxColour(64, 64, 64)));
        dc.DrawRectangle(m_dragLine);
    }
}

void CNEViewerWindow::OnWheel(wxMouseEvent& event) {
    if (m_view.IsDraggingSelection()) return;  // swallowed while a selection is dragged
    // A page scroll is passed as -1 lines. Horizontal turns and those the view does not take are
    // skipped on to the toolkit.
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL ||
        !m_view.OnMouseWheel(event.GetWheelRotation(), event.IsPageScroll() ? -1 : event.GetLinesPerAction(),
                             event.ShiftDown(), event.ControlDown()))
        event.Skip();
}

void CNEViewerWindow::OnFocus(wxFocusEvent& event) {
    // Skipped in every case, because the toolkit does focus work of its own after this handler.
    event.Skip();
    if (event.GetEventType() == wxEVT_SET_FOCUS) {
        m_view.ResetCaret();
        return;
    }
    // Focus going to a window of this one's own (the completion list lent by the host) keeps the tips.
    bool own = false;
    // The event's window is the one gaining the focus; it can be null, and then the focus counts
    // as gone elsewhere.
    for (wxWindow* w = event.GetWindow(); w && !own; w = w->GetParent()) own = w == this;
    m_view.OnFocusLost(own);
}

void CNEViewerWindow::OnLeftDown(wxMouseEvent& event) {
    // A press takes the focus; a selection drag then follows the mouse, the timer and the keys.
    if (!wxWindow::HasFocus()) SetFocus();
    m_view.OnLButtonDown(event.GetX(), event.GetY(), event.ShiftDown(), event.ControlDown());
}

void CNEViewerWindow::OnLeftUp(wxMouseEvent& event) {
    if (m_view.IsDraggingColumn()) m_view.EndColumnDrag(true);
    else if (m_view.IsDraggingSelection()) m_view.OnDragButtonUp(UiPoint{event.GetX(), event.GetY()});
    else event.Skip();
}

void CNEViewerWindow::OnLeftDoubleClick(wxMouseEvent& event) {
    m_view.OnLButtonDblClk(event.GetX(), event.GetY(), event.ShiftDown(), event.ControlDown());
}

// During a drag the right button only ends it: the press neither takes the focus nor reaches the
// view as a click.
void CNEViewerWindow::OnRightDown(wxMouseEvent& event) {
    if (m_view.IsDraggingColumn()) {
        m_view.EndColumnDrag(false);
        return;
    }
    if (m_view.IsDraggingSelection()) {
        m_view.CancelSelectionDrag();
        return;
    }
    if (!wxWindow::HasFocus()) SetFocus();
    m_view.OnRButtonDown(event.GetX(), event.GetY(), event.ShiftDown());
}

void CNEViewerWindow::OnRightUp(wxMouseEvent& event) { m_view.OnRButtonUp(event.GetX(), event.GetY()); }

// The toolkit requires a handler for this event from a window that captures the mouse. The
// button-up may never arrive now, so a running drag has to end here.
void CNEViewerWindow::OnCaptureLost(wxMouseCaptureLostEvent&) {
    if (m_view.IsDraggingColumn()) m_view.EndColumnDrag(true);
    else if (m_view.IsDraggingSelection()) m_view.OnDragCaptureLost();
}

void CNEViewerWindow::OnDragTimer(wxTimerEvent&) {
    // A tick already queued can still arrive after the drag has ended.
    if (m_view.IsDraggingSelection()) m_view.OnDragTimer();
}

void CNEViewerWindow::OnSizeEvent(wxSizeEvent& event) {
    event.Skip();
    m_view.OnSize();
}

void CNEViewerWindow::OnMiddleDown(wxMouseEvent& event) {
    if (event.ControlDown()) m_view.ResetFontSize();
    else event.Skip();
}

void CNEViewerWindow::OnMotion(wxMouseEvent& event) {
    if (m_view.IsDraggingColumn()) {
        m_view.MoveColumnDrag(event.GetX());
        return;
    }
    if (m_view.IsDraggingSelection()) {
        m_view.OnDragMouseMove(UiPoint{event.GetX(), event.GetY()});
        return;
    }
    // Reached only without a drag, so the pointer keeps its shape while one runs.
    SetPointer(m_view.GetPointerShape(event.GetX(), event.GetY(), event.ControlDown()));
    event.Skip();
}

// Keys are offered in a fixed order: a column drag swallows them all, then come an open list,
// Escape for a selection drag, and the view's hot keys. What nobody takes is skipped, without
// which OnCharEvent would get no characters.
void CNEViewerWindow::OnCharHook(wxKeyEvent& event) {
    if (m_view.IsDraggingColumn()) {
        if (event.GetKeyCode() == WXK_ESCAPE) m_view.EndColumnDrag(false);
        return;
    }
    if (CComTipListWindow* list = m_view.GetShownTipList()) {
        // An open list takes its keys (moves, choosing, cancelling) before the editor does.
        wxKeyEvent down(event);
        // The list handles key-down events, so it gets a copy with that type; the original keeps
        // its own type for the steps below.
        down.SetEventType(wxEVT_KEY_DOWN);
        if (list->HandleKeyMessage(down)) return;
    }
    const std::uint32_t vk = WxKeyToVirtualKey(event.GetKeyCode());
    if (event.GetKeyCode() == WXK_ESCAPE && m_view.IsDraggingSelection()) {
        m_view.CancelSelectionDrag();
        return;
    }
    const int code = vk ? MakeHotKeyCodeWith(vk, event.ControlDown(), event.ShiftDown(), event.AltDown()) : 0;
    // Code 0 means a key with no virtual key, which cannot be a hot key. The tip is handled before
    // the dispatch, as the command may open a new one.
    if (code) {
        m_view.HideTipOnKey(std::uint32_t(code));
        if (m_view.DispatchKey(std::uint32_t(code))) return;
    }
    event.Skip();  // on to the host's keys and the character event
}

void CNEViewerWindow::OnTipRequest(CRegisteredMessageEvent& event) {
    auto* request = reinterpret_cast<CTipRequest*>(event.GetWParam());
    if (request) event.SetResult(m_view.OnTipQuery(request->point.x, request->point.y, request->text, request->offset));
}

void CNEViewerWindow::OnCharEvent(wxKeyEvent& event) {
    const wxChar c = event.GetUnicodeKey();
    // Control and Alt combinations are commands, not text, and must not be inserted.
    if (c == WXK_NONE || event.ControlDown() || event.AltDown()) {
        event.Skip();
        return;
    }
    // WCHAR holds 16 bits, so a character above 0xFFFF becomes a surrogate pair: U+1F600 gives
    // 0xD83D and 0xDE00. Both go in as one text so that no edit can fall between the halves.
    if (c > 0xFFFF) {
        const WCHAR pair[3] = {WCHAR(0xD800 + ((c - 0x10000) >> 10)), WCHAR(0xDC00 + ((c - 0x10000) & 0x3FF)), 0};
        m_view.InsertTextAtCaret(pair);
        return;
    }
    m_view.OnChar(WCHAR(c), 1, 0);
}

int MapScrollEventType(wxEventType type, int orientation) {
    int code = -1;
    if (type == wxEVT_SCROLLWIN_LINEUP) code = 0;
    else if (type == wxEVT_SCROLLWIN_LINEDOWN) code = 1;
    else if (type == wxEVT_SCROLLWIN_PAGEUP) code = 2;
    else if (type == wxEVT_SCROLLWIN_PAGEDOWN) code = 3;
    else if (type == wxEVT_SCROLLWIN_THUMBRELEASE) code = 4;
    else if (type == wxEVT_SCROLLWIN_THUMBTRACK) code = 5;
    // Tested before the orientation is added, or an unknown vertical type would come out as 0xFFF
    // instead of -1. A vertical page down gives 0x1003.
    if (code < 0) return -1;
    return orientation == wxVERTICAL ? code + 0x1000 : code;
}
