/*
 * Joins wx events to the bar object, which does the measuring, layout, hit tracking and painting
 * itself. Measuring needs a surface outside paint events, so the window keeps a memory DC for it.
 * Metrics must exist before a layout, and a layout before a paint; the constructor measures first,
 * and size events lay the bar out again.
 */
#include "editor/view/nav_bar_window.h"

#include <wx/dcclient.h>

#include "editor/ne_doc_setting.h"
#include "editor/ne_qdoc_app.h"
#include "editor/view/ne_glyphs.h"
#include "plugin_api/viewer_owner.h"
#include "ui/wx_draw_surface.h"

CNavBarWindow::CNavBarWindow(wxWindow* parent, wxWindow* editor, IComViewerOwner* owner, const CNEDocSetting& setting)
    : wxWindow(parent, wxID_ANY, wxPoint(0, 0), wxSize(1, 1), wxFULL_REPAINT_ON_RESIZE),
      m_editor(editor),
      m_owner(owner),
      m_setting(setting),
      m_measureBitmap(1, 1) {
    // Stops wx from erasing the background before a paint, which would flicker; the paint handler
    // has to cover the area.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // A memory DC needs a bitmap selected before use; one pixel is enough for measuring.
    m_measureDC.SelectObject(m_measureBitmap);
    m_measure = std::make_unique<CWxDrawSurface>(m_measureDC);
    m_measure->GetDefaultGuiFont(m_font);
    Remeasure();
    Bind(wxEVT_PAINT, &CNavBarWindow::OnPaintEvent, this);
    Bind(wxEVT_SIZE, &CNavBarWindow::OnSizeEvent, this);
    Bind(wxEVT_MOTION, &CNavBarWindow::OnMotion, this);
    Bind(wxEVT_LEAVE_WINDOW, &CNavBarWindow::OnLeave, this);
    Bind(wxEVT_SET_FOCUS, &CNavBarWindow::OnFocusOrClick, this);
    Bind(wxEVT_LEFT_DOWN, &CNavBarWindow::OnFocusOrClick, this);
}

// A bitmap must not be destroyed while a DC still holds it.
CNavBarWindow::~CNavBarWindow() { m_measureDC.SelectObject(wxNullBitmap); }

bool CNavBarWindow::Remeasure() {
    const bool changed = m_bar.Measure(*m_measure, m_font, NEApp().GetLinkerArrow().IsOk() ? NEApp().GetLinkerArrow().GetWidth() : 0);
    // No repaint is asked for here; the caller learns of the change from the result.
    if (changed) m_bar.Layout(GetClientSize().x);
    return changed;
}

void CNavBarWindow::OnPaintEvent(wxPaintEvent&) {
    // wx requires a paint DC in a paint handler, even when nothing gets drawn.
    wxPaintDC dc(this);
    if (GetUpdateRegion().IsEmpty()) return;
    const wxSize size = GetClientSize();
    const UiSize client{size.x, size.y};
    // With the cache setting off, no owner, or no bitmap from the owner, the bar is painted
    // straight to the window.
    wxDC* scratch = m_setting.use_drawing_cache && m_owner ? m_owner->GetScratchBitmap(size.x, size.y) : nullptr;
    if (!scratch) {
        CWxDrawSurface surface(dc);
        m_bar.Paint(surface, m_font, client, m_setting, &GetNEGlyphs());
        return;
    }
    CWxDrawSurface surface(*scratch);
    m_bar.Paint(surface, m_font, client, m_setting, &GetNEGlyphs());
    dc.Blit(0, 0, size.x, size.y, scratch, 0, 0);
}

void CNavBarWindow::OnSizeEvent(wxSizeEvent& event) {
    event.Skip();
    m_bar.Layout(GetClientSize().x);
}

void CNavBarWindow::OnMotion(wxMouseEvent& event) {
    if (m_bar.OnMouseMove(UiPoint{event.GetX(), event.GetY()})) Refresh();
}

void CNavBarWindow::OnLeave(wxMouseEvent&) {
    if (m_bar.OnMouseLeave()) Refresh();
}

// The boxes' lists come with the navigation of the caret; a click only gives the editor the focus.
void CNavBarWindow::OnFocusOrClick(wxEvent&) {
    if (m_editor) m_editor->SetFocus();
}
