// The IDE's buttons: clicks, keys, the checked state and painting in either look.
#include "ui/my_button.h"

#include <wx/dcbuffer.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <algorithm>

#include "ui/wx_convert.h"
#include "ui/wx_draw_surface.h"

namespace {
// Pixels between the box and its label; the best size and the native painting must use the same
// gap.
constexpr int kTextGap = 3;
// The provider row whose colour goes to DrawSchemeButton in place of the text colour when the
// button is inactive.
constexpr int kLowlightRow = 3;
}  // namespace

CMyButton::CMyButton(wxWindow* parent, wxWindowID id, const wxString& label, ButtonKind kind,
                     const wxPoint& pos, const wxSize& size)
    : wxControl(parent, id, pos, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE), m_kind(kind) {
    // The label must be set before SetInitialSize, which may ask for the best size and so measures
    // the text.
    SetLabel(label);
    // wxAutoBufferedPaintDC in OnPaint requires this style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetInitialSize(size);
    Bind(wxEVT_PAINT, &CMyButton::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CMyButton::OnLeftDown, this);
    // The second press of a quick pair arrives as a double-click; without this binding it would
    // not push the button.
    Bind(wxEVT_LEFT_DCLICK, &CMyButton::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CMyButton::OnLeftUp, this);
    Bind(wxEVT_KEY_UP, &CMyButton::OnKeyUp, this);
    Bind(wxEVT_ENTER_WINDOW, [this](wxMouseEvent&) { SetHot(true); });
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent&) { SetHot(false); });
    // The toolkit demands a handler for lost capture from windows that capture the mouse. The
    // press is dropped, so a later release does not click.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { m_pushed = false; });
}

void CMyButton::SetColourProvider(UiRowColours provider) {
    m_provider = std::move(provider);
    Refresh();
}

// Sends no event; only Click does. The radio buttons directly under one parent form one group, and
// clearing a radio button leaves the others alone, so a group can end up with none checked.
void CMyButton::SetValue(bool checked) {
    if (checked && m_kind == ButtonKind::Radio && GetParent()) {
        for (wxWindow* sibling : GetParent()->GetChildren()) {
            auto* button = dynamic_cast<CMyButton*>(sibling);
            if (button && button != this && button->m_kind == ButtonKind::Radio && button->m_checked) {
                button->m_checked = false;
                button->Refresh();
            }
        }
    }
    m_checked = checked;
    Refresh();
}

// The state changes before the event goes out, so a handler already reads the new value. A radio
// button that was checked before sends its event again.
void CMyButton::Click() {
    wxEventType type = wxEVT_BUTTON;
    if (m_kind == ButtonKind::Check) {
        SetValue(!m_checked);
        type = wxEVT_CHECKBOX;
    } else if (m_kind == ButtonKind::Radio) {
        SetValue(true);
        type = wxEVT_RADIOBUTTON;
    }
    wxCommandEvent event(type, GetId());
    event.SetEventObject(this);
    event.SetInt(m_checked ? 1 : 0);
    ProcessWindowEvent(event);
}

ButtonState CMyButton::GetState() const { return {m_checked, m_pushed, !IsEnabled(), m_hot}; }

// For a text of 40 x 15 the height is max(19, 16) = 19: a push button gets 64 x 25, the other
// kinds 19 + 3 + 40 + 2 = 64 by 19, with the height standing in for the width of a square box.
wxSize CMyButton::DoGetBestClientSize() const {
    const wxSize text = GetTextExtent(GetLabelText());
    const int height = std::max(text.y + 4, 16);
    if (m_kind == ButtonKind::Push) return {text.x + 24, height + 6};
    return {height + kTextGap + text.x + 2, height};
}

void CMyButton::OnLeftDown(wxMouseEvent&) {
    if (!IsEnabled()) return;
    SetFocus();
    m_pushed = true;
    // With the mouse captured, a release outside the button still reaches OnLeftUp.
    if (!HasCapture()) CaptureMouse();
    Refresh();
}

void CMyButton::OnLeftUp(wxMouseEvent& event) {
    // Released before Click runs, so a handler that opens a dialog does not find the mouse still
    // held here.
    if (HasCapture()) ReleaseMouse();
    // Counts only when the press began on this button and the release lies inside it; dragging off
    // cancels the click.
    const bool click = m_pushed && GetClientRect().Contains(event.GetPosition());
    m_pushed = false;
    Refresh();
    if (click) Click();
}

void CMyButton::OnKeyUp(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_SPACE && IsEnabled()) {
        Click();
        return;
    }
    // Other keys, and the space bar on a disabled button, go on to the toolkit's handling.
    event.Skip();
}

void CMyButton::SetHot(bool hot) {
    // Repaints only on a real change.
    if (m_hot == hot) return;
    m_hot = hot;
    Refresh();
}

void CMyButton::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(GetParent() ? GetParent()->GetBackgroundColour() : GetBackgroundColour());
    dc.Clear();
    dc.SetFont(GetFont());
    // Without a provider the native look is drawn; the scheme path below calls m_provider and
    // needs it set.
    if (!m_provider) {
        PaintNative(dc);
        return;
    }
    CWxDrawSurface surface(dc);
    LOGFONTW font;
    // The font is converted at the surface's own resolution, so its pixel height fits what is
    // drawn.
    WxFontToLogFont(GetFont(), surface.GetLogPixelsY(), font);
    surface.SelectFont(font);
    const wxSize size = GetClientSize();
    const ButtonState state = GetState();
    const COLORREF text = m_provider(kUiRowText);
    const std::u16string label = FromWxString(GetLabelText());
    DrawSchemeButton(surface, {0, 0, size.x, size.y}, m_kind, state, label.c_str(), text,
                     state.inactive ? m_provider(kLowlightRow) : text);
}

void CMyButton::PaintNative(wxDC& dc) {
    wxRendererNative& renderer = wxRendererNative::Get();
    const wxRect rect = GetClientRect();
    int flags = 0;
    if (m_checked) flags |= wxCONTROL_CHECKED;
    if (m_pushed) flags |= wxCONTROL_PRESSED;
    if (!IsEnabled()) flags |= wxCONTROL_DISABLED;
    if (m_hot) flags |= wxCONTROL_CURRENT;
    if (HasFocus()) flags |= wxCONTROL_FOCUSED;
    dc.SetTextForeground(
        wxSystemSettings::GetColour(IsEnabled() ? wxSYS_COLOUR_BTNTEXT : wxSYS_COLOUR_GRAYTEXT));
    if (m_kind == ButtonKind::Push) {
        renderer.DrawPushButton(this, dc, rect, flags);
        dc.DrawLabel(GetLabelText(), rect, wxALIGN_CENTER);
        return;
    }
    const wxSize boxSize = renderer.GetCheckBoxSize(this);
    // Centres the box vertically: 16 high in a rectangle of 24, it starts 4 down.
    const wxRect box(rect.x, rect.y + (rect.height - boxSize.y) / 2, boxSize.x, boxSize.y);
    if (m_kind == ButtonKind::Check) {
        renderer.DrawCheckBox(this, dc, box, flags);
    } else {
        renderer.DrawRadioBitmap(this, dc, box, flags);
    }
    // GetRight is the last column inside the box, hence the + 1: a box 16 wide at x = 0 puts the
    // text at 15 + 1 + 3 = 19, and the width shrinks by the same 19.
    const wxRect text(box.GetRight() + 1 + kTextGap, rect.y, rect.width - box.width - kTextGap, rect.height);
    dc.DrawLabel(GetLabelText(), text, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
}
