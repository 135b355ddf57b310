// The editor view's wx window.
#include "editor/view/ne_viewer_window.h"

#include <wx/caret.h>
#include <wx/dcclient.h>

#include "editor/ne_doc_setting.h"
#include "editor/view/ne_glyphs.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "plugin_api/viewer_owner.h"
#include "port/clock.h"
#include "ui/wx_draw_surface.h"

CNEViewerWindow::CNEViewerWindow(wxWindow* parent, CNEPrgViewerWnd& view)
    : wxWindow(parent, wxID_ANY, wxPoint(0, 0), wxSize(1, 1), wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE),
      m_view(view),
      m_measureBitmap(1, 1) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_measureDC.SelectObject(m_measureBitmap);
    m_measure = std::make_unique<CWxDrawSurface>(m_measureDC);
    Bind(wxEVT_PAINT, &CNEViewerWindow::OnPaintEvent, this);
    Bind(wxEVT_MOUSEWHEEL, &CNEViewerWindow::OnWheel, this);
    Bind(wxEVT_SET_FOCUS, &CNEViewerWindow::OnFocus, this);
    Bind(wxEVT_KILL_FOCUS, &CNEViewerWindow::OnFocus, this);
}

CNEViewerWindow::~CNEViewerWindow() {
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

void CNEViewerWindow::ScrollContents(std::int32_t dx, std::int32_t dy, const UiRect* area) {
    if (area) {
        const wxRect r(area->left, area->top, area->Width(), area->Height());
        ScrollWindow(dx, dy, &r);
    } else {
        ScrollWindow(dx, dy);
    }
}

bool CNEViewerWindow::HasFocus() { return wxWindow::HasFocus(); }

void CNEViewerWindow::CreateCaret(std::int32_t width, std::int32_t height) { SetCaret(new wxCaret(this, width, height)); }

void CNEViewerWindow::DestroyCaret() { SetCaret(nullptr); }

void CNEViewerWindow::SetCaretPos(std::int32_t x, std::int32_t y) {
    if (wxCaret* caret = GetCaret()) caret->Move(x, y);
}

void CNEViewerWindow::ShowCaret(bool shown) {
    if (wxCaret* caret = GetCaret()) caret->Show(shown);
}

void CNEViewerWindow::CaptureMouse(bool capture) {
    if (capture && !HasCapture()) wxWindow::CaptureMouse();
    else if (!capture && HasCapture()) ReleaseMouse();
}

void CNEViewerWindow::SetPointer(int shape) { SetCursor(wxCursor(wxStockCursor(shape))); }

ITextMetrics& CNEViewerWindow::GetMeasuringDevice() { return *m_measure; }

std::uint64_t CNEViewerWindow::GetTick() { return m_tickSource ? m_tickSource() : GetTickCount64(); }

void CNEViewerWindow::PaintOn(wxDC& target, const wxRect& box) {
    const UiRect clip{box.x, box.y, box.GetRight() + 1, box.GetBottom() + 1};
    const CNEDocSetting& setting = m_view.GetSetting();
    IComViewerOwner* owner = m_view.GetViewerOwner();
    const wxSize size = GetClientSize();
    wxDC* scratch = setting.use_drawing_cache && owner ? owner->GetScratchBitmap(size.x, size.y) : nullptr;
    if (!scratch) {
        CWxDrawSurface surface(target);
        m_view.OnPaint(surface, clip, &GetNEGlyphs(), nullptr);
        return;
    }
    // Rows are drawn off-screen and the painted bands are copied in one piece: a copy from a memory
    // device costs GTK a conversion of the whole bitmap, so one copy per row would cost a bitmap per row.
    CWxDrawSurface surface(*scratch);
    std::int32_t top = clip.bottom, bottom = clip.top;
    m_view.OnPaint(surface, clip, &GetNEGlyphs(), [&](std::int32_t rowTop, std::int32_t rowBottom) {
        top = std::min(top, std::max(rowTop, clip.top));
        bottom = std::max(bottom, std::min(rowBottom, clip.bottom));
    });
    if (bottom > top) target.Blit(clip.left, top, clip.Width(), bottom - top, scratch, clip.left, top);
    scratch->DestroyClippingRegion();
}

void CNEViewerWindow::OnPaintEvent(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxRect box = GetUpdateRegion().GetBox();
    if (box.IsEmpty()) return;
    PaintOn(dc, box);
}

void CNEViewerWindow::OnWheel(wxMouseEvent& event) {
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL ||
        !m_view.OnMouseWheel(event.GetWheelRotation(), event.IsPageScroll() ? -1 : event.GetLinesPerAction(),
                             event.ShiftDown(), event.ControlDown()))
        event.Skip();
}

void CNEViewerWindow::OnFocus(wxFocusEvent& event) {
    event.Skip();
    if (event.GetEventType() == wxEVT_SET_FOCUS) m_view.ResetCaret();
    else m_view.OnKillFocus();
}

int MapScrollEventType(wxEventType type, int orientation) {
    int code = -1;
    if (type == wxEVT_SCROLLWIN_LINEUP) code = 0;
    else if (type == wxEVT_SCROLLWIN_LINEDOWN) code = 1;
    else if (type == wxEVT_SCROLLWIN_PAGEUP) code = 2;
    else if (type == wxEVT_SCROLLWIN_PAGEDOWN) code = 3;
    else if (type == wxEVT_SCROLLWIN_THUMBRELEASE) code = 4;
    else if (type == wxEVT_SCROLLWIN_THUMBTRACK) code = 5;
    if (code < 0) return -1;
    return orientation == wxVERTICAL ? code + 0x1000 : code;
}
